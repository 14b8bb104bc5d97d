// SPDX-License-Identifier: MIT
// The slide engine and the scramble on full-size boards, beside a plain copy of a TPattern so the
// figures can be read as a ratio on any machine.
#include "engine/Scramble.h"
#include "engine/UnitEngine.h"
#include "model/elements.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace quindelo;

// A 20 x 15 board: the ring and every inner cell open and empty.
std::unique_ptr<TBoardRecord> OpenBoard() {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = kMaxWidth;
    b->Height = kMaxHeight;
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            b->Cells.Set(x, y, x == 1 || y == 1 || x == kMaxWidth || y == kMaxHeight);
    return b;
}

uint8_t Code(int x, int y) {
    return uint8_t(1 + (x * 7 + y * 3) % 50);
}

void BM_PatternCopy(benchmark::State& state) {
    auto b = OpenBoard();
    TPattern copy;
    for (auto _ : state) {
        std::memcpy(&copy, &b->Pattern, sizeof copy);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PatternCopy);

// Seventeen tiles and one space fill row 8; the push goes right, then back left.
void BM_MoveTile_RowPush17(benchmark::State& state) {
    auto b = OpenBoard();
    for (int x = 2; x <= 18; ++x)
        b->Pattern.Tiles.Set(x, 8, Code(x, 8));
    TEngine e;
    bool right = true;
    for (auto _ : state) {
        const bool moved = right ? e.MoveTile(*b, 2, 8, DirRight) : e.MoveTile(*b, 19, 8, DirLeft);
        if (!moved) state.SkipWithError("refused");
        right = !right;
    }
}
BENCHMARK(BM_MoveTile_RowPush17);

// Eighteen tiles fill row 2; the last leaves through a jump into row 3 and comes back.
void BM_MoveTile_RowPush18(benchmark::State& state) {
    auto b = OpenBoard();
    for (int x = 2; x <= 19; ++x)
        b->Pattern.Tiles.Set(x, 2, Code(x, 2));
    b->Jumps[0] = {20, 2, DirLeft, 20, 3, DirLeft};
    TEngine e;
    bool out = true;
    for (auto _ : state) {
        const bool moved = out ? e.MoveTile(*b, 2, 2, DirRight) : e.MoveTile(*b, 19, 3, DirRight);
        if (!moved) state.SkipWithError("refused");
        out = !out;
    }
}
BENCHMARK(BM_MoveTile_RowPush18);

// Ten tiles in column 5 linked in a chain move right together, then back.
void BM_MoveTile_LinkedChain10(benchmark::State& state) {
    auto b = OpenBoard();
    for (int y = 2; y <= 11; ++y)
        b->Pattern.Tiles.Set(5, y, Code(5, y));
    for (int y = 2; y < 11; ++y)
        b->Pattern.Links[y - 2] = {5, uint8_t(y), 5, uint8_t(y + 1)};
    TEngine e;
    bool right = true;
    for (auto _ : state) {
        const bool moved = right ? e.MoveTile(*b, 5, 2, DirRight) : e.MoveTile(*b, 6, 2, DirLeft);
        if (!moved) state.SkipWithError("refused");
        right = !right;
    }
}
BENCHMARK(BM_MoveTile_LinkedChain10);

// Row 8 full of tiles and closed on itself by a jump pair: every move turns it one cell.
void BM_MoveTile_JumpLoop18(benchmark::State& state) {
    auto b = OpenBoard();
    for (int x = 2; x <= 19; ++x)
        b->Pattern.Tiles.Set(x, 8, Code(x, 8));
    b->Jumps[0] = {1, 8, DirRight, 20, 8, DirLeft};
    TEngine e;
    for (auto _ : state)
        if (!e.MoveTile(*b, 2, 8, DirRight)) state.SkipWithError("refused");
}
BENCHMARK(BM_MoveTile_JumpLoop18);

// Every inner cell holds a tile but one space per row.
std::unique_ptr<TBoardRecord> FullBoard() {
    auto b = OpenBoard();
    for (int y = 2; y < kMaxHeight; ++y)
        for (int x = 2; x < kMaxWidth; ++x)
            if (x != 2 + (y * 5) % 18) b->Pattern.Tiles.Set(x, y, Code(x, y));
    return b;
}

void BM_CanScramble_Full(benchmark::State& state) {
    auto b = FullBoard();
    TEngine e;
    for (auto _ : state)
        benchmark::DoNotOptimize(CanScramble(e, *b));
}
BENCHMARK(BM_CanScramble_Full)->Unit(benchmark::kMillisecond);

void BM_Scramble_Full(benchmark::State& state) {
    auto b = FullBoard();
    const TPattern start = b->Pattern;
    TEngine e;
    std::mt19937 rng(1);
    for (auto _ : state) {
        b->Pattern = start;
        if (!Scramble(e, *b, rng).Finished) state.SkipWithError("did not finish");
    }
}
BENCHMARK(BM_Scramble_Full)->Unit(benchmark::kMillisecond);

} // namespace
