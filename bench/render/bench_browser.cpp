// SPDX-License-Identifier: MIT
// The board browser's model and its workers over a folder of generated boards: the time to the
// first screen (the first 24 thumbnails) and to every thumbnail, and the process's peak memory
// once all are loaded. Not a Google Benchmark: each figure is one cold run.
//
//   quindelo_browser_bench [BOARDS=200] [SEED=1] [FOLDER]
//
// The boards go to a temporary folder, or to FOLDER, where they stay (to look at them).
#include "editor/BoardSetModel.h"
#include "engine/Scramble.h"
#include "model/check.h"
#include "tests/core/board_picture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

using namespace quindelo;

namespace {

int Pick(std::mt19937& rng, int low, int high) {
    return low + Random(rng, high - low + 1);
}

// A valid board of random size with blocks, tiles, links between neighbours, and jump pairs and
// turns only where the element rules allow them.
std::unique_ptr<TBoardRecord> GeneratedBoard(std::mt19937& rng) {
    auto b = test::OpenBoard(Pick(rng, 5, kMaxWidth), Pick(rng, 5, kMaxHeight));
    const int blocks = Pick(rng, 0, 20), tiles = Pick(rng, 40, 90), codes = Pick(rng, 2, 50);
    for (int x = 2; x < b->Width; ++x)
        for (int y = 2; y < b->Height; ++y) {
            if (Random(rng, 100) < blocks)
                b->Cells.Set(x, y, 1);
            else if (Random(rng, 100) < tiles)
                b->Pattern.Tiles.Set(x, y, uint8_t(Pick(rng, 1, codes)));
        }
    for (int i = 0, want = Pick(rng, 0, 10); i < 200 && LinkCount(b->Pattern) < want; ++i) {
        const int x = Pick(rng, 2, b->Width - 1), y = Pick(rng, 2, b->Height - 1);
        const uint8_t side = uint8_t(Pick(rng, 1, 4));
        const int x2 = x + StepX(side), y2 = y + StepY(side);
        if (!b->Pattern.Tiles.At(x, y) || !b->Pattern.Tiles.At(x2, y2) || !InsideBoard(*b, x2, y2)) continue;
        if (LinkExists(*b, x, y, x2, y2) || LinkExists(*b, x2, y2, x, y) || IsLinkEnd(*b, x, y) ||
            IsLinkEnd(*b, x2, y2))
            continue;
        test::AddLink(*b, x, y, x2, y2);
    }
    std::vector<std::array<int, 3>> ends;
    for (int x = 1; x <= b->Width; ++x)
        for (int y = 1; y <= b->Height; ++y)
            for (int s = 1; s <= 4; ++s)
                if (JumpEndValid(*b, x, y, s) &&
                    InsideBoard(*b, x + StepX(uint8_t(s)), y + StepY(uint8_t(s))) &&
                    IsOpen(*b, x + StepX(uint8_t(s)), y + StepY(uint8_t(s))))
                    ends.push_back({x, y, s});
    for (int i = 0, want = ends.size() >= 2 ? Pick(rng, 0, 3) : 0; i < want; ++i) {
        const auto& a = ends[size_t(Random(rng, int(ends.size())))];
        const auto& c = ends[size_t(Random(rng, int(ends.size())))];
        if (a == c || JumpEndAt(*b, a[0], a[1], a[2]) || JumpEndAt(*b, c[0], c[1], c[2])) continue;
        test::AddJump(*b, a[0], a[1], a[2], c[0], c[1], c[2]);
    }
    for (int i = 0, want = Pick(rng, 0, 5); i < 300 && TurnCount(*b) < want; ++i) {
        const int x = Pick(rng, 1, b->Width), y = Pick(rng, 1, b->Height), c = Pick(rng, 1, 4);
        if (TurnShapeValid(*b, x, y, c) && !TurnAt(*b, x, y, c)) test::AddTurn(*b, x, y, c);
    }
    NormaliseBoard(*b);
    b->MoveStep = uint8_t(Pick(rng, 1, 13));
    return b;
}

template <class F> void WaitUntil(F done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    std::mt19937 rng(argc > 2 ? unsigned(std::atoi(argv[2])) : 1u);

    QTemporaryDir dir;
    const fs::path folder = argc > 3 ? fs::path(argv[3]) : fs::path(dir.path().toStdString());
    fs::create_directories(folder);
    int faulty = 0;
    for (int i = 1; i <= count; ++i) {
        auto b = GeneratedBoard(rng);
        // Sound boards only, as authors keep them; the few the generator gets wrong are made again.
        for (int tries = 0; tries < 20 && !CheckBoard(*b).empty(); ++tries)
            b = GeneratedBoard(rng);
        faulty += !CheckBoard(*b).empty();
        char name[32];
        std::snprintf(name, sizeof name, "Board %04d.BRD", i);
        WriteBoardFile(folder / name, *b);
    }
    TGraphicsPool pool;
    LoadGraphics(pool, fs::path(QUINDELO_BENCH_APPFOLDER "/Graphics"), "GB - Default", "TS - Default");

    QElapsedTimer clock;
    clock.start();
    TBoardSetModel model(pool);
    model.SetWorkerCount(2); // the goals are for two cores
    model.SetFolder(folder);
    const qint64 listed = clock.elapsed();
    const int screen = std::min(24, count);
    WaitUntil([&] {
        for (int row = 0; row < screen; ++row)
            if (!model.Entry(row).Ready) return false;
        return true;
    });
    const qint64 first = clock.elapsed();
    WaitUntil([&] { return model.ReadyCount() == count; });
    const qint64 all = clock.elapsed();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d boards (%d with problems), 2 worker threads, %d cores\n", count, faulty,
                QThread::idealThreadCount());
    std::printf("listed: %lld ms\nfirst screen (%d thumbnails): %lld ms\nall %d thumbnails: %lld ms\n",
                static_cast<long long>(listed), screen, static_cast<long long>(first), count,
                static_cast<long long>(all));
    std::printf("peak RSS: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
