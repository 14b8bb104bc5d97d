// SPDX-License-Identifier: MIT
// Searching the positions a board reaches by play: breadth-first from its pattern (the analysis),
// the shortest way from one position to another (the exact solver) and a way back from any
// position (FindWayBack). What the editor, the command-line tool, the tests and the benchmarks
// call; how the searches keep their positions is private to the engine (PositionSet.h).
//
// A position is what SamePattern compares: the tiles of the board's cells and the link list.
// A move is one drag step: MoveStep calls of MoveTile(x, y, d) with the same arguments, as test
// mode makes them; a step that leaves the pattern as it was is no move. Plain C++, no Qt.
//
// Every search takes a copy of what it needs and touches no shared state, so a window runs it on
// a worker thread: TSearchLimits::Progress reports from that thread (positions so far, about ten
// times a second), TSearchLimits::Cancel (an atomic the window sets) stops it at the next
// position with TSearchEnd::Cancelled. For instance, the next move back in a test:
//
//     std::atomic<bool> cancel{false};
//     TSearchLimits limits;                 // 2,000,000 positions a search
//     limits.Cancel = &cancel;
//     limits.Progress = [&](const TSearchProgress& p) { /* post p.Positions to the window */ };
//     const TWayBack w = FindWayBack(board, testPattern, limits); // board: its own pattern
//     if (w.Found && !w.Moves.empty()) { /* w.Moves[0]: the tile (X, Y) and direction D of
//                                           the next drag step; w.Moves, the whole way */ }
//
// and the analysis of a board: TBoardAnalyser(board).Run(limits) gives a TAnalysis with all the
// figures (positions, complete or not, dead ends with an example, longest way back, scramble
// distances).
#pragma once

#include "UnitEngine.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quindelo {

// One MoveTile call of a replay: the tile in (X, Y) pushed towards D.
struct TSearchMove {
    int X, Y, D;
    bool operator==(const TSearchMove&) const = default;
};

struct TSearchProgress {
    uint64_t Positions; // stored so far
    uint64_t Expanded;  // positions whose moves have all been tried
    int Depth;          // moves from the start of the layer being expanded
    double Seconds;
    int ScramblesSolved = -1; // while a study solves the game's scrambles one by one; -1 before
};

struct TSearchLimits {
    uint64_t MaxPositions = 2000000; // stored positions, both directions together
    double MaxSeconds = 0;           // 0 for no time limit
    // Moves the analysis keeps to follow ways back (4 bytes each); the moves of positions beyond
    // them are played again, more slowly, wherever they are needed.
    uint64_t MaxKeptMoves = uint64_t(1) << 24;
    // Threads the analysis expands positions on, and `solve --optimal` searches a plain board on:
    // 1, or 2 where the machine has a second core.
    int Threads = 2;
    // Called on the searching thread about ten times a second.
    std::function<void(const TSearchProgress&)> Progress;
    // May be set from any thread; the search stops at the next position.
    const std::atomic<bool>* Cancel = nullptr;
};

enum class TSearchEnd { Complete, PositionLimit, TimeLimit, Cancelled };

// How many moves back the game's own scramble leaves a board, over seeds 1..Seeds, sorted with
// the scrambles whose way back the search does not know last.
struct TScrambleDistances {
    int Seeds = 0; // 0 when the board cannot be scrambled (or the analysis was cancelled)
    // Least, lower median and most moves back; -1 where that scramble's way back is unknown
    // (beyond a cut search, or none at all on a complete one).
    int Least = -1, Median = -1, Most = -1;
};

inline constexpr int kScrambleDistanceSeeds = 100;

struct TAnalysis {
    TSearchEnd End = TSearchEnd::Complete;
    uint64_t Positions = 0;     // reached from the solved position
    uint64_t Expanded = 0;      // positions whose moves were all tried
    uint64_t Moves = 0;         // moves of the expanded positions
    uint64_t MoveTileCalls = 0; // made by the search, checks of moves back included
    int Depth = 0;              // moves from solved to the farthest position reached
    int64_t DeadEnds = 0;       // positions shown unable to get back to solved; -1 unknown
    int64_t Undecided = 0;      // positions whose way back may lie beyond the cut
    int DeadEndSteps = 0;
    std::vector<TSearchMove> DeadEndExample; // MoveTile calls from solved into the nearest dead end
    int Diameter = -1; // most moves any reachable position needs to get back; -1 unknown
    size_t Bytes = 0;  // memory held by the search
    double Seconds = 0;
    TScrambleDistances ScrambleDistance; // seeds 1..kScrambleDistanceSeeds
    // Positions first reached at each number of moves from the solved one (index 0: the solved
    // position itself), as far as the search went.
    std::vector<uint64_t> Layers;

