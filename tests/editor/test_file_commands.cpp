// SPDX-License-Identifier: MIT
// The main window's ways to a board file besides Open (Open File, a dropped file, Recent
// Boards), the settings written as they change, and the word a snapshot leaves in the status bar.
#include "editor_test_support.h"

#include "editor/RecentBoards.h"
#include "editor/UnitMain.h"
#include "engine/UnitSound.h"
#include "model/UnitOpen.h"
#include "model/UnitSaveAs.h"
#include "render/UnitSkin.h"
#include "tests/core/board_picture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include <cstring>
#include <fstream>

namespace quindelo {
namespace {

using test::TScratchAppFolder;
using test::TScriptedPrompts;

QString Q(const fs::path& p) {
    return QString::fromStdString(PathToUtf8(p));
}

// A started editor on a scratch application folder, its message boxes answered by a script.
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
    fs::path Boards() const { return app.Path() / "Boards"; }
    fs::path Cfg() const { return app.Path() / "System" / "Board Editor.CFG"; }
    // A w x h board file; its move step tells the files apart.
    fs::path MakeBoard(const fs::path& file, int w, int h, int moveStep = 1) {
        auto b = test::OpenBoard(w, h);
        b->MoveStep = uint8_t(moveStep);
        fs::create_directories(file.parent_path());
        WriteBoardFile(file, *b);
        return file;
    }
    void Modify() { main->ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 48 + 20, 48 + 30); }
    TEditorConfig WrittenConfig() const {
        TEditorConfig c;
        ReadConfigFile(Cfg(), c);
        return c;
    }
    // The visible entries of Recent Boards, as the menu shows them.
    QStringList RecentCaptions() {
        QStringList captions;
        main->RecentMenu()->Sync();
        for (QAction* a : main->RecentMenu()->Menu()->actions())
            if (a->isVisible()) captions << a->text();
        return captions;
    }
};

// ---- Open File and drops ----

TEST(OpenFile, OpensAnyBoardAsTheCommandLineDoes) {
    Editor e;
    const fs::path outside = e.MakeBoard(e.app.Path() / "Elsewhere" / "Far.brd", 9, 7, 3);
    const fs::path inside = e.MakeBoard(e.Boards() / "Near.BRD", 8, 6, 5);
    std::vector<QString> asked;
    QString answer;
    e.main->FileChoiceHook = [&](const QString& folder) {
        asked.push_back(folder);
        return answer;
    };

    // Cancel changes nothing; the dialog starts in Boards.
    e.main->Menu("MenuOpenFile")->trigger();
    EXPECT_EQ(asked, std::vector<QString>{Q(e.Boards())});
    EXPECT_EQ(e.state->Document.Board().Width, 6);

    // A board outside Boards opens without a name, so that Save asks for one.
    answer = Q(outside);
    e.main->Menu("MenuOpenFile")->trigger();
    EXPECT_EQ(e.state->Document.Board().Width, 9);
    EXPECT_EQ(e.state->Document.Board().MoveStep, 3);
    EXPECT_EQ(e.state->Document.FileName(), "");
    EXPECT_FALSE(e.state->Document.Modified());
    EXPECT_EQ(e.main->windowTitle(), "Quindelo : Board Editor [New Board]");
    std::vector<std::string> hints;
    e.main->ModalHook = [&](QDialog&) { hints.push_back(e.main->StatusText(2).toStdString()); };
    e.main->MenuSaveClick();
    EXPECT_EQ(hints, std::vector<std::string>{"Write a name for the file to save, and press 'Save'"});
    e.main->ModalHook = nullptr;

    // The next dialog starts where the last board was found; a board of Boards keeps its name.
    answer = Q(inside);
    e.main->Menu("MenuOpenFile")->trigger();
    EXPECT_EQ(asked.back(), Q(outside.parent_path()));
    EXPECT_EQ(e.state->Document.FileName(), "Near");
    EXPECT_EQ(e.state->Document.Board().MoveStep, 5);
    EXPECT_TRUE(e.prompts.Log.empty());
}

