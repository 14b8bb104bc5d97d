// SPDX-License-Identifier: MIT
// Telling whether another program changed a board file since the editor last read or wrote it.
#include "model/filestamp.h"

#include "model/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

using namespace quindelo;

namespace {

// Fills n bytes from an mt19937 seeded with seed, keeping the low 8 bits of each draw, so every
// run and every case sees the same board bytes.
std::vector<uint8_t> Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// Overwrites in place with truncation, not through WriteFileAtomic, so a case's change is an
// ordinary write by some other program.
void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class FileStamps : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets a directory named after itself, and removing it first clears anything a
        // crashed earlier run left there.
        dir = fs::temp_directory_path() / (std::string("quindelo-stamps-") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "Castle.BRD";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir, file;
};

} // namespace

TEST_F(FileStamps, WhatCountsAsAChangeByAnotherProgram) {
    const auto mine = Random(kBoardRecordSize, 1);
    std::vector<uint8_t> oneByte = mine;
    // Flipping one bit keeps the size unchanged, so only the content can give this change away.
    // Index 9000 must lie below kBoardRecordSize.
    oneByte[9000] ^= 1;
    // An hour ahead of now, so a rewrite with the same bytes still gets a different modification
    // time. That case expects no change, so a new time alone does not count.
    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changed;
    } cases[] = {
        {"nothing", [] {}, false},
        {"the same bytes written again, later", [&] { Put(file, mine); fs::last_write_time(file, later); }, false},
        {"one byte, same size and time",
         [&] {
             // Putting the old time back leaves size and time exactly as stamped, so the changed
             // byte is the only difference.
             const auto t = fs::last_write_time(file);
             Put(file, oneByte);
             fs::last_write_time(file, t);
         },
         true},
        {"cut short", [&] { fs::resize_file(file, kBoardRecordSize - 1); }, true},
        {"grown", [&] { fs::resize_file(file, kBoardRecordSize + 1); }, true},
        {"removed: nothing would be overwritten", [&] { fs::remove(file); }, false},
        {"replaced by another file renamed over it", [&] {
             // Written under another name and renamed over the board, so the board's path now
             // names a different file.
             Put(dir / "Other.BRD", oneByte);
             fs::rename(dir / "Other.BRD", file);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh save and its own stamp, so no case depends on the one
        // before it.
        WriteFileAtomic(file, mine);
        const FileStamp stamp = StampOf(file, mine);
        EXPECT_TRUE(stamp.Known);
        EXPECT_EQ(stamp.Size, kBoardRecordSize);
        EXPECT_EQ(stamp.Modified, fs::last_write_time(file));
        c.change();
        EXPECT_EQ(ChangedOnDisk(file, stamp), c.changed);
    }
}

TEST_F(FileStamps, ReadingAgreesWithTheBytesAndAnUnknownStampTrustsNothing) {
    const auto bytes = Random(500, 2);
    // No stamp yet: a file that exists would be overwritten unseen; one that does not, not.
    EXPECT_FALSE(ChangedOnDisk(file, FileStamp{}));
    Put(file, bytes);
    EXPECT_TRUE(ChangedOnDisk(file, FileStamp{}));

    // The stamp read back from disk must agree with the one computed from the same bytes in
    // memory, and then it reports no change.
    const FileStamp read = ReadStamp(file);
    const FileStamp fromBytes = StampOf(file, bytes);
    EXPECT_TRUE(read.Known);
    EXPECT_EQ(read.Size, fromBytes.Size);
    EXPECT_EQ(read.Hash, fromBytes.Hash);
    EXPECT_EQ(read.Modified, fromBytes.Modified);
    EXPECT_FALSE(ChangedOnDisk(file, read));
    EXPECT_FALSE(ReadStamp(dir / "Missing.BRD").Known);
}
