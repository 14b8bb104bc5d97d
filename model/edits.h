// SPDX-License-Identifier: MIT
// Whole-board edits of the editor's tools: shifting the board by one cell and writing a line of
// text into the text layer. Both are safe on any record; normalising afterwards is the caller's.
#pragma once

#include "board.h"

#include <cstdint>
#include <string_view>

namespace quindelo {

// Moves the grids one cell, the element coordinates by one and the text layer by six character
// cells in `direction` (DirLeft..DirDown; anything else changes nothing). Elements pushed to
// column or row 0 are removed from their lists, which stay packed.
void DisplaceBoard(TBoardRecord& b, uint8_t direction);

// Writes `bytes` into row r of the text layer from column c rightwards, dropping what would go
// beyond column 120; nothing else of the layer changes.
void PlaceText(TBoardRecord& b, int c, int r, std::string_view bytes);

} // namespace quindelo
