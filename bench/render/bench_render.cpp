// SPDX-License-Identifier: MIT
// Drawing and loading costs, each beside a plain copy of a 960 x 720 image (the yardstick:
// a full redraw should stay within 3 copies, a partial one within half a copy).
#include "../../tests/render/synthetic_graphics.h"
#include "components/PictureFiles.h"
#include "model/files.h"
#include "render/BoardRenderer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quindelo;

namespace {

// A 20 x 15 board with every kind of element: blocks of two values, tiles, empty spaces, links,
// jumps, turns and text.
TBoardRecord BusyBoard() {
    TBoardRecord b{};
    b.Width = 20, b.Height = 15;
    for (int x = 1; x <= 20; ++x)
        for (int y = 1; y <= 15; ++y) {
            const bool ring = x == 1 || y == 1 || x == 20 || y == 15;
            if (ring || (x % 5 == 0 && y % 4 == 0))
                b.Cells.Set(x, y, ring ? 1 : 2);
            else if ((x + y) % 7 != 0)
                b.Pattern.Tiles.Set(x, y, uint8_t(1 + (x * 3 + y) % 50));
        }
    int n = 0;
    for (int y = 2; y <= 14 && n < 50; y += 2)
        for (int x = 2; x <= 17 && n < 50; x += 3)
            if (b.Cells.At(x, y) == 0 && b.Cells.At(x + 1, y) == 0)
                b.Pattern.Links[n++] = {uint8_t(x), uint8_t(y), uint8_t(x + 1), uint8_t(y)};
    for (int i = 0; i < 13; ++i)
        b.Jumps[i] = {uint8_t(2 + i), 1, DirDown, uint8_t(2 + i), 15, DirUp};
    for (int i = 0; i < 12; ++i)
        b.Turns[i] = {1, uint8_t(2 + i), uint8_t(1 + i % 4)};
    for (int c = 1; c <= 120; ++c)
        SetText(b, c, 3, uint8_t(32 + c % 96));
    return b;
}

void PlainCopy(benchmark::State& state) {
    QImage src(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    src.fill(Qt::darkGreen);
    QImage dst(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(dst.bits(), src.constBits(), size_t(src.sizeInBytes()));
        benchmark::DoNotOptimize(dst.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainCopy);

void FullDrawBoard(benchmark::State& state) {
    TBoardRenderer r;
    r.SetPool(test::SyntheticPool());
    const TBoardRecord b = BusyBoard();
    for (auto _ : state)
        r.DrawBoard(b, true);
}
BENCHMARK(FullDrawBoard);

// One move: a row of three tiles slides one cell; then the partial redraw.
void PartialDrawBoardAfterMove(benchmark::State& state) {
    TBoardRenderer r;
    r.SetPool(test::SyntheticPool());
    TBoardRecord a = BusyBoard();
    TBoardRecord b = a;
    for (int x = 2; x <= 4; ++x)
        b.Pattern.Tiles.Set(x + 1, 13, a.Pattern.Tiles.At(x, 13));
    b.Pattern.Tiles.Set(2, 13, 0);
    r.DrawBoard(a, true);
    bool flip = false;
    for (auto _ : state) {
        r.DrawBoard(flip ? a : b, false);
        flip = !flip;
    }
}
BENCHMARK(PartialDrawBoardAfterMove);

// Every open cell repainted: what a partial redraw costs when nothing can be skipped.
void PartialDrawBoardAllCells(benchmark::State& state) {
    TBoardRenderer r;
    r.SetPool(test::SyntheticPool());
    const TBoardRecord b = BusyBoard();
    r.DrawBoard(b, true);
    for (auto _ : state) {
        r.SurfaceForDrawing();
        r.DrawBoard(b, false);
    }
}
BENCHMARK(PartialDrawBoardAllCells);

void LoadGraphicsFrom(benchmark::State& state, bool jpeg) {
    QTemporaryDir dir;
    const QImage board = test::BoardGraphicsPicture(), tiles = test::TileSheetPicture();
    if (jpeg) {
        WriteJpegFile(dir.filePath("GB - Bench.JPG"), board);
        WriteJpegFile(dir.filePath("TS - Bench.JPG"), tiles);
    } else {
        WriteBmpFile(dir.filePath("GB - Bench.BMP"), board);
        WriteBmpFile(dir.filePath("TS - Bench.BMP"), tiles);
    }
    const auto folder = PathFromUtf8(dir.path().toStdString());
    TGraphicsPool pool;
    for (auto _ : state)
        LoadGraphics(pool, folder, "GB - Bench", "TS - Bench");
}
void LoadGraphicsBmp(benchmark::State& state) {
    LoadGraphicsFrom(state, false);
}
void LoadGraphicsJpeg(benchmark::State& state) {
    LoadGraphicsFrom(state, true);
}
BENCHMARK(LoadGraphicsBmp)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadGraphicsJpeg)->Unit(benchmark::kMicrosecond);

} // namespace
