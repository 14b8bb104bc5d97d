// SPDX-License-Identifier: MIT
// Commands that play the board with the slide engine: move, scramble.
#include "tool.h"

namespace quindelo::tool {

int RunMove(const Args&) { throw UsageError("move is not available in this build"); }
int RunScramble(const Args&) { throw UsageError("scramble is not available in this build"); }
std::optional<bool> CanScrambleBoard(const TBoardRecord&) { return std::nullopt; }

} // namespace quindelo::tool
