// SPDX-License-Identifier: MIT
// Writes that fail half-way, seen from the editor: the board on screen, its name and its
// "Modified" mark survive a failed Save; snapshots and recovery copies go through the same
// writer and leave nothing behind when it fails.
#include "editor_test_support.h"

#include "editor/Recovery.h"
#include "editor/UnitMain.h"
#include "render/Snapshot.h"

#include <QImage>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>

namespace quindelo {
namespace {

using test::TScratchAppFolder;
using test::TScriptedPrompts;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string FileBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Collects the bare file names in the folder as UTF-8, sorted in a set. The tests compare this set
// with the single target name to show that a write left no other file beside it.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(PathToUtf8(e.path().filename()));
    return names;
}

// Logs every step of every write and fails the n-th (from 0) with `error`.
struct FaultAt {
    // The hook logs each step's target in call order, so right after the push the current step's
    // index is size() - 1. Only that step returns `error`; every other step returns 0. For
    // example, FaultAt(4, EIO) lets steps 0 to 3 pass and fails the fifth. Without `n`, nothing
    // fails and the steps are only logged. The hook captures `this`, so the object must stay where
    // it was built while the hook is installed.
    explicit FaultAt(std::optional<size_t> n = {}, int error = 0) {
        SetWriteFaultHook([this, n, error](WriteStep, const fs::path& target) {
            targets.push_back(target);
            return n && targets.size() - 1 == *n ? error : 0;
        });
    }
    // Clears the hook so writes after this scope run unhooked. The tests rely on this by closing a
    // block before checking or saving again.
    ~FaultAt() { SetWriteFaultHook({}); }
    std::vector<fs::path> targets;
};

// `state` and `main` are declared in this order so the form, which is built over `*state` and
// `&prompts`, is destroyed before either of them.
struct Editor {
    TScratchAppFolder app;
    TScriptedPrompts prompts;
    std::unique_ptr<TEditorState> state = std::make_unique<TEditorState>();
    std::unique_ptr<TFormMain> main;

    Editor() {
        TStartOptions options;
        options.AppFolder = app.Path();
        main = std::make_unique<TFormMain>(*state, options, &prompts);
        main->CreateDialogs();
    }
    // Turns a 1-based cell into a mouse position at 48 pixels per cell with fixed offsets. For
    // example, Click(3, 3) presses at (116, 126).
    void Click(int x, int y) { main->ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 48 * (x - 1) + 20, 48 * (y - 1) + 30); }
};

} // namespace

TEST(SaveFailures, AFailedSaveKeepsTheBoardItsNameAndItsModifiedMark) {
    Editor e;
    const fs::path file = e.app.Path() / "Boards" / "Castle.BRD";
    auto saved = std::make_unique<TBoardRecord>();
    NewBoard(*saved);
    WriteBoardFile(file, *saved);
    ASSERT_TRUE(e.main->OpenBoardFile(file));
    // Keeps the file as saved before the edit, to show that each failed Save leaves it byte for
    // byte.
    const std::string old = FileBytes(file);
    // One click on the board is enough to mark the document Modified.
    e.Click(3, 3);
    ASSERT_TRUE(e.state->Document.Modified());
    const TBoardRecord edited = e.state->Document.Board();

    // The first step, a write, the rename and the folder's flush, each refused its own way.
    for (const auto& [step, error] : {std::pair{0, EACCES}, {1, ENOSPC}, {4, EIO}, {5, ENOSPC}}) {
        // Labels each pass with its step number and the system's text for the error.
        SCOPED_TRACE(std::to_string(step) + ", " + std::strerror(error));
        // Clears the prompt log so each pass counts only its own message.
        e.prompts.Log.clear();
        {
            // The fault lives only in this block, so it is removed before the checks and before
            // the next pass installs its own.
            FaultAt fault(size_t(step), error);
            e.main->MenuSaveClick();
        }
        // Exactly one prompt is expected. It starts with "Error: ", names the file and carries the
        // system's text for the injected errno.
        ASSERT_EQ(e.prompts.Log.size(), 1u);
        const std::string& shown = e.prompts.Log[0];
        EXPECT_EQ(shown.rfind("Error: ", 0), 0u) << shown;
        EXPECT_NE(shown.find("Castle.BRD"), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::strerror(error)), std::string::npos) << shown;
        EXPECT_EQ(e.state->Document.FileName(), "Castle");
        EXPECT_TRUE(e.state->Document.Modified());
        EXPECT_EQ(e.main->StatusText(1), "Modified");
        EXPECT_EQ(e.main->windowTitle(), "Quindelo : Board Editor [Castle]");
        // Compares the raw bytes of the pattern and the cells with the edited copy, so nothing of
        // the edit was lost.
        EXPECT_EQ(std::memcmp(&e.state->Document.Board().Pattern, &edited.Pattern, sizeof edited.Pattern), 0);
        EXPECT_EQ(std::memcmp(&e.state->Document.Board().Cells, &edited.Cells, sizeof edited.Cells), 0);
        EXPECT_EQ(FileBytes(file), old);
        // The folder holds only the board file, so no temporary file is left by any failed step.
        EXPECT_EQ(Names(file.parent_path()), std::set<std::string>{"Castle.BRD"});
    }

    // Once the disk takes it again, the same Save writes the board.
    e.prompts.Log.clear();
    // No FaultAt is alive here, so the write runs without a hook.
    e.main->MenuSaveClick();
    EXPECT_TRUE(e.prompts.Log.empty());
    EXPECT_FALSE(e.state->Document.Modified());
    // The saved file must equal the in-memory record's bytes, exactly sizeof(TBoardRecord) long.
    EXPECT_EQ(FileBytes(file), std::string(reinterpret_cast<const char*>(&e.state->Document.Board()), sizeof(TBoardRecord)));
}