    bool Complete() const { return End == TSearchEnd::Complete; }
};

// Breadth-first search of every position reachable by play from the board's own pattern.
class TBoardAnalyser {
  public:
    explicit TBoardAnalyser(const TBoardRecord& b);
    ~TBoardAnalyser();
    TBoardAnalyser(const TBoardAnalyser&) = delete;
    TBoardAnalyser& operator=(const TBoardAnalyser&) = delete;

    TAnalysis Run(const TSearchLimits& limits);
    // After Run: the moves p needs to get back to the solved position, or -1 when p was not
    // reached, cannot get back, or the search cannot tell. Exact when the search was complete or
    // the board has no links, jump pairs or turns; otherwise the way back the search knows.
    int DistanceBack(const TPattern& p) const;
    // After Run: how far the game's scramble of seeds 1..kScrambleDistanceSeeds leaves the board,
    // by DistanceBack. Run fills TAnalysis::ScrambleDistance with it; empty when cancelled.
    TScrambleDistances ScrambleDistances(const std::atomic<bool>* cancel = nullptr) const;

  private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};

struct TSolution {
    TSearchEnd End = TSearchEnd::Complete; // Complete: the answer below is final
    bool Found = false;
    int Steps = 0;                  // drag steps
    std::vector<TSearchMove> Moves; // one a drag step: its tile and direction
    std::vector<TSearchMove> Calls; // the MoveTile calls of those steps that change the board
    bool Bidirectional = false;
    int LowerBound = 0; // no way back takes fewer drag steps (the layers searched)
    uint64_t Positions = 0;
    uint64_t Expanded = 0;
    uint64_t MoveTileCalls = 0;
    size_t Bytes = 0;
    double Seconds = 0;
};

// The fewest drag steps that bring `from` (on b's cells and elements) to b's own pattern.
// Bidirectional where every move met has a move back, plain breadth-first from `from` otherwise.
TSolution SolvePosition(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits);

struct TWayBackOptions {
    // Stored positions the exact search may use before the other searches take over; 0 lets
    // the board decide: all of limits.MaxPositions where the arrangements of the tiles over the
    // open cells are no more, otherwise a share of them and of the time.
    uint64_t ExactPositions = 0;
    bool ExactOnly = false; // the fewest steps or nothing
    // Weight of the tile distances against the steps made by the guided search, in quarters: 4 is
    // plain A* over an estimate that may overshoot; more finds a way sooner and longer.
    int Weight4 = 20;
};

struct TWayBack {
    TSearchEnd End = TSearchEnd::Complete; // Complete: found, or shown that there is no way
    bool Found = false;
    bool Optimal = false;           // no way back is shorter
    int Steps = 0;                  // drag steps
    std::vector<TSearchMove> Moves; // one a drag step: its tile and direction
    std::vector<TSearchMove> Calls; // the MoveTile calls of those steps that change the board
    int LowerBound = 0;             // no way back takes fewer drag steps
    uint64_t Positions = 0;         // stored by the searches together, or visited depth-first
    uint64_t MoveTileCalls = 0;
    size_t Bytes = 0; // the most memory a search held
    double Seconds = 0;
};

// A way from `from` (on b's cells and elements) back to b's own pattern, as short as the searches
// manage:
// - on a board without links, jump pairs and turns with more positions than the exact search
//   holds, whose positions a table over the tiles' rows and columns bounds well (the 4 x 4
//   puzzle), a depth-first search under that bound: the shortest way as far as a share of the
//   visits goes (what it rules out raises LowerBound), then a way at most five times as long as
//   the shortest and, in the visits and time left, a shorter one at most twice as long. It holds
//   only its way, so it may visit up to 1,000 positions for each of limits.MaxPositions; with
//   ExactOnly it looks for the shortest way alone, with all of them, on two threads where
//   limits.Threads and the machine allow;
// - otherwise the exact search of SolvePosition (see TWayBackOptions::ExactPositions), and when
//   that does not settle it, a best-first search guided by each tile's distance to a cell of its
//   code (through jump pairs and turns).
// A way found beyond the exact search is shortened where it passes a position twice and where
// the exact search finds a shorter way between two of its positions. limits.MaxPositions bounds
// the positions each search holds (one is freed before the next starts), MaxSeconds the time of
// all together; Progress and Cancel work as for the other searches.
TWayBack FindWayBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits,
                     const TWayBackOptions& options = {});

} // namespace quindelo
