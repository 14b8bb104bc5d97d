// SPDX-License-Identifier: MIT
// The three element lists (links, jump pairs, turns): counting, look-up, removal, purges, and the
// normalisation that restores a board's invariants after any change of cells, size or position.
#pragma once

#include "board.h"

namespace quindelo {

// Number of leading entries whose first coordinate is nonzero, looking at no more than 50.
int LinkCount(const TPattern& p);
int JumpCount(const TBoardRecord& b);
int TurnCount(const TBoardRecord& b);
inline int LinkCount(const TBoardRecord& b) { return LinkCount(b.Pattern); }

// Some link has (X1, Y1) or (X2, Y2) equal to (x, y).
bool IsLinkEnd(const TPattern& p, int x, int y);
// As IsLinkEnd, but false outside 0 <= x <= 20, 0 <= y <= 15.
bool IsLinkEndInRange(const TPattern& p, int x, int y);
// Some link equals (x1, y1, x2, y2) in exactly this order.
bool LinkExists(const TPattern& p, int x1, int y1, int x2, int y2);
inline bool IsLinkEnd(const TBoardRecord& b, int x, int y) { return IsLinkEnd(b.Pattern, x, y); }
inline bool LinkExists(const TBoardRecord& b, int x1, int y1, int x2, int y2) {
    return LinkExists(b.Pattern, x1, y1, x2, y2);
}

// False outside 1..20 x 1..15; otherwise some pair has an end equal to (x, y, s).
bool JumpEndAt(const TBoardRecord& b, int x, int y, int s);
// 1-based index of the last pair with an end (x, y, s), 0 if none.
int FindJump(const TBoardRecord& b, int x, int y, int s);
// False outside 1..20 x 1..15; otherwise some turn equals (x, y, c).
bool TurnAt(const TBoardRecord& b, int x, int y, int c);

// Removal keeps the other entries in order, packed from the front, and zeroes the freed slot.
void DeleteLink(TPattern& p, int x1, int y1, int x2, int y2); // either orientation
inline void DeleteLink(TBoardRecord& b, int x1, int y1, int x2, int y2) { DeleteLink(b.Pattern, x1, y1, x2, y2); }
void DeleteJump(TBoardRecord& b, int x, int y, int s); // every pair with that end
void DeleteTurn(TBoardRecord& b, int x, int y, int c);

// The cell across side s of (x, y).
inline int FrontX(int x, int s) { return x + StepX(uint8_t(s)); }
inline int FrontY(int y, int s) { return y + StepY(uint8_t(s)); }

// A block cell with a valid inner or outer turn shape at corner c (1..4). Look-ups beyond the
// grid read as open.
bool TurnShapeValid(const TBoardRecord& b, int x, int y, int c);
// A jump end that PurgeJumps keeps: a block cell whose front cell (for sides 1..4) is open.
bool JumpEndValid(const TBoardRecord& b, int x, int y, int s);

// Some turn bends into cell (x, y): the cell diagonally across one of its corners.
bool IsBendCell(const TBoardRecord& b, int x, int y);
// Some jump end's mouth faces cell (x, y).
bool IsJumpFrontCell(const TBoardRecord& b, int x, int y);

void PurgeLinks(TBoardRecord& b); // links one of whose cells holds no tile
void PurgeJumps(TBoardRecord& b); // pairs with an end off a block or facing a block
void PurgeTurns(TBoardRecord& b); // turns without a valid shape
void PurgeText(TBoardRecord& b);  // characters not over a block of the board

// Forces the ring, clears everything outside the board, then runs the four purges. Drawing the
// result is the caller's business.
void NormaliseBoard(TBoardRecord& b);

} // namespace quindelo
