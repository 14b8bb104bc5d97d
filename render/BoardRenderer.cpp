// SPDX-License-Identifier: MIT
#include "BoardRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace quindelo {

namespace {

// Board cells are 1-based; the surface holds kMaxWidth x kMaxHeight of them.
constexpr bool OnSurface(int x, int y) {
    return x >= 1 && x <= kMaxWidth && y >= 1 && y <= kMaxHeight;
}
// Left pixel edge of 1-based column x: column 1 at 0, column 3 at 2 * kCellPixels.
constexpr int X0(int x) {
    return kCellPixels * (x - 1);
}
constexpr int Y0(int y) {
    return kCellPixels * (y - 1);
}

// A null picture in the pool draws nothing, so an incomplete graphics set draws what it has.
void Put(QPainter& p, int x, int y, const QImage& piece) {
    if (!piece.isNull()) p.drawImage(x, y, piece);
}

// Side of the second end as seen from the first; 0 when the ends coincide.
int LinkSide(const TLink& l) {
    // Columns are tested first, so a link whose ends differ in both column and row counts as left
    // or right.
    if (l.X2 < l.X1) return DirLeft;
    if (l.X1 < l.X2) return DirRight;
    if (l.Y2 < l.Y1) return DirUp;
    if (l.Y1 < l.Y2) return DirDown;
    return 0;
}

struct TInvalidationRect {
    int Left, Top, Right, Bottom;
};
// Up to two rectangles per kind 1..6, in pixels inside a cell; row 0 is unused, and entries with
// Right not above Left are skipped when drawing.
constexpr TInvalidationRect kInvalidation[7][2] = {
    {},
    {{32, 8, 40, 40}, {}},
    {{8, 8, 16, 40}, {}},
    {{8, 32, 40, 40}, {}},
    {{8, 8, 40, 16}, {}},
    {{8, 8, 40, 40}, {16, 16, 32, 32}},
    {{22, 8, 26, 40}, {8, 22, 40, 26}},
};

// The link halves each cell of the grid carries, one bit per side (bit s for side s).
void LinkHalfMasks(const TBoardRecord& board, uint8_t (&mask)[kGridColumns][kGridRows]) {
    std::memset(mask, 0, sizeof mask);
    for (const TLink& l : board.Pattern.Links) {
        // An X1 of 0 ends the used part of the list; entries after it are ignored.
        if (l.X1 == 0) break;
        const int s = LinkSide(l);
        if (s == 0) continue;
        // Each end gets the half that points to the other end; an end off the grid is dropped
        // while the other end still gets its half.
        if (OnGrid(l.X1, l.Y1)) mask[l.X1][l.Y1] |= uint8_t(1u << s);
        if (OnGrid(l.X2, l.Y2)) mask[l.X2][l.Y2] |= uint8_t(1u << OppositeDirection(uint8_t(s)));
    }
}

} // namespace

QString BoardCaption(const QString& boardFileName) {
    return QStringLiteral("Quindelo : Board Editor [") +
           (boardFileName.isEmpty() ? QStringLiteral("New Board") : boardFileName) + QStringLiteral("]");
}

// Every cell starts unknown, so the first partial redraw paints every open cell of the playing
// field.
TBoardRenderer::TBoardRenderer() : surface_(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32) {
    surface_.fill(Qt::black);
    ForgetShown();
}

void TBoardRenderer::ForgetShown() {
    // kUnknown never equals a real value: link bits are 1..4 shifted by 8, so a value never
    // exceeds 0x1EFF.
    std::fill(&shown_[0][0], &shown_[0][0] + kGridColumns * kGridRows, kUnknown);
}

void TBoardRenderer::ForgetCell(int x, int y) {
    // Lets the next partial redraw repaint an open field cell an overlay was drawn on; block and
    // ring cells are never repainted by a partial redraw, so marks there stay.
    if (OnGrid(x, y)) shown_[x][y] = kUnknown;
}

void TBoardRenderer::LoadGraphics(const std::filesystem::path& graphicsFolder, std::string_view boardGraphics,
                                  std::string_view tileGraphics) {
    quindelo::LoadGraphics(pool_, graphicsFolder, boardGraphics, tileGraphics);
    // New pictures invalidate everything the cells show.
    ForgetShown();
}

