// SPDX-License-Identifier: MIT
// What the editor asks of the position search, in one place: a board's analysis with the
// position its dead-end example leads into, and the way back from a position to the board's
// pattern as drag steps with the position before each. Plain C++, no Qt; safe to run on a worker
// thread (every call plays on engines and boards of its own).
#pragma once

#include "Search.h"

#include <cstdint>
#include <vector>

namespace quindelo {

// The game's scrambles of seeds 1..kScrambleDistanceSeeds solved one by one with the way-back
// search, for a board whose analysis cannot tell how far they lie.
struct TScrambleSolves {
    int Seeds = 0;  // scrambles solved; 0 when not run (the analysis knew, was cancelled, or none)
    int Found = 0;  // scrambles whose way back was found
    int Proved = 0; // ways found that are proved the shortest
    int Least = -1, Median = -1, Most = -1; // moves of the ways found (lower median)
    int BoundMedian = -1;     // the lower bounds' median: the median scramble takes at least this many
    std::vector<int> Lengths; // per seed, moves of the way found; -1 where none was
};

struct TBoardStudy {
    TAnalysis Analysis;
    TScrambleDistances Scramble; // the analysis's, seeds 1..kScrambleDistanceSeeds
    TScrambleSolves Solved;      // when the analysis cannot tell the scramble distances
    // The position Analysis.DeadEndExample leads into (the board's pattern when there is none).
    TPattern DeadEnd{};
};

// The analysis of every position play reaches from b's pattern, with the scramble distances.
// Where a search cut by the position limit cannot tell them, the scrambles are then solved one
// by one (Solved): about twenty seconds more, on two threads where there are two cores, each
// search within limits.MaxPositions. Progress reports them with TSearchProgress::ScramblesSolved
// 0..100 on the calling thread; Cancel stops them as soon as the searches under way notice it.
TBoardStudy StudyBoard(const TBoardRecord& b, const TSearchLimits& limits);

struct TStepsBack {
    TSearchEnd End = TSearchEnd::Complete; // Complete: Found is final
    bool Found = false;
    // One entry per drag step: move-step MoveTile calls of X, Y, D, as test mode makes them.
    std::vector<TSearchMove> Steps;
    // Before[i] is the position step i is made from; the last entry is the board's pattern.
    std::vector<TPattern> Before;
    uint64_t Positions = 0;
};

// A way from `from` back to b's pattern (the shortest where the exact search settles it, else one
// the guided search finds), checked by playing it.
TStepsBack FindStepsBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits);

} // namespace quindelo
