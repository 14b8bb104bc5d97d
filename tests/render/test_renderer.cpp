// SPDX-License-Identifier: MIT
#include "render/BoardRenderer.h"
#include "synthetic_graphics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace quindelo;
using namespace quindelo::test;

namespace {

// A board from a text picture, one string per row: '#' block of value 1, '2'..'9' blocks of
// that value, '.' an empty open cell, 'a'..'x' an open cell with tile 1..24.
TBoardRecord Board(const std::vector<std::string>& rows) {
    // Zero-initialised: every cell starts open with no tile, and there are no links, jumps or
    // turns.
    TBoardRecord b{};
    b.Height = uint8_t(rows.size());
    // The width comes from the first row, so every row must be at least that long.
    b.Width = uint8_t(rows[0].size());
    // Cells are addressed 1-based as (column, row).
    for (int y = 1; y <= b.Height; ++y)
        for (int x = 1; x <= b.Width; ++x) {
            const char ch = rows[y - 1][x - 1];
            if (ch == '#')
                b.Cells.Set(x, y, 1);
            else if (ch >= '2' && ch <= '9')
                b.Cells.Set(x, y, uint8_t(ch - '0'));
            else if (ch >= 'a' && ch <= 'x')
                b.Pattern.Tiles.Set(x, y, uint8_t(ch - 'a' + 1));
        }
    return b;
}


class Renderer : public ::testing::Test {
  protected:
    TBoardRenderer r;
    // Each test starts from a fresh synthetic pool.
    void SetUp() override { r.SetPool(SyntheticPool()); }
    int At(int px, int py, int w, int h) const { return RegionId(r.Surface(), px, py, w, h); }
    // The id filling a region of board cell (x, y).
    int Cell(int x, int y, int ox, int oy, int w, int h) const {
        // Each cell is 48 pixels square with cell (1, 1) at the origin. For example, cell (4, 3)
        // starts at pixel (144, 96).
        return At(48 * (x - 1) + ox, 48 * (y - 1) + oy, w, h);
    }
};

// The eight border places of a cell and its middle, and which piece a block shows there.
struct Expect {
    const char* name;
    std::vector<std::string> rows;
    // The cell under test, 1-based.
    int x, y;
    int tl, tr, bl, br, l, r, u, d; // piece numbers, 0 = the block picture shows
};

TEST_F(Renderer, BorderPiecesFollowTheNeighbours) {
    // Each case is a 7x7 board ringed with blocks. A lone block shows pieces 1..4 at its corners
    // and 5..8 on its left, right, top and bottom sides. A neighbour removes the side facing it
    // (0) and changes the nearby corners: 17..20 for a left or right neighbour, 13..16 for one
    // above or below, and 9..12 for inner corners.
    const std::vector<Expect> cases = {
        {"lone block",
         {"#######", "#.....#", "#.....#", "#..#..#", "#.....#", "#.....#", "#######"},
         4,
         4,
         1,
         2,
         3,
         4,
         5,
         6,
         7,
         8},
        {"block with a right neighbour",
         {"#######", "#.....#", "#.....#", "#..##.#", "#.....#", "#.....#", "#######"},
         4,
         4,
         1,
         17,
         3,
         19,
         5,
         0,
         7,
         8},
        {"left end of a bar",
         {"#######", "#.....#", "#.....#", "#..##.#", "#.....#", "#.....#", "#######"},
         5,
         4,
         18,
         2,
         20,
         4,
         0,
         6,
         7,
         8},
        {"top of a column",
         {"#######", "#.....#", "#..#..#", "#..#..#", "#.....#", "#.....#", "#######"},
         4,
         3,
         1,
         2,
         13,
         14,
         5,
         6,
         7,
         0},
        {"bottom of a column",
         {"#######", "#.....#", "#..#..#", "#..#..#", "#.....#", "#.....#", "#######"},
         4,
         4,
         15,
         16,
         3,
         4,
         5,
         6,
         0,
         8},
        {"inner corner of an L",
         {"#######", "#.....#", "#..##.#", "#..#..#", "#.....#", "#.....#", "#######"},
         4,
         3,
         1,
         17,
         13,
         12,
         5,
         0,
         7,
         0},
        {"blocks of other values outline each other",
         {"#######", "#.....#", "#.....#", "#..#2.#", "#.....#", "#.....#", "#######"},
         4,
         4,
         1,
         2,
         3,
         4,
         5,
         6,
         7,
         8},
        {"fully surrounded",
         {"#######", "#.....#", "#.###.#", "#.###.#", "#.###.#", "#.....#", "#######"},
         4,
         4,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0},
        {"all inner corners",
         {"#######", "#.....#", "#..#..#", "#.###.#", "#..#..#", "#.....#", "#######"},
         4,
         4,
         9,
         10,
         11,
         12,
         0,
         0,
         0,
         0},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.name);
        // A full redraw for each case, so no pixels carry over from the last one.
        r.DrawBoard(Board(e.rows), true);
        // Piece 0 means the plain block picture shows there.
        auto id = [](int piece) { return piece ? BlockPieceId(piece) : kBlockImageId; };
        // Corner regions are 8x8; side regions are 8x32 or 32x8 between the corners.
        EXPECT_EQ(Cell(e.x, e.y, 0, 0, 8, 8), id(e.tl)) << "top-left";
        EXPECT_EQ(Cell(e.x, e.y, 40, 0, 8, 8), id(e.tr)) << "top-right";
        EXPECT_EQ(Cell(e.x, e.y, 0, 40, 8, 8), id(e.bl)) << "bottom-left";
        EXPECT_EQ(Cell(e.x, e.y, 40, 40, 8, 8), id(e.br)) << "bottom-right";
        EXPECT_EQ(Cell(e.x, e.y, 0, 8, 8, 32), id(e.l)) << "left";
        EXPECT_EQ(Cell(e.x, e.y, 40, 8, 8, 32), id(e.r)) << "right";
        EXPECT_EQ(Cell(e.x, e.y, 8, 0, 32, 8), id(e.u)) << "top";
        EXPECT_EQ(Cell(e.x, e.y, 8, 40, 32, 8), id(e.d)) << "bottom";
        EXPECT_EQ(Cell(e.x, e.y, 8, 8, 32, 32), kBlockImageId) << "middle";
    }
}

