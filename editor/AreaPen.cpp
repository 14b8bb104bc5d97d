// SPDX-License-Identifier: MIT
#include "AreaPen.h"

#include "AreaClipboard.h"
#include "Hints.h"
#include "model/elements.h"

#include <QString>

#include <memory>

namespace quindelo {

// Pastes the content at cell (2,2) of a board of the largest size, renders that board, and crops
// one cell in from the picture's corner. With 48-pixel cells, a 3 x 2 area gives a 144 x 96
// picture cut from pixel (48,48). Empty content, or a paste that is refused, gives a null image.
QImage AreaPicture(const TGraphicsPool& pool, const TAreaContent& content) {
    if (content.Empty()) return {};
    // The content on the largest board, open round it, so that what faces out of it stays.
    auto board = std::make_unique<TBoardRecord>();
    NewBoard(*board);
    board->Width = kMaxWidth;
    board->Height = kMaxHeight;
    // Every cell from index 2 up to one below the maximum is set to 0 before normalising, so cells
    // of that kind surround the pasted content on all sides.
    for (int x = 2; x < kMaxWidth; ++x)
        for (int y = 2; y < kMaxHeight; ++y)
            board->Cells.Set(x, y, 0);
    NormaliseBoard(*board);
    if (!PasteArea(*board, content, 2, 2).empty()) return {};
    TBoardRenderer renderer;
    renderer.SetPool(pool);
    renderer.DrawBoard(*board, true);
    return renderer.BoardPicture(*board).copy(kCellPixels, kCellPixels, kCellPixels * content.Width,
                                              kCellPixels * content.Height);
}

// Cells count from 1: pixels 0 to kCellPixels-1 are cell 1. With 48-pixel cells, px 100 gives
// 100/48 + 1 = 3.
int TAreaPen::CellX(int px) {
    return px / kCellPixels + 1;
}

int TAreaPen::CellY(int py) {
    return py / kCellPixels + 1;
}

// Only the left button acts. While an area floats, each press places a copy and the area keeps
// floating. Otherwise the press sets the anchor and clears the move offset: a press inside the
// selection starts a move, and one outside starts a new selection.
void TAreaPen::Press(Qt::MouseButton button, int px, int py) {
    if (button != Qt::LeftButton) return;
    const int x = CellX(px), y = CellY(py);
    pointerX_ = x, pointerY_ = y;
    if (Floating()) {
        PlaceStamp(x, y);
        return;
    }
    anchorX_ = x, anchorY_ = y;
    dx_ = dy_ = 0;
    if (selection_.Contains(x, y)) {
        drag_ = TDrag::Moving;
        return;
    }
    // A click outside drops the selection; a drag from here spans a new one.
    drag_ = TDrag::Selecting;
    // Cleared so that a press released in the same cell leaves nothing selected; Move only begins
    // spanning once the pointer has left the anchor cell.
    selecting_ = false;
    Select({});
}

void TAreaPen::Move(Qt::MouseButtons buttons, int px, int py) {
    TPen::Move(buttons, px, py);
    const int x = CellX(px), y = CellY(py);
    pointerX_ = x, pointerY_ = y;
    if (Floating()) {
        ShowStamp(x, y);
        return;
    }
    // A move with no left button held means the release was never seen. The preview is replaced by
    // the real board, and the selection frame goes back to where it was.
    if (!(buttons & Qt::LeftButton)) {
        // The release went elsewhere: a move not placed is given up.
        if (drag_ == TDrag::Moving && (dx_ || dy_)) host_.DrawBoard(true);
        if (drag_ == TDrag::Moving) ShowSelection();
        drag_ = TDrag::None;
        return;
    }
    if (drag_ == TDrag::Selecting) {
        // Until the pointer leaves the anchor cell nothing is selected; once selecting_ is set,
        // returning to the anchor selects that single cell.
        if (x == anchorX_ && y == anchorY_ && !selecting_) return;
        selecting_ = true;
        Select(AreaBetween(Board(), anchorX_, anchorY_, x, y));
        return;
    }
    if (drag_ != TDrag::Moving) return;
    // The target is the selection's origin moved by the pointer's offset from the anchor, then
    // clamped. Example: a selection at (5,5), anchor (6,5), pointer (9,7) gives (8,7), an offset
    // of (3,2).
    int nx = selection_.X + x - anchorX_, ny = selection_.Y + y - anchorY_;
    ClampAreaPosition(Board(), selection_.W, selection_.H, nx, ny);
    const int dx = nx - selection_.X, dy = ny - selection_.Y;
    // An unchanged clamped offset skips the board copy and the redraw.
    if (dx == dx_ && dy == dy_) return;
    dx_ = dx, dy_ = dy;
    // The content where a release would put it, drawn from a copy; the board itself stays.
    const auto preview = std::make_unique<TBoardRecord>(Board());
    TArea moved = selection_;
    // When MoveArea refuses, the real board is shown instead of a preview, but the frame still
    // follows the pointer.
    if (MoveArea(*preview, moved, dx, dy).empty())
        host_.DrawPreview(*preview);
    else
        host_.DrawBoard(true);
    host_.ShowAreaFrame({nx, ny, selection_.W, selection_.H});
}

void TAreaPen::Release(Qt::MouseButton button, int, int) {
    if (button != Qt::LeftButton) return;
    // drag_ is cleared before anything else, so every way out of this method leaves no drag
    // behind.
    const TDrag drag = drag_;
    drag_ = TDrag::None;
    if (drag != TDrag::Moving || (dx_ == 0 && dy_ == 0)) return;
    // The move is worked out again on a fresh copy of the current board; the preview board from
    // Move is not kept.
    auto after = std::make_unique<TBoardRecord>(Board());
    TArea moved = selection_;
    const std::string refusal = MoveArea(*after, moved, dx_, dy_);
    if (!refusal.empty()) {
        host_.DrawBoard(true);
        ShowSelection();
        host_.Prompts().Warn(QString::fromStdString(refusal));
        return;
    }
    // The selection follows the content, where the move put it.
    selection_ = moved;
    Apply("Area Move", *after);
    ShowSelection();
}

bool TAreaPen::Key(int key) {
    // Esc with nothing to drop returns false, so the key can go on to other handlers.
    if (key != Qt::Key_Escape || !Busy()) return false;
    if (Floating())
        DropStamp();
    else
        Cancel();
    // Dropping the area or the selection changes the hint, so panel 2 is refreshed.
    host_.SetStatusText(2, Hint());
    return true;
}

void TAreaPen::Cancel() {
    if (!Busy()) return;
    // A move with a non-zero offset may have left a preview on screen, which this redraw replaces
    // with the real board.
    if (drag_ == TDrag::Moving && (dx_ || dy_)) host_.DrawBoard(true);
    drag_ = TDrag::None;
    DropStamp();
    selection_ = {};
    // DropStamp has just shown the old selection's frame; this hides it, because the selection is
    // now empty.
    host_.ShowAreaFrame({});
}

const char* TAreaPen::Hint() const {
    if (Floating()) return hints::AreaPaste;
    if (selection_.Empty()) return hints::AreaSelect;
    // hint_ is rebuilt by ShowSelection; the pointer returned stays valid until hint_ next
    // changes.
    return hint_.c_str();
}

// The rectangle goes through AreaBetween with its corner cells, just as a drag from one corner to
// the other would.
void TAreaPen::Select(const TArea& area) {
    selection_ = area.Empty()
                     ? TArea{}
                     : AreaBetween(Board(), area.X, area.Y, area.X + area.W - 1, area.Y + area.H - 1);
    ShowSelection();
}

void TAreaPen::ShowSelection() {
    hint_ = QString(hints::AreaSelected).arg(selection_.W).arg(selection_.H).toStdString();
    host_.ShowAreaFrame(selection_);
    host_.SetStatusText(2, Hint());
}

// After an edit such as a resize, the selection is worked out again from its corners. The frame
// and the hint are redrawn only when that changes it.
void TAreaPen::BoardChanged(bool replaced) {
    if (replaced) {
        Cancel();
        return;
    }
    if (selection_.Empty()) return;
    const TArea& s = selection_;
    const TArea kept = AreaBetween(Board(), s.X, s.Y, s.X + s.W - 1, s.Y + s.H - 1);
    if (kept == selection_) return;
    selection_ = kept;
    ShowSelection();
}

void TAreaPen::Copy() {
    if (selection_.Empty()) return;
    PutAreaOnClipboard(CopyArea(Board(), selection_));
}

void TAreaPen::Cut() {
    if (selection_.Empty()) return;
    Copy();
    const TArea area = selection_;
    // One Edit call, so the cleared cells are a single undo step labelled "Area Cut".
    host_.Document().Edit("Area Cut", [&](TBoardRecord& b) { ClearArea(b, area); });
}

void TAreaPen::Delete() {
    if (selection_.Empty()) return;
    const TArea area = selection_;
    host_.Document().Edit("Area Delete", [&](TBoardRecord& b) { ClearArea(b, area); });
}

// Cancel drops any selection and any earlier stamp. The picture is rendered once here rather than
// on every move, and it is shown at the last pointer cell so that it appears before the mouse
// moves.
void TAreaPen::StartPaste(const TAreaContent& content) {
    Cancel();
    stamp_ = content;
    stampPicture_ = AreaPicture(host_.Pool(), stamp_);
    host_.SetStatusText(2, Hint());
    ShowStamp(pointerX_, pointerY_);
}

void TAreaPen::ShowStamp(int x, int y) {
    // ClampAreaPosition adjusts x and y in place so that the whole stamp stays within the board's
    // allowed range.
    ClampAreaPosition(Board(), stamp_.Width, stamp_.Height, x, y);
    host_.ShowFloating(stampPicture_, x, y);
    // The frame shows the stamp's extent where its cells are hard to see.
    host_.ShowAreaFrame({x, y, stamp_.Width, stamp_.Height});
}

// The stamp keeps floating after a placement; only Esc or Cancel drops it. A refused paste warns
// and leaves the board as it was.
void TAreaPen::PlaceStamp(int x, int y) {
    ClampAreaPosition(Board(), stamp_.Width, stamp_.Height, x, y);
    auto after = std::make_unique<TBoardRecord>(Board());
    const std::string refusal = PasteArea(*after, stamp_, x, y);
    if (!refusal.empty()) {
        host_.Prompts().Warn(QString::fromStdString(refusal));
        return;
    }
    Apply("Area Paste", *after);
}

void TAreaPen::DropStamp() {
    if (!Floating()) return;
    stamp_ = {};
    stampPicture_ = {};
    host_.ShowFloating({}, 0, 0);
    // The frame goes back to the selection, which may be empty, and then nothing is framed.
    host_.ShowAreaFrame(selection_);
}

void TAreaPen::Transform(TTransform t, const char* label) {
    if (Floating()) {
        TurnStamp(t);
        return;
    }
    auto after = std::make_unique<TBoardRecord>(Board());
    TArea area = selection_;
    // Without a selection the whole board is transformed. TransformArea may change `area`, for
    // example giving it new width and height.
    const std::string refusal = area.Empty() ? TransformBoard(*after, t) : TransformArea(*after, area, t);
    if (!refusal.empty()) {
        host_.Prompts().Warn(QString::fromStdString(refusal));
        return;
    }
    const bool selected = !selection_.Empty();
    // The selection is set to the transformed rectangle before Apply, and it is shown again after
    // the edit.
    if (selected) selection_ = area;
    Apply(label, *after);
    if (selected) ShowSelection();
}

void TAreaPen::TurnStamp(TTransform t) {
    TAreaContent turned = TransformContent(stamp_, t);
    const TArea inside = InteriorArea(Board());
    // Example: a stamp that turns into 3 x 10 on a board whose inside is 12 x 8 is refused because
    // 10 > 8, and the stamp stays as it was.
    if (turned.Width > inside.W || turned.Height > inside.H) {
        host_.Prompts().Warn(QString("The turned area would be %1 x %2 cells; the inside of this board is only "
                                     "%3 x %4 cells.")
                                 .arg(turned.Width)
                                 .arg(turned.Height)
                                 .arg(inside.W)
                                 .arg(inside.H));
        return;
    }
    stamp_ = std::move(turned);
    stampPicture_ = AreaPicture(host_.Pool(), stamp_);
    ShowStamp(pointerX_, pointerY_);
}

// The whole board is replaced by `after` inside one Edit, so a single undo restores it.
void TAreaPen::Apply(const char* label, const TBoardRecord& after) {
    host_.Document().Edit(label, [&](TBoardRecord& b) { b = after; });
}

} // namespace quindelo