void TBoardRenderer::SetPool(TGraphicsPool pool) {
    pool_ = std::move(pool);
    ForgetShown();
}

QImage& TBoardRenderer::SurfaceForDrawing() {
    // The caller may paint anything, so no cell's content is known any longer.
    ForgetShown();
    return surface_;
}

QImage TBoardRenderer::BoardPicture(const TBoardRecord& board) const {
    // Sizes are held to 0..max, so a board of width 0 gives an empty picture.
    const int w = std::clamp(int(board.Width), 0, kMaxWidth),
              h = std::clamp(int(board.Height), 0, kMaxHeight);
    return surface_.copy(0, 0, w * kCellPixels, h * kCellPixels);
}

QSize BoardArea(const TBoardRecord& board) {
    // A stored board may claim any size; only what fits the surface is shown.
    const int w = std::min(int(board.Width), kMaxWidth), h = std::min(int(board.Height), kMaxHeight);
    // max keeps a size below zero from giving a negative area.
    return QSize(kCellPixels * std::max(w, 0), kCellPixels * std::max(h, 0));
}

void TBoardRenderer::DrawBoard(const TBoardRecord& board, bool full) {
    // A stored board may claim any size; only what fits the surface is drawn.
    const int w = std::min(int(board.Width), kMaxWidth), h = std::min(int(board.Height), kMaxHeight);
    const TGrid& cells = board.Cells;
    const TGrid& tiles = board.Pattern.Tiles;
    const TGraphicsPool& g = pool_;
    // Codes outside 1..kMaxTileCode, 0 included, show the empty-space picture.
    auto tileImage = [&](int x, int y) -> const QImage& {
        const uint8_t t = tiles.At(x, y);
        return (t >= 1 && t <= kMaxTileCode) ? g.TileImages[t] : g.EmptySpaceImage;
    };
    // The playing field lies inside a one-cell ring: for w = 10 its columns are 2..9.
    auto inField = [&](int x, int y) { return x >= 2 && x <= w - 1 && y >= 2 && y <= h - 1; };

    uint8_t links[kGridColumns][kGridRows];
    LinkHalfMasks(board, links);
    // Cleared masks also enter the shown values, so switching test mode changes them and makes the
    // next partial redraw repaint every cell with links.
    if (Flags.TestModeActive) std::memset(links, 0, sizeof links);

    // A partial redraw starts empty and grows by each cell it repaints.
    drawn_ = full ? QRect(0, 0, kCellPixels * std::max(w, 0), kCellPixels * std::max(h, 0)) : QRect();
    QPainter p(&surface_);
    if (full) {
        // Everything is repainted, so the field loop below then draws every open field cell.
        ForgetShown();
        for (int x = 1; x <= w; ++x)
            for (int y = 1; y <= h; ++y) {
                const uint8_t v = cells.At(x, y);
                const int px = X0(x), py = Y0(y);
                if (v == 0) {
                    // Open cells of the playing field get their tile below; an open ring cell
                    // (only in a board that was never normalised) gets it here.
                    if (tiles.At(x, y) == 0 || !inField(x, y)) Put(p, px, py, tileImage(x, y));
                    continue;
                }
                Put(p, px, py, g.BlockImage);
                // A neighbour of another value, open or a different block, counts as an edge, so
                // adjoining blocks of different values are outlined separately.
                const bool L = cells.At(x - 1, y) != v, R = cells.At(x + 1, y) != v;
                const bool U = cells.At(x, y - 1) != v, D = cells.At(x, y + 1) != v;
                const bool UL = cells.At(x - 1, y - 1) != v, UR = cells.At(x + 1, y - 1) != v;
                const bool DL = cells.At(x - 1, y + 1) != v, DR = cells.At(x + 1, y + 1) != v;
                // Index 0 is unused. Entries 1..4 need both adjoining sides to be edges, 5..8 one
                // side, 9..12 an inner corner (both sides joined, the diagonal different), 13..20
                // an edge whose neighbour along it continues the block.
                const bool draw[21] = {false,
                                       L && U,
                                       R && U,
                                       L && D,
                                       R && D,
                                       L,
                                       R,
                                       U,
                                       D,
                                       !L && !U && UL,
                                       !R && !U && UR,
                                       !L && !D && DL,
                                       !R && !D && DR,
                                       L && !D,
                                       R && !D,
                                       L && !U,
                                       R && !U,
                                       U && !R,
                                       U && !L,
                                       D && !R,
                                       D && !L};
                for (int i = 1; i <= 20; ++i)
                    if (draw[i])
                        Put(p, px + kBlockPiecePlace[i].X, py + kBlockPiecePlace[i].Y, g.BlockPieces[i]);
            }

        if (w >= 1 && h >= 1) {
            // Left pixel of the right frame strip and top pixel of the bottom one, 8 pixels inside
            // the board edge: for w = 10 rx is 10 * kCellPixels - 8.
            const int rx = kCellPixels * w - 8, by = kCellPixels * h - 8;
            for (int x = 1; x <= w; ++x) {
                const int px = X0(x);
                Put(p, px, 0, g.FramePieces[12]);
                Put(p, px + 8, 0, g.FramePieces[6]);
                Put(p, px + 40, 0, g.FramePieces[13]);
                Put(p, px, by, g.FramePieces[14]);
                Put(p, px + 8, by, g.FramePieces[7]);
                Put(p, px + 40, by, g.FramePieces[15]);
            }
            for (int y = 1; y <= h; ++y) {
                const int py = Y0(y);
                Put(p, 0, py, g.FramePieces[8]);
                Put(p, 0, py + 8, g.FramePieces[4]);
                Put(p, 0, py + 40, g.FramePieces[9]);
                Put(p, rx, py, g.FramePieces[10]);
                Put(p, rx, py + 8, g.FramePieces[5]);
                Put(p, rx, py + 40, g.FramePieces[11]);
            }
            // The four corners go last, over the ends of the strips.
            Put(p, 0, 0, g.FramePieces[0]);
            Put(p, rx, 0, g.FramePieces[1]);
            Put(p, rx, by, g.FramePieces[2]);
            Put(p, 0, by, g.FramePieces[3]);
        }

        // Text: only on block cells of the board.
        for (int c = 1; c <= kTextColumns; ++c) {
            // Text cells are 8 pixels, six to a board cell, so text column c lies in board column
            // (c - 1) / 6 + 1: c = 13 gives column 3.
            const int bx = (c - 1) / 6 + 1;
            // Columns only grow, so once one lies past the width so do all that follow.
            if (bx > w) break;
            for (int r = 1; r <= kTextRows; ++r) {
                const uint8_t k = board.TextLayer[c - 1][r - 1];
                // Only codes 32..127 get a glyph.
                if (k < 32 || k > 127) continue;
                const int by = (r - 1) / 6 + 1;
                if (by > h || cells.At(bx, by) == 0) continue;
                Put(p, 8 * (c - 1), 8 * (r - 1), g.Glyphs[k]);
            }
        }
        // The mark calls open their own painter on the surface, and an image allows only one
        // active painter, so this one ends first and starts again after.
        p.end();
        // Marks on open field cells leave those cells unknown, so the field loop paints their
        // tiles after the marks.
        RedrawJumpsAndTurns(board);
        p.begin(&surface_);
    }

    // The playing field; cells that already show what they should are left as they are.
    for (int x = 2; x <= w - 1; ++x)
        for (int y = 2; y <= h - 1; ++y) {
            // Block cells keep what the full pass drew.
            if (cells.At(x, y) != 0) continue;
            const uint8_t t = tiles.At(x, y);
            // Tile code in the low byte, link bits in the high byte: tile 3 with mask 0b0100 gives
            // 0x0403. Codes above kMaxTileCode count as 0, as tileImage shows them as empty space.
            const uint16_t want = uint16_t((t <= kMaxTileCode ? t : 0) | links[x][y] << 8);
            // Unchanged cells are skipped, which leaves drawn_ empty when nothing changed.
            if (shown_[x][y] == want) continue;
            Put(p, X0(x), Y0(y), tileImage(x, y));
            drawn_ |= QRect(X0(x), Y0(y), kCellPixels, kCellPixels);
            for (int s = 1; s <= 4; ++s)
                if (links[x][y] & (1u << s))
                    Put(p, X0(x) + kLinkHalfPlace[s].X, Y0(y) + kLinkHalfPlace[s].Y, g.LinkHalves[s][2]);
            shown_[x][y] = want;
        }
    // Link halves on any other cell (only in boards that were never normalised).
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y) {
            // Open field cells were handled above; every other cell with link halves is painted on
            // each call, partial ones too, and added to drawn_.
            if (links[x][y] == 0 || (inField(x, y) && cells.At(x, y) == 0)) continue;
            drawn_ |= QRect(X0(x), Y0(y), kCellPixels, kCellPixels);
            for (int s = 1; s <= 4; ++s)
                if (links[x][y] & (1u << s))
                    Put(p, X0(x) + kLinkHalfPlace[s].X, Y0(y) + kLinkHalfPlace[s].Y, g.LinkHalves[s][2]);
        }
    p.end();
}

