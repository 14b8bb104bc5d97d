// SPDX-License-Identifier: MIT
// Shuffling a board by legal moves of the slide engine, and the pattern comparison it needs.
#pragma once

#include "UnitEngine.h"

#include <functional>
#include <random>

namespace quindelo {

// Tiles of cells 1..20 x 1..15 agree and all 50 links agree byte for byte, position by position.
bool SamePattern(const TPattern& a, const TPattern& b);
// Cells 1..20 x 1..15 holding a tile.
int TileCount(const TPattern& p);

// Uniform integer in 0..n-1 (n >= 1), the same on every platform for the same generator state.
int Random(std::mt19937& rng, int n);

// Sees the report of each move a scramble or its check plays, right after the move.
using TMoveWatch = std::function<void(const TMoveReport&)>;

// Whether some single move (any cell 1..20 x 1..15, any direction) changes the pattern. Runs the
// full engine for each of the 1200 tries, each seen by `watch`; the pattern is left as it was
// found.
bool CanScramble(TEngine& engine, TBoardRecord& b, const TMoveWatch& watch = {});

// A scramble makes up to this many picks in a row that change nothing before it gives up, and
// starts over at most this many times when it ends where it began.
inline constexpr int kScrambleIdlePicks = 100000;
inline constexpr int kScrambleRestarts = 100;

struct TScrambleResult {
    bool Finished; // target reached on an arrangement other than the start
    int Target;    // effective moves aimed at in the last round
    int Done;      // effective moves made in the last round
    int Restarts;  // rounds started over because they ended where they began
};

// Shuffles the pattern by random effective moves inside the ring: about 5 per tile, divided by
// the move step (0 counts as 1), each followed by move step - 1 repeats as a drag step would make.
// The generator is the caller's (seeded from the clock in the editor, from --seed elsewhere).
// When the picks or the restarts run out the pattern stays as reached and Finished is false.
TScrambleResult Scramble(TEngine& engine, TBoardRecord& b, std::mt19937& rng, const TMoveWatch& watch = {});

// The pattern a scramble seeded with `seed` leaves on b. False, and out untouched, when the board
// cannot be scrambled.
bool ScrambledPattern(const TBoardRecord& b, uint32_t seed, TPattern& out);

} // namespace quindelo
