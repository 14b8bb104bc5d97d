// SPDX-License-Identifier: MIT
// The recovery copy: written after the wait, gone when the board is saved or the editor closes,
// offered back by the next editor, and a damaged copy reported once and set aside.
#include "editor/Recovery.h"
#include "editor_test_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace quindelo::test {
namespace {

// A short wait keeps the tests quick; one test uses four times this.
constexpr int kDelayMs = 50;

// Runs the event loop until `done` holds; false after a generous deadline.
bool WaitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

// Reads the whole file as bytes; a missing file gives an empty vector.
std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // The temporary stream is written and closed by the end of the statement.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A new board with one tile set in row 2, so two boards differ only in that cell.
TBoardRecord BoardWithTile(int x, uint8_t code) {
    TBoardRecord b;
    NewBoard(b);
    b.Pattern.Tiles.Set(x, 2, code);
    return b;
}

// Compares the records byte for byte.
bool SameBoard(const TBoardRecord& a, const TBoardRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Seconds since the epoch for a local date and time; the prompt shows the copy's time in local
// time to the minute.
int64_t LocalTime(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi)).toSecsSinceEpoch();
}

// Each test gets a fresh temporary folder, removed when the test ends; the Recovery subfolder
// exists only once a copy is planted or written.
class RecoveryTest : public ::testing::Test {
  protected:
    fs::path Folder() const { return fs::path(dir_.path().toStdString()) / "Recovery"; }
    // A copy left in a slot by an editor that is gone.
    void Plant(int slot, const TRecoveryCopy& copy) {
        fs::create_directories(Folder());
        // Writes a copy straight into a slot file, as an editor that ended without closing would
        // leave it.
        PutFile(TRecovery::SlotCopyPath(Folder(), slot), RecoveryCopyBytes(copy));
    }
    int FilesInFolder() const {
        return int(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()));
    }

  private:
    QTemporaryDir dir_;
};

TEST_F(RecoveryTest, ChangeWritesCopyAfterWaitAndLastChangeWins) {
    TRecovery r(Folder(), kDelayMs);
    const TBoardRecord first = BoardWithTile(3, 1), second = BoardWithTile(4, 7);
    const int64_t before = QDateTime::currentSecsSinceEpoch();
    // Two changes within one wait: nothing is written yet, and the later board must be the one
    // saved.
    r.Notice(first, "Castle", true);
    r.Notice(second, "Castle", true);
    EXPECT_TRUE(r.Pending());
    EXPECT_FALSE(fs::exists(r.CopyPath())) << "written before the wait";

    ASSERT_TRUE(WaitUntil([&] { return !r.Pending(); }));
    const TRecoveryCopy copy = RecoveryCopyFromBytes(FileBytes(r.CopyPath()), "copy");
    EXPECT_TRUE(SameBoard(copy.Board, second));
    EXPECT_EQ(copy.FileName, "Castle");
    EXPECT_GE(copy.SavedAt, before);
    EXPECT_LE(copy.SavedAt, QDateTime::currentSecsSinceEpoch());
    // The file is a 24-byte header, the name ("Castle", 6 bytes) and the raw board record.
    EXPECT_EQ(FileBytes(r.CopyPath()).size(), 24u + 6u + sizeof(TBoardRecord));
}

TEST_F(RecoveryTest, RedrawsWithoutChangeDoNotPostponeTheCopy) {
    // Hover redraws come far more often than the wait: were they to restart it, no copy would
    // ever be written.
    TRecovery r(Folder(), 4 * kDelayMs);
    const TBoardRecord board = BoardWithTile(3, 1);
    // Each poll of WaitUntil repeats Notice every few milliseconds with the same board; the copy
    // must still appear.
    r.Notice(board, "", true);
    EXPECT_TRUE(WaitUntil([&] {
        r.Notice(board, "", true);
        return fs::exists(r.CopyPath());
    }));
}

