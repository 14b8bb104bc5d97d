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
    MoveStep() { host.StateData.CurrentBoard.MoveStep = 4; }
    long Count(const std::string& call) const {
        return std::count(host.Calls.begin(), host.Calls.end(), call);
    }
    test::TFakeHost host;
};

TEST_F(MoveStep, ClosingWithoutAClickChangesNothing) {
    TFormStep form(host);
    EXPECT_EQ(form.windowTitle(), "Move Step");
    EXPECT_EQ(form.size(), QSize(122, 97));
    EXPECT_EQ(form.ButtonOK->text(), "&OK");
    form.show(); // activation reads the board's step
    EXPECT_EQ(form.LabelM->text(), "4 Tiles");
    EXPECT_EQ(form.UpDown->Position(), 4);
    form.ButtonOKClick();
    EXPECT_EQ(host.StateData.CurrentBoard.MoveStep, 4);
    EXPECT_FALSE(host.StateData.BoardModified);
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(MoveStep, UpThenDownMarksModifiedWithoutUndo) {
    TFormStep form(host);
    form.Activate();
    form.UpDown->ButtonUp->click();
    EXPECT_EQ(form.LabelM->text(), "5 Tiles");
    EXPECT_EQ(host.StateData.CurrentBoard.MoveStep, 4) << "stored only on closing";
    form.UpDown->ButtonDown->click();
    form.ButtonOKClick();
    EXPECT_EQ(host.StateData.CurrentBoard.MoveStep, 4);
    EXPECT_TRUE(host.StateData.BoardModified);
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"DrawBoard(full)", "DrawBoard(full)"}));
    EXPECT_FALSE(host.StateData.Undo.Enabled);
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
        host.StateData.CurrentBoard.MoveStep = static_cast<uint8_t>(c.Start);
        TFormStep form(host);
        form.Activate();
        for (int i = 0; i < std::abs(c.Clicks); ++i)
            form.UpDownClick(c.Clicks > 0);
        EXPECT_EQ(form.LabelM->text(), c.Label);
        form.ButtonOKClick();
        EXPECT_EQ(host.StateData.CurrentBoard.MoveStep, c.Stored);
    }
}

TEST_F(MoveStep, EnterAndEscStoreTheValueLikeOK) {
    for (QWidget* (*target)(TFormStep&) :
         {+[](TFormStep& f) -> QWidget* { return &f; }, +[](TFormStep& f) -> QWidget* { return f.ButtonOK; }})
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            SCOPED_TRACE(key);
            host.StateData.CurrentBoard.MoveStep = 4;
            TFormStep form(host);
            form.show();
            form.UpDownClick(true);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target(form), &press);
            EXPECT_EQ(host.StateData.CurrentBoard.MoveStep, 5);
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
}

} // namespace
} // namespace quindelo
