// SPDX-License-Identifier: MIT
// Ways back as `solve` finds them: the classic 4 x 4 puzzle from uniformly random positions (mean
// length against the published mean distance of 32.04 whole-line moves, seconds per position,
// memory, mean lower bound), the 3 x 3 puzzle, the shortest ways of --optimal, and the sample
// boards' scrambles against the lengths found before the depth-first search and the shortening.
#include "engine/PositionSet.h"
#include "engine/Scramble.h"
#include "engine/Search.h"
#include "model/elements.h"
#include "tools/make-assets/samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace quindelo;

constexpr uint64_t kDefaultSolvePositions = 2000000; // as `solve` without --max-positions

// The n x n puzzle: tiles 1..n*n-1 in reading order, the space in the bottom-right corner.
std::unique_ptr<TBoardRecord> Classic(int n) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = b->Height = uint8_t(n + 2);
    for (int x = 1; x <= n + 2; ++x)
        for (int y = 1; y <= n + 2; ++y) {
            const bool ring = x == 1 || y == 1 || x == n + 2 || y == n + 2;
            b->Cells.Set(x, y, ring);
            const int i = (y - 2) * n + (x - 2);
            if (!ring && i < n * n - 1) b->Pattern.Tiles.Set(x, y, uint8_t(i + 1));
        }
    b->MoveStep = 1;
    return b;
}

// A uniformly random position the puzzle can reach: a random arrangement, two tiles swapped
// when its permutation's parity and the space's distance from its corner disagree.
TPattern RandomPosition(const TBoardRecord& b, int n, std::mt19937& rng) {
    std::vector<int> cells(size_t(n * n));
    for (int i = 0; i < n * n; ++i)
        cells[size_t(i)] = (i + 1) % (n * n);
    std::shuffle(cells.begin(), cells.end(), rng);
    int inversions = 0, space = 0;
    for (int i = 0; i < n * n; ++i) {
        if (!cells[size_t(i)]) space = i;
        for (int j = i + 1; j < n * n; ++j) {
            const int a = cells[size_t(i)] ? cells[size_t(i)] : n * n,
                      c = cells[size_t(j)] ? cells[size_t(j)] : n * n;
            inversions += a > c;
        }
    }
    if ((inversions + (n - 1 - space / n) + (n - 1 - space % n)) % 2) {
        const int a = cells[0] ? 0 : 2, c = cells[1] ? 1 : 2;
        std::swap(cells[size_t(a)], cells[size_t(c)]);
    }
    TPattern p = b.Pattern;
    for (int i = 0; i < n * n; ++i)
        p.Tiles.Set(2 + i % n, 2 + i / n, uint8_t(cells[size_t(i)]));
    return p;
}

struct TFigures {
    std::vector<double> Seconds;
    double Length = 0, Bound = 0;
    size_t Bytes = 0;
    int Found = 0, Optimal = 0;

    void Add(const TWayBack& w, double seconds) {
        Seconds.push_back(seconds);
        Bytes = std::max(Bytes, w.Bytes);
        Bound += w.LowerBound;
        if (!w.Found) return;
        ++Found;
        Optimal += w.Optimal;
        Length += w.Steps;
    }
    void Report(benchmark::State& state) {
        std::sort(Seconds.begin(), Seconds.end());
        state.counters["found"] = Found;
        state.counters["optimal"] = Optimal;
        state.counters["mean length"] = Found ? Length / Found : 0;
        state.counters["mean bound"] = Seconds.empty() ? 0 : Bound / double(Seconds.size());
        state.counters["median s"] = Seconds.empty() ? 0 : Seconds[(Seconds.size() - 1) / 2];
        state.counters["max s"] = Seconds.empty() ? 0 : Seconds.back();
        state.counters["MiB held"] = double(Bytes) / (1 << 20);
    }
};

TWayBack Timed(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits,
               const TWayBackOptions& options, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    TWayBack w = FindWayBack(b, from, limits, options);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return w;
}

// `solve` on Arg(1) random positions of the Arg(0) x Arg(0) puzzle; fixed seed.
void BM_WayBack_RandomClassic(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto b = Classic(n);
    TFigures f;
    for (auto _ : state) {
        std::mt19937 rng(2024);
        for (int64_t i = 0; i < state.range(1); ++i) {
            const TPattern from = RandomPosition(*b, n, rng);
            TSearchLimits limits;
            limits.MaxPositions = kDefaultSolvePositions;
            double seconds = 0;
            const TWayBack w = Timed(*b, from, limits, {}, seconds);
            f.Add(w, seconds);
        }
    }
    f.Report(state);
}
BENCHMARK(BM_WayBack_RandomClassic)
    ->Args({4, 40})
    ->Args({3, 40})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// `solve --optimal` on the first Arg random positions of the 4 x 4 puzzle, as many positions as
// the search may visit.
void BM_WayBack_OptimalClassic4(benchmark::State& state) {
    const auto b = Classic(4);
    TFigures f;
    for (auto _ : state) {
        std::mt19937 rng(2024);
        for (int64_t i = 0; i < state.range(0); ++i) {
            const TPattern from = RandomPosition(*b, 4, rng);
            TSearchLimits limits;
            limits.MaxPositions = TPositionSet::kMaxPositions;
            TWayBackOptions options;
            options.ExactOnly = true;
            double seconds = 0;
            const TWayBack w = Timed(*b, from, limits, options, seconds);
            f.Add(w, seconds);
        }
    }
    f.Report(state);
}
BENCHMARK(BM_WayBack_OptimalClassic4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game's scramble of each sample board, seeds 1..20, against the lengths `solve` found
// before (the guided search alone): how many are longer now (none should be), the sums of both.
void BM_WayBack_SampleScrambles(benchmark::State& state) {
    static const int kBefore[4][20] = {
        {66, 61, 69, 87, 85, 60, 56, 78, 93, 110, 84, 89, 82, 64, 76, 87, 73, 113, 107, 93}, // Classic 24
        {46, 17, 55, 43, 21, 44, 29, 40, 34, 12, 12, 34, 11, 11, 13, 18, 22, 33, 28, 42},    // Linked Sunset
        {28, 38, 25, 33, 35, 37, 24, 24, 31, 22, 44, 30, 25, 28, 35, 20, 28, 23, 22, 43},    // Jump Gates
        {1, 2, 9, 2, 5, 2, 8, 3, 6, 2, 3, 3, 4, 4, 7, 3, 4, 4, 2, 3},                        // Round the Bend
    };
    const auto defs = samples::SampleDefinitions();
    const auto b = samples::BuildSample(defs[size_t(state.range(0))]);
    state.SetLabel(defs[size_t(state.range(0))].file);
    TFigures f;
    int longer = 0, before = 0;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            TPattern from;
            ScrambledPattern(*b, seed, from);
            TSearchLimits limits;
            limits.MaxPositions = kDefaultSolvePositions;
            double seconds = 0;
            const TWayBack w = Timed(*b, from, limits, {}, seconds);
            f.Add(w, seconds);
            const int was = kBefore[state.range(0)][seed - 1];
            before += was;
            longer += !w.Found || w.Steps > was;
        }
    }
    f.Report(state);
    state.counters["longer than before"] = longer;
    state.counters["mean length before"] = before / 20.0;
}
BENCHMARK(BM_WayBack_SampleScrambles)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