TEST(OpenFile, AModifiedBoardIsNeverDroppedWithoutTheQuestion) {
    Editor e;
    const fs::path other = e.MakeBoard(e.app.Path() / "Other.BRD", 7, 7);
    e.main->FileChoiceHook = [&](const QString&) { return Q(other); };
    e.Modify();
    const TBoardRecord mine = e.state->Document.Board();

    e.prompts.Answers = {TAnswer::Cancel};
    e.main->MenuOpenFileClick();
    EXPECT_EQ(e.prompts.Log.back(), "YesNoCancel: Do you want to save this Board first?");
    EXPECT_EQ(std::memcmp(&mine, &e.state->Document.Board(), sizeof mine), 0);
    EXPECT_TRUE(e.state->Document.Modified());

    // Yes, then leaving Save As without saving: the board stays too.
    e.prompts.Answers = {TAnswer::Yes};
    e.main->ModalHook = [](QDialog&) {};
    e.main->MenuOpenFileClick();
    EXPECT_EQ(std::memcmp(&mine, &e.state->Document.Board(), sizeof mine), 0);

    e.prompts.Answers = {TAnswer::No};
    e.main->MenuOpenFileClick();
    EXPECT_EQ(e.state->Document.Board().Width, 7);
    EXPECT_FALSE(e.state->Document.Modified());
    EXPECT_FALSE(e.main->Menu("MenuUndo")->isEnabled());

    // A file that is no board is reported; the board stays and the list does not take it.
    const fs::path junk = e.app.Path() / "Junk.BRD";
    std::ofstream(junk) << "not a board";
    e.main->FileChoiceHook = [&](const QString&) { return Q(junk); };
    e.main->MenuOpenFileClick();
    EXPECT_EQ(e.prompts.Log.back().rfind("Error: ", 0), 0u) << e.prompts.Log.back();
    EXPECT_EQ(e.state->Document.Board().Width, 7);
    EXPECT_EQ(TRecentBoards::Files(), QStringList{Q(other)});
}

// A drop is offered to the window as a drag enters it, then dropped.
bool Drop(TFormMain& main, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&main, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&main, &drop);
    return drop.isAccepted();
}

TEST(OpenFile, ABoardFileDroppedOnTheWindowOpens) {
    Editor e;
    const fs::path board = e.MakeBoard(e.app.Path() / "Dropped.BRD", 10, 8);
    const fs::path notes = e.app.Path() / "Notes.txt";
    std::ofstream(notes) << "x";
    EXPECT_TRUE(e.main->acceptDrops());

    // Only a local .BRD file is taken.
    EXPECT_FALSE(Drop(*e.main, {QUrl::fromLocalFile(Q(notes))}));
    EXPECT_FALSE(Drop(*e.main, {QUrl("https://example.org/Dropped.BRD")}));
    EXPECT_EQ(e.state->Document.Board().Width, 6);

    // Not while a test runs (the File menu is off then).
    e.main->SetEditingEnabled(false);
    EXPECT_FALSE(Drop(*e.main, {QUrl::fromLocalFile(Q(board))}));
    e.main->SetEditingEnabled(true);

    // The first board among several files; a modified board asks first.
    e.Modify();
    e.prompts.Answers = {TAnswer::No};
    EXPECT_TRUE(Drop(*e.main, {QUrl::fromLocalFile(Q(notes)), QUrl::fromLocalFile(Q(board))}));
    EXPECT_EQ(e.prompts.Log, std::vector<std::string>{"YesNoCancel: Do you want to save this Board first?"});
    EXPECT_EQ(e.state->Document.Board().Width, 10);
    EXPECT_EQ(e.state->Document.FileName(), "");
    EXPECT_EQ(TRecentBoards::Files(), QStringList{Q(board)});
}