void TBoardRenderer::DrawJumpMark(int x, int y, int side, int style) {
    // Arguments out of range return before any painting.
    if (!OnSurface(x, y) || side < 1 || side > 4 || style < 1 || style > 2) return;
    QPainter p(&surface_);
    Put(p, X0(x) + kJumpMarkPlace[side].X, Y0(y) + kJumpMarkPlace[side].Y, pool_.JumpMarks[side][style]);
    ForgetCell(x, y);
}

void TBoardRenderer::DrawTurnMark(int x, int y, int corner, int style) {
    if (!OnSurface(x, y) || corner < 1 || corner > 4 || style < 1 || style > 2) return;
    QPainter p(&surface_);
    Put(p, X0(x) + kTurnMarkPlace[corner].X, Y0(y) + kTurnMarkPlace[corner].Y,
        pool_.TurnMarks[corner][style]);
    ForgetCell(x, y);
}

void TBoardRenderer::DrawLinkHalf(int x, int y, int side, int style) {
    if (!OnSurface(x, y) || side < 1 || side > 4 || style < 1 || style > 3) return;
    QPainter p(&surface_);
    Put(p, X0(x) + kLinkHalfPlace[side].X, Y0(y) + kLinkHalfPlace[side].Y, pool_.LinkHalves[side][style]);
    ForgetCell(x, y);
}

