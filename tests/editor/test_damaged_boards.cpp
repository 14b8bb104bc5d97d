// SPDX-License-Identifier: MIT
// Damaged board files are reported at start-up once each, with what the author can do.
#include "editor/DamagedBoards.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <fstream>

namespace quindelo {
namespace {

// Fixture: each test gets its own temporary folder holding App/Boards and an INI settings file, so
// remembered stamps never carry over from one test to the next.
class DamagedBoards : public ::testing::Test {
  protected:
    // The Boards folder must exist before any Write, because an ofstream does not create missing
    // directories.
    DamagedBoards() { fs::create_directories(Boards()); }
    fs::path Boards() const { return fs::path(dir.path().toStdString()) / "App" / "Boards"; }
    void Write(const std::string& name, size_t size) {
        // The file holds size copies of 'b', so its length alone decides whether the scan counts
        // it as damaged.
        std::ofstream(Boards() / name, std::ios::binary) << std::string(size, 'b');
    }
    std::string Line(const std::string& name, size_t size) const {
        return "The board file \"" + PathToUtf8(Boards() / name) + "\" is " + std::to_string(size) +
               " bytes long, neither the old (15736) nor the current (16296) size; it was left as it is";
    }
    // What the start-up does: the scan, then the message.
    std::string StartUp(std::vector<std::string> extraProblems = {}) {
        // The scan runs first. Any extra lines are then appended to its problems, so the message
        // sees damaged files and other failures in one list.
        ConvertReport report = ConvertOldBoards(Boards());
        report.problems.insert(report.problems.end(), extraProblems.begin(), extraProblems.end());
        // The message reads and updates the stamps remembered in settings, which is why a repeated
        // call returns an empty string.
        return DamagedBoardsMessage(settings, Boards(), report).toStdString();
    }

    QTemporaryDir dir;
    // Declared after dir so the temporary folder exists when its path is taken, since members
    // initialise in declaration order.
    QSettings settings{dir.filePath("Quindelo.conf"), QSettings::IniFormat};
};

const std::string kOneAdvice = "\n\nThe editor cannot open this file. Move it out of the Boards folder to keep it, "
                               "or delete it; it is not reported again while it stays as it is.";
const std::string kManyAdvice = "\n\nThe editor cannot open these files. Move them out of the Boards folder to keep "
                                "them, or delete them; they are not reported again while they stay as they are.";

TEST_F(DamagedBoards, EachFileIsReportedOnceUntilItChanges) {
    Write("Good.BRD", kBoardRecordSize);
    Write("Short.BRD", 100);
    Write("Short.BRD.BRD", 200);
    // Good.BRD has the record size, so it is not listed; two damaged files take the plural advice.
    EXPECT_EQ(StartUp(), Line("Short.BRD", 100) + "\n" + Line("Short.BRD.BRD", 200) + kManyAdvice);
    EXPECT_EQ(StartUp(), "") << "already reported";
    EXPECT_EQ(ReportedBoardFiles(settings).size(), 2u);

    // The new length changes this file's stamp, so it alone is reported again, with the singular
    // advice.
    Write("Short.BRD.BRD", 300); // changed: reported again, alone
    EXPECT_EQ(StartUp(), Line("Short.BRD.BRD", 300) + kOneAdvice);
    EXPECT_EQ(StartUp(), "");

    // A settings file read afresh (the next run) remembers the same.
    QSettings again(dir.filePath("Quindelo.conf"), QSettings::IniFormat);
    EXPECT_EQ(ReportedBoardFiles(again), ReportedBoardFiles(settings));

    // Once a reported file is gone, the next start-up drops its stamp.
    fs::remove(Boards() / "Short.BRD");
    EXPECT_EQ(StartUp(), "");
    const std::vector<TBoardFileStamp> left = ReportedBoardFiles(settings);
    ASSERT_EQ(left.size(), 1u) << "a file gone is forgotten";
    EXPECT_EQ(left[0].Path, PathToUtf8(Boards() / "Short.BRD.BRD"));
    EXPECT_EQ(left[0].Size, 300u);
}

TEST_F(DamagedBoards, OtherProblemsAndOtherFoldersStay) {
    const TBoardFileStamp elsewhere{"/elsewhere/Boards/Old.BRD", 5, 7};
    RememberReportedBoardFiles(settings, {elsewhere});
    Write("Short.BRD", 100);
    const std::string failed = "Cannot write \"somewhere\": disk full";
    // The failure line follows the damaged file, and the advice still speaks of one file.
    EXPECT_EQ(StartUp({failed}), Line("Short.BRD", 100) + "\n" + failed + kOneAdvice);
    // With no new damaged file, only the failure is returned, without any advice.
    EXPECT_EQ(StartUp({failed}), failed) << "a failure that is no damaged file is said every time";
    const std::vector<TBoardFileStamp> files = ReportedBoardFiles(settings);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], elsewhere);
}

} // namespace
} // namespace quindelo