// ---- Recent Boards ----

TEST(RecentBoards, OpenedAndSavedBoardsNewestFirst) {
    Editor e;
    QMenu* menu = e.main->RecentMenu()->Menu();
    EXPECT_EQ(menu->title(), "Recent Boards");
    EXPECT_TRUE(e.main->TopMenu("&File")->actions().contains(menu->menuAction()));
    EXPECT_EQ(e.RecentCaptions(), QStringList{"No Recent Boards"});
    EXPECT_FALSE(e.main->RecentMenu()->Empty()->isEnabled());

    // Saved through Save As, opened through Open, from the command line, saved again.
    e.main->ModalHook = [&](QDialog&) {
        e.main->FormSaveAs()->ComboFile->setEditText("Castle");
        e.main->FormSaveAs()->ButtonSaveClick();
    };
    e.main->MenuSaveAsClick();
    e.MakeBoard(e.Boards() / "Tower & Gate.BRD", 7, 7);
    e.main->ModalHook = [&](QDialog&) {
        TFormOpen& open = *e.main->FormOpen();
        open.ComboFile->setCurrentIndex(open.ComboFile->findText("Tower & Gate"));
        open.ButtonOpenClick();
    };
    e.main->MenuOpenClick();
    const fs::path outside = e.MakeBoard(e.app.Path() / "Far Away.BRD", 8, 8);
    EXPECT_TRUE(e.main->OpenBoardFile(outside));
    e.main->ModalHook = nullptr;
    e.main->OpenBoardFile(e.Boards() / "Castle.BRD");
    e.main->MenuSaveClick();
    EXPECT_EQ(e.RecentCaptions(), (QStringList{"&1 Castle", "&2 " + Q(outside), "&3 Tower && Gate"}));
    EXPECT_EQ(e.main->RecentMenu()->Entry(0)->shortcut(), QKeySequence("Alt+1"));
    EXPECT_EQ(e.main->RecentMenu()->Entry(7)->shortcut(), QKeySequence("Alt+8"));

    // The full paths are kept in the settings beside AppFolder, at most eight.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Quindelo");
    EXPECT_EQ(settings.value("RecentBoards").toStringList(),
              (QStringList{Q(e.Boards() / "Castle.BRD"), Q(outside), Q(e.Boards() / "Tower & Gate.BRD")}));
    for (int i = 1; i <= 9; ++i)
        e.main->OpenBoardFile(e.MakeBoard(e.Boards() / ("B" + std::to_string(i) + ".BRD"), 6, 6));
    const QStringList captions = e.RecentCaptions();
    ASSERT_EQ(captions.size(), 8);
    EXPECT_EQ(captions.front(), "&1 B9");
    EXPECT_EQ(captions.back(), "&8 B2");
}

