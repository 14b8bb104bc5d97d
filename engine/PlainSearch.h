// SPDX-License-Identifier: MIT
// Boards without links, jump pairs and turns, where a move pushes a straight run of tiles one cell
// into a space: the board as a flat array of its open cells, a lower bound over the tiles' rows
// and columns, and a depth-first search over them. Private to the engine.
#pragma once

#include "SearchInternals.h"

#include <vector>

namespace quindelo::search_detail {

// The open cells of a plain board, numbered; a position is the code on each of them (0 a space).
// Seen from a space, a move takes the k-th cell in a direction when the cells 1..k all hold
// tiles: they shift one cell towards the space, which ends on the k-th cell. That is the engine's
// push of the tile on the k-th cell towards the space, the whole run at once.
class TPlainBoard {
  public:
    static constexpr int kMaxCells = kMaxWidth * kMaxHeight;

    // Whether a move of b is such a push: no links, jump pairs or turns, and a move step of at
    // least 1 (the calls after the first find the pushed cell empty and change nothing).
    static bool Fits(const TBoardRecord& b, const TPattern& from);
    explicit TPlainBoard(const TBoardRecord& b);

    int Cells = 0;
    int16_t Next[4][kMaxCells]; // the neighbour in direction d (index d - 1), -1 off the open cells
    uint8_t X[kMaxCells], Y[kMaxCells];

    // The codes of p on the open cells; false when p differs from the board's pattern anywhere
    // else (on blocks, or in the links), where no move reaches.
    bool Read(const TPattern& p, uint8_t* codes) const;
    // The engine's call that pushes the tile on cell t back along dirFromSpace (1..4), the
    // direction in which it lies from the space.
    TSearchMove MoveOf(int t, int dirFromSpace) const {
        return {X[t], Y[t], OppositeDirection(uint8_t(dirFromSpace))};
    }

  private:
    const TBoardRecord& Board;
    int16_t CellAt[kGridColumns][kGridRows];
};

// "Walking distance" over whole-line pushes, for one axis: a position seen only as how many tiles
// of each goal line sit on each line (rows for axis 0, columns for axis 1). A push along the other
// axis leaves that untouched; a push along this one moves one tile from each of the k lines it
// crosses to the next. The fewest such abstract moves to the goal's counts, found breadth-first
// over every abstract position (where some open column, or row, is long enough for the push),
// never exceeds the pushes along this axis a way back needs; the two axes' figures add up.
// Where the positions are too many, goal lines are taken together in groups until they fit.
class TLineBound {
  public:
    __extension__ typedef unsigned __int128 TKey;
    static constexpr uint8_t kFar = 0xFF;

    // `guard`, when given, may stop the building (cancelled, or out of time): no table then.
    // fineOnly: no table rather than one of grouped lines.
    TLineBound(const TPlainBoard& pb, const uint8_t* goal, int axis, size_t maxStates,
               TGuard* guard = nullptr, bool fineOnly = false);
    bool Ready() const { return !Dist.empty() || !Packed.empty(); }
    // Every goal line a group of its own.
    bool Fine() const { return Ready() && Grouped == 1; }
    size_t States() const { return Count; }
    size_t Bytes() const { return Keys.size() * sizeof(TKey) + Dist.size() + Packed.size() * 8; }

    TKey KeyOf(const uint8_t* codes, int cells) const;
    // The change of key when a tile of `code` goes from cell `from` to cell `to`.
    TKey Delta(int from, int to, uint8_t code) const { return Unit(to, code) - Unit(from, code); }
    // Abstract moves to the goal; kFar when the goal's counts cannot be reached at all.
    int Distance(TKey key) const;

  private:
    TKey Unit(int cell, uint8_t code) const {
        return TKey(1) << (Bits * (Line[size_t(cell)] * Classes + ClassOf[code]));
    }
    bool Build(const TPlainBoard& pb, const uint8_t* goal, int group, size_t maxStates, TGuard* guard);
    size_t Slot(TKey key) const;
    void Pack();

    int Lines = 0, Classes = 0, Bits = 0, Along = 0, Grouped = 0;
    bool Stopped = false;
    std::vector<int> Line;     // cell -> line
    uint8_t ClassOf[256] = {}; // tile code -> class
    std::vector<TKey> Keys;    // open addressing
    std::vector<uint8_t> Dist; // kFar where empty
    // Where keys take 56 bits or fewer: key | distance << 56 a word, instead of the two above.
    static constexpr uint64_t kEmpty = ~uint64_t(0), kKeyMask = (uint64_t(1) << 56) - 1;
    std::vector<uint64_t> Packed;
    size_t PackedMask = 0;
    size_t Count = 0;
};

// The lower bound of both axes for positions of one goal, and the search over them.
class TPlainSolver {
  public:
    // maxStates: the abstract positions each axis's table may hold; guard, fineOnly: as for
    // TLineBound.
    TPlainSolver(const TPlainBoard& pb, const uint8_t* goal, size_t maxStates = 400000,
                 TGuard* guard = nullptr, bool fineOnly = false);

    // With one space and no twins: whether the arrangement's parity rules out every way.
    bool ParityForbids(const uint8_t* codes) const;
    // Pushes no way from `codes` to the goal can do without; TLineBound::kFar when none exists.
    int Bound(const uint8_t* codes) const;
    size_t Bytes() const { return Rows.Bytes() + Cols.Bytes(); }
    bool Fine() const { return Rows.Fine() && Cols.Fine(); }

    struct TResult {
        TOutcome Outcome = TOutcome::NoWay; // Stopped: out of visits, time or cancelled
        TSearchEnd End = TSearchEnd::Complete;
        std::vector<TSearchMove> Moves; // the calls, one a push
        int Proved = 0;                 // with weight 4: no way takes fewer pushes
        uint64_t Visited = 0;
    };
    // Iterative deepening depth-first over f = g + weight4 / 4 * h: the shortest way with weight 4,
    // one at most weight4 / 4 times as long otherwise. Visits at most maxVisits positions; `limit`
    // caps the pushes of a way (0: none). With two threads, which of several ways of one length
    // comes out may change from run to run.
    TResult Deepen(const uint8_t* start, int weight4, uint64_t maxVisits, TGuard& guard, int limit = 0,
                   int threads = 1) const;

  private:
    const TPlainBoard& Board;
    std::vector<uint8_t> Goal;
    TLineBound Rows, Cols;
    int Spaces = 0;
};

} // namespace quindelo::search_detail
