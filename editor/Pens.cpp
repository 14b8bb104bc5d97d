// SPDX-License-Identifier: MIT
#include "Pens.h"

#include "Hints.h"
#include "MoveMarks.h"
#include "Stroke.h"
#include "model/edits.h"
#include "model/elements.h"

#include <QRect>
#include <QString>

#include <memory>

namespace quindelo {

// Offsets are within one cell; the comparisons are strict, so an offset of exactly 16 or 32 gives
// 0. Example: (5,20) gives DirLeft, (20,20) the centre, 0.
int HitFace(int ox, int oy) {
    if (ox < 16 && oy > 16 && oy < 32) return DirLeft;
    if (ox > 32 && oy > 16 && oy < 32) return DirRight;
    if (ox > 16 && ox < 32 && oy < 16) return DirUp;
    if (ox > 16 && ox < 32 && oy > 32) return DirDown;
    return 0;
}

// Example: (30,10) gives CornerTopRight; any offset from 20 to 28 on either axis gives 0.
int HitCorner(int ox, int oy) {
    if (ox < 20 && oy < 20) return CornerTopLeft;
    if (ox > 28 && oy < 20) return CornerTopRight;
    if (ox > 28 && oy > 28) return CornerBottomRight;
    if (ox < 20 && oy > 28) return CornerBottomLeft;
    return 0;
}

void TPen::Move(Qt::MouseButtons, int px, int py) {
    // Pixels become 1-based cells; px = 2*kCellPixels + 5 gives x = 3 and the offset 5 passed to
    // Hover.
    const int x = px / kCellPixels + 1, y = py / kCellPixels + 1;
    host_.SetStatusText(0, QString("%1,%2").arg(x).arg(y));
    Hover(x, y, px - kCellPixels * (x - 1), py - kCellPixels * (y - 1));
}

// ---- Tiles, empty space, blocks ----

void TCellPen::Press(Qt::MouseButton button, int px, int py) {
    // The button is kept so that Move continues the stroke only while that same button is held;
    // strokeChanged_ is cleared so the stroke's first change goes through Edit in Apply.
    strokeButton_ = button;
    strokeChanged_ = false;
    lastX_ = px, lastY_ = py;
    Paint(button, px / kCellPixels + 1, py / kCellPixels + 1);
}

void TCellPen::Move(Qt::MouseButtons buttons, int px, int py) {
    TPen::Move(buttons, px, py);
    // A move with the stroke's button no longer held ends the stroke, even without a Release for
    // it.
    if (strokeButton_ == Qt::NoButton || !(buttons & strokeButton_)) {
        strokeButton_ = Qt::NoButton;
        return;
    }
    const std::vector<TStrokeCell> cells = StrokeCells(lastX_, lastY_, px, py, kCellPixels);
    // The first returned cell is skipped and the rest are painted; the +1 turns the 0-based
    // coordinates into the 1-based cells Paint takes.
    for (size_t i = 1; i < cells.size(); ++i)
        Paint(strokeButton_, cells[i].X + 1, cells[i].Y + 1);
    lastX_ = px, lastY_ = py;
}

void TCellPen::Release(Qt::MouseButton button, int, int) {
    if (button == strokeButton_) strokeButton_ = Qt::NoButton;
}

void TCellPen::Paint(Qt::MouseButton button, int x, int y) {
    const uint8_t pen = host_.Pen().CurrentPen;
    // A right button inserts a block for every pen below PenBoardBlock; otherwise tile codes 1 to
    // kMaxTileCode insert that tile and PenEmptySpace writes code 0.
    if (button == Qt::RightButton && pen < PenBoardBlock) InsertBlock(x, y);
    else if (pen >= 1 && pen <= kMaxTileCode) InsertTileOrSpace(x, y, pen);
    else if (pen == PenEmptySpace) InsertTileOrSpace(x, y, 0);
    else if (pen == PenBoardBlock) InsertBlock(x, y);
}

void TCellPen::Apply(const TBoardDocument::TChange& change) {
    // Only the stroke's first change is made through Edit with the label "Tile Insertion"; the
    // later cells of the same stroke go through Change.
    if (strokeChanged_) {
        host_.Document().Change(change);
        return;
    }
    strokeChanged_ = true;
    host_.Document().Edit("Tile Insertion", change);
}

const char* TCellPen::Hint() const {
    const uint8_t pen = host_.Pen().CurrentPen;
    if (pen == PenEmptySpace) return hints::EmptySpaces;
    if (pen == PenBoardBlock) return hints::BoardBlocks;
    return hints::Tiles;
}

void TCellPen::InsertTileOrSpace(int x, int y, uint8_t code) {
    const TBoardRecord& board = Board();
    // Example: on a board 10 wide, x = 1 and x = 10 are ignored, as are y = 1 and y = Height.
    if (x == 1 || y == 1 || x == board.Width || y == board.Height) return; // the ring stays block
    Apply([&](TBoardRecord& b) {
        // The cell is opened before the tile code is written, and NormaliseBoard then settles the
        // board.
        b.Cells.Set(x, y, 0);
        b.Pattern.Tiles.Set(x, y, code);
        NormaliseBoard(b);
    });
}

void TCellPen::InsertBlock(int x, int y) {
    Apply([&](TBoardRecord& b) {
        // Through the open state: what stood on or in the cell goes, then what the block closes.
        b.Pattern.Tiles.Set(x, y, 0);
        b.Cells.Set(x, y, 0);
        NormaliseBoard(b);
        b.Cells.Set(x, y, 1);
        NormaliseBoard(b);
    });
}

// ---- Links ----

void TLinkPen::Press(Qt::MouseButton button, int px, int py) {
    const int x = px / kCellPixels + 1, y = py / kCellPixels + 1;
    const bool right = button == Qt::RightButton;
    const TBoardRecord& b = Board();
    // A link needs a tile both in the pressed cell and in the cell in front of the hit face.
    if (b.Pattern.Tiles.At(x, y) == 0) return;
    const int s = HitFace(px - kCellPixels * (x - 1), py - kCellPixels * (y - 1));
    if (s == 0) return;
    const int nx = FrontX(x, s), ny = FrontY(y, s);
    if (b.Pattern.Tiles.At(nx, ny) == 0) return;
    // Two tiles that are each linked already are never linked to each other.
    if (IsLinkEnd(b, x, y) && IsLinkEnd(b, nx, ny)) {
        // A left press on two such tiles does nothing; a right press calls DeleteLink for the
        // pair.
        if (!right) return;
        host_.Document().Edit("Link Deletion", [&](TBoardRecord& d) { DeleteLink(d, x, y, nx, ny); });
        return;
    }
    // The new link is written at index n, the current count, so this relies on links filling the
    // array from the start.
    const int n = LinkCount(b);
    if (n >= kMaxElements) {
        host_.Prompts().Warn("You can't insert more than 50 Links.");
        return;
    }
    // A tile linked already comes second, so that a chain keeps its direction.
    const TLink link = IsLinkEnd(b, x, y) ? TLink{uint8_t(nx), uint8_t(ny), uint8_t(x), uint8_t(y)}
                                          : TLink{uint8_t(x), uint8_t(y), uint8_t(nx), uint8_t(ny)};
    host_.Document().Edit("Link Insertion", [&](TBoardRecord& d) { d.Pattern.Links[n] = link; });
}

const char* TLinkPen::Hint() const {
    return hints::Link;
}

void TLinkPen::Hover(int x, int y, int ox, int oy) {
    const TBoardRecord& b = Board();
    // The board is redrawn before any test that can return, so a highlight from the previous hover
    // is always cleared first.
    if (!IsOpen(b, x, y)) return;
    host_.DrawBoard(false);
    const int s = HitFace(ox, oy);
    if (s == 0) return;
    const int nx = FrontX(x, s), ny = FrontY(y, s);
    if (!b.Pattern.Tiles.At(x, y) || !b.Pattern.Tiles.At(nx, ny)) return;
    // The link is looked for in both orders, since Press may store either tile first.
    if (!LinkExists(b, x, y, nx, ny) && !LinkExists(b, nx, ny, x, y)) return;
    host_.Renderer().DrawLinkHalf(x, y, s, 3);
    host_.Renderer().DrawLinkHalf(nx, ny, OppositeDirection(uint8_t(s)), 3);
    host_.ShowCell(x, y);
    host_.ShowCell(nx, ny);
}

// ---- Jump pairs ----

TJumpPen::TJumpPen(IWindowHost& host) : TPen(host) {
    // The blink timer starts only in SetJumpBlink(true), when the first end of a pair is chosen.
    TimerJump.setInterval(100);
    QObject::connect(&TimerJump, &QTimer::timeout, &TimerJump, [this] { TimerJumpTimer(); });
}

void TJumpPen::Press(Qt::MouseButton button, int px, int py) {
    const int x = px / kCellPixels + 1, y = py / kCellPixels + 1;
    const bool right = button == Qt::RightButton;
    const TBoardRecord& b = Board();
    // A mouth sits on a cell that is not open and faces a cell that is not a block.
    if (IsOpen(b, x, y)) return;
    const int s = HitFace(px - kCellPixels * (x - 1), py - kCellPixels * (y - 1));
    if (s == 0) return;
    const int fx = FrontX(x, s), fy = FrontY(y, s);
    if (IsBlock(b, fx, fy)) return;
    // A mouth never faces the cell a turn bends into.
    if (IsBendCell(b, fx, fy)) return;
    if (JumpEndAt(b, x, y, s)) {
        // While a pair is half placed, existing ends cannot be deleted; a left press on one is
        // ignored.
        if (JumpStage == 2 || !right) return;
        host_.Document().Edit("Jump Deletion", [&](TBoardRecord& d) { DeleteJump(d, x, y, s); });
        return;
    }
    TJumpEnd& pending = PendingJumpEnd;
    // Stage 1 stores the first end, starts the blink and turns editing off; the next valid press
    // in stage 2 completes the pair.
    if (JumpStage == 1) {
        pending = {uint8_t(x), uint8_t(y), uint8_t(s)};
        JumpBlinkPhase = true;
        SetJumpBlink(true);
        host_.SetEditingEnabled(false);
        JumpStage = 2;
        return;
    }
    // Pressing the pending end again leaves the pair pending.
    if (pending.X == x && pending.Y == y && pending.Side == s) return;
    const int n = JumpCount(b);
    // At the limit the warning is shown but stage 2 and the blink stay; Escape or Cancel ends
    // them.
    if (n >= kMaxElements) {
        host_.Prompts().Warn("You can't insert more than 50 Jumps.");
        return;
    }
    SetJumpBlink(false);
    host_.Document().Edit("Jump Insertion", [&](TBoardRecord& d) {
        d.Jumps[n] = {pending.X, pending.Y, pending.Side, uint8_t(x), uint8_t(y), uint8_t(s)};
    });
    JumpStage = 1;
    host_.SetEditingEnabled(true);
}

bool TJumpPen::Key(int key) {
    // Escape is consumed only while a pair is pending; any other case returns false to let the
    // caller handle the key.
    if (key != Qt::Key_Escape || JumpStage != 2) return false;
    EndPendingJump();
    return true;
}

void TJumpPen::Cancel() {
    if (JumpStage == 2) EndPendingJump();
}

const char* TJumpPen::Hint() const {
    return hints::Jump;
}

void TJumpPen::EndPendingJump() {
    // The full redraw removes the last drawn blink of the pending end.
    SetJumpBlink(false);
    host_.DrawBoard(true);
    JumpStage = 1;
    host_.SetEditingEnabled(true);
}

void TJumpPen::SetJumpBlink(bool on) {
    if (on) TimerJump.start();
    else TimerJump.stop();
}

void TJumpPen::TimerJumpTimer() {
    const TJumpEnd& e = PendingJumpEnd;
    host_.Renderer().BlinkJumpMark(e.X, e.Y, e.Side, JumpBlinkPhase);
    host_.ShowCell(e.X, e.Y);
}

void TJumpPen::Hover(int x, int y, int ox, int oy) {
    const TBoardRecord& b = Board();
    // Hover marks are drawn only in stage 1, so they never paint over a pending end.
    if (JumpStage != 1 || IsOpen(b, x, y)) return;
    host_.DrawBoard(false);
    TMoveMarks& marks = host_.Marks();
    marks.RedrawJumpsAndTurns();
    const int s = HitFace(ox, oy);
    if (s == 0 || !JumpEndAt(b, x, y, s)) return;
    // FindJump's result is used 1-based, hence the - 1; both ends of the found pair are
    // highlighted.
    const TJumpPair& j = b.Jumps[FindJump(b, x, y, s) - 1];
    marks.DrawJumpMark(j.X1, j.Y1, j.Side1, 2);
    marks.DrawJumpMark(j.X2, j.Y2, j.Side2, 2);
}

// ---- Turns ----

void TTurnPen::Press(Qt::MouseButton button, int px, int py) {
    const int x = px / kCellPixels + 1, y = py / kCellPixels + 1;
    const bool right = button == Qt::RightButton;
    const TBoardRecord& b = Board();
    if (IsOpen(b, x, y)) return;
    const int c = HitCorner(px - kCellPixels * (x - 1), py - kCellPixels * (y - 1));
    if (c == 0) return;
    if (!TurnShapeValid(b, x, y, c)) return;
    // No jump mouth may face the cell the turn bends into.
    if (IsJumpFrontCell(b, x + CornerX(uint8_t(c)), y + CornerY(uint8_t(c)))) return;
    if (TurnAt(b, x, y, c)) {
        if (!right) return;
        host_.Document().Edit("Turn Deletion", [&](TBoardRecord& d) { DeleteTurn(d, x, y, c); });
        return;
    }
    // As with links, the new turn goes at the index equal to the current count.
    const int n = TurnCount(b);
    if (n >= kMaxElements) {
        host_.Prompts().Warn("You can't insert more than 50 Turns.");
        return;
    }
    host_.Document().Edit("Turn Insertion",
                          [&](TBoardRecord& d) { d.Turns[n] = {uint8_t(x), uint8_t(y), uint8_t(c)}; });
}

const char* TTurnPen::Hint() const {
    return hints::Turn;
}

void TTurnPen::Hover(int x, int y, int ox, int oy) {
    const TBoardRecord& b = Board();
    if (IsOpen(b, x, y)) return;
    host_.DrawBoard(false);
    TMoveMarks& marks = host_.Marks();
    marks.RedrawJumpsAndTurns();
    const int c = HitCorner(ox, oy);
    // Only a corner that already holds a turn is highlighted; the rest of the board stays as
    // redrawn.
    if (c != 0 && TurnAt(b, x, y, c)) marks.DrawTurnMark(x, y, c, 2);
}

// ---- Text ----

void TTextPen::Press(Qt::MouseButton button, int px, int py) {
    // A right press leaves the text pen without placing anything.
    if (button == Qt::RightButton) {
        Leave();
        return;
    }
    host_.Document().Edit("Text", [&](TBoardRecord& b) {
        // Character cells are 8 pixels: px = 17 gives column 3.
        PlaceText(b, px / 8 + 1, py / 8 + 1, host_.TextToInsert());
        NormaliseBoard(b);
    });
    // Leave(true) skips the extra NormaliseBoard, since the edit has already normalised the board.
    Leave(true);
}

void TTextPen::Move(Qt::MouseButtons, int px, int py) {
    // Character cells instead of board cells.
    host_.SetStatusText(0, QString("%1,%2").arg(px / 8 + 1).arg(py / 8 + 1));
    // The text where a click would put it, clipped to the blocks; the board itself stays.
    const auto preview = std::make_unique<TBoardRecord>(Board());
    PlaceText(*preview, px / 8 + 1, py / 8 + 1, host_.TextToInsert());
    NormaliseBoard(*preview);
    host_.DrawPreview(*preview);
}

bool TTextPen::Key(int key) {
    if (key != Qt::Key_Escape) return false;
    Leave();
    return true;
}

const char* TTextPen::Hint() const {
    return hints::Text;
}

void TTextPen::Leave(bool placed) {
    TPenChoice& pen = host_.Pen();
    host_.SetStatusText(2, hints::TextDialog);
    // The pen chosen before the text pen is restored; without a placement the document is
    // normalised through Change, and the text dialog is shown again.
    pen.CurrentPen = pen.SavedPen;
    host_.ShowPenImage();
    if (!placed) host_.Document().Change(NormaliseBoard);
    host_.ShowTextDialog();
}

} // namespace quindelo
