// SPDX-License-Identifier: MIT
#include "edits.h"

#include "elements.h"

#include <algorithm>
#include <cstring>

namespace quindelo {

namespace {

// Bytes is indexed [column][row], so a horizontal move copies whole columns and a vertical move
// shifts bytes inside each column.
void ShiftGrid(TGrid& g, uint8_t direction) {
    switch (direction) {
    case DirLeft:
        // Columns 1..21 are copied onto 0..20 starting from the left, so each source column is
        // read before it is overwritten. The last column keeps its bytes.
        for (int x = 0; x <= 20; ++x) std::memcpy(g.Bytes[x], g.Bytes[x + 1], kGridRows);
        break;
    case DirRight:
        // Going right runs from the high end for the same reason, copying 20..0 onto 21..1.
        for (int x = 20; x >= 0; --x) std::memcpy(g.Bytes[x + 1], g.Bytes[x], kGridRows);
        break;
    case DirUp:
        // Source and destination overlap within a column, hence memmove. Rows 1 onward move onto 0
        // onward, and the last row keeps its byte.
        for (int x = 0; x < kGridColumns; ++x) std::memmove(&g.Bytes[x][0], &g.Bytes[x][1], kGridRows - 1);
        break;
    case DirDown:
        for (int x = 0; x < kGridColumns; ++x) std::memmove(&g.Bytes[x][1], &g.Bytes[x][0], kGridRows - 1);
        break;
    }
}

// A moved coordinate that leaves 1..255 takes its element off the board: 0 is where the left and
// top moves end, and 256 (a hostile 255 moved on) would wrap into the list's end marker.
bool Leaves(int coordinate, int delta) {
    // With no move on this axis the coordinate stays, even if it is 0 or out of range. Example:
    // coordinate 1 with delta -1 gives 0, so it leaves.
    if (delta == 0) return false;
    const int moved = coordinate + delta;
    return moved < 1 || moved > 255;
}

// The elements that the move takes off the board go first, through the list removal, so that
// the entries left are still counted up to the first free one when their coordinates move.
void ShiftLists(TBoardRecord& b, int dx, int dy) {
    const auto linkLeaves = [&](const TLink& l) {
        return Leaves(l.X1, dx) || Leaves(l.X2, dx) || Leaves(l.Y1, dy) || Leaves(l.Y2, dy);
    };
    const auto endLeaves = [&](int x, int y) { return Leaves(x, dx) || Leaves(y, dy); };
    // The scan restarts after each deletion, because a deletion can remove several entries and
    // shift the rest, so the remaining indices would no longer hold.
    for (bool again = true; again;) {
        again = false;
        for (int i = LinkCount(b) - 1; i >= 0 && !again; --i) {
            const TLink l = b.Pattern.Links[i];
            if (linkLeaves(l)) {
                DeleteLink(b, l.X1, l.Y1, l.X2, l.Y2);
                again = true;
            }
        }
    }
    for (bool again = true; again;) {
        again = false;
        for (int i = JumpCount(b) - 1; i >= 0 && !again; --i) {
            const TJumpPair j = b.Jumps[i];
            // Deleting by one end removes the whole pair, so a pair leaves if either of its ends
            // does.
            if (endLeaves(j.X1, j.Y1)) {
                DeleteJump(b, j.X1, j.Y1, j.Side1);
                again = true;
            } else if (endLeaves(j.X2, j.Y2)) {
                DeleteJump(b, j.X2, j.Y2, j.Side2);
                again = true;
            }
        }
    }
    for (bool again = true; again;) {
        again = false;
        for (int i = TurnCount(b) - 1; i >= 0 && !again; --i) {
            const TTurn t = b.Turns[i];
            if (endLeaves(t.X, t.Y)) {
                DeleteTurn(b, t.X, t.Y, t.Corner);
                again = true;
            }
        }
    }

    // After the removals, every coordinate moved by a non-zero delta stays in 1..255, so the
    // uint8_t cast does not wrap. A zero delta changes nothing.
    const auto move = [](uint8_t& v, int d) { v = uint8_t(v + d); };
    for (int i = 0, n = LinkCount(b); i < n; ++i) {
        TLink& l = b.Pattern.Links[i];
        move(l.X1, dx), move(l.X2, dx), move(l.Y1, dy), move(l.Y2, dy);
    }
    for (int i = 0, n = JumpCount(b); i < n; ++i) {
        TJumpPair& j = b.Jumps[i];
        move(j.X1, dx), move(j.X2, dx), move(j.Y1, dy), move(j.Y2, dy);
    }
    for (int i = 0, n = TurnCount(b); i < n; ++i) {
        TTurn& t = b.Turns[i];
        move(t.X, dx), move(t.Y, dy);
    }
}

// One board cell is six character cells.
constexpr int kTextShift = 6;

void ShiftText(TBoardRecord& b, uint8_t direction) {
    auto& layer = b.TextLayer; // [column][row], columns contiguous
    // keep counts the columns that survive a horizontal move, keepRows the rows that survive a
    // vertical one. The six vacated ones are cleared.
    constexpr int keep = kTextColumns - kTextShift;
    constexpr int keepRows = kTextRows - kTextShift;
    switch (direction) {
    case DirLeft:
        // Columns are contiguous, so one memmove shifts all surviving columns at once: going left,
        // columns 6 onward move to 0 onward and the last six are zeroed.
        std::memmove(layer[0], layer[kTextShift], sizeof layer[0] * keep);
        std::memset(layer[keep], 0, sizeof layer[0] * kTextShift);
        break;
    case DirRight:
        std::memmove(layer[kTextShift], layer[0], sizeof layer[0] * keep);
        std::memset(layer[0], 0, sizeof layer[0] * kTextShift);
        break;
    case DirUp:
        // Vertical moves work column by column, moving rows within each column and zeroing the six
        // rows left uncovered.
        for (auto& column : layer) {
            std::memmove(&column[0], &column[kTextShift], keepRows);
            std::memset(&column[keepRows], 0, kTextShift);
        }
        break;
    case DirDown:
        for (auto& column : layer) {
            std::memmove(&column[kTextShift], &column[0], keepRows);
            std::memset(&column[0], 0, kTextShift);
        }
        break;
    }
}

} // namespace

void DisplaceBoard(TBoardRecord& b, uint8_t direction) {
    // Any direction outside DirLeft..DirDown returns before the record is touched.
    if (direction < DirLeft || direction > DirDown) return;
    ShiftGrid(b.Cells, direction);
    ShiftGrid(b.Pattern.Tiles, direction);
    // The lists move by the same one-cell step as the grids, after them.
    ShiftLists(b, StepX(direction), StepY(direction));
    ShiftText(b, direction);
}

void PlaceText(TBoardRecord& b, int c, int r, std::string_view bytes) {
    if (r < 1 || r > kTextRows || bytes.empty()) return;
    // 64-bit bounds: c may be anything and the text any length.
    const long long first = std::max<long long>(c, 1);
    const long long last = std::min<long long>(static_cast<long long>(c) + static_cast<long long>(bytes.size()) - 1,
                                               kTextColumns);
    // bytes[col - c] is the byte that lands on column col.
    for (long long col = first; col <= last; ++col)
        SetText(b, int(col), r, uint8_t(bytes[size_t(col - c)]));
}

} // namespace quindelo
