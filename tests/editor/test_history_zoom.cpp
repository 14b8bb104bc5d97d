// SPDX-License-Identifier: MIT
// The main window with unlimited undo (a history walked back and forth, Redo, dialogs as steps,
// the setting) and with the board view (the zoom panel, fitting a small window).
#include "editor_window.h"

#include "editor/BoardImage.h"
#include "editor/BoardView.h"
#include "editor/UnitSize.h"
#include "editor/UnitStep.h"
#include "model/UnitSaveAs.h"
#include "platform/Settings.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <random>

namespace quindelo {
namespace {


struct Editor : test::TEditorWindow {
    using TEditorWindow::TEditorWindow;
    // Looks an action up by its object name, not by its text.
    QAction* Item(const char* name) { return main->Menu(name); }
    QStringList EditMenu() {
        QStringList items;
        // Separators appear as "-" and unnamed actions as empty strings, as the ",," in the
        // expected menu shows.
        for (QAction* a : main->TopMenu("&Edit")->actions()) items << (a->isSeparator() ? "-" : a->objectName());
        return items;
    }
    // Takes 1-based cells 48 pixels wide and presses at each cell's centre: cell (3, 3) is pixel
    // (120, 120). Down and up go to the same point with the same button.
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        main->ImageMainMouseDown(button, Qt::NoModifier, 48 * (x - 1) + 24, 48 * (y - 1) + 24);
        main->ImageMainMouseUp(button, Qt::NoModifier, 48 * (x - 1) + 24, 48 * (y - 1) + 24);
    }
    std::string Bytes() const {
        // The raw record as a string, so two board states can be compared with ==.
        return std::string(reinterpret_cast<const char*>(&state->Document.Board()), sizeof(TBoardRecord));
    }
};

// Six rows of ten characters, separated by spaces.
constexpr std::string_view kBoard = "########## #........# #........# #........# #........# ##########";

TEST(UnlimitedUndo, OffTheEditMenuAndTheSingleStepStayAsTheyAre) {
    Editor e(kBoard);
    const QStringList menu = e.EditMenu();
    EXPECT_EQ(menu.join(","),
              "MenuUndo,-,MenuSize,MenuInfo,MenuStep,-,,-,MenuSelectArea,MenuCopy,MenuCut,MenuPaste,"
              "MenuDelete,MenuCopyBoardText,MenuPasteBoardText");
    EXPECT_FALSE(e.Item("MenuUnlimitedUndo")->isChecked());
    e.Click(3, 3);
    e.main->MenuUndoClick();
    EXPECT_EQ(e.Item("MenuUndo")->text(), "&Redo Tile Insertion");
    // Undone or not, a single-step edit leaves the status panel at "Modified".
    EXPECT_EQ(e.main->StatusText(1), "Modified") << "the single step always marks the board modified";
    EXPECT_EQ(e.EditMenu(), menu);
    // Nothing is written until the author changes the setting.
    EXPECT_FALSE(OpenUserSettings()->contains("UnlimitedUndo"));
}

TEST(UnlimitedUndo, FiftyMixedEditsWalkBackAndForthToTheSameBytes) {
    Editor e(kBoard);
    e.Item("MenuUnlimitedUndo")->trigger();
    // Triggering the item both turns the mode on and stores the setting.
    EXPECT_TRUE(OpenUserSettings()->value("UnlimitedUndo").toBool());
    ASSERT_EQ(e.EditMenu().mid(0, 2).join(","), "MenuUndo,MenuRedo");
    std::vector<std::string> states{e.Bytes()};
    // A fixed seed keeps the edit sequence the same on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 60; ++i) {
        // x ranges over 2..9 and y over 2..5, the cells inside the outer ring.
        const int x = 2 + int(rng() % 8), y = 2 + int(rng() % 4);
        switch (rng() % 4) {
        case 0: e.state->CurrentPen = uint8_t(1 + rng() % 50); e.Click(x, y); break;
        case 1: e.main->MenuBlockClick(); e.Click(x, y); break;
        case 2: e.main->MenuEmptyClick(); e.Click(x, y); break;
        case 3: e.state->CurrentPen = 5; e.Click(x, y, Qt::RightButton); break;
        }
        // states[i] is the board after i edits, and states[0] is the board before any.
        states.push_back(e.Bytes());
    }
    EXPECT_EQ(e.Item("MenuUndo")->text(), "&Undo Tile Insertion");
    // Each Undo must give back exactly the board from one edit earlier.
    for (int i = 59; i >= 0; --i) {
        e.main->MenuUndoClick();
        ASSERT_EQ(e.Bytes(), states[size_t(i)]) << i;
    }
    EXPECT_FALSE(e.Item("MenuUndo")->isEnabled());
    EXPECT_EQ(e.Item("MenuRedo")->text(), "&Redo Tile Insertion");
    for (int i = 1; i <= 60; ++i) {
        e.Item("MenuRedo")->trigger();
        ASSERT_EQ(e.Bytes(), states[size_t(i)]) << i;
    }
    EXPECT_FALSE(e.Item("MenuRedo")->isEnabled());
    // A new change drops the steps ahead; New clears the history.
    for (int i = 0; i < 3; ++i) e.main->MenuUndoClick();
    e.main->MenuBlockClick();
    e.Click(2, 2);
    EXPECT_FALSE(e.Item("MenuRedo")->isEnabled());
    // New asks a question; No lets it go ahead.
    e.prompts.Answers.push_back(TAnswer::No);
    e.main->MenuNewClick();
    EXPECT_FALSE(e.Item("MenuUndo")->isEnabled());
    EXPECT_FALSE(e.Item("MenuRedo")->isEnabled());
}

