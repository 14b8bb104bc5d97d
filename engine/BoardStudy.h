// SPDX-License-Identifier: MIT
// What the editor and the command-line tool ask of the position search, in one place: a board's
// analysis with the scramble distances, and the way back from a position to the board's pattern
// as drag steps. Plain C++, no Qt; safe to run on a worker thread (every call plays on engines
// and boards of its own).
#pragma once

#include "Solver.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace quindelo {

// Seeds 1..kScrambleSeeds stand for "the game's own scramble".
inline constexpr int kScrambleSeeds = 100;

// The pattern `quindelo-board scramble --seed N` writes: the same engine settings, the same
// generator. False when no single move changes the board.
bool ScrambledPattern(const TBoardRecord& b, uint32_t seed, TPattern& out);

// Moves back from the scrambles of seeds 1..Seeds: least, lower median and most; -1 where the
// way back is unknown or there is none (those sort last).
struct TScrambleDistance {
    int Seeds = 0; // scrambles made; 0 when the board cannot be scrambled (or it was cancelled)
    int64_t Least = -1, Median = -1, Most = -1;
};

// `distanceBack` gives the moves back of a position, -1 when unknown. Stops early, with what it
// has, when `cancel` is set.
TScrambleDistance ScrambleDistances(const TBoardRecord& b, const std::function<int(const TPattern&)>& distanceBack,
                                    int seeds = kScrambleSeeds, const std::atomic<bool>* cancel = nullptr);

struct TBoardStudy {
    TAnalysis Analysis;
    TScrambleDistance Scramble;
    // The position Analysis.DeadEndExample leads into (the board's pattern when there is none).
    TPattern DeadEnd{};
};

// The analysis of every position play reaches from b's pattern, then the scramble distances.
// `scrambled(done, total)`, when given, is called on the searching thread after each scramble.
TBoardStudy StudyBoard(const TBoardRecord& b, const TSearchLimits& limits,
                       const std::function<void(int, int)>& scrambled = {});

struct TWayBack {
    TSearchEnd End = TSearchEnd::Complete; // Complete: Found is final
    bool Found = false;
    // One entry per drag step: move-step MoveTile calls of X, Y, D, as test mode makes them.
    std::vector<TSearchMove> Steps;
    // Before[i] is the position step i is made from; the last entry is the board's pattern.
    std::vector<TPattern> Before;
    uint64_t Positions = 0;
};

// The fewest drag steps from `from` back to b's pattern, checked by playing them.
TWayBack FindWayBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits);

} // namespace quindelo