TEST_F(RecoveryTest, UnmodifiedOrClosedDeletesCopyAndCancelsWait) {
    // Notice with modified false stands for a save, Save As, New or Open; Discard for a close that
    // was allowed. Both must remove a written copy and cancel a pending wait.
    const std::vector<std::pair<const char*, std::function<void(TRecovery&)>>> cases = {
        {"Save, Save As, New, Open", [](TRecovery& r) { r.Notice(BoardWithTile(3, 1), "Castle", false); }},
        {"allowed close", [](TRecovery& r) { r.Discard(); }},
    };
    for (const auto& [what, end] : cases) {
        SCOPED_TRACE(what);
        TRecovery r(Folder(), kDelayMs);
        r.Notice(BoardWithTile(3, 1), "Castle", true);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(r.CopyPath()); }));
        end(r);
        EXPECT_FALSE(fs::exists(r.CopyPath()));

        r.Notice(BoardWithTile(5, 2), "Castle", true);
        ASSERT_TRUE(r.Pending());
        end(r);
        EXPECT_FALSE(r.Pending()) << "a wait survived";
    }
}

TEST_F(RecoveryTest, StartUpAsksAndYesRestoresBoardNameAndModified) {
    struct Case {
        std::string fileName;
        const char* shownName;
    };
    // An unsaved board with no file name is shown as "New Board" in the question.
    for (const Case& c : {Case{"Castle", "Castle"}, Case{"", "New Board"}}) {
        SCOPED_TRACE(c.shownName);
        const TRecoveryCopy planted{BoardWithTile(4, 9), c.fileName, LocalTime(2026, 12, 14, 9, 41)};
        Plant(1, planted);
        TFakeHost host;
        // The host starts on another, unmodified board, so restoring must replace the board, the
        // name and the modified flag.
        host.SetUpNameModified("Opened", false);
        host.PromptsData.Answers = {TAnswer::Yes};
        TRecovery r(Folder(), kDelayMs);

        EXPECT_TRUE(r.OfferRestore(host));
        EXPECT_EQ(host.PromptsData.Log,
                  std::vector<std::string>{std::string("YesNo: The Board Editor was not closed properly. Restore the "
                                                       "unsaved board \"") +
                                           c.shownName + "\" from 2026-12-14 09:41?"});
        EXPECT_TRUE(SameBoard(host.StateData.Document.Board(), planted.Board));
        EXPECT_EQ(host.StateData.Document.FileName(), c.fileName);
        EXPECT_TRUE(host.StateData.Document.Modified());
        // Restoring asks for one full redraw and nothing else, leaving the undo history untouched.
        EXPECT_EQ(host.Calls, std::vector<std::string>{"DrawBoard(full)"}) << "undo must stay as it was";

        // The restored copy is now this editor's: kept until the board is saved or given up.
        EXPECT_EQ(FileBytes(r.CopyPath()), RecoveryCopyBytes(planted));
        r.Notice(planted.Board, c.fileName, true);
        EXPECT_FALSE(r.Pending()) << "the redraw after restoring has nothing new to write";
        r.Discard();
        EXPECT_FALSE(fs::exists(TRecovery::SlotCopyPath(Folder(), 1)));
    }
}

TEST_F(RecoveryTest, NoDeletesTheCopyAndTheNextCopyIsAsked) {
    // The two copies get different times; answering No to both deletes each.
    Plant(1, {BoardWithTile(3, 1), "Older", LocalTime(2026, 12, 14, 9, 0)});
    Plant(2, {BoardWithTile(3, 2), "Newer", LocalTime(2026, 12, 14, 10, 0)});
    TFakeHost host;
    const TBoardRecord onScreen = host.StateData.Document.Board();
    host.PromptsData.Answers = {TAnswer::No, TAnswer::No};
    {
        TRecovery r(Folder(), kDelayMs);
        EXPECT_FALSE(r.OfferRestore(host));
    }
    ASSERT_EQ(host.PromptsData.Log.size(), 2u);
    EXPECT_NE(host.PromptsData.Log[0].find("\"Newer\""), std::string::npos) << "newest first";
    EXPECT_NE(host.PromptsData.Log[1].find("\"Older\""), std::string::npos);
    EXPECT_TRUE(SameBoard(host.StateData.Document.Board(), onScreen));
    EXPECT_FALSE(host.StateData.Document.Modified());
    EXPECT_TRUE(host.Calls.empty());

    TRecovery next(Folder(), kDelayMs);
    // Nothing is left to ask, so the log does not grow.
    EXPECT_FALSE(next.OfferRestore(host)) << "asked again";
    EXPECT_EQ(host.PromptsData.Log.size(), 2u);
}

