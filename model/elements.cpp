// SPDX-License-Identifier: MIT
#include "elements.h"

#include <cstring>

namespace quindelo {

namespace {

// An entry whose first byte is 0 ends the list. If no entry has a 0 first byte, the count is
// kMaxElements.
template <class Entry> int CountOf(const Entry (&list)[kMaxElements]) {
    int n = 0;
    while (n < kMaxElements && reinterpret_cast<const uint8_t*>(&list[n])[0] != 0) ++n;
    return n;
}

// Scans from the last entry to the first and removes every entry that qualifies: the later
// entries move one place forward and the slot the last one leaves is zeroed.
template <class Entry, class Pred> void RemoveWhere(Entry (&list)[kMaxElements], Pred remove) {
    // Scanning backwards means a removal shifts only entries already checked, so no entry is
    // skipped.
    int count = CountOf(list);
    for (int i = count - 1; i >= 0; --i) {
        if (!remove(list[i])) continue;
        for (int j = i; j < count - 1; ++j) list[j] = list[j + 1];
        // The slot freed at the end is zeroed, so CountOf stops one entry earlier.
        std::memset(&list[count - 1], 0, sizeof(Entry));
        --count;
    }
}

// Checks against the largest board size, not against the record's own width and height.
bool InBoardRange(int x, int y) { return x >= 1 && x <= kMaxWidth && y >= 1 && y <= kMaxHeight; }

} // namespace

int LinkCount(const TPattern& p) { return CountOf(p.Links); }
int JumpCount(const TBoardRecord& b) { return CountOf(b.Jumps); }
int TurnCount(const TBoardRecord& b) { return CountOf(b.Turns); }

bool IsLinkEnd(const TPattern& p, int x, int y) {
    const int n = LinkCount(p);
    for (int i = 0; i < n; ++i) {
        const TLink& l = p.Links[i];
        if ((l.X1 == x && l.Y1 == y) || (l.X2 == x && l.Y2 == y)) return true;
    }
    return false;
}

bool IsLinkEndInRange(const TPattern& p, int x, int y) {
    // Unlike IsLinkEnd, coordinates outside 0..kMaxWidth and 0..kMaxHeight answer false at once. 0
    // is still allowed.
    if (x < 0 || x > kMaxWidth || y < 0 || y > kMaxHeight) return false;
    return IsLinkEnd(p, x, y);
}

// The link must match in the given order: (x2,y2)-(x1,y1) does not count here, unlike in
// DeleteLink.
bool LinkExists(const TPattern& p, int x1, int y1, int x2, int y2) {
    const int n = LinkCount(p);
    for (int i = 0; i < n; ++i) {
        const TLink& l = p.Links[i];
        if (l.X1 == x1 && l.Y1 == y1 && l.X2 == x2 && l.Y2 == y2) return true;
    }
    return false;
}

bool JumpEndAt(const TBoardRecord& b, int x, int y, int s) {
    if (!InBoardRange(x, y)) return false;
    const int n = JumpCount(b);
    for (int i = 0; i < n; ++i) {
        const TJumpPair& j = b.Jumps[i];
        if ((j.X1 == x && j.Y1 == y && j.Side1 == s) || (j.X2 == x && j.Y2 == y && j.Side2 == s)) return true;
    }
    return false;
}

int FindJump(const TBoardRecord& b, int x, int y, int s) {
    // Returns the 1-based position of the last pair with this end, or 0 when no pair has it.
    for (int i = JumpCount(b); i >= 1; --i) {
        const TJumpPair& j = b.Jumps[i - 1];
        if ((j.X1 == x && j.Y1 == y && j.Side1 == s) || (j.X2 == x && j.Y2 == y && j.Side2 == s)) return i;
    }
    return 0;
}

bool TurnAt(const TBoardRecord& b, int x, int y, int c) {
    if (!InBoardRange(x, y)) return false;
    const int n = TurnCount(b);
    for (int i = 0; i < n; ++i) {
        const TTurn& t = b.Turns[i];
        if (t.X == x && t.Y == y && t.Corner == c) return true;
    }
    return false;
}

// Matches the link in either order and removes every copy of it.
void DeleteLink(TPattern& p, int x1, int y1, int x2, int y2) {
    RemoveWhere(p.Links, [&](const TLink& l) {
        return (l.X1 == x1 && l.Y1 == y1 && l.X2 == x2 && l.Y2 == y2) ||
               (l.X1 == x2 && l.Y1 == y2 && l.X2 == x1 && l.Y2 == y1);
    });
}

void DeleteJump(TBoardRecord& b, int x, int y, int s) {
    RemoveWhere(b.Jumps, [&](const TJumpPair& j) {
        return (j.X1 == x && j.Y1 == y && j.Side1 == s) || (j.X2 == x && j.Y2 == y && j.Side2 == s);
    });
}

void DeleteTurn(TBoardRecord& b, int x, int y, int c) {
    RemoveWhere(b.Turns, [&](const TTurn& t) { return t.X == x && t.Y == y && t.Corner == c; });
}

// The turn cell must be a block and c a corner in 1..4. With the corner's step (sx, sy), an inner
// bend needs the diagonal, horizontal and vertical neighbours open and the two cells beyond the
// diagonal blocked. An outer bend needs the diagonal and those two cells open, and the side
// neighbours blocked.
bool TurnShapeValid(const TBoardRecord& b, int x, int y, int c) {
    if (IsOpen(b, x, y) || c < 1 || c > 4) return false;
    const int sx = CornerX(uint8_t(c)), sy = CornerY(uint8_t(c));
    const bool d = IsOpen(b, x + sx, y + sy);
    const bool h = IsOpen(b, x + sx, y);
    const bool v = IsOpen(b, x, y + sy);
    const bool fh = IsOpen(b, x + 2 * sx, y + sy);
    const bool fv = IsOpen(b, x + sx, y + 2 * sy);
    const bool inner = d && h && v && !fh && !fv;
    const bool outer = d && fh && fv && !h && !v;
    return inner || outer;
}

bool JumpEndValid(const TBoardRecord& b, int x, int y, int s) {
    // An end on an open cell is never valid, whatever its side.
    if (IsOpen(b, x, y)) return false;
    if (s < 1 || s > 4) return true; // no front test for a side outside 1..4
    return IsOpen(b, FrontX(x, s), FrontY(y, s));
}

void PurgeLinks(TBoardRecord& b) {
    const TGrid& tiles = b.Pattern.Tiles;
    // A link is removed once either of its ends has no tile.
    RemoveWhere(b.Pattern.Links,
                [&](const TLink& l) { return tiles.At(l.X1, l.Y1) == 0 || tiles.At(l.X2, l.Y2) == 0; });
}

void PurgeJumps(TBoardRecord& b) {
    // A pair is removed whole when either end fails.
    RemoveWhere(b.Jumps, [&](const TJumpPair& j) {
        return !JumpEndValid(b, j.X1, j.Y1, j.Side1) || !JumpEndValid(b, j.X2, j.Y2, j.Side2);
    });
}

void PurgeTurns(TBoardRecord& b) {
    RemoveWhere(b.Turns, [&](const TTurn& t) {
        if (IsOpen(b, t.X, t.Y)) return true;
        // A corner outside 1..4 has no shape to test; only an open cell removes it.
        if (t.Corner < 1 || t.Corner > 4) return false;
        return !TurnShapeValid(b, t.X, t.Y, t.Corner);
    });
}

// A cell is a bend cell when a turn at (x - CornerX(c), y - CornerY(c)) has corner c. This inverts
// the bend cell a turn computes from its own cell and corner.
bool IsBendCell(const TBoardRecord& b, int x, int y) {
    for (uint8_t c = CornerTopLeft; c <= CornerBottomLeft; ++c)
        if (TurnAt(b, x - CornerX(c), y - CornerY(c), c)) return true;
    return false;
}

// Same inversion for jump ends: a cell is a front cell when a jump end one step back against side
// s has side s.
bool IsJumpFrontCell(const TBoardRecord& b, int x, int y) {
    for (uint8_t s = DirLeft; s <= DirDown; ++s)
        if (JumpEndAt(b, x - StepX(s), y - StepY(s), s)) return true;
    return false;
}

void PurgeText(TBoardRecord& b) {
    // Each board cell holds a 6 x 6 block of characters: decide once per cell, clear its block whole.
    constexpr int kPerCell = 6;
    for (int bx = 1; bx <= kTextColumns / kPerCell; ++bx)
        for (int by = 1; by <= kTextRows / kPerCell; ++by) {
            // Text stays only over blocks inside the board. Over open cells and outside the board
            // it is cleared. Example: board cell (2,3) covers text columns 6..11 and rows 12..17,
            // counted from 0.
            if (bx <= b.Width && by <= b.Height && !IsOpen(b, bx, by)) continue;
            for (int c = (bx - 1) * kPerCell; c < bx * kPerCell; ++c)
                std::memset(b.TextLayer[c] + (by - 1) * kPerCell, 0, kPerCell);
        }
}

// Order matters. The ring is forced to blocks and cleared of tiles, the margin is emptied, and
// only then are links, jumps, turns and text purged against those final grids.
void NormaliseBoard(TBoardRecord& b) {
    const int w = b.Width, h = b.Height;
    // Rows 1 and h, then columns 1 and w, become blocks without tiles.
    for (int x = 1; x <= w; ++x) {
        b.Cells.Set(x, 1, 1);
        b.Cells.Set(x, h, 1);
        b.Pattern.Tiles.Set(x, 1, 0);
        b.Pattern.Tiles.Set(x, h, 0);
    }
    for (int y = 1; y <= h; ++y) {
        b.Cells.Set(1, y, 1);
        b.Cells.Set(w, y, 1);
        b.Pattern.Tiles.Set(1, y, 0);
        b.Pattern.Tiles.Set(w, y, 0);
    }
    // Everything outside the board, the corners of the margin included.
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (x == 0 || y == 0 || x > w || y > h) {
                b.Cells.Set(x, y, 0);
                b.Pattern.Tiles.Set(x, y, 0);
            }
    PurgeLinks(b);
    PurgeJumps(b);
    PurgeTurns(b);
    PurgeText(b);
}

} // namespace quindelo
