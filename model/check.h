// SPDX-License-Identifier: MIT
// What is wrong with a board record, as one readable line per fault.
#pragma once

#include "board.h"

#include <string>
#include <string_view>
#include <vector>

namespace quindelo {

// Size out of 5..20 x 5..15, ring cells that are not blocks, tiles on blocks, on the ring or off
// the board, tile codes above 50, links that do not join two neighbouring tiles, jump ends and
// turns that break the element rules (including a turn bending into a jump mouth), a move step
// outside 1..13. Empty when the board is sound. Reads only inside the record.
std::vector<std::string> CheckBoard(const TBoardRecord& b);

// How many of CheckBoard's lines the warning on opening a faulty board shows.
inline constexpr size_t kWarnedProblems = 5;
// The warning for opening the board `name` (UTF-8) whose record is `b`: how many problems
// CheckBoard finds, the first kWarnedProblems of them one to a line, and how many more there
// are. Empty when the board is sound. The board opens as it is either way.
std::string OpenBoardWarning(const TBoardRecord& b, std::string_view name);

} // namespace quindelo