TEST_F(RecoveryTest, DamagedCopyIsReportedOnceAndSetAside) {
    const std::vector<uint8_t> good = RecoveryCopyBytes({BoardWithTile(3, 1), "Castle", 0});
    std::vector<uint8_t> wrongMagic = good;
    // Byte 0 lies in the header and byte 24 is the first byte of the name, since the name follows
    // the 24-byte header.
    wrongMagic[0] = 'X';
    std::vector<uint8_t> wrongName = good;
    wrongName[24] = '/';
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"short header", {good.begin(), good.begin() + 10}},
        {"record cut short", {good.begin(), good.end() - 100}},
        {"too long", [&] {
             auto v = good;
             v.push_back(0);
             return v;
         }()},
        {"wrong magic", wrongMagic},
        {"name leading out of the Boards folder", wrongName},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A fresh folder for each case, so only this case's damaged file is there.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        PutFile(TRecovery::SlotCopyPath(Folder(), 1), bytes);
        TFakeHost host;
        const TBoardRecord onScreen = host.StateData.Document.Board();
        {
            TRecovery r(Folder(), kDelayMs);
            EXPECT_FALSE(r.OfferRestore(host));
        }
        ASSERT_EQ(host.PromptsData.Log.size(), 1u);
        EXPECT_TRUE(host.PromptsData.Log[0].starts_with("Error: Cannot read")) << host.PromptsData.Log[0];
        EXPECT_TRUE(SameBoard(host.StateData.Document.Board(), onScreen));
        EXPECT_TRUE(host.Calls.empty());
        EXPECT_FALSE(fs::exists(TRecovery::SlotCopyPath(Folder(), 1)));
        // The damaged bytes leave the slot but stay in the folder as one file; the TRecovery
        // itself writes nothing without a Notice.
        EXPECT_EQ(FilesInFolder(), 1) << "the damaged copy is kept aside";

        // The next editor finds no copy to offer, so no second error is reported.
        TRecovery next(Folder(), kDelayMs);
        EXPECT_FALSE(next.OfferRestore(host));
        EXPECT_EQ(host.PromptsData.Log.size(), 1u) << "reported again";
    }
}

TEST_F(RecoveryTest, RunningEditorsCopyIsNotOfferedToASecondEditor) {
    TRecovery first(Folder(), kDelayMs);
    first.Notice(BoardWithTile(3, 1), "Castle", true);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(first.CopyPath()); }));

    TFakeHost host;
    TRecovery second(Folder(), kDelayMs);
    // The first editor's copy is in use, so it is neither offered nor touched.
    EXPECT_FALSE(second.OfferRestore(host));
    EXPECT_TRUE(host.PromptsData.Log.empty());
    EXPECT_TRUE(fs::exists(first.CopyPath()));

    // Each keeps its own copy.
    ASSERT_FALSE(second.CopyPath().empty());
    // The two editors use different slots, and discarding the second's copy leaves the first's in
    // place.
    EXPECT_NE(second.CopyPath(), first.CopyPath());
    second.Notice(BoardWithTile(4, 2), "", true);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(second.CopyPath()); }));
    second.Discard();
    EXPECT_TRUE(fs::exists(first.CopyPath()));
}

TEST_F(RecoveryTest, FailedWriteIsReportedOnceAndChangesNothingElse) {
    TRecovery r(Folder(), kDelayMs);
    std::vector<std::string> reports;
    // Failures go to this hook instead of a message box, so the test can count them.
    r.ReportError = [&](const QString& text) { reports.push_back(text.toStdString()); };
    // A folder in the copy's place: the rename over it fails.
    fs::create_directories(r.CopyPath() / "in the way");
    // Two writes both fail, yet only one report is made, and each wait still ends.
    for (uint8_t code : {1, 2}) {
        r.Notice(BoardWithTile(3, code), "Castle", true);
        ASSERT_TRUE(WaitUntil([&] { return !r.Pending(); }));
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no recovery copy"), std::string::npos) << reports[0];
}

} // namespace
} // namespace quindelo::test