TEST(RecentBoards, AnEntryOpensItsBoardAndAVanishedOneLeavesWithANote) {
    Editor e;
    const fs::path a = e.MakeBoard(e.Boards() / "Alpha.BRD", 9, 9);
    const fs::path b = e.MakeBoard(e.app.Path() / "Beta.BRD", 11, 6);
    e.main->OpenBoardFile(a);
    e.main->OpenBoardFile(b);
    e.main->MenuNewClick();

    // Alt+2 is the second entry: Alpha, by its name; a modified board asks first.
    e.Modify();
    e.prompts.Answers = {TAnswer::No};
    QAction* second = e.main->RecentMenu()->Entry(1);
    EXPECT_TRUE(second->isVisible() && second->isEnabled());
    second->trigger();
    EXPECT_EQ(e.state->Document.FileName(), "Alpha");
    EXPECT_EQ(e.state->Document.Board().Width, 9);
    EXPECT_EQ(e.RecentCaptions(), (QStringList{"&1 Alpha", "&2 " + Q(b)}));

    // Beta is gone: a note, the list loses it, the board stays.
    fs::remove(b);
    e.prompts.Log.clear();
    e.main->RecentMenu()->Entry(1)->trigger();
    ASSERT_EQ(e.prompts.Log.size(), 1u);
    EXPECT_EQ(e.prompts.Log[0], "Message: The board file " + QDir::toNativeSeparators(Q(b)).toStdString() +
                                    " no longer exists; it was removed from Recent Boards.");
    EXPECT_EQ(e.state->Document.FileName(), "Alpha");
    EXPECT_EQ(e.RecentCaptions(), QStringList{"&1 Alpha"});
    EXPECT_FALSE(e.main->RecentMenu()->Entry(1)->isVisible()) << "Alt+2 does nothing now";

    // In a test the entries are off with the File menu; after it, on again.
    e.main->SetEditingEnabled(false);
    EXPECT_FALSE(e.main->RecentMenu()->Entry(0)->isEnabled());
    e.main->SetEditingEnabled(true);
    EXPECT_TRUE(e.main->RecentMenu()->Entry(0)->isEnabled());
    Q_EMIT e.main->RecentMenu()->Menu()->aboutToShow();
    EXPECT_FALSE(e.main->RecentMenu()->Empty()->isEnabled());
}

TEST(RecentBoards, TheFileMenuKeepsItsItemsInOrder) {
    Editor e;
    QStringList items;
    for (QAction* a : e.main->TopMenu("&File")->actions())
        items << (a->isSeparator()
                      ? "-"
                      : a->text() + (a->shortcut().isEmpty() ? "" : " " + a->shortcut().toString()));
    EXPECT_EQ(items, (QStringList{"&New Ctrl+N", "&Open .. Ctrl+O", "Open File .. Ctrl+Shift+O",
                                  "Recent Boards", "&Save Ctrl+S", "Save &As .. Ctrl+A", "-",
                                  "Save Pattern As ..", "Load Pattern ..", "Browse Boards .. Ctrl+B", "-",
                                  "&Exit"}));
}

// ---- Settings written as they change ----

TEST(Settings, WrittenWhenAnOptionChanges) {
    Editor e;
    EXPECT_FALSE(fs::exists(e.Cfg())) << "nothing is written at start-up";

    // Edits and board commands leave the file alone.
    e.Modify();
    e.main->Menu("MenuUndo")->trigger();
    e.main->Menu("MenuJump")->trigger();
    EXPECT_FALSE(fs::exists(e.Cfg()));

    // A test option: written at once, the rest as in effect.
    e.main->Menu("MenuWheel")->trigger();
    ASSERT_TRUE(fs::exists(e.Cfg()));
    TEditorConfig c = e.WrittenConfig();
    EXPECT_EQ(c.UseMouseWheel, 1);
    EXPECT_EQ(std::memcmp(&c, &e.state->EditorConfig, sizeof c), 0);
    e.main->Menu("MenuScramble")->trigger();
    EXPECT_EQ(e.WrittenConfig().ScrambleBeforeTest, 0);

    // A graphics set chosen with OK.
    e.main->ModalHook = [&](QDialog&) {
        TFormSkin& skin = *e.main->FormSkin();
        skin.ComboTS->setCurrentIndex(skin.ComboTS->findText("TS - Marble"));
        skin.ComboTSClick();
        skin.ButtonOKClick();
    };
    e.main->Menu("MenuSkin")->trigger();
    EXPECT_EQ(e.WrittenConfig().TileGraphics.Raw(), "TS - Marble");

    // No move sound, chosen with OK.
    e.main->ModalHook = [&](QDialog&) {
        TFormSound& sound = *e.main->FormSound();
        sound.CheckBoxInactive->setChecked(false);
        sound.CheckBoxInactiveClick();
        sound.ButtonOKClick();
    };
    EXPECT_EQ(e.WrittenConfig().MoveSound.Raw(), "DefMove");
    e.main->Menu("MenuSounds")->trigger();
    EXPECT_EQ(e.WrittenConfig().MoveSound.Raw(), "");

    // W in a test switches the wheel, and the file follows.
    e.state->EditorConfig.ScrambleBeforeTest = 0;
    e.main->MenuTestClick();
    e.main->FormKeyPress(Qt::Key_W);
    EXPECT_EQ(e.WrittenConfig().UseMouseWheel, 0);
    e.prompts.Answers = {TAnswer::No};
    e.main->FormKeyPress(Qt::Key_Escape);
    EXPECT_FALSE(e.main->Renderer().Flags.TestModeActive);
    for (const std::string& line : e.prompts.Log)
        EXPECT_NE(line.rfind("Error", 0), 0u) << line;

    // Closing writes it as ever.
    fs::remove(e.Cfg());
    e.prompts.Answers = {TAnswer::No};
    EXPECT_TRUE(e.main->CloseQuery());
    c = e.WrittenConfig();
    EXPECT_EQ(std::memcmp(&c, &e.state->EditorConfig, sizeof c), 0);
}

