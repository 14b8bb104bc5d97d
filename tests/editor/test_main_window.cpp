// SPDX-License-Identifier: MIT
// The main window driven through its handlers: start-up and closing, menus and pens, mouse
// editing, undo captions, the save questions and the dialog hints.
#include "editor_test_support.h"

#include "editor/BoardImage.h"
#include "editor/MoveMarks.h"
#include "editor/UnitMain.h"
#include "editor/UnitTiles.h"
#include "model/UnitSaveAs.h"
#include "tests/core/board_picture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <fstream>

namespace quindelo {
namespace {

using test::TScratchAppFolder;
using test::TScriptedPrompts;

std::string FileBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A started editor on a scratch application folder, its message boxes answered by a script.
struct Editor {
    TScratchAppFolder app;
    TScriptedPrompts prompts;
    std::unique_ptr<TEditorState> state = std::make_unique<TEditorState>();
    std::unique_ptr<TFormMain> main;

    explicit Editor(const std::function<void(const fs::path&)>& prepare = {}) {
        if (prepare) prepare(app.Path());
        TStartOptions options;
        options.AppFolder = app.Path();
        main = std::make_unique<TFormMain>(*state, options, &prompts);
        main->CreateDialogs();
    }
    TBoardRecord& Board() { return test::SetUpBoard(state->Document); }
    // A press on cell (x, y) of the board image.
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        main->ImageMainMouseDown(button, Qt::NoModifier, 48 * (x - 1) + 20, 48 * (y - 1) + 30);
    }
    QString UndoCaption() { return main->Menu("MenuUndo")->text(); }
};

TEST(MainWindow, FirstStartAndClose) {
    Editor e;
    TFormMain& m = *e.main;
    EXPECT_EQ(m.windowTitle(), "Quindelo : Board Editor [New Board]");
    EXPECT_EQ(m.StatusText(1), "");
    EXPECT_EQ(m.StatusText(2), "Click on the board to insert Tiles");
    EXPECT_EQ(e.state->CurrentPen, 1);
    EXPECT_EQ(e.UndoCaption(), "&Undo");
    EXPECT_FALSE(m.Menu("MenuUndo")->isEnabled());
    EXPECT_FALSE(m.Menu("MenuWheel")->isChecked());
    EXPECT_TRUE(m.Menu("MenuScramble")->isChecked());
    EXPECT_TRUE(m.Menu("MenuHighlight")->isChecked());
    EXPECT_TRUE(m.Menu("MenuInvalidations")->isChecked());
    EXPECT_EQ(m.ImageMain()->AreaWidth(), 288);
    EXPECT_EQ(m.ImageMain()->AreaHeight(), 288);
    EXPECT_TRUE(e.prompts.Log.empty());

    // An unmodified board closes without a question and writes the configuration.
    EXPECT_TRUE(m.CloseQuery());
    const std::string cfg = FileBytes(e.app.Path() / "System" / "Board Editor.CFG");
    ASSERT_EQ(cfg.size(), 157u);
    EXPECT_EQ(cfg.substr(0, 12), "\x0bGB - Editor");
    EXPECT_EQ(cfg.substr(106, 8), "\x07" "DefMove");
}

TEST(MainWindow, ConfigurationEdgeCases) {
    // A board graphics name that exists neither as BMP nor JPG falls back and is written back;
    // a flag byte of 2 reads as checked and one toggle stores 0.
    Editor e([](const fs::path& app) {
        TEditorConfig c = DefaultConfig();
        c.BoardGraphics.SetRaw("GB - Missing");
        c.HighlightUsed = 2;
        WriteConfigFile(app / "System" / "Board Editor.CFG", c);
    });
    EXPECT_EQ(e.state->EditorConfig.BoardGraphics.Raw(), "GB - Default");
    QAction* highlight = e.main->Menu("MenuHighlight");
    EXPECT_TRUE(highlight->isChecked());
    highlight->trigger();
    EXPECT_EQ(e.state->EditorConfig.HighlightUsed, 0);
    EXPECT_TRUE(e.main->CloseQuery());
    TEditorConfig written;
    ReadConfigFile(e.app.Path() / "System" / "Board Editor.CFG", written);
    EXPECT_EQ(written.BoardGraphics.Raw(), "GB - Default");
    EXPECT_EQ(written.HighlightUsed, 0);

    // A configuration that cannot be read is reported; the editor starts with the defaults.
    Editor broken([](const fs::path& app) { std::ofstream(app / "System" / "Board Editor.CFG") << "short"; });
    ASSERT_EQ(broken.prompts.Log.size(), 1u);
    EXPECT_NE(broken.prompts.Log[0].find("Board Editor.CFG"), std::string::npos) << broken.prompts.Log[0];
    EXPECT_EQ(broken.state->EditorConfig.TileGraphics.Raw(), "TS - Editor");

    // Writing it at closing fails without a System folder: reported, and the close goes on.
    Editor noSystem([](const fs::path& app) { fs::remove_all(app / "System"); });
    EXPECT_TRUE(noSystem.main->CloseQuery());
    ASSERT_EQ(noSystem.prompts.Log.size(), 1u);
    EXPECT_EQ(noSystem.prompts.Log[0].rfind("Error: ", 0), 0u);
}

TEST(MainWindow, WithoutAnyGraphicsTheBuiltInOnesAreUsed) {
    Editor e([](const fs::path& app) { fs::remove_all(app / "Graphics"); });
    ASSERT_EQ(e.prompts.Log.size(), 1u);
    EXPECT_NE(e.prompts.Log[0].find("built-in graphics"), std::string::npos) << e.prompts.Log[0];
    EXPECT_TRUE(e.main->Pool().Loaded);
    EXPECT_FALSE(e.main->Pool().TileImages[50].isNull());
    e.Click(3, 3);
    EXPECT_EQ(e.Board().Pattern.Tiles.At(3, 3), 1);
}

TEST(MainWindow, ClosingAsksToSaveAModifiedBoard) {
    Editor e;
    const fs::path cfg = e.app.Path() / "System" / "Board Editor.CFG";
    e.Click(3, 3);
    e.prompts.Answers = {TAnswer::Cancel};
    EXPECT_FALSE(e.main->CloseQuery());
    EXPECT_FALSE(fs::exists(cfg)) << "a cancelled close writes nothing";

    // Yes on a board without a name opens Save As; leaving it without saving keeps the editor open.
    e.prompts.Answers = {TAnswer::Yes};
    std::vector<std::string> hints;
    e.main->ModalHook = [&](QDialog&) { hints.push_back(e.main->StatusText(2).toStdString()); };
    EXPECT_FALSE(e.main->CloseQuery());
    EXPECT_EQ(hints, std::vector<std::string>{"Write a name for the file to save, and press 'Save'"});
    EXPECT_EQ(e.main->StatusText(2), "Click on the board to insert Tiles");
    EXPECT_TRUE(e.state->Document.Modified());

    // Saving through Save As lets it close.
    e.prompts.Answers = {TAnswer::Yes};
    e.main->ModalHook = [&](QDialog&) {
        e.main->FormSaveAs()->ComboFile->setEditText("Castle.brd");
        e.main->FormSaveAs()->ButtonSaveClick();
    };
    EXPECT_TRUE(e.main->CloseQuery());
    EXPECT_EQ(e.state->Document.FileName(), "Castle");
    EXPECT_EQ(fs::file_size(e.app.Path() / "Boards" / "Castle.BRD"), sizeof(TBoardRecord));
    EXPECT_TRUE(fs::exists(cfg));
    EXPECT_EQ(e.main->windowTitle(), "Quindelo : Board Editor [Castle]");
}

TEST(MainWindow, NewAsksFirstAndClearsTheHistory) {
    Editor e;
    e.Click(3, 3);
    e.prompts.Answers = {TAnswer::Cancel};
    e.main->MenuNewClick();
    EXPECT_EQ(e.Board().Pattern.Tiles.At(3, 3), 1);
    e.prompts.Answers = {TAnswer::No};
    e.main->MenuNewClick();
    EXPECT_EQ(e.Board().Pattern.Tiles.At(3, 3), 0);
    EXPECT_FALSE(e.state->Document.Modified());
    EXPECT_EQ(e.UndoCaption(), "Undo");
    EXPECT_FALSE(e.main->Menu("MenuUndo")->isEnabled());
    EXPECT_EQ(e.main->StatusText(1), "");
}

TEST(MainWindow, CellPens) {
    Editor e;
    // A tile click opens an interior cell; ring clicks with tile or empty pens do nothing at all.
    e.Click(3, 3);
    EXPECT_EQ(e.Board().Cells.At(3, 3), 0);
    EXPECT_EQ(e.Board().Pattern.Tiles.At(3, 3), 1);
    EXPECT_EQ(e.UndoCaption(), "&Undo Tile Insertion");
    EXPECT_EQ(e.main->StatusText(1), "Modified");
    // Unmodified, with nothing to undo.
    e.state->Document.Replace(e.Board(), {}, {});
    for (auto [x, y] : {std::pair{1, 3}, {6, 3}, {3, 1}, {3, 6}}) {
        e.Click(x, y);
        e.Click(x, y, Qt::MiddleButton);
    }
    e.main->MenuEmptyClick();
    e.Click(1, 1);
    EXPECT_FALSE(e.state->Document.Modified());
    EXPECT_FALSE(e.state->Document.UndoMenu().Enabled);

    // The middle button acts as the left one; the empty pen empties, its right button builds.
    e.main->MenuEmptyClick();
    e.Click(4, 3, Qt::MiddleButton);
    EXPECT_EQ(e.Board().Cells.At(4, 3), 0);
    EXPECT_EQ(e.Board().Pattern.Tiles.At(4, 3), 0);

    // A right click with a tile pen makes a block and removes the tile and its links.
    e.state->CurrentPen = 7;
    e.Click(4, 3);
    e.Board().Pattern.Links[0] = {3, 3, 4, 3};
    e.Click(4, 3, Qt::RightButton);
    EXPECT_EQ(e.Board().Cells.At(4, 3), 1);
    EXPECT_EQ(e.Board().Pattern.Tiles.At(4, 3), 0);
    EXPECT_EQ(LinkCount(e.Board().Pattern), 0);
    EXPECT_EQ(e.UndoCaption(), "&Undo Tile Insertion");

    // A block click on the ring changes nothing but still takes an undo step.
    test::SetUpNameModified(e.state->Document, "", false);
    e.main->MenuBlockClick();
    const TBoardRecord before = e.Board();
    e.Click(1, 4);
    EXPECT_EQ(std::memcmp(&before, &e.Board(), sizeof before), 0);
    EXPECT_TRUE(e.state->Document.Modified());

    // Pen 54 does nothing.
    e.state->CurrentPen = PenReserved;
    test::SetUpNameModified(e.state->Document, "", false);
    e.Click(3, 3);
    EXPECT_FALSE(e.state->Document.Modified());
}

TEST(MainWindow, UndoAndRedoThroughTheMenu) {
    Editor e;
    e.Click(3, 3);
    e.main->Menu("MenuUndo")->trigger();
    EXPECT_EQ(e.Board().Cells.At(3, 3), 1);
    EXPECT_EQ(e.UndoCaption(), "&Redo Tile Insertion");
    e.main->Menu("MenuUndo")->trigger();
    EXPECT_EQ(e.Board().Pattern.Tiles.At(3, 3), 1);
    EXPECT_EQ(e.UndoCaption(), "&Undo Tile Insertion");
    EXPECT_TRUE(e.main->Menu("MenuUndo")->isEnabled());
}

TEST(MainWindow, PensAndHints) {
    Editor e;
    TFormMain& m = *e.main;
    const struct {
        const char* menu;
        uint8_t pen;
        const char* hint;
    } pens[] = {
        {"MenuEmpty", PenEmptySpace, "Click on the board to insert Empty Spaces"},
        {"MenuBlock", PenBoardBlock, "Click on the board to insert Board Blocks"},
        {"MenuLink", PenLink, "Click on a pair of tiles to link them. Right-click to unlink."},
        {"MenuJump", PenJump, "Click on the board to insert Jump Pairs. Right-click to delete them."},
        {"MenuTurn", PenTurn, "Click on the board to insert Turns. Right-click to delete them."},
    };
    for (const auto& p : pens) {
        e.main->JumpPen().JumpStage = 2;
        m.Menu(p.menu)->trigger();
        EXPECT_EQ(e.state->CurrentPen, p.pen) << p.menu;
        EXPECT_EQ(m.StatusText(2), p.hint);
        EXPECT_EQ(e.main->JumpPen().JumpStage, p.pen == PenJump ? 1 : 2) << p.menu;
        EXPECT_FALSE(m.ImagePen()->pixmap().isNull());
    }
    m.ToolButton("ToolButtonJump")->click();
    EXPECT_EQ(e.state->CurrentPen, PenJump);

    // The picker: the same choice or Cancel keeps the hint shown before; another choice sets its own.
    m.MenuEmptyClick();
    m.ModalHook = [&](QDialog&) {
        EXPECT_EQ(m.StatusText(2), "Click on a Tile to select");
        m.FormTiles()->ButtonCancelClick();
    };
    m.MenuTileClick();
    EXPECT_EQ(m.StatusText(2), "Click on the board to insert Empty Spaces");
    m.ModalHook = [&](QDialog&) { m.FormTiles()->Image01Click(PenEmptySpace); };
    m.MenuTileClick();
    EXPECT_EQ(m.StatusText(2), "Click on the board to insert Empty Spaces");
    m.ModalHook = [&](QDialog&) { m.FormTiles()->Image01Click(41); };
    m.ToolButtonSingleTileClick();
    EXPECT_EQ(e.state->CurrentPen, 41);
    EXPECT_EQ(m.StatusText(2), "Click on the board to insert Tiles");
    m.ModalHook = [&](QDialog&) { m.FormTiles()->Image01Click(PenBoardBlock); };
    m.MenuTileClick();
    EXPECT_EQ(m.StatusText(2), "Click on the board to insert Board Blocks");
}

TEST(MainWindow, DialogsShowTheirHintWhileOpen) {
    Editor e;
    TFormMain& m = *e.main;
    m.SetStatusText(2, "before");
    const struct {
        const char* menu;
        const char* hint;
    } dialogs[] = {
        {"MenuOpen", "Select a Board File to open, and press 'Open'"},
        {"MenuSaveAs", "Write a name for the file to save, and press 'Save'"},
        {"MenuLoadPatt", "Select a Pattern File to open, and press 'Open'"},
        {"MenuSavePatt", "Write the name of the Pattern File to save, and press 'Save'"},
        {"MenuInfo", "Fill the Board Info, and press 'OK' to exit"},
        {"MenuStep", "Set the move step, and press 'OK' to exit"},
    };
    for (const auto& d : dialogs) {
        QString shown;
        m.ModalHook = [&](QDialog&) { shown = m.StatusText(2); };
        m.Menu(d.menu)->trigger();
        EXPECT_EQ(shown, d.hint) << d.menu;
        EXPECT_EQ(m.StatusText(2), "before") << d.menu;
    }
}

TEST(MainWindow, EditingCommandsCanBeDisabledExceptHelp) {
    Editor e;
    TFormMain& m = *e.main;
    m.SetEditingEnabled(false);
    for (const char* menu : {"&File", "&Edit", "&Tools", "&Configuration"})
        EXPECT_FALSE(m.TopMenu(menu)->menuAction()->isEnabled()) << menu;
    EXPECT_TRUE(m.TopMenu("&Help")->menuAction()->isEnabled());
    EXPECT_FALSE(m.ToolButton("ToolButtonSingleTile")->isEnabled());
    m.SetEditingEnabled(true);
    for (const char* b : {"ToolButtonJump", "ToolButtonLink", "ToolButtonTurn", "ToolButtonLinkTile",
                          "ToolButtonPicTile", "ToolButtonSingleTile"})
        EXPECT_TRUE(m.ToolButton(b)->isEnabled()) << b;
}

TEST(MainWindow, PointerPositionAndBoardCells) {
    Editor e;
    TFormMain& m = *e.main;
    m.ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 95, 48);
    EXPECT_EQ(m.StatusText(0), "2,2");
    m.ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 0, 0);
    EXPECT_EQ(m.StatusText(0), "1,1");

    // The widget hands on surface pixels: a press at the board's last pixel is cell (20, 15).
    e.Board().Width = 20;
    e.Board().Height = 15;
    NormaliseBoard(e.Board());
    m.DrawBoard(true);
    EXPECT_EQ(m.ImageMain()->SurfacePixel(QPointF(959.5, 719.5)), QPoint(959, 719));
    m.MenuBlockClick();
    m.ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 959, 719);
    EXPECT_EQ(e.Board().Cells.At(20, 15), 1);
}

