// SPDX-License-Identifier: MIT
// Parts of a board: an area of interior cells, its content cut out of a board, and what an author
// does with it (move, copy, paste, clear), and the mirror and rotation of an area or a whole board.
// Every function works on any record and leaves a normalised board behind; a refusal changes
// nothing and says why in words an author reads.
#pragma once

#include "board.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quindelo {

// A rectangle of cells: columns X..X+W-1, rows Y..Y+H-1. Areas on a board lie inside the ring
// (columns 2..Width-1, rows 2..Height-1).
struct TArea {
    int X = 0, Y = 0, W = 0, H = 0;

    bool Empty() const { return W <= 0 || H <= 0; }
    bool Contains(int x, int y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
    bool operator==(const TArea&) const = default;
};

// The cells inside the ring; empty when the board has no interior.
TArea InteriorArea(const TBoardRecord& b);
// The rectangle spanned by two cells, clipped to the interior (empty when nothing is left).
TArea AreaBetween(const TBoardRecord& b, int x1, int y1, int x2, int y2);

// An area's content with coordinates relative to the area: cell (1, 1) is its top-left cell.
// The elements are the ones wholly inside: links between two tiles of the area, jump pairs with
// both ends on blocks of the area, turns on blocks of the area. Text holds the text layer's
// characters over the area, 6 x 6 per cell, row after row (6*Width characters a row).
struct TAreaContent {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Cells; // Width*Height, row after row: 0 open, 1 block
    std::vector<uint8_t> Tiles; // Width*Height, row after row: 0 none, 1..50 tile code
    std::vector<TLink> Links;
    std::vector<TJumpPair> Jumps;
    std::vector<TTurn> Turns;
    std::vector<uint8_t> Text; // 36*Width*Height

    bool Empty() const { return Width <= 0 || Height <= 0; }
    uint8_t CellAt(int x, int y) const { return Cells[size_t((y - 1) * Width + (x - 1))]; }
    uint8_t TileAt(int x, int y) const { return Tiles[size_t((y - 1) * Width + (x - 1))]; }
    bool operator==(const TAreaContent&) const = default;
};

TAreaContent CopyArea(const TBoardRecord& b, const TArea& area);

// The area's cells become open cells without tiles; what no longer fits is removed.
void ClearArea(TBoardRecord& b, const TArea& area);

// The nearest top-left cell at which a w x h area lies inside the ring (it stops at the ring).
void ClampAreaPosition(const TBoardRecord& b, int w, int h, int& x, int& y);

// Places content with its top-left cell at (x, y): the cells it covers are replaced, elements
// that touched them are removed. Refused (with the reason) when it does not fit inside the ring
// or the board would hold more than 50 links, jump pairs or turns.
std::string PasteArea(TBoardRecord& b, const TAreaContent& content, int x, int y);

// Moves the area's content by (dx, dy): the cells it leaves become open cells without tiles,
// elements cut by the area's edge are removed. On success `area` is where the content now lies.
std::string MoveArea(TBoardRecord& b, TArea& area, int dx, int dy);

enum class TTransform : uint8_t { MirrorLeftRight, MirrorTopBottom, RotateClockwise, RotateAnticlockwise };

// The content mirrored or rotated; jump sides, turn corners, links and text go with their cells.
TAreaContent TransformContent(const TAreaContent& content, TTransform t);

// The whole board mirrored or rotated (a rotation swaps width and height). Refused, naming the
// limit, when the rotated board would not fit (at most 20 wide and 15 high).
std::string TransformBoard(TBoardRecord& b, TTransform t);
// The area mirrored or rotated in place (a rotated area keeps its top-left cell). Refused when the
// rotated area would cross the ring. On success `area` is where the content now lies.
std::string TransformArea(TBoardRecord& b, TArea& area, TTransform t);

// Where cell (x, y) of a w x h rectangle (1-based) lands after t, and the rectangle's new size.
void TransformCell(TTransform t, int w, int h, int x, int y, int& nx, int& ny);
uint8_t TransformSide(TTransform t, uint8_t side);     // DirLeft..DirDown
uint8_t TransformCorner(TTransform t, uint8_t corner); // CornerTopLeft..CornerBottomLeft

} // namespace quindelo