void TBoardRenderer::RedrawJumpsAndTurns(const TBoardRecord& board) {
    // An X1 of 0 ends the used jump pairs; an X of 0 likewise ends the turns below.
    for (const TJumpPair& j : board.Jumps) {
        if (j.X1 == 0) break;
        DrawJumpMark(j.X1, j.Y1, j.Side1, 1);
        DrawJumpMark(j.X2, j.Y2, j.Side2, 1);
    }
    for (const TTurn& t : board.Turns) {
        if (t.X == 0) break;
        DrawTurnMark(t.X, t.Y, t.Corner, 1);
    }
}

void TBoardRenderer::DrawInvalidation(int x, int y, int kind) {
    if (!OnSurface(x, y) || kind < 1 || kind > 6) return;
    QPainter p(&surface_);
    // RasterOp_NotDestination ignores the black brush and inverts each covered pixel.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const TInvalidationRect& r : kInvalidation[kind])
        if (r.Right > r.Left)
            p.fillRect(X0(x) + r.Left, Y0(y) + r.Top, r.Right - r.Left, r.Bottom - r.Top, Qt::black);
    ForgetCell(x, y);
}

void TBoardRenderer::BlinkJumpMark(int x, int y, int side, bool& jumpBlinkPhase) {
    // The phase flips before drawing: starting from false, the first tick draws style 1 and the
    // next style 2.
    jumpBlinkPhase = !jumpBlinkPhase;
    DrawJumpMark(x, y, side, jumpBlinkPhase ? 1 : 2);
}

} // namespace quindelo
