// SPDX-License-Identifier: MIT
// Writes that fail half-way: every step of the atomic writer refused in turn, and a full or
// read-only file system for real where the machine lets a test make one.
#include "model/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace quindelo;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which the
// tests compare against expected content.
std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each byte is the low eight bits of one Mersenne Twister draw, so the same seed always rebuilds
// the same payload, and the old and fresh contents differ because their seeds do.
std::vector<uint8_t> Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// Truncates any existing file first, so restoring the old content before each faulted attempt
// leaves exactly those bytes and nothing from the previous attempt.
void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Sorted so the comparison with an expected list does not depend on the order the file system
// lists entries; a leftover temporary file shows up here as an extra name.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(PathToUtf8(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Installs a fault hook for the life of the object: it logs every step and fails the n-th
// (counting from 0) with `error`.
class FaultAt {
  public:
    // After the push, steps.size() - 1 is the zero-based index of the step just seen, so only that
    // one step gets `error`; with no `n` every step returns 0 and the hook just logs, as in the
    // clean run that records the sequence.
    explicit FaultAt(std::optional<size_t> n = {}, int error = 0) {
        SetWriteFaultHook([this, n, error](WriteStep step, const fs::path& target) {
            steps.push_back(step);
            targets.push_back(target);
            return n && steps.size() - 1 == *n ? error : 0;
        });
    }
    // The hook captures `this`, so it is removed before the object dies; copying is deleted for
    // the same reason, since a copy's hook would still write into the original.
    ~FaultAt() { SetWriteFaultHook({}); }
    FaultAt(const FaultAt&) = delete;
    FaultAt& operator=(const FaultAt&) = delete;

    std::vector<WriteStep> steps;
    std::vector<fs::path> targets;
};

class WriteFaults : public ::testing::Test {
  protected:
    // A folder per test, named after it and emptied first, so files left by an earlier run cannot
    // show up in Names.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("quindelo-faults-") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Removal uses the error_code overload so a folder that cannot be deleted does not throw
    // during cleanup.
    void TearDown() override {
        SetWriteFaultHook({});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The target as before (or absent), nothing else left in the folder, and a message that
    // names the file and the reason.
    void ExpectUntouched(const fs::path& target, const std::optional<std::vector<uint8_t>>& old,
                         const std::string& message, int error) {
        // With an old file, its bytes are unchanged and it is the only entry, so no temporary was
        // left beside it; without one, the folder must be empty.
        if (old) {
            EXPECT_EQ(Bytes(target), *old);
            EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{PathToUtf8(target.filename())});
        } else {
            EXPECT_FALSE(fs::exists(target));
            EXPECT_TRUE(Names(target.parent_path()).empty());
        }
        // The message must quote the full target path and include the system text for the injected
        // errno.
        EXPECT_NE(message.find("\"" + PathToUtf8(target) + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(std::generic_category().message(error)), std::string::npos) << message;
    }

    fs::path dir;
};

} // namespace

