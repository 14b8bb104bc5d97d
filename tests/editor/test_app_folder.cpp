// SPDX-License-Identifier: MIT
// The application folder named with --app-folder, and the start-up steps that wait for the
// window: old boards converted before any board opens, damaged ones reported afterwards.
#include "editor_window.h"

#include "editor/RecentBoards.h"
#include "render/BoardRenderer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace quindelo {
namespace {

using test::TEditorWindow;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.insert(PathToUtf8(e.path().filename()));
    return names;
}

// Two starting states go through the same checks: a folder that does not exist yet, with its
// parent missing too, and one that exists but is empty. Each must end up holding the same
// top-level and Boards entries as the default test folder.
TEST(AppFolderOnTheCommandLine, ANewOrEmptyFolderIsFilledAsThePerUserFolderIsOnFirstUse) {
    const struct {
        const char* Name;
        bool Exists;
    } cases[] = {{"missing, two levels deep", false}, {"empty", true}};
    const fs::path defaults = QUINDELO_TEST_APPFOLDER;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own temporary root, which is removed at the end of the iteration, so
        // neither case sees the other's files.
        QTemporaryDir root;
        const fs::path folder = fs::path(root.path().toStdString()) / "New Place" / "App";
        if (c.Exists) fs::create_directories(folder);
        // The folder passed as the second argument takes the place of --app-folder, so the folder
        // must already be filled when the constructor returns.
        TEditorWindow w({}, folder);

        EXPECT_EQ(w.prompts.Log, std::vector<std::string>{});
        EXPECT_FALSE(w.main->Pool().BuiltIn) << "the default graphics come from the folder";
        EXPECT_EQ(Names(folder), Names(defaults));
        EXPECT_EQ(Names(folder / "Boards"), Names(defaults / "Boards"));
        EXPECT_TRUE(fs::is_regular_file(folder / "Board Editor Help.HTML"));
        // A board copied from the defaults must also open, which shows the copy is usable and not
        // only present by name.
        EXPECT_TRUE(w.main->OpenBoardFile(folder / "Boards" / "Jump Gates.BRD"));
        EXPECT_EQ(w.state->Document.FileName(), "Jump Gates");

        // Closing writes the configuration into the folder's System subfolder, again without any
        // prompt.
        EXPECT_TRUE(w.main->CloseQuery());
        EXPECT_TRUE(fs::is_regular_file(folder / "System" / "Board Editor.CFG"));
        EXPECT_EQ(w.prompts.Log, std::vector<std::string>{});
    }
}

// A folder holding even one file, or just an empty Boards subfolder, counts as the user's own.
// Nothing is added to it, and the built-in graphics are used because the folder has none.
TEST(AppFolderOnTheCommandLine, AFolderThatHoldsAnythingIsLeftAsItIs) {
    for (const char* held : {"Notes.txt", "Boards"}) {
        SCOPED_TRACE(held);
        QTemporaryDir root;
        const fs::path folder = root.path().toStdString();
        if (std::string(held) == "Boards")
            fs::create_directory(folder / held);
        else
            std::ofstream(folder / held) << "mine";
        TEditorWindow w({}, folder);
        // Only the single entry put there may remain.
        EXPECT_EQ(Names(folder), std::set<std::string>{held});
        EXPECT_TRUE(w.main->Pool().BuiltIn) << "no graphics there";
    }
}

// The first 15736 bytes of a current board with the old layout's tail: an old-format board.
void WriteOldBoard(const fs::path& from, const fs::path& to) {
    // ASSERT_EQ in a void helper returns from the helper only, so a wrong-sized source leaves the
    // target file unwritten.
    std::ifstream in(from, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(bytes.size(), kBoardRecordSize);
    // Cutting to the old record size drops the current layout's extra bytes. The zero fill then
    // clears everything from offset 15640 to the end.
    bytes.resize(kOldBoardRecordSize);
    std::fill(bytes.begin() + 15640, bytes.end(), '\0');
    bytes[15640] = 1; // move step
    std::ofstream(to, std::ios::binary) << bytes;
}

// The folder holds one old-format board, which must be converted silently, and one 100-byte file,
// which may be reported only after FinishStartUp.
TEST(StartUp, OldBoardsOpenAtOnceAndDamagedOnesAreReportedOnceTheWindowIsUp) {
    test::TScratchAppFolder app;
    const fs::path boards = app.Path() / "Boards";
    WriteOldBoard(fs::path(QUINDELO_TEST_APPFOLDER) / "Boards" / "Jump Gates.BRD", boards / "Old.BRD");
    // 100 bytes matches neither record size, so the file counts as damaged.
    std::ofstream(boards / "Short.BRD", std::ios::binary) << std::string(100, 'b');

    TEditorWindow w({}, app.Path());
    EXPECT_EQ(fs::file_size(boards / "Old.BRD"), kBoardRecordSize) << "converted before any board opens";
    EXPECT_TRUE(w.prompts.Log.empty()) << "nothing said before the window is up";
    // The command line's board opens at once and joins Recent Boards once the window is up.
    ASSERT_TRUE(w.main->OpenStartBoard(boards / "Old.BRD"));
    EXPECT_EQ(w.state->Document.FileName(), "Old");
    const TBoardRenderer& renderer = w.main->Renderer();
    // The picture taken before FinishStartUp is compared afterwards, proving that the late report
    // neither changes nor redraws the open board.
    const QImage shown = renderer.BoardPicture(w.state->Document.Board());

    // Only here are Recent Boards updated and the one warning about Short.BRD logged. Old.BRD is
    // already converted and gives no message.
    w.main->FinishStartUp();
    ASSERT_FALSE(TRecentBoards::Files().isEmpty());
    EXPECT_TRUE(TRecentBoards::Files().front().endsWith("/Old.BRD")) << TRecentBoards::Files().front().toStdString();
    ASSERT_EQ(w.prompts.Log.size(), 1u);
    EXPECT_NE(w.prompts.Log[0].find("Short.BRD\" is 100 bytes long"), std::string::npos)
        << w.prompts.Log[0];
    EXPECT_EQ(renderer.BoardPicture(w.state->Document.Board()), shown) << "the board shown stays as drawn";

    // Reopening the converted file through the normal path shows that the conversion wrote a
    // readable current board.
    EXPECT_TRUE(w.main->OpenBoardFile(boards / "Old.BRD"));
    EXPECT_EQ(w.state->Document.FileName(), "Old");
}

} // namespace
} // namespace quindelo