TEST(Settings, AFailedWriteIsReportedOnce) {
    Editor e;
    fs::remove_all(e.app.Path() / "System");
    std::ofstream(e.app.Path() / "System") << "a file in the way";
    e.main->Menu("MenuHighlight")->trigger();
    ASSERT_EQ(e.prompts.Log.size(), 1u);
    EXPECT_EQ(e.prompts.Log[0].rfind("Error: ", 0), 0u) << e.prompts.Log[0];
    EXPECT_NE(e.prompts.Log[0].find("Board Editor.CFG"), std::string::npos) << e.prompts.Log[0];
    e.main->Menu("MenuHighlight")->trigger();
    e.main->Menu("MenuInvalidations")->trigger();
    EXPECT_EQ(e.prompts.Log.size(), 1u);

    // Once the folder is back, the next change writes everything that changed.
    fs::remove(e.app.Path() / "System");
    fs::create_directories(e.app.Path() / "System");
    e.main->Menu("MenuWheel")->trigger();
    EXPECT_EQ(e.prompts.Log.size(), 1u);
    EXPECT_EQ(e.WrittenConfig().ShowInvalidations, 0);
    EXPECT_EQ(e.WrittenConfig().UseMouseWheel, 1);
}

// ---- Snapshot ----

TEST(SnapshotHint, SaysWhereThePictureWentUntilTheNextHint) {
    Editor e;
    e.main->Menu("MenuSnapShot")->trigger();
    EXPECT_EQ(e.main->StatusText(2), "Snapshot saved: Snapshots/New Board.JPG");
    EXPECT_TRUE(fs::exists(e.app.Path() / "Snapshots" / "New Board.JPG"));
    e.main->MenuJumpClick();
    EXPECT_EQ(e.main->StatusText(2), "Click on the board to insert Jump Pairs. Right-click to delete them.");

    e.main->OpenBoardFile(e.MakeBoard(e.Boards() / PathFromUtf8("Zoë.BRD"), 7, 7));
    e.main->Menu("MenuSnapShot")->trigger();
    EXPECT_EQ(e.main->StatusText(2), "Snapshot saved: Snapshots/Zoë.JPG");

    // A failed snapshot says so in a box and leaves the hint alone.
    fs::remove_all(e.app.Path() / "Snapshots");
    std::ofstream(e.app.Path() / "Snapshots") << "in the way";
    e.main->SetStatusText(2, "before");
    e.main->Menu("MenuSnapShot")->trigger();
    EXPECT_EQ(e.main->StatusText(2), "before");
    ASSERT_EQ(e.prompts.Log.size(), 1u);
    EXPECT_EQ(e.prompts.Log[0].rfind("Error: ", 0), 0u);
}

} // namespace
} // namespace quindelo
