// SPDX-License-Identifier: MIT
// Boards and areas as plain text a person can read, paste into a post and keep in version
// control: a first line naming the form and its version, a picture of the cells, then one line
// per element and per named field. The README shows the form with an example.
#pragma once

#include "board.h"
#include "region.h"

#include <string>
#include <string_view>

namespace quindelo {

// The records the text form holds exactly, "normalised for text": a board CheckBoard finds sound
// (size within 5..20 x 5..15, a ring of blocks, tiles 1..50 only on open cells, links joining
// neighbouring tiles, jump ends on blocks facing open cells of the board, turns of a valid shape
// that bend into no jump mouth, move step 1..13) whose unused bytes are zero: cells and tiles
// outside the board, cell bytes other than 0 and 1, list slots after each list's count, string
// bytes after their length (ranking names at most 12 long), the fillers. This makes any record so:
// NormaliseBoard, then what the text cannot hold goes (tiles on blocks, unsound elements, a move
// step outside 1..13 becomes 1, a size outside the limits is brought inside them).
void NormaliseBoardForText(TBoardRecord& b);

// The whole board, as NormaliseBoardForText leaves it: reading the text back gives that record
// byte for byte, so a normalised board comes back exactly.
std::string BoardToText(const TBoardRecord& b);
// What an area's text can hold: tiles 1..50 on open cells, links between neighbouring tiles,
// jump ends on blocks facing no block of the area, turns on blocks, text over blocks, at most 50 of
// each kind; anything else in the content goes (a damaged board's area copies as much as it can).
void NormaliseAreaForText(TAreaContent& content);
// An area's content (what Copy puts on the clipboard beside the editor's own data), as
// NormaliseAreaForText leaves it, so that the text always reads back.
std::string AreaToText(const TAreaContent& content);

// Where reading text failed: 1-based line and column, and what is wrong there.
struct TTextError {
    int Line = 0;
    int Column = 0;
    std::string Message;
    // "line L, column C: MESSAGE"
    std::string What() const;
};

// What a text held: a whole board or an area.
struct TTextContent {
    bool IsBoard = false;
    // On an 8-byte boundary, as a board allocated on its own is, so that references to its
    // 32-bit ranking values are aligned.
    alignas(8) TBoardRecord Board{}; // when IsBoard
    TAreaContent Area;               // otherwise
};

// Reads either form. False, with the first fault in `error`, for anything that is not a valid
// board or area; never reads beyond the text and never fails by crashing.
bool ReadBoardText(std::string_view text, TTextContent& out, TTextError& error);

} // namespace quindelo