TEST_F(Renderer, FrameRunsAroundTheBoard) {
    for (auto [w, h] : {std::pair{6, 6}, std::pair{20, 15}, std::pair{5, 9}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // Every cell is a block, so the only borders drawn are those of the outer frame ring.
        TBoardRecord b{};
        b.Width = uint8_t(w), b.Height = uint8_t(h);
        for (int x = 1; x <= w; ++x)
            for (int y = 1; y <= h; ++y)
                b.Cells.Set(x, y, 1);
        r.DrawBoard(b, true);
        // rx and by are where the last 8-pixel strip starts. For example, a 6x6 board is 288
        // pixels wide, so rx = by = 280.
        const int rx = 48 * w - 8, by = 48 * h - 8;
        EXPECT_EQ(At(0, 0, 8, 8), FrameId(0));
        EXPECT_EQ(At(rx, 0, 8, 8), FrameId(1));
        EXPECT_EQ(At(rx, by, 8, 8), FrameId(2));
        EXPECT_EQ(At(0, by, 8, 8), FrameId(3));
        // Columns 2 and w - 1 are inner cells of the top and bottom ring. Where two frame cells
        // meet, the border uses joining pieces 12, 6 and 13 on top and 14, 7 and 15 below.
        for (int x : {2, w - 1}) {
            const int px = 48 * (x - 1);
            EXPECT_EQ(At(px, 0, 8, 8), FrameId(12));
            EXPECT_EQ(At(px + 8, 0, 32, 8), FrameId(6));
            EXPECT_EQ(At(px + 40, 0, 8, 8), FrameId(13));
            EXPECT_EQ(At(px, by, 8, 8), FrameId(14));
            EXPECT_EQ(At(px + 8, by, 32, 8), FrameId(7));
            EXPECT_EQ(At(px + 40, by, 8, 8), FrameId(15));
        }
        // The same holds down the sides: pieces 8, 4 and 9 on the left, and 10, 5 and 11 on the
        // right.
        for (int y : {2, h - 1}) {
            const int py = 48 * (y - 1);
            EXPECT_EQ(At(0, py, 8, 8), FrameId(8));
            EXPECT_EQ(At(0, py + 8, 8, 32), FrameId(4));
            EXPECT_EQ(At(0, py + 40, 8, 8), FrameId(9));
            EXPECT_EQ(At(rx, py, 8, 8), FrameId(10));
            EXPECT_EQ(At(rx, py + 8, 8, 32), FrameId(5));
            EXPECT_EQ(At(rx, py + 40, 8, 8), FrameId(11));
        }
        // The ring's inside edge is a plain border of the block.
        EXPECT_EQ(At(8, 56, 32, 32), kBlockImageId);
    }
}

TEST_F(Renderer, TextIsDrawnTransparentlyOnBlocksOnly) {
    TBoardRecord b = Board({"######", "#....#", "#.##.#", "#....#", "######"});
    // Text places are 8-pixel squares, 1-based: place (2, 1) covers pixels x 8..15, y 0..7.
    SetText(b, 2, 1, 'A');   // on the top ring, over the frame
    // Place (20, 14) starts at pixel (152, 104), which lies in cell (4, 3), a block.
    SetText(b, 20, 14, 'B'); // on block (4, 3)
    SetText(b, 21, 14, 31);  // not a character
    SetText(b, 22, 14, 128); // not a character
    SetText(b, 8, 8, 'C');   // over the open cell (2, 2)
    // A board 6 cells wide has 36 text columns, so column 38 is beyond it.
    SetText(b, 38, 2, 'D');  // beyond the board's width
    SetText(b, 23, 15, kInkCornerGlyph);
    r.DrawBoard(b, true);
    EXPECT_EQ(At(9, 0, 7, 7), GlyphInkId('A'));
    // The glyph's background column is transparent, so the frame piece under it shows.
    EXPECT_EQ(At(8, 0, 1, 8), FrameId(6)); // glyph background: the frame shows through
    EXPECT_EQ(At(8 * 19 + 1, 8 * 13, 7, 7), GlyphInkId('B'));
    EXPECT_EQ(At(8 * 19, 8 * 13 + 7, 8, 1), kBlockImageId);
    // Codes 31 and 128 are not drawn, so the block shows there.
    EXPECT_EQ(At(8 * 20, 8 * 13, 16, 8), kBlockImageId); // codes 31 and 128
    // Text over an open cell is not drawn.
    EXPECT_EQ(At(8 * 7, 8 * 7, 8, 8), kEmptySpaceId);
    EXPECT_EQ(At(8 * 22 + 1, 8 * 14, 7, 7), kBlockImageId); // its ink is hidden
    EXPECT_EQ(At(8 * 22, 8 * 14, 1, 7), GlyphBackId(kInkCornerGlyph));
}

TEST_F(Renderer, PlayingFieldTilesMarksAndLinks) {
    TBoardRecord b = Board({"########", "#ab....#", "#c.....#", "#......#", "########"});
    // Tile numbers 51 and 200 lie beyond the 50 tiles of the sheet.
    b.Pattern.Tiles.Set(5, 2, 51); // beyond the tile set: an empty space
    b.Pattern.Tiles.Set(6, 2, 200);
    // A link is {x1, y1, x2, y2}. Each end draws a half that points toward its partner.
    b.Pattern.Links[0] = {2, 2, 3, 2};
    b.Pattern.Links[1] = {2, 3, 2, 2};
    // A jump is {x, y, side, x2, y2, side2}. Its marks sit on the ring blocks (1, 3) and (8, 3).
    b.Jumps[0] = {1, 3, DirRight, 8, 3, DirLeft};
    b.Jumps[1] = {1, 4, 7, 8, 4, 0}; // sides outside 1..4 draw nothing
    // A turn is {x, y, corner}; this one marks the bottom-right corner of ring block (4, 1).
    b.Turns[0] = {4, 1, CornerBottomRight};
    r.DrawBoard(b, true);
    // The regions stay clear of link halves, so only the tile picture is measured.
    EXPECT_EQ(Cell(2, 2, 4, 4, 12, 12), TileId(1));
    EXPECT_EQ(Cell(3, 2, 24, 4, 16, 12), TileId(2));
    EXPECT_EQ(Cell(2, 3, 4, 36, 40, 8), TileId(3));
    EXPECT_EQ(Cell(4, 2, 0, 0, 48, 48), kEmptySpaceId);
    EXPECT_EQ(Cell(5, 2, 0, 0, 48, 48), kEmptySpaceId);
    EXPECT_EQ(Cell(6, 2, 0, 0, 48, 48), kEmptySpaceId);
    // A full draw shows link halves in style 2.
    EXPECT_EQ(Cell(2, 2, 32, 16, 16, 16), LinkId(DirRight, 2)); // partner to the right
    EXPECT_EQ(Cell(3, 2, 0, 16, 16, 16), LinkId(DirLeft, 2));
    EXPECT_EQ(Cell(2, 3, 16, 0, 16, 16), LinkId(DirUp, 2));
    EXPECT_EQ(Cell(2, 2, 16, 32, 16, 16), LinkId(DirDown, 2));
    EXPECT_EQ(Cell(1, 3, 32, 16, 8, 16), JumpId(DirRight, 1));
    EXPECT_EQ(Cell(8, 3, 8, 16, 8, 16), JumpId(DirLeft, 1));
    EXPECT_EQ(Cell(1, 4, 8, 8, 32, 32), kBlockImageId);
    EXPECT_EQ(Cell(4, 1, 32, 32, 8, 8), TurnId(CornerBottomRight, 1));

    // In test mode the tile shows where the link half was. The region stops at x 44, where the
    // tile's margin begins.
    r.Flags.TestModeActive = true; // no connectors, neither full nor partial
    r.DrawBoard(b, true);
    EXPECT_EQ(Cell(2, 2, 32, 16, 12, 16), TileId(1));
    EXPECT_EQ(Cell(2, 2, 16, 32, 16, 12), TileId(1));
    r.Flags.TestModeActive = false;
    // A partial redraw brings the link halves back once test mode is off, and removes them again
    // when it is on.
    r.DrawBoard(b, false);
    EXPECT_EQ(Cell(2, 2, 32, 16, 16, 16), LinkId(DirRight, 2));
    r.Flags.TestModeActive = true;
    r.DrawBoard(b, false);
    EXPECT_EQ(Cell(2, 2, 32, 16, 12, 16), TileId(1));
}

TEST_F(Renderer, BoardAreaAndCaption) {
    TBoardRecord b{};
    // NewBoard gives a 6 by 6 board: 6 * 48 = 288 pixels each way.
    NewBoard(b);
    r.DrawBoard(b, true);
    EXPECT_EQ(BoardArea(b), QSize(288, 288));
    // An empty name gives the "[New Board]" caption.
    EXPECT_EQ(BoardCaption(""), "Quindelo : Board Editor [New Board]");
    // A new board: block cells whose borders appear only along the outside.
    EXPECT_EQ(Cell(3, 3, 0, 0, 48, 48), kBlockImageId);
    EXPECT_EQ(BoardCaption("Maze 3"), "Quindelo : Board Editor [Maze 3]");
}

TEST_F(Renderer, HostileSizesAndCoordinatesStayOnTheSurface) {
    TBoardRecord b{};
    b.Width = 255, b.Height = 255;
    // Filling every byte makes every cell a value-1 block, and every coordinate and value below
    // reaches as far as 255. Drawing must stay on the surface.
    std::memset(&b.Cells, 1, sizeof b.Cells);
    std::memset(&b.Pattern.Tiles, 77, sizeof b.Pattern.Tiles);
    std::memset(b.TextLayer, 'x', sizeof b.TextLayer);
    for (auto& l : b.Pattern.Links)
        l = {255, 255, 254, 255};
    for (auto& j : b.Jumps)
        j = {255, 16, 2, 21, 1, 1};
    for (auto& t : b.Turns)
        t = {21, 15, 3};
    r.DrawBoard(b, true);
    r.DrawBoard(b, false);
    // A zero-size board leaves no cells to mark, so every call in the loop must leave the surface
    // unchanged.
    b.Width = 0, b.Height = 0;
    r.DrawBoard(b, true);
    const QImage before = r.Surface();
    for (int x : {0, 21, 255})
        for (int y : {0, 16, 255}) {
            r.DrawJumpMark(x, y, 1, 1);
            r.DrawTurnMark(x, y, 1, 2);
            r.DrawLinkHalf(x, y, 1, 3);
            r.DrawInvalidation(x, y, 5);
        }
    // Jump marks have styles 1 and 2 only, and invalidation kinds run from 1 to 6.
    r.DrawJumpMark(2, 2, 1, 3); // no such style
    r.DrawInvalidation(2, 2, 7);
    EXPECT_EQ(r.Surface(), before);
}

TEST_F(Renderer, PartialRedrawRepaintsOpenCellsOnly) {
    TBoardRecord b = Board({"#######", "#a.#..#", "#..b..#", "#######"});
    b.Jumps[0] = {4, 2, DirDown, 4, 4, DirUp};
    r.DrawBoard(b, true);
    // A style-2 highlight on the block (4, 2). A partial redraw repaints open cells only, so this
    // mark survives it.
    r.DrawJumpMark(4, 2, DirDown, 2); // a highlight on a block
    r.DrawLinkHalf(3, 3, DirLeft, 3); // hover marks on open cells
    // Marks on the open cells (3, 3) and (5, 2) are wiped by the partial redraw.
    r.DrawInvalidation(5, 2, 5);
    b.Pattern.Tiles.Set(2, 2, 0);
    b.Pattern.Tiles.Set(3, 2, 1);
    r.DrawBoard(b, false);
    EXPECT_EQ(Cell(4, 2, 16, 32, 16, 8), JumpId(DirDown, 2));
    EXPECT_EQ(Cell(2, 2, 0, 0, 48, 48), kEmptySpaceId);
    EXPECT_EQ(Cell(3, 2, 4, 4, 40, 40), TileId(1));
    // The left 4 pixels of the cell are outside the tile, so only empty space remains where the
    // hover half was.
    EXPECT_EQ(Cell(3, 3, 0, 16, 4, 16), kEmptySpaceId);
    EXPECT_EQ(Cell(5, 2, 0, 0, 48, 48), kEmptySpaceId);
    // This puts the jump mark back in its normal style 1.
    r.RedrawJumpsAndTurns(b);
    EXPECT_EQ(Cell(4, 2, 16, 32, 16, 8), JumpId(DirDown, 1));
}

// The partial redraw skips cells that show what they should; what it leaves must be exactly
// what repainting every open cell gives, whatever was drawn in between.
TEST_F(Renderer, SkippingUnchangedCellsGivesTheSamePixels) {
    // The second renderer forgets what its cells show before each redraw, so it repaints every
    // open cell. Equal pixels show the skipping renderer lost nothing. The fixed seed makes any
    // failure repeat.
    TBoardRenderer every;
    every.SetPool(SyntheticPool());
    std::mt19937 rng(7);
    TBoardRecord b = Board({"########", "#......#", "#..#...#", "#......#", "#......#", "########"});
    r.DrawBoard(b, true);
    every.DrawBoard(b, true);
    for (int step = 0; step < 400; ++step) {
        // x 2..7 and y 2..5 are the inner cells, and k 1..6 covers every invalidation kind.
        const int x = 2 + int(rng() % 6), y = 2 + int(rng() % 4), k = 1 + int(rng() % 6);
        switch (rng() % 8) {
        case 0:
            // A link to the right neighbour; for x = 7 the partner is the ring block at x 8.
            b.Pattern.Links[rng() % 3] = {uint8_t(x), uint8_t(y), uint8_t(x + 1), uint8_t(y)};
            break;
        case 1:
            b.Pattern.Links[rng() % 3] = {};
            break;
        case 2:
            r.DrawInvalidation(x, y, k);
            every.DrawInvalidation(x, y, k);
            break;
        case 3:
            r.DrawLinkHalf(x, y, 1 + k % 4, 3);
            every.DrawLinkHalf(x, y, 1 + k % 4, 3);
            break;
        case 4:
            r.Flags.TestModeActive = every.Flags.TestModeActive = !r.Flags.TestModeActive;
            break;
        default:
            // Tile values 0..59 include 0 (no tile) and values beyond the 50 tiles of the sheet.
            b.Pattern.Tiles.Set(x, y, uint8_t(rng() % 60));
            break;
        }
        r.DrawBoard(b, false);
        every.SurfaceForDrawing(); // forget what the cells show: repaint them all
        every.DrawBoard(b, false);
        ASSERT_EQ(r.Surface(), every.Surface()) << "step " << step;
        // At steps 0, 97, 194 and so on, both renderers also make a full redraw.
        if (step % 97 == 0) {
            r.DrawBoard(b, true);
            every.DrawBoard(b, true);
        }
    }
}

TEST_F(Renderer, InvalidationShapesInvertInPlace) {
    TBoardRecord b = Board({"#####", "#a..#", "#...#", "#####"});
    // Which offsets of the cell each kind inverts.
    auto inside = [](int kind, int i, int j) {
        // Half-open bounds in cell pixels: left and top included, right and bottom excluded.
        auto in = [&](int l, int t, int rr, int bb) { return i >= l && i < rr && j >= t && j < bb; };
        switch (kind) {
        case 1:
            // Kinds 1 to 4 are 8-pixel bars inside the border: on the right, left, bottom and top.
            return in(32, 8, 40, 40);
        case 2:
            return in(8, 8, 16, 40);
        case 3:
            return in(8, 32, 40, 40);
        case 4:
            return in(8, 8, 40, 16);
        case 5:
            // Kind 5 is the square 8..40 with its 16..32 centre left out.
            return in(8, 8, 40, 40) != in(16, 16, 32, 32);
        default:
            // Kind 6 inverts a vertical and a horizontal bar but leaves out their 4x4 crossing,
            // since the two bars are combined with exclusive or.
            return in(22, 8, 26, 40) != in(8, 22, 40, 26);
        }
    };
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        r.DrawBoard(b, true);
        const QImage before = r.Surface();
        r.DrawInvalidation(2, 2, kind);
        const QImage& after = r.Surface();
        // The loop spans two pixels past each side of the cell, to show that nothing outside it
        // changes.
        for (int j = -2; j < 50; ++j)
            for (int i = -2; i < 50; ++i) {
                const QRgb was = before.pixel(48 + i, 48 + j), now = after.pixel(48 + i, 48 + j);
                const bool inv = i >= 0 && i < 48 && j >= 0 && j < 48 && inside(kind, i, j);
                // Inversion flips the RGB bits and keeps alpha opaque. For example, 0xFF102030
                // becomes 0xFFEFDFCF.
                ASSERT_EQ(now, inv ? (~was & 0x00FFFFFFu) | 0xFF000000u : was) << i << "," << j;
            }
        r.DrawInvalidation(2, 2, kind);
        EXPECT_EQ(r.Surface(), before); // two inversions cancel
    }
}

TEST_F(Renderer, PendingJumpEndBlinks) {
    TBoardRecord b = Board({"#####", "#...#", "#####"});
    r.DrawBoard(b, true);
    // The first call, with phase true, draws style 2 and clears phase; the next call, with phase
    // false, draws style 1.
    bool phase = true; // set when the first end is chosen
    r.BlinkJumpMark(1, 2, DirRight, phase);
    EXPECT_FALSE(phase);
    EXPECT_EQ(Cell(1, 2, 32, 16, 8, 16), JumpId(DirRight, 2));
    r.BlinkJumpMark(1, 2, DirRight, phase);
    EXPECT_EQ(Cell(1, 2, 32, 16, 8, 16), JumpId(DirRight, 1));
}

} // namespace
