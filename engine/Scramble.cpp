// SPDX-License-Identifier: MIT
#include "Scramble.h"

#include <memory>

#include <cstring>

namespace quindelo {

// Each column keeps rows 1..kMaxHeight contiguous in Bytes[x], so one memcmp a column covers the
// cells; the links are then compared as raw bytes.
bool SamePattern(const TPattern& a, const TPattern& b) {
    for (int x = 1; x <= kMaxWidth; ++x)
        if (std::memcmp(&a.Tiles.Bytes[x][1], &b.Tiles.Bytes[x][1], kMaxHeight) != 0) return false;
    return std::memcmp(a.Links, b.Links, sizeof a.Links) == 0;
}

int TileCount(const TPattern& p) {
    int n = 0;
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            n += p.Tiles.Bytes[x][y] != 0;
    return n;
}

// Scales a 32-bit draw into 0..n-1: for n = 5 and a draw of 0x80000000, (2^31 * 5) >> 32 gives 2.
int Random(std::mt19937& rng, int n) {
    // Multiply-shift rather than std::uniform_int_distribution, whose output differs between
    // standard libraries: a seed must give the same scramble everywhere.
    return int((uint64_t(rng()) * uint64_t(n)) >> 32);
}

bool CanScramble(TEngine& engine, TBoardRecord& b, const TMoveWatch& watch) {
    const TPattern saved = b.Pattern;
    bool result = false;
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            for (int d = DirLeft; d <= DirDown; ++d) {
                // Every try starts from the saved pattern, and the loop goes on after a change so
                // that watch sees all tries.
                b.Pattern = saved;
                engine.MoveTile(b, x, y, d);
                if (watch) watch(engine.Report);
                if (!SamePattern(b.Pattern, saved)) result = true;
            }
    b.Pattern = saved;
    return result;
}

TScrambleResult Scramble(TEngine& engine, TBoardRecord& b, std::mt19937& rng, const TMoveWatch& watch) {
    TScrambleResult r{};
    // Picks lie inside the ring: columns 2..Width-1, rows 2..Height-1.
    if (b.Width < 3 || b.Height < 3) return r;
    const int step = b.MoveStep ? b.MoveStep : 1;
    for (;; ++r.Restarts) {
        const int jitter = Random(rng, 5) - 2;
        // With 10 tiles and a move step of 2, the base is 5 * 10 / 2 = 25, and the jitter makes it
        // 23..27; the floor of 2 keeps tiny boards moving.
        r.Target = 5 * TileCount(b.Pattern) / step + jitter;
        if (r.Target < 2) r.Target = 2;
        r.Done = 0;
        const TPattern initial = b.Pattern;
        int idle = 0;
        while (r.Done < r.Target) {
            const int x = Random(rng, b.Width - 2) + 2;
            const int y = Random(rng, b.Height - 2) + 2;
            const int d = Random(rng, 4) + 1;
            const TPattern before = b.Pattern;
            const bool moved = engine.MoveTile(b, x, y, d);
            if (watch) watch(engine.Report);
            // Idle picks reset only on an effective move, so kScrambleIdlePicks failures in a row
            // end the scramble with Finished false.
            if (!moved || SamePattern(b.Pattern, before)) {
                if (++idle >= kScrambleIdlePicks) return r;
                continue;
            }
            idle = 0;
            ++r.Done;
            // The repeats are not checked and add nothing to Done.
            for (int i = 1; i < step; ++i) {
                engine.MoveTile(b, x, y, d);
                if (watch) watch(engine.Report);
            }
        }
        if (!SamePattern(b.Pattern, initial)) {
            r.Finished = true;
            return r;
        }
        // Restarts counts the rounds already ended, so at most kScrambleRestarts rounds run; a new
        // round starts from the same pattern with a fresh jitter.
        if (r.Restarts + 1 >= kScrambleRestarts) return r;
    }
}

bool ScrambledPattern(const TBoardRecord& b, uint32_t seed, TPattern& out) {
    // Works on a copy, so b is left as given.
    auto copy = std::make_unique<TBoardRecord>(b);
    auto engine = std::make_unique<TEngine>();
    if (!CanScramble(*engine, *copy)) return false;
    std::mt19937 rng(seed);
    Scramble(*engine, *copy, rng);
    out = copy->Pattern;
    return true;
}

} // namespace quindelo
