// SPDX-License-Identifier: MIT
// The unlimited undo history: what a full history of 1,000 changes holds in memory, and how long
// a change, an Undo and a Redo take beside a plain copy of a board record.
#include "model/elements.h"
#include "model/undo.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace quindelo;

struct TEditor {
    std::unique_ptr<TBoardRecord> Current = std::make_unique<TBoardRecord>();
    std::unique_ptr<TBoardRecord> UndoBoard = std::make_unique<TBoardRecord>();
    std::unique_ptr<TBoardRecord> SwapBoard = std::make_unique<TBoardRecord>();
    TUndoMenu Menu;
    bool Modified = false;
    TUndoHistory History{*Current, *UndoBoard, *SwapBoard, Menu, Modified};

    TEditor() {
        std::memset(Current.get(), 0, sizeof *Current);
        NewBoard(*Current);
        Current->Width = kMaxWidth;
        Current->Height = kMaxHeight;
        History.SetUnlimited(true);
    }
    void Change(int i) {
        History.Push("Tile Insertion");
        Current->Pattern.Tiles.Set(2 + i % 18, 2 + i / 18 % 13, uint8_t(1 + i % 50));
    }
};

long HeapInUse() {
#if defined(__GLIBC__)
    return static_cast<long>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

void BM_BoardRecordCopy(benchmark::State& state) {
    auto a = std::make_unique<TBoardRecord>(), b = std::make_unique<TBoardRecord>();
    std::memset(a.get(), 1, sizeof *a);
    for (auto _ : state) {
        std::memcpy(b.get(), a.get(), sizeof *b);
        benchmark::DoNotOptimize(b.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoardRecordCopy);

// A change on a full history: the oldest step goes, its board is used for the new one.
void BM_UndoHistory_PushWhenFull(benchmark::State& state) {
    TEditor e;
    for (int i = 0; i < int(kUndoHistoryLimit); ++i)
        e.Change(i);
    int i = 0;
    for (auto _ : state)
        e.Change(i++);
}
BENCHMARK(BM_UndoHistory_PushWhenFull);

void BM_UndoHistory_UndoRedo(benchmark::State& state) {
    TEditor e;
    for (int i = 0; i < 100; ++i)
        e.Change(i);
    for (auto _ : state) {
        e.History.Undo();
        e.History.Redo();
    }
}
BENCHMARK(BM_UndoHistory_UndoRedo);

// Memory for 1,000 changes: the history's own count and the heap growth (glibc), goal 32 MiB.
void BM_UndoHistory_FillThousand(benchmark::State& state) {
    std::size_t held = 0;
    long heap = 0;
    for (auto _ : state) {
        const long start = HeapInUse();
        TEditor e;
        for (int i = 0; i < int(kUndoHistoryLimit); ++i)
            e.Change(i);
        e.History.Undo();
        e.History.Redo();
        held = e.History.MemoryBytes();
        heap = HeapInUse() - start;
        benchmark::DoNotOptimize(held);
    }
    state.counters["held_MiB"] = double(held) / (1 << 20);
    state.counters["heap_MiB"] = double(heap) / (1 << 20);
}
BENCHMARK(BM_UndoHistory_FillThousand)->Unit(benchmark::kMillisecond);

} // namespace