TEST_F(WriteFaults, EveryStepRefusedLeavesTheTargetWhole) {
    // A board is one piece; the larger payload needs several writes.
    for (const size_t size : {kBoardRecordSize, 3 * kWriteChunkBytes + 1234}) {
        for (const bool existed : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (existed ? " bytes over an old file" : " bytes, new file"));
            const fs::path target = dir / "Target Board.BRD";
            fs::remove(target);
            const std::optional<std::vector<uint8_t>> old =
                existed ? std::optional(Random(kBoardRecordSize, 1)) : std::nullopt;
            const auto fresh = Random(size, unsigned(size));

            // A clean run with a log-only hook records the real step sequence, and that sequence
            // is then compared with the one derived from the payload size.
            std::vector<WriteStep> all;
            {
                if (old) Put(target, *old);
                FaultAt log;
                WriteFileAtomic(target, fresh.data(), fresh.size());
                all = log.steps;
                EXPECT_EQ(Bytes(target), fresh);
                fs::remove(target);
            }
            // Ceiling division: 3 chunks plus 1234 bytes needs 4 writes whenever a chunk is larger
            // than 1234 bytes.
            const size_t writes = (size + kWriteChunkBytes - 1) / kWriteChunkBytes;
            std::vector<WriteStep> expected{WriteStep::CreateTemp};
            expected.insert(expected.end(), writes, WriteStep::Write);
            for (WriteStep s : {WriteStep::SyncFile, WriteStep::CloseFile, WriteStep::Rename})
                expected.push_back(s);
#ifndef _WIN32
            // The folder is synced after the rename only outside Windows.
            expected.push_back(WriteStep::SyncFolder);
#endif
            ASSERT_EQ(all, expected);

            // Every recorded step is failed in turn with each of three errors; the old file is put
            // back each time because the previous iteration removed the target.
            for (size_t n = 0; n < all.size(); ++n) {
                for (const int error : {ENOSPC, EIO, EACCES}) {
                    SCOPED_TRACE(std::string("step ") + std::to_string(n) + " (" + WriteStepName(all[n]) +
                                 "), " + std::strerror(error));
                    if (old) Put(target, *old);
                    FaultAt fault(n, error);
                    try {
                        WriteFileAtomic(target, fresh.data(), fresh.size());
                        ADD_FAILURE() << "no error";
                    } catch (const FileError& e) {
                        ExpectUntouched(target, old, e.what(), error);
                    }
                    // Exactly n + 1 hook calls shows the writer reaches no further step once one
                    // has failed.
                    EXPECT_EQ(fault.steps.size(), n + 1) << "the write stops at the failed step";
                    fs::remove(target);
                }
            }
        }
    }
}

TEST_F(WriteFaults, EveryCoreFileGoesThroughTheWriter) {
    // Board, pattern, configuration and an old board converted in place: each write is seen
    // by the hook and refused at its first step.
    auto board = std::make_unique<TBoardRecord>();
    std::memset(board.get(), 0, sizeof *board);
    const TPattern pattern{};
    const TEditorConfig config{};
    // A zero-filled record of the old size gives ConvertBoardFile an old-format board to convert
    // in place.
    const std::vector<uint8_t> oldBoard(kOldBoardRecordSize, 0);
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> write;
    } cases[] = {
        {"B.BRD", [&](const fs::path& p) { WriteBoardFile(p, *board); }},
        {"P.PAT", [&](const fs::path& p) { WritePatternFile(p, pattern); }},
        {"Board Editor.CFG", [&](const fs::path& p) { WriteConfigFile(p, config); }},
        {"Old.BRD",
         [&](const fs::path& p) {
             std::string message;
             ConvertBoardFile(p, message);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path target = dir / c.file;
        const std::vector<uint8_t> before = Random(333, 5);
        Put(target, std::string(c.file) == "Old.BRD" ? oldBoard : before);
        const auto old = Bytes(target);
        // Failing step 0 proves each write enters the writer, since that step comes before
        // anything touches the file system.
        FaultAt fault(0, EIO);
        try {
            c.write(target);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            ExpectUntouched(target, old, e.what(), EIO);
        }
        // One hook call, naming the target itself, means the writer was used once for this file
        // and stopped at the refused step.
        ASSERT_EQ(fault.targets.size(), 1u);
        EXPECT_EQ(fault.targets[0], target);
        fs::remove(target);
    }
}

#ifndef _WIN32

namespace {

bool IsRoot() { return geteuid() == 0; }

// Makes `folder` refuse new entries for the life of the object: plain permissions for an
// ordinary user; for root, whom permissions do not stop, the immutable attribute or else a
// read-only remount of a small file system of its own. Empty reason: it worked.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {}
    ~ReadOnlyFolder() { Undo(); }

    // Puts `file` with `bytes` in the folder, then makes the folder read-only.
    std::string Make(const fs::path& file, const std::vector<uint8_t>& bytes) {
        // An ordinary user loses write permission on the folder, so creating the temporary file
        // there is refused.
        if (!IsRoot()) {
            Put(file, bytes);
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
            how_ = How::Permissions;
            return {};
        }
        Put(file, bytes);
        // Root ignores permissions, so the folder is made immutable instead.
        if (SetImmutable(true)) {
            how_ = How::Immutable;
            return {};
        }
        // If the flag cannot be set, a tmpfs is mounted over the folder, which hides what the
        // folder held, so the file is written again inside it.
        fs::remove(file);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") != 0)
            return std::string("neither chattr +i nor mount is permitted here: ") + std::strerror(errno);
        // Set before the remount so the destructor still unmounts if the remount fails.
        how_ = How::Mount;
        Put(file, bytes);
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return std::string("cannot remount read-only: ") + std::strerror(errno);
        return {};
    }

  private:
    enum class How { None, Permissions, Immutable, Mount };

    // Reads the folder's attribute flags, sets or clears only the immutable bit, and writes them
    // back; it returns false if the open or either ioctl fails, and the descriptor is closed
    // either way.
    bool SetImmutable(bool on) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    // Reverses whichever method Make used, then resets how_, so a second call does nothing.
    void Undo() {
        switch (how_) {
        case How::Permissions:
            fs::permissions(folder_, fs::perms::owner_all);
            break;
        case How::Immutable:
            SetImmutable(false);
            break;
        case How::Mount:
            ::umount(folder_.c_str());
            break;
        case How::None:
            break;
        }
        how_ = How::None;
    }

    fs::path folder_;
    How how_ = How::None;
};

} // namespace

