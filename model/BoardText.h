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

// The whole board. Reading it back gives the same record, byte for byte, for a normalised board.
std::string BoardToText(const TBoardRecord& b);
// An area's content (what Copy puts on the clipboard beside the editor's own data).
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
    TBoardRecord Board{};   // when IsBoard
    TAreaContent Area;      // otherwise
};

// Reads either form. False, with the first fault in `error`, for anything that is not a valid
// board or area; never reads beyond the text and never fails by crashing.
bool ReadBoardText(std::string_view text, TTextContent& out, TTextError& error);

} // namespace quindelo
