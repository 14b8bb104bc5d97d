// SPDX-License-Identifier: MIT
// The board picture's paint path, offscreen: a test move repaints two cells at once, beside a
// repaint of the whole picture (the yardstick: a move should cost a small part of it). The
// argument is the zoom in percent; 69 stands for a full board fitted into a small window.
#include "editor/BoardImage.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>

using namespace quindelo;

namespace {

QImage NoiseSurface() {
    QImage surface(960, 720, QImage::Format_RGB32);
    std::mt19937 rng(1);
    for (int y = 0; y < surface.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(surface.scanLine(y));
        for (int x = 0; x < surface.width(); ++x) line[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
    return surface;
}

// A full 20 x 15 board area shown at the zoom, painted once.
struct TShownBoard {
    QImage surface = NoiseSurface();
    const QImage before = surface.copy(), after = surface.mirrored(true, false);
    TBoardImage image{surface, nullptr};

    explicit TShownBoard(const benchmark::State& state) {
        image.SetBoardArea(960, 720);
        image.SetZoom(qreal(state.range(0)) / 100);
        image.show();
        QCoreApplication::processEvents();
    }
};

// A tile slides into the empty cell beside it and back: both cells change each time.
void MoveRepaint(benchmark::State& state) {
    TShownBoard b(state);
    const QRect cells(432, 336, 96, 48);
    bool back = false;
    for (auto _ : state) {
        QPainter(&b.surface).drawImage(cells.topLeft(), back ? b.before : b.after, cells);
        b.image.UpdatePixels(cells, true);
        back = !back;
    }
}
BENCHMARK(MoveRepaint)->Arg(100)->Arg(69)->Arg(75)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

void WholeRepaint(benchmark::State& state) {
    TShownBoard b(state);
    for (auto _ : state)
        b.image.UpdatePixels(QRect(0, 0, 960, 720), true);
}
BENCHMARK(WholeRepaint)->Arg(100)->Arg(69)->Arg(75)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
