// SPDX-License-Identifier: MIT
// A process killed while it saves: the board file is always exactly one of the boards it was
// saving, never a mixture, a cut-short file or nothing.
#include "model/files.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace quindelo;

namespace {

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// CI kills a few times; the full run asks for the full run through this variable.
int Rounds() {
    const char* text = std::getenv("QUINDELO_KILL_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 25;
}

} // namespace

TEST(KilledMidSave, TheFileIsAlwaysTheOldOrTheNewBoard) {
    const fs::path dir = fs::temp_directory_path() / ("quindelo-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "Large Board.BRD";

    // Two full-size boards that differ in every part of the record.
    std::mt19937 rng(20261214);
    std::vector<uint8_t> boards[2];
    for (auto& b : boards) {
        b.resize(kBoardRecordSize);
        for (auto& byte : b) byte = uint8_t(rng());
    }

    const int rounds = Rounds();
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const int first = round % 2;
        WriteFileAtomic(file, boards[first]);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the other board, then the first again, and so on, until killed.
            for (int i = 1;; ++i) {
                try {
                    WriteFileAtomic(file, boards[(first + i) % 2]);
                } catch (...) {
                    _exit(2);
                }
            }
        }
        // Anywhere in the first few saves, most of all the first.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended on its own: " << status;

        const std::vector<uint8_t> now = Bytes(file);
        if (now == boards[first]) {
            ++sawOld;
        } else if (now == boards[1 - first]) {
            ++sawNew;
        } else {
            FAIL() << "the file is neither board: " << now.size() << " bytes";
        }
        // What a killed save leaves is only ever a temporary of its own, beside the board.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = PathToUtf8(e.path().filename());
            if (name != PathToUtf8(file.filename())) {
                EXPECT_EQ(name.rfind(PathToUtf8(file.filename()) + ".tmp", 0), 0u) << name;
            }
        }
    }
    // Each temporary left (with or without the old file's second name) is a kill that landed
    // inside a save.
    std::set<std::string> temporaries;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = PathToUtf8(e.path().filename());
        if (name.ends_with(".old")) name.resize(name.size() - 4);
        if (name != PathToUtf8(file.filename())) temporaries.insert(name);
    }
    const size_t inside = temporaries.size();
    std::printf("%d kills, %d inside a save: the board saved first %d times, the other %d times\n", rounds,
                int(inside), sawOld, sawNew);
    fs::remove_all(dir);
}

#endif