TEST(SaveFailures, SnapshotsWriteBothPicturesThroughTheWriterAndLeaveNothingBehind) {
    TScratchAppFolder app;
    const fs::path jpeg = app.Path() / "Snapshots" / "Castle.JPG";
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    std::vector<fs::path> targets;
    {
        // Without an index this only logs the targets of a clean snapshot write.
        FaultAt log;
        WriteSnapshot(jpeg, picture);
        targets = log.targets;
    }
    std::set<std::string> written;
    // A set of extensions collapses repeated steps on the same file, leaving just the two kinds of
    // picture.
    for (const fs::path& t : targets) written.insert(PathToUtf8(t.extension()));
    EXPECT_EQ(written, (std::set<std::string>{".BMP", ".JPG"})) << "the intermediate picture and the JPEG";
    const std::string old = FileBytes(jpeg);

    // A new colour makes any write that got through differ from the old JPEG.
    picture.fill(qRgb(40, 40, 200));
    // Fails each logged step in turn. This assumes a failing write takes the same steps as the
    // clean one did. Each run must throw FileError and leave the old JPEG and the folder as they
    // were.
    for (size_t n = 0; n < targets.size(); ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        FaultAt fault(n, ENOSPC);
        EXPECT_THROW(WriteSnapshot(jpeg, picture), FileError);
        EXPECT_EQ(FileBytes(jpeg), old);
        EXPECT_EQ(Names(jpeg.parent_path()), std::set<std::string>{"Castle.JPG"});
    }
}

TEST(SaveFailures, ARecoveryCopyThatCannotBeWrittenKeepsTheLastOne) {
    TScratchAppFolder app;
    TRecovery recovery(app.Path() / "Recovery", 0);
    std::vector<std::string> reports;
    // Collects every error the recovery reports, so the test can count them and read their text.
    recovery.ReportError = [&](const QString& text) { reports.push_back(text.toStdString()); };
    auto board = std::make_unique<TBoardRecord>();
    NewBoard(*board);
    recovery.Notice(*board, "Castle", true);
    // The first copy is written with no fault, so it becomes the one that must survive.
    ASSERT_TRUE(recovery.WriteNow());
    const std::string old = FileBytes(recovery.CopyPath());

    // Changing one tile makes the second copy differ from the first.
    board->Pattern.Tiles.Set(2, 2, 7);
    recovery.Notice(*board, "Castle", true);
    {
        // Step 1 fails with EIO. The first target logged must be the copy's own path.
        FaultAt fault(1, EIO);
        EXPECT_FALSE(recovery.WriteNow());
        EXPECT_EQ(fault.targets.front(), recovery.CopyPath());
    }
    EXPECT_EQ(FileBytes(recovery.CopyPath()), old);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::strerror(EIO)), std::string::npos) << reports[0];
    // No name left in the recovery folder may contain ".tmp".
    for (const std::string& name : Names(recovery.CopyPath().parent_path()))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

} // namespace quindelo
