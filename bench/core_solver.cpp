// SPDX-License-Identifier: MIT
// The position search: positions expanded and successors generated a second beside the MoveTile
// calls the search makes in the same run, the same calls made bare, bytes per stored position,
// and the analysis of every sample board.
#include "engine/PositionSet.h"
#include "engine/Scramble.h"
#include "engine/Search.h"
#include "engine/UnitEngine.h"
#include "model/elements.h"
#include "tools/make-assets/samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace quindelo;

constexpr uint64_t kDefaultSolvePositions = 2000000; // as `solve` without --max-positions

// Twelve tiles of different codes and four spaces in a 4 x 4 field.
std::unique_ptr<TBoardRecord> Board12() {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = b->Height = 6;
    for (int x = 1; x <= 6; ++x)
        for (int y = 1; y <= 6; ++y) {
            const bool ring = x == 1 || y == 1 || x == 6 || y == 6;
            b->Cells.Set(x, y, ring);
            const int i = (y - 2) * 4 + (x - 2);
            if (!ring && i < 12) b->Pattern.Tiles.Set(x, y, uint8_t(i + 1));
        }
    return b;
}

// Rates over the benchmark's CPU time, which a busy machine disturbs least.
void Report(benchmark::State& state, const TAnalysis& a, uint64_t runs) {
    auto rate = [&](uint64_t n) { return benchmark::Counter(double(n * runs), benchmark::Counter::kIsRate); };
    state.counters["expanded/s"] = rate(a.Expanded);
    state.counters["successors/s"] = rate(a.Moves);
    state.counters["MoveTile/s"] = rate(a.MoveTileCalls);
    state.counters["bytes/position"] = double(a.Bytes) / double(a.Positions);
    state.counters["positions"] = double(a.Positions);
}

// The search from the solved 12-tile board until it holds Arg positions.
void BM_Search_Tiles12(benchmark::State& state) {
    const auto b = Board12();
    TAnalysis a;
    for (auto _ : state) {
        TBoardAnalyser analyser(*b);
        TSearchLimits limits;
        limits.MaxPositions = uint64_t(state.range(0));
        a = analyser.Run(limits);
    }
    Report(state, a, state.iterations());
}
BENCHMARK(BM_Search_Tiles12)->Arg(200000)->Unit(benchmark::kMillisecond);

// "Linked Sunset", the sample board with links.
std::unique_ptr<TBoardRecord> LinkedSunset() {
    const auto defs = samples::SampleDefinitions();
    for (const auto& d : defs)
        if (std::string(d.file) == "Linked Sunset") return samples::BuildSample(d);
    return nullptr;
}

