// SPDX-License-Identifier: MIT
// The main window around its modal states: closing during a test, the keys of a test and of a
// half-placed jump pair whichever widget holds the focus, the keyboard after a dialog, the hint
// panel after nested dialogs and new boards, the size after un-maximising, the pen in a test.
#include "editor_window.h"

#include "editor/BoardImage.h"
#include "editor/BoardView.h"
#include "editor/UnitAnalysis.h"
#include "model/UnitOpen.h"
#include "model/UnitSaveAs.h"
#include "model/files.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <QEventLoop>

namespace quindelo {
namespace {

using test::BoardFromPicture;
using test::PatternPicture;

constexpr const char* kKeep = "YesNo: Do you want to keep this modified pattern as O.P.?";
constexpr const char* kSave = "YesNoCancel: Do you want to save this Board?";

void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Editor : test::TEditorWindow {
    explicit Editor(std::string_view picture = "###### #AB..# #CD..# #....# ######") : TEditorWindow(picture) {
        // Tests move tiles by hand: a scramble would make the outcome a matter of chance.
        main->Menu("MenuScramble")->setChecked(false);
        main->MenuScrambleClick();
    }
    TBoardRecord& Board() { return test::SetUpBoard(state->Document); }
    // A saved board named `name`, then modified without touching its pattern.
    void SaveAs(const std::string& name) {
        test::SetUpNameModified(state->Document, name, false);
        ASSERT_TRUE(main->Save());
        ASSERT_FALSE(state->Document.Modified());
        Board().AuthorName.SetRaw("Someone else");
        test::SetUpNameModified(state->Document, name, true);
    }
    // A test in which one tile moved right.
    void TestWithAMove() {
        main->MenuTestClick();
        ASSERT_TRUE(main->Renderer().Flags.TestModeActive);
        auto engine = std::make_unique<TEngine>();
        ASSERT_TRUE(engine->MoveTile(Board(), 3, 2, DirRight));
        main->DrawBoard(false);
    }
    TBoardRecord SavedFile(const std::string& name) {
        TBoardRecord b{};
        ReadBoardFile(app.Path() / "Boards" / (name + ".BRD"), b);
        return b;
    }
    // Shown and active, as a user sees it.
    void Show() {
        main->show();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }
};

// Closing during a test ends the test first, exactly as Esc does; only then the save question.
TEST(WindowStates, ClosingDuringATestEndsItFirst) {
    const struct {
        TAnswer keep, save;
        bool closed;
        const char* saved; // the pattern in the file afterwards
    } cases[] = {
        {TAnswer::No, TAnswer::Yes, true, "###### #AB..# #CD..# #....# ######"},
        {TAnswer::Yes, TAnswer::Yes, true, "###### #A.B.# #CD..# #....# ######"},
        {TAnswer::No, TAnswer::Cancel, false, "###### #AB..# #CD..# #....# ######"},
    };
    for (const auto& c : cases) {
        Editor e;
        e.SaveAs("Mine");
        e.TestWithAMove();
        e.prompts.Answers = {c.keep, c.save};
        EXPECT_EQ(e.main->close(), c.closed);
        EXPECT_EQ(e.prompts.Log, (std::vector<std::string>{kKeep, kSave}));
        EXPECT_FALSE(e.main->Renderer().Flags.TestModeActive) << "the editor stays open in edit mode";
        EXPECT_TRUE(e.main->Menu("MenuNew")->isEnabled());
        EXPECT_EQ(PatternPicture(e.SavedFile("Mine")), c.closed ? c.saved : "###### #AB..# #CD..# #....# ######");
        EXPECT_EQ(PatternPicture(e.Board()), c.keep == TAnswer::Yes ? "###### #A.B.# #CD..# #....# ######"
                                                                    : "###### #AB..# #CD..# #....# ######");
    }
}

// The menu bar keeps the keyboard when a menu is left with Esc: the state a new user found
// the editor in after looking through the Configuration menu.
QWidget* MenuBarInKeyboardMode(TFormMain& m) {
    m.menuBar()->setActiveAction(m.TopMenu("&Help")->menuAction());
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget()) Press(popup, Qt::Key_Escape);
    QApplication::processEvents();
    return QApplication::focusWidget() ? QApplication::focusWidget() : m.menuBar();
}

// A test's keys reach the editor whichever of the window's widgets holds the focus.
TEST(WindowStates, TestKeysReachTheEditorFromTheMenuBar) {
    Editor e;
    e.Show();
    TFormMain& m = *e.main;
    m.MenuTestClick();
    Press(MenuBarInKeyboardMode(m), Qt::Key_H);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "H opened the Help menu";
    EXPECT_EQ(m.StatusText(2), "The board shows its pattern");

    m.SetStatusText(2, "");
    Press(MenuBarInKeyboardMode(m), Qt::Key_S);
    EXPECT_EQ(m.StatusText(2), "The board shows its pattern");

    const bool wheel = m.Menu("MenuWheel")->isChecked();
    Press(MenuBarInKeyboardMode(m), Qt::Key_W);
    EXPECT_NE(m.Menu("MenuWheel")->isChecked(), wheel);

    e.prompts.Answers = {TAnswer::No};
    Press(MenuBarInKeyboardMode(m), Qt::Key_Escape);
    EXPECT_FALSE(e.main->Renderer().Flags.TestModeActive);
    EXPECT_EQ(e.prompts.Log.back(), kKeep);
}

// F10 (or Show) pressed while the Board Analysis window is active: the test's keys come here.
TEST(WindowStates, ATestTakesTheKeyboardFromTheAnalysisWindow) {
    Editor e;
    e.Show();
    TFormMain& m = *e.main;
    QWidget* analysis = m.FormAnalysis();
    analysis->show();
    QApplication::setActiveWindow(analysis);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), analysis);
    m.MenuTestClick();
    Wait(20);
    ASSERT_EQ(QApplication::activeWindow(), &m);
    // Keys go to the focus widget, or to the active window when it has none.
    Press(QApplication::focusWidget() ? QApplication::focusWidget() : &m, Qt::Key_H);
    EXPECT_EQ(m.StatusText(2), "The board shows its pattern");
    analysis->hide();
}

