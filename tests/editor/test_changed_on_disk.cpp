// SPDX-License-Identifier: MIT
// Save asks before it overwrites a board file that another program, or a second editor on the
// same application folder, changed since this editor read or wrote it.
#include "editor_window.h"

#include <fstream>

namespace quindelo {
namespace {

using test::TScratchAppFolder;

std::string FileBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Editor : test::TEditorWindow {
    explicit Editor(const fs::path& appFolder) : TEditorWindow({}, appFolder) {}
    void Open(const fs::path& file) { ASSERT_TRUE(main->OpenBoardFile(file)); }
    // A tile in the middle of the board: a change to save.
    void Edit(uint8_t tile) {
        state->CurrentPen = tile;
        main->ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 48 * 2 + 24, 48 * 2 + 24);
    }
};


struct ChangedOnDisk : ::testing::Test {
    TScratchAppFolder app;
    fs::path File() const { return app.Path() / "Boards" / "Castle.BRD"; }
    void SetUp() override {
        fs::copy_file(QUINDELO_TEST_APPFOLDER "/Boards/Round the Bend.BRD", File());
    }
};

TEST_F(ChangedOnDisk, NoKeepsTheBoardModifiedAndWritesNothingYesOverwrites) {
    Editor e(app.Path());
    e.Open(File());
    e.Edit(3);
    // Another program writes the file.
    std::string other = FileBytes(File());
    other[16201 + 1] = 'Z';
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << other;

    e.prompts.Answers.push_back(TAnswer::No);
    e.main->MenuSaveClick();
    ASSERT_FALSE(e.prompts.Log.empty());
    EXPECT_EQ(e.prompts.Log.back(), "YesNo: The board file Castle was changed by another program. Overwrite it?");
    EXPECT_EQ(FileBytes(File()), other);
    EXPECT_TRUE(e.state->Document.Modified());
    EXPECT_EQ(e.main->StatusText(1), "Modified");

    e.prompts.Answers.push_back(TAnswer::Yes);
    e.main->MenuSaveClick();
    EXPECT_FALSE(e.state->Document.Modified());
    EXPECT_NE(FileBytes(File()), other);
    // Written by this editor now: the next Save asks nothing.
    const size_t asked = e.prompts.Log.size();
    e.Edit(4);
    e.main->MenuSaveClick();
    EXPECT_EQ(e.prompts.Log.size(), asked);
}

TEST_F(ChangedOnDisk, TheSameBytesWrittenAgainOrAGoneFileAskNothing) {
    Editor e(app.Path());
    e.Open(File());
    e.Edit(3);
    const std::string same = FileBytes(File());
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << same; // a new time, the same bytes
    e.main->MenuSaveClick();
    EXPECT_TRUE(e.prompts.Log.empty());
    e.Edit(4);
    fs::remove(File());
    e.main->MenuSaveClick();
    EXPECT_TRUE(e.prompts.Log.empty());
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(ChangedOnDisk, TwoEditorsOnOneFolder) {
    // Different boards: each saves its own without a question.
    fs::copy_file(QUINDELO_TEST_APPFOLDER "/Boards/Jump Gates.BRD", app.Path() / "Boards" / "Gates.BRD");
    Editor a(app.Path()), b(app.Path());
    a.Open(File());
    b.Open(app.Path() / "Boards" / "Gates.BRD");
    a.Edit(3);
    b.Edit(5);
    a.main->MenuSaveClick();
    b.main->MenuSaveClick();
    EXPECT_TRUE(a.prompts.Log.empty());
    EXPECT_TRUE(b.prompts.Log.empty());
    EXPECT_FALSE(a.state->Document.Modified());
    EXPECT_FALSE(b.state->Document.Modified());

    // The same board: the second to save is asked, and No loses nothing of the first.
    Editor c(app.Path());
    c.Open(File());
    a.Edit(6);
    c.Edit(7);
    a.main->MenuSaveClick();
    EXPECT_TRUE(a.prompts.Log.empty());
    const std::string first = FileBytes(File());
    c.prompts.Answers.push_back(TAnswer::No);
    c.main->MenuSaveClick();
    ASSERT_EQ(c.prompts.Log.size(), 1u);
    EXPECT_EQ(FileBytes(File()), first);
    EXPECT_TRUE(c.state->Document.Modified());
}

} // namespace
} // namespace quindelo