// The MoveTile calls of the first positions a search of the board expands, made bare: every tile
// cell in every direction, the pattern put back after each call that changed it.
template <class MakeBoard> void BM_SameCallsBare(benchmark::State& state, MakeBoard make) {
    auto b = make();
    TEngine e;
    // The positions in the search's order: a breadth-first walk over the same moves.
    std::vector<TPattern> positions{b->Pattern};
    {
        TPositionCodec codec(*b, b->Pattern);
        TPositionSet seen(codec.Words());
        std::vector<uint64_t> key(size_t(codec.Words()));
        bool added = false;
        codec.Encode(b->Pattern, key.data());
        seen.Insert(key.data(), TPositionSet::Hash(key.data(), codec.Words()), added);
        for (size_t i = 0; i < positions.size() && positions.size() < 20000; ++i)
            for (int x = 1; x <= b->Width; ++x)
                for (int y = 1; y <= b->Height; ++y)
                    for (int d = DirLeft; d <= DirDown; ++d) {
                        b->Pattern = positions[i];
                        if (!b->Pattern.Tiles.At(x, y) || !e.MoveTile(*b, x, y, d)) continue;
                        codec.Encode(b->Pattern, key.data());
                        seen.Insert(key.data(), TPositionSet::Hash(key.data(), codec.Words()), added);
                        if (added) positions.push_back(b->Pattern);
                    }
    }
    uint64_t calls = 0, expanded = 0;
    size_t next = 0;
    for (auto _ : state) {
        const TPattern& p = positions[next];
        next = (next + 1) % positions.size();
        b->Pattern = p;
        for (int x = 1; x <= b->Width; ++x)
            for (int y = 1; y <= b->Height; ++y) {
                if (!p.Tiles.Bytes[x][y]) continue;
                for (int d = DirLeft; d <= DirDown; ++d) {
                    ++calls;
                    if (e.MoveTile(*b, x, y, d)) b->Pattern = p;
                }
            }
        ++expanded;
    }
    state.counters["MoveTile/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
    state.counters["expanded/s"] = benchmark::Counter(double(expanded), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_SameCallsBare, Tiles12, Board12);
BENCHMARK_CAPTURE(BM_SameCallsBare, LinkedSunset, LinkedSunset);

// Memory of the position set alone: Arg distinct keys of the 12-tile board's size.
void BM_PositionSet_Insert(benchmark::State& state) {
    const auto b = Board12();
    const TPositionCodec codec(*b, b->Pattern);
    size_t bytes = 0;
    for (auto _ : state) {
        TPositionSet set(codec.Words());
        std::vector<uint64_t> key(size_t(codec.Words()), 0);
        bool added = false;
        for (int64_t i = 0; i < state.range(0); ++i) {
            key[0] = uint64_t(i) * 0x9E3779B97F4A7C15ull;
            set.Insert(key.data(), TPositionSet::Hash(key.data(), codec.Words()), added);
        }
        bytes = set.Bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes/position"] = double(bytes) / double(state.range(0));
    state.counters["inserts/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PositionSet_Insert)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// analyse on each sample board, capped as the tool caps it by default (2,000,000 positions), on
// one thread and two: positions a second of wall time and of CPU time (all threads together).
void BM_AnalyseSample(benchmark::State& state) {
    const auto defs = samples::SampleDefinitions();
    const auto b = samples::BuildSample(defs[size_t(state.range(0))]);
    state.SetLabel(defs[size_t(state.range(0))].file);
    TAnalysis a;
    std::clock_t cpu = 0;
    for (auto _ : state) {
        TBoardAnalyser analyser(*b);
        TSearchLimits limits;
        limits.Threads = int(state.range(1));
        const std::clock_t start = std::clock();
        a = analyser.Run(limits);
        cpu = std::clock() - start;
    }
    Report(state, a, 1);
    state.counters["positions/s wall"] = double(a.Positions) / a.Seconds;
    state.counters["positions/s CPU"] = double(a.Positions) * CLOCKS_PER_SEC / double(cpu);
    state.counters["complete"] = a.Complete();
    state.counters["diameter"] = a.Diameter;
    state.counters["deadEnds"] = double(a.DeadEnds);
}
BENCHMARK(BM_AnalyseSample)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2}})
    ->ArgNames({"board", "threads"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The way back from the game's scramble of a sample board, seeds 1..20, as `solve` finds it:
// seconds of wall time per seed (median and most), the most memory a search held, and the
// length against the bound the search proved.
void BM_WayBackSample(benchmark::State& state) {
    const auto defs = samples::SampleDefinitions();
    const auto b = samples::BuildSample(defs[size_t(state.range(0))]);
    state.SetLabel(defs[size_t(state.range(0))].file);
    std::vector<double> seconds;
    double worstRatio = 0, ratioSum = 0;
    size_t bytes = 0;
    int found = 0, optimal = 0;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            auto scrambled = std::make_unique<TBoardRecord>(*b);
            TEngine engine;
            std::mt19937 rng(seed);
            Scramble(engine, *scrambled, rng);
            TSearchLimits limits;
            limits.MaxPositions = kDefaultSolvePositions;
            const auto start = std::chrono::steady_clock::now();
            const TWayBack w = FindWayBack(*b, scrambled->Pattern, limits);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            bytes = std::max(bytes, w.Bytes);
            if (!w.Found) continue;
            ++found;
            optimal += w.Optimal;
            const double ratio = w.LowerBound ? double(w.Steps) / w.LowerBound : 1.0;
            worstRatio = std::max(worstRatio, ratio);
            ratioSum += ratio;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["found"] = found;
    state.counters["optimal"] = optimal;
    state.counters["median s"] = seconds[(seconds.size() - 1) / 2];
    state.counters["max s"] = seconds.back();
    state.counters["MiB held"] = double(bytes) / (1 << 20);
    state.counters["ratio mean"] = found ? ratioSum / found : 0;
    state.counters["ratio max"] = worstRatio;
}
BENCHMARK(BM_WayBackSample)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