TEST(UnlimitedUndo, AnEditDialogIsOneStepOnlyWhenItChangedTheBoard) {
    Editor e(kBoard);
    e.Item("MenuUnlimitedUndo")->trigger();
    // Opened and closed without a change: no step, not modified.
    e.main->ModalHook = [&](QDialog&) { e.main->FormSize()->ButtonOKClick(); };
    e.main->MenuSizeClick();
    EXPECT_FALSE(e.Item("MenuUndo")->isEnabled());
    EXPECT_FALSE(e.state->Document.Modified());
    // Two clicks in one opening: one step back to the board before it.
    const std::string before = e.Bytes();
    e.main->ModalHook = [&](QDialog&) {
        // Each click takes one off a dimension: the width goes from 10 to 9.
        e.main->FormSize()->UpDownXClick(false);
        e.main->FormSize()->UpDownYClick(false);
        e.main->FormSize()->ButtonOKClick();
    };
    e.main->MenuSizeClick();
    EXPECT_EQ(e.state->Document.Board().Width, 9);
    EXPECT_TRUE(e.state->Document.Modified());
    EXPECT_EQ(e.Item("MenuUndo")->text(), "&Undo Resize");
    e.main->MenuUndoClick();
    // Both changes from one opening come back with a single Undo.
    EXPECT_EQ(e.Bytes(), before);
    // Move Step becomes a step of its own.
    e.main->ModalHook = [&](QDialog& d) {
        auto& step = static_cast<TFormStep&>(d);
        step.UpDownClick(true);
        step.ButtonOKClick();
    };
    e.main->MenuStepClick();
    EXPECT_EQ(e.Item("MenuUndo")->text(), "&Undo Move Step");
}

// Undo and Redo back to the board as last saved or opened clear "Modified", and nothing asks
// to save it; leaving it marks the board modified again.
TEST(UnlimitedUndo, BackAtTheSavedBoardNothingIsModified) {
    Editor e(kBoard);
    e.Item("MenuUnlimitedUndo")->trigger();
    // Also checks that status panel 1 agrees with the document's flag.
    auto modified = [&] {
        EXPECT_EQ(e.main->StatusText(1) == "Modified", e.state->Document.Modified());
        return e.state->Document.Modified();
    };
    e.Click(3, 3);
    // The save-as point is the board after the click at (3, 3).
    e.main->ModalHook = [&](QDialog&) {
        e.main->FormSaveAs()->ComboFile->setEditText("Castle");
        e.main->FormSaveAs()->ButtonSaveClick();
    };
    e.main->MenuSaveAsClick();
    e.main->ModalHook = nullptr;
    e.Click(4, 3);
    e.main->MenuUndoClick();
    EXPECT_FALSE(modified()) << "back at the save";
    e.Item("MenuRedo")->trigger();
    EXPECT_TRUE(modified());
    e.main->MenuUndoClick();
    e.main->MenuUndoClick();
    EXPECT_TRUE(modified()) << "past the save";
    // Save moves the saved point to the board from before both clicks.
    e.main->MenuSaveClick();
    EXPECT_FALSE(modified());
    e.Item("MenuRedo")->trigger();
    EXPECT_TRUE(modified());
    e.main->MenuUndoClick();
    EXPECT_FALSE(modified()) << "back at the second save";
    // Returns true without a prompt, because the board is back at the save.
    EXPECT_TRUE(e.main->CloseQuery());
    e.main->MenuNewClick();
    EXPECT_TRUE(e.prompts.Log.empty()) << "no save question";

    // A dialog's step back to a new board.
    e.main->ModalHook = [&](QDialog&) {
        e.main->FormSize()->UpDownXClick(false);
        e.main->FormSize()->ButtonOKClick();
    };
    e.main->MenuSizeClick();
    EXPECT_TRUE(modified());
    e.main->MenuUndoClick();
    EXPECT_FALSE(modified());
}

TEST(BoardView, TheZoomPanelAndABoardFittedIntoASmallWindow) {
    // A six by four board, small enough to show at full size.
    Editor e("###### #....# #....# ######");
    auto* zoom = e.main->findChild<QLabel*>("StatusPanel3");
    ASSERT_NE(zoom, nullptr);
    e.main->show();
    QCoreApplication::processEvents();
    // The label is filled once the window has processed its events.
    EXPECT_EQ(zoom->text(), "100 %");
    // 960 x 720 pixels of board in a window smaller than that: fitted, wholly inside the view.
    e.main->resize(700, 500);
    test::SetUpBoard(e.state->Document) = *test::OpenBoard(20, 15);
    e.main->DrawBoard(true);
    QCoreApplication::processEvents();
    TBoardView* view = e.main->BoardView();
    EXPECT_TRUE(view->Fitting());
    EXPECT_LT(view->Zoom(), 1.0);
    EXPECT_EQ(zoom->text(), view->ZoomText());
    EXPECT_LE(e.main->ImageMain()->width(), view->viewport()->width());
    EXPECT_LE(e.main->ImageMain()->height(), view->viewport()->height());
    // A manual zoom ends fitting, and the label follows it.
    view->ZoomIn();
    EXPECT_FALSE(view->Fitting());
    EXPECT_EQ(zoom->text(), view->ZoomText());
    // Reset fits again, because the board is still larger than the window.
    view->ZoomReset();
    EXPECT_TRUE(view->Fitting());
    e.main->hide();
}

} // namespace
} // namespace quindelo