TEST(MainWindow, TheBoardImageShowsTheSurfacePixelForPixel) {
    Editor e;
    TFormMain& m = *e.main;
    e.Click(3, 3);
    const QImage shown = m.ImageMain()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = m.Renderer().BoardPicture(e.Board()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown, expected);
}

TEST(MainWindow, RefusedMoveMarksAreErasedByTheInvalidTimer) {
    Editor e;
    TFormMain& m = *e.main;
    e.Click(3, 3);
    const QImage before = m.Renderer().Surface().copy();
    // A move reports a refusal: the mark shows until the timer's full redraw.
    TMoveMarks& marks = m.Marks();
    marks.DrawInvalidation(4, 3, 2);
    marks.RestartTimerInvalid();
    EXPECT_NE(m.Renderer().Surface(), before);
    EXPECT_TRUE(marks.TimerInvalid.isActive());
    marks.TimerInvalidTimer();
    EXPECT_FALSE(marks.TimerInvalid.isActive());
    EXPECT_EQ(m.Renderer().Surface(), before);
}

// What a move shows follows the settings: the refused-move mark with ShowInvalidations, the
// highlights with HighlightUsed, and neither nor the sound while scrambling; the refused-move
// timer runs in any case, and the sound waits until the drawing is done.
TEST(MainWindow, MoveMarksFollowTheSettings) {
    Editor e;
    TFormMain& m = *e.main;
    e.Board() = *test::BoardFromPicture("###### #A.B## ######");
    TMoveMarks& marks = m.Marks();
    TEditorState& st = *e.state;
    auto engine = std::make_unique<TEngine>();
    struct Case {
        const char* name;
        bool scrambling, highlight, invalidations;
        bool mark, sound, highlightTimer;
    };
    const Case cases[] = {
        {"all on", false, true, true, true, true, true},
        {"no refused-move marks", false, true, false, false, true, true},
        {"no highlights", false, false, true, true, true, false},
        {"scrambling", true, true, true, false, false, false},
    };
    bool right = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st.EditorConfig.HighlightUsed = c.highlight;
        st.EditorConfig.ShowInvalidations = c.invalidations;
        m.DrawBoard(true);
        marks.TimerInvalid.stop();
        marks.TimerJumpsNTurns.stop();
        marks.SoundPath = e.app.Path() / "Sounds" / (std::string(c.name) + ".WAV");

        const QImage before = m.Renderer().Surface().copy();
        ASSERT_FALSE(engine->MoveTile(e.Board(), 4, 2, DirRight));
        marks.Show(engine->Report, c.scrambling);
        EXPECT_EQ(m.Renderer().Surface() != before, c.mark);
        EXPECT_TRUE(marks.TimerInvalid.isActive());

        engine->BatchMoves = 0;
        ASSERT_TRUE(right ? engine->MoveTile(e.Board(), 2, 2, DirRight)
                          : engine->MoveTile(e.Board(), 3, 2, DirLeft));
        right = !right;
        marks.Show(engine->Report, c.scrambling);
        EXPECT_NE(m.SoundPlayer().LastPlayed(), marks.SoundPath);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.SoundPlayer().LastPlayed() == marks.SoundPath, c.sound);
        EXPECT_EQ(marks.TimerJumpsNTurns.isActive(), c.highlightTimer);
    }
}

} // namespace
} // namespace quindelo
