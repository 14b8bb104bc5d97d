// SPDX-License-Identifier: MIT
#include "BoardStudy.h"

#include "Scramble.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <random>

namespace quindelo {

namespace {

std::unique_ptr<TEngine> QuietEngine() {
    auto e = std::make_unique<TEngine>();
    e->Scrambling = true;
    return e;
}

} // namespace

bool ScrambledPattern(const TBoardRecord& b, uint32_t seed, TPattern& out) {
    auto copy = std::make_unique<TBoardRecord>(b);
    auto engine = QuietEngine();
    if (!CanScramble(*engine, *copy)) return false;
    std::mt19937 rng(seed);
    Scramble(*engine, *copy, rng);
    out = copy->Pattern;
    return true;
}

TScrambleDistance ScrambleDistances(const TBoardRecord& b, const std::function<int(const TPattern&)>& distanceBack,
                                    int seeds, const std::atomic<bool>* cancel) {
    constexpr int64_t kNoWayBack = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> distances;
    for (int seed = 1; seed <= seeds; ++seed) {
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        TPattern scrambled;
        if (!ScrambledPattern(b, uint32_t(seed), scrambled)) break;
        const int d = distanceBack(scrambled);
        distances.push_back(d < 0 ? kNoWayBack : d);
    }
    TScrambleDistance r;
    r.Seeds = int(distances.size());
    if (distances.empty()) return r;
    std::sort(distances.begin(), distances.end());
    auto at = [&](size_t i) { return distances[i] == kNoWayBack ? int64_t(-1) : distances[i]; };
    r.Least = at(0);
    r.Median = at((distances.size() - 1) / 2);
    r.Most = at(distances.size() - 1);
    return r;
}

TBoardStudy StudyBoard(const TBoardRecord& b, const TSearchLimits& limits,
                       const std::function<void(int, int)>& scrambled) {
    TBoardStudy s;
    TBoardAnalyser analyser(b);
    s.Analysis = analyser.Run(limits);

    auto board = std::make_unique<TBoardRecord>(b);
    auto engine = QuietEngine();
    for (const TSearchMove& m : s.Analysis.DeadEndExample)
        engine->MoveTile(*board, m.X, m.Y, m.D);
    s.DeadEnd = board->Pattern;

    if (s.Analysis.End == TSearchEnd::Cancelled) return s;
    int done = 0;
    s.Scramble = ScrambleDistances(
        b,
        [&](const TPattern& p) {
            const int d = analyser.DistanceBack(p);
            if (scrambled) scrambled(++done, kScrambleSeeds);
            return d;
        },
        kScrambleSeeds, limits.Cancel);
    return s;
}

TWayBack FindWayBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits) {
    const TSolution s = SolvePosition(b, from, limits);
    TWayBack w;
    w.End = s.End;
    w.Positions = s.Positions;
    if (!s.Found) return w;

    // The solution lists the calls that changed the board; a drag step makes up to move-step of
    // them with the same arguments, and the first that changes nothing ends it.
    const int step = std::max<int>(b.MoveStep, 1);
    for (size_t i = 0; i < s.Calls.size();) {
        size_t n = 1;
        while (i + n < s.Calls.size() && int(n) < step && s.Calls[i + n] == s.Calls[i]) ++n;
        w.Steps.push_back(s.Calls[i]);
        i += n;
    }

    auto board = std::make_unique<TBoardRecord>(b);
    board->Pattern = from;
    auto engine = QuietEngine();
    for (const TSearchMove& m : w.Steps) {
        w.Before.push_back(board->Pattern);
        for (int i = 0; i < b.MoveStep; ++i)
            if (!engine->MoveTile(*board, m.X, m.Y, m.D)) break;
    }
    w.Before.push_back(board->Pattern);
    if (!SamePattern(board->Pattern, b.Pattern)) {
        w.Steps.clear();
        w.Before.clear();
        return w;
    }
    w.Found = true;
    return w;
}

} // namespace quindelo
