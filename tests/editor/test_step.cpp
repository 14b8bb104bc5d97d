// SPDX-License-Identifier: MIT
// The move step dialog: the spin shows and changes the step, the board stores it on closing.
#include "editor/UnitStep.h"
#include "editor_test_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace quindelo {
namespace {

class MoveStep : public ::testing::Test {
  protected:
    MoveStep() { test::SetUpBoard(host.StateData.Document).MoveStep = 4; }
    long Count(const std::string& call) const {
        return std::count(host.Calls.begin(), host.Calls.end(), call);
    }
    test::TFakeHost host;
};

// With the step left at 4, OK neither redraws nor marks the document modified, yet the dialog
// still closes as accepted.
TEST_F(MoveStep, ClosingWithoutAClickChangesNothing) {
    TFormStep form(host);
    EXPECT_EQ(form.windowTitle(), "Move Step");
    EXPECT_EQ(form.size(), QSize(122, 97));
    EXPECT_EQ(form.ButtonOK->text(), "&OK");
    form.show(); // activation reads the board's step
    EXPECT_EQ(form.LabelM->text(), "4 Tiles");
    EXPECT_EQ(form.UpDown->Position(), 4);
    form.ButtonOKClick();
    EXPECT_EQ(host.StateData.Document.Board().MoveStep, 4);
    EXPECT_FALSE(host.StateData.Document.Modified());
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(MoveStep, UpThenDownMarksModifiedWithoutUndo) {
    TFormStep form(host);
    // Activate reads the board's step into the spin without showing the window.
    form.Activate();
    form.UpDown->ButtonUp->click();
    EXPECT_EQ(form.LabelM->text(), "5 Tiles");
    EXPECT_EQ(host.StateData.Document.Board().MoveStep, 4) << "stored only on closing";
    form.UpDown->ButtonDown->click();
    form.ButtonOKClick();
    EXPECT_EQ(host.StateData.Document.Board().MoveStep, 4);
    // Coming back to 4 still counts as a change: each click marks the document modified and
    // redraws the whole board, as the two recorded calls below show.
    EXPECT_TRUE(host.StateData.Document.Modified());
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"DrawBoard(full)", "DrawBoard(full)"}));
    // A step change never enters the undo history, so Undo stays disabled.
    EXPECT_FALSE(host.StateData.Document.UndoMenu().Enabled);
}

TEST_F(MoveStep, SpinStopsAtOneAndThirteen) {
    const struct {
        int Start, Clicks;
        int Stored;
        const char* Label;
    } cases[] = {{12, +3, 13, "13 Tiles"},
                 {3, -4, 1, "1 Tile"},
                 {1, +1, 2, "2 Tiles"},
                 // a board from disk may hold any byte: the dialog shows and stores what it can
                 {0, 0, 1, "1 Tile"},
                 {200, 0, 13, "13 Tiles"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Start);
        // Start values outside 1..13 test the clamping on activation: 0 is shown and stored as 1,
        // and 200 (still one byte) as 13.
        test::SetUpBoard(host.StateData.Document).MoveStep = static_cast<uint8_t>(c.Start);
        TFormStep form(host);
        form.Activate();
        // The sign of Clicks picks the arrow and its size the count. For example, {12, +3} goes 12
        // to 13 and the next two clicks stay at 13, while {3, -4} goes 3, 2, 1 and ignores the
        // last two.
        for (int i = 0; i < std::abs(c.Clicks); ++i)
            form.UpDownClick(c.Clicks > 0);
        EXPECT_EQ(form.LabelM->text(), c.Label);
        form.ButtonOKClick();
        EXPECT_EQ(host.StateData.Document.Board().MoveStep, c.Stored);
    }
}

TEST_F(MoveStep, EnterAndEscStoreTheValueLikeOK) {
    // The keys are sent both to the dialog and to its OK button, so they work wherever the focus
    // sits.
    for (QWidget* (*target)(TFormStep&) :
         {+[](TFormStep& f) -> QWidget* { return &f; }, +[](TFormStep& f) -> QWidget* { return f.ButtonOK; }})
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            SCOPED_TRACE(key);
            test::SetUpBoard(host.StateData.Document).MoveStep = 4;
            TFormStep form(host);
            form.show();
            form.UpDownClick(true);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target(form), &press);
            EXPECT_EQ(host.StateData.Document.Board().MoveStep, 5);
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
}

// The keyboard works the spin: Up, Right and + as its up arrow, Down, Left and - as its down
// arrow, wherever the focus is; with Ctrl the keys are not the dialog's.
TEST_F(MoveStep, ArrowKeysAndPlusMinusWorkTheSpin) {
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Label;
    } cases[] = {{Qt::Key_Up, Qt::NoModifier, "5 Tiles"},      {Qt::Key_Right, Qt::NoModifier, "5 Tiles"},
                 {Qt::Key_Plus, Qt::ShiftModifier, "5 Tiles"}, {Qt::Key_Plus, Qt::KeypadModifier, "5 Tiles"},
                 {Qt::Key_Down, Qt::NoModifier, "3 Tiles"},    {Qt::Key_Left, Qt::NoModifier, "3 Tiles"},
                 {Qt::Key_Minus, Qt::NoModifier, "3 Tiles"},   {Qt::Key_Up, Qt::ControlModifier, "4 Tiles"}};
    for (const auto& c : cases)
        for (const bool onButton : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Key << " " << onButton);
            // The document is reset to unmodified so that each case's Modified check sees only its
            // own key.
            host.SetUpNameModified("", false);
            test::SetUpBoard(host.StateData.Document).MoveStep = 4;
            TFormStep form(host);
            form.show();
            QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers);
            // The key is sent to the dialog or to the OK button, since the spin must answer
            // wherever the focus is.
            QCoreApplication::sendEvent(onButton ? static_cast<QWidget*>(form.ButtonOK) : &form, &press);
            EXPECT_EQ(form.LabelM->text(), c.Label);
            // Modified is true exactly when the label moved off 4. With Ctrl+Up it stays at "4
            // Tiles" and unmodified.
            EXPECT_EQ(host.StateData.Document.Modified(), std::string(c.Label) != "4 Tiles");
            // Spin keys never close the dialog. The dialog is closed by hand before the next case
            // builds a new one.
            EXPECT_TRUE(form.isVisible());
            form.ButtonOKClick();
        }
}

} // namespace
} // namespace quindelo