TEST_F(WriteFaults, AReadOnlyFolderRefusesTheWriteAndKeepsTheFile) {
    const fs::path folder = dir / "Boards";
    fs::create_directories(folder);
    const fs::path target = folder / "Castle.BRD";
    const auto old = Random(kBoardRecordSize, 9);
    ReadOnlyFolder readOnly(folder);
    // Skipped rather than failed when this machine allows none of the three methods.
    if (const std::string why = readOnly.Make(target, old); !why.empty()) GTEST_SKIP() << why;
    const auto fresh = Random(kBoardRecordSize, 10);
    try {
        WriteFileAtomic(target, fresh.data(), fresh.size());
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + PathToUtf8(target) + "\""), std::string::npos) << message;
        // Which refusal depends on how the folder was made read-only.
        const bool named = message.find(std::strerror(EACCES)) != std::string::npos ||
                           message.find(std::strerror(EPERM)) != std::string::npos ||
                           message.find(std::strerror(EROFS)) != std::string::npos;
        EXPECT_TRUE(named) << message;
    }
    // Whatever the refusal, the old bytes stay and no temporary file is left in the folder.
    EXPECT_EQ(Bytes(target), old);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"Castle.BRD"});
}

TEST_F(WriteFaults, AFullFileSystemRefusesTheWriteAndKeepsTheFile) {
    // A file system of 64 KB holding the old board, and a write four times its size.
    const fs::path folder = dir / "Small";
    fs::create_directories(folder);
    // Only possible with mount rights, usually root; elsewhere the test is skipped.
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    // Unmounts on every exit from the test, including failed assertions, before TearDown removes
    // the folder.
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount(p.c_str()); }
    } unmount{folder};
    const fs::path target = folder / "Castle.BRD";
    const auto old = Random(kBoardRecordSize, 11);
    Put(target, old);
    const auto fresh = Random(4 * kWriteChunkBytes, 12);
    try {
        WriteFileAtomic(target, fresh.data(), fresh.size());
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        ExpectUntouched(target, old, e.what(), ENOSPC);
    }
}

TEST_F(WriteFaults, AFileSizeLimitRefusesTheWriteAndKeepsTheFile) {
    // The per-process limit on file size (ulimit -f) stands in for a full disk anywhere.
    const fs::path target = dir / "Castle.BRD";
    const auto old = Random(kBoardRecordSize, 13);
    Put(target, old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The soft limit set below must not exceed the hard limit, or setrlimit would fail.
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 2 * kWriteChunkBytes)
        GTEST_SKIP() << "the file size limit is already below the test's";
    rlimit small = saved;
    // The limit lies just past one chunk, so the first write fits and the second of three crosses
    // it.
    small.rlim_cur = kWriteChunkBytes + 100;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of the signal ending
    // the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto fresh = Random(3 * kWriteChunkBytes, 14);
    std::string message;
    try {
        WriteFileAtomic(target, fresh.data(), fresh.size());
    } catch (const FileError& e) {
        message = e.what();
    }
    // The limit and the handler are restored before any assertion can return early from the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(message.empty()) << "no error";
    ExpectUntouched(target, old, message, EFBIG);
}

#endif