TEST(WindowStates, EscGivesUpAHalfPlacedJumpPairFromTheMenuBar) {
    Editor e("######## #......# #......# ########");
    e.Show();
    TFormMain& m = *e.main;
    m.MenuJumpClick();
    m.ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 44, 48 + 24); // right face of block (1, 2)
    ASSERT_EQ(e.main->JumpPen().JumpStage, 2);
    Press(MenuBarInKeyboardMode(m), Qt::Key_Escape);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 1);
    EXPECT_TRUE(m.Menu("MenuNew")->isEnabled());
}

// After a dialog closes the main window is active again and holds the keyboard, even where no
// window manager hands it back.
TEST(WindowStates, TheWindowTakesTheKeyboardBackAfterADialog) {
    Editor e;
    e.Show();
    TFormMain& m = *e.main;
    QDialog dialog(&m);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &dialog);
    dialog.accept();
    QApplication::setActiveWindow(nullptr); // what such a window manager leaves
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &m);
    EXPECT_NE(QApplication::focusWidget(), nullptr);
}

// Nested dialogs each restore what they found; a notice lasts until the next board.
TEST(WindowStates, TheHintPanelAfterDialogsAndNewBoards) {
    Editor e;
    TFormMain& m = *e.main;
    e.SaveAs("First");
    ASSERT_TRUE(m.Save());
    e.Board().AuthorName.SetRaw("Changed");
    test::SetUpNameModified(e.state->Document, e.state->Document.FileName(), true);
    m.SetStatusText(2, "before");

    // Open, "save first?" Yes, Save As left without saving, Open cancelled.
    test::SetUpNameModified(e.state->Document, "", true);
    e.prompts.Answers = {TAnswer::Yes};
    std::vector<std::string> shown;
    m.ModalHook = [&](QDialog& d) {
        shown.push_back(m.StatusText(2).toStdString());
        if (&d == m.FormOpen()) {
            m.FormOpen()->ComboFile->setCurrentIndex(m.FormOpen()->ComboFile->findText("First"));
            m.FormOpen()->ButtonOpenClick();
        }
    };
    m.MenuOpenClick();
    EXPECT_EQ(shown, (std::vector<std::string>{"Select a Board File to open, and press 'Open'",
                                               "Write a name for the file to save, and press 'Save'"}));
    EXPECT_EQ(m.StatusText(2), "before");

    // A notice gives way to the pen's hint when another board comes, by any way.
    const std::function<void()> newBoards[] = {
        [&] {
            e.prompts.Answers = {TAnswer::No};
            m.ModalHook = [&](QDialog& d) {
                if (&d != m.FormOpen()) return;
                m.FormOpen()->ComboFile->setCurrentIndex(m.FormOpen()->ComboFile->findText("First"));
                m.FormOpen()->ButtonOpenClick();
            };
            m.MenuOpenClick();
        },
        [&] { m.OpenBoardFile(e.app.Path() / "Boards" / "First.BRD"); },
        [&] {
            e.prompts.Answers = {TAnswer::No};
            m.MenuNewClick();
        },
    };
    for (size_t i = 0; i < std::size(newBoards); ++i) {
        test::SetUpNameModified(e.state->Document, e.state->Document.FileName(), true);
        m.SetStatusText(2, "Snapshot saved: Snapshots/First.JPG");
        newBoards[i]();
        EXPECT_EQ(m.StatusText(2).toStdString(), "Click on the board to insert Tiles") << "way " << i;
    }
}

// Un-maximised, the window is at least as large as the whole board at full size.
TEST(WindowStates, UnMaximisingShowsTheWholeBoard) {
    Editor e("######## #AB....# #......# #......# #......# #......# #......# ########");
    e.Show();
    TFormMain& m = *e.main;
    m.showMaximized();
    QApplication::processEvents();
    m.showNormal();
    Wait(50);
    EXPECT_EQ(m.BoardView()->Zoom(), 1.0);
    EXPECT_EQ(m.ImageMain()->size(), QSize(8 * 48, 8 * 48));
}

// A test hides the pen's picture until it ends, whatever activates the window meanwhile.
TEST(WindowStates, ThePenStaysHiddenDuringATest) {
    Editor e;
    TFormMain& m = *e.main;
    ASSERT_FALSE(m.ImagePen()->pixmap().isNull());
    m.MenuTestClick();
    EXPECT_TRUE(m.ImagePen()->pixmap().isNull());
    m.ShowPenImage(); // what every activation does, after Help or About
    EXPECT_TRUE(m.ImagePen()->pixmap().isNull());
    e.prompts.Answers = {TAnswer::No};
    m.EndTest();
    EXPECT_FALSE(m.ImagePen()->pixmap().isNull());
}

} // namespace
} // namespace quindelo
