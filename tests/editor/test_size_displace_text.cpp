// SPDX-License-Identifier: MIT
// The Board Size, Displace and Insert Text dialogs, driven through their handlers.
#include "editor/UnitDisplace.h"
#include "editor/UnitSize.h"
#include "editor/UnitText.h"
#include "editor_test_support.h"
#include "model/edits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace quindelo {
namespace {

using Calls = std::vector<std::string>;

// Delivers a single key press synchronously through sendEvent. No key release follows.
void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Shared fixture: the fake host holds the editor state and records each host call as text in
// host.Calls.
class DialogTest : public ::testing::Test {
  protected:
    TEditorState& S() { return host.StateData; }
    // Each call goes through test::SetUpBoard and returns the document's board by reference.
    TBoardRecord& B() { return test::SetUpBoard(host.StateData.Document); }
    // A w x h board, ring of blocks, open inside.
    void Board(int w, int h) {
        // Sets the ring: every cell with x or y on an edge becomes 1 (a block), and all others
        // become 0. For example, Board(6, 6) makes 20 block cells around a 4 x 4 interior.
        NewBoard(B());
        B().Width = uint8_t(w);
        B().Height = uint8_t(h);
        for (int x = 1; x <= w; ++x)
            for (int y = 1; y <= h; ++y) B().Cells.Set(x, y, (x == 1 || y == 1 || x == w || y == h) ? 1 : 0);
    }
    void Undo() { S().Document.Undo(); }
    // Compares only the raw bytes of Cells and Pattern. Width, height, jumps and the other fields
    // are not checked.
    bool SameCellsAndTiles(const TBoardRecord& a, const TBoardRecord& b) {
        return std::memcmp(&a.Cells, &b.Cells, sizeof a.Cells) == 0 &&
               std::memcmp(&a.Pattern, &b.Pattern, sizeof a.Pattern) == 0;
    }

    test::TFakeHost host;
};

using BoardSizeDialog = DialogTest;

TEST_F(BoardSizeDialog, OpeningAndClosingWithoutAClickIsOneUndoStep) {
    TFormSize form(host);
    EXPECT_EQ(form.windowTitle(), "Board Size");
    QStringList captions;
    for (QLabel* l : form.findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains("Width :") && captions.contains("Height :"));
    EXPECT_EQ(form.ButtonOK->text(), "&OK");

    // Opening does the work before any click: a full redraw, then one undo point captioned "&Undo
    // Resize". The labels and spins show the document's 6 x 6 board.
    form.show();
    EXPECT_EQ(form.LabelX->text(), "6");
    EXPECT_EQ(form.LabelY->text(), "6");
    EXPECT_EQ(form.UpDownX->Position(), 6);
    EXPECT_EQ(form.UpDownY->Position(), 6);
    EXPECT_EQ(host.Calls, (Calls{"DrawBoard(full)", "Undo(&Undo Resize)"}));
    // OK with no click still leaves the document Modified with the Resize undo caption, because
    // the undo point was taken on opening.
    form.ButtonOKClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(S().Document.Modified());
    EXPECT_EQ(S().Document.UndoMenu().Caption, "&Undo Resize");
}

// Growing adds a column of blocks inside the new ring; shrinking again gives back the board as
// it was, except for the jump end whose front cell became the ring on the way.
TEST_F(BoardSizeDialog, WidthSixToSevenAndBack) {
    Board(6, 6);
    B().Pattern.Tiles.Set(5, 3, 4);
    B().Jumps[0] = {6, 3, 2, 1, 4, 1}; // on the outer sides of both side rings
    // Keeps the board as it was before resizing, to compare with after shrinking back.
    auto original = std::make_unique<TBoardRecord>(B());

    TFormSize form(host);
    form.show();
    ASSERT_EQ(JumpCount(B()), 1);
    // A spin click resizes the board at once, without waiting for OK.
    form.UpDownX->ButtonUp->click();
    EXPECT_EQ(form.LabelX->text(), "7");
    EXPECT_EQ(B().Width, 7);
    // After growing, column 6 (the old ring) and column 7 (the new ring) are blocks for all six
    // rows.
    for (int y = 1; y <= 6; ++y) {
        EXPECT_TRUE(IsBlock(B(), 6, y)) << y;
        EXPECT_TRUE(IsBlock(B(), 7, y)) << y;
    }
    EXPECT_EQ(B().Pattern.Tiles.At(5, 3), 4);
    EXPECT_EQ(JumpCount(B()), 0) << "its front cell is the new ring";

    // Shrinking again must restore the cells and tiles. The jump is not checked after this.
    form.UpDownX->ButtonDown->click();
    EXPECT_EQ(form.LabelX->text(), "6");
    EXPECT_EQ(B().Width, 6);
    EXPECT_TRUE(SameCellsAndTiles(B(), *original));
    // One undo point on opening, then one full redraw per spin click.
    EXPECT_EQ(host.Calls, (Calls{"DrawBoard(full)", "Undo(&Undo Resize)", "DrawBoard(full)", "DrawBoard(full)"}));
}

// What falls on the new ring is lost, and one Undo brings back the board of the opening.
TEST_F(BoardSizeDialog, ATileInColumnFiveIsLostAtWidthFiveUntilUndo) {
    Board(6, 6);
    // Two tiles joined by a link. Column 5 becomes the ring when the width drops to 5.
    B().Pattern.Tiles.Set(4, 3, 8);
    B().Pattern.Tiles.Set(5, 3, 9);
    B().Pattern.Links[0] = {4, 3, 5, 3};
    auto original = std::make_unique<TBoardRecord>(B());

    TFormSize form(host);
    form.show();
    // A false argument acts as a down click, so each call takes one off: 6 x 6 becomes 5 x 5.
    form.UpDownXClick(false);
    form.UpDownYClick(false);
    EXPECT_EQ(B().Width, 5);
    EXPECT_EQ(B().Height, 5);
    // The tile on the new ring is cleared and its link goes with it, while the tile at (4, 3)
    // stays inside.
    EXPECT_EQ(B().Pattern.Tiles.At(5, 3), 0);
    EXPECT_EQ(B().Pattern.Tiles.At(4, 3), 8);
    EXPECT_EQ(LinkCount(B()), 0);
    form.ButtonOKClick();

    // A single Undo after OK brings back the 6 x 6 board of the opening.
    Undo();
    EXPECT_EQ(B().Width, 6);
    EXPECT_EQ(B().Height, 6);
    EXPECT_TRUE(SameCellsAndTiles(B(), *original));
}

TEST_F(BoardSizeDialog, SpinsStopAtTheirLimits) {
    // The cases show width running 5 to 20 and height 5 to 15. For example, 19 + 3 stops at 20 and
    // 14 + 3 at 15. A 30 x 40 board opens with the spins at 20 and 15, so one down click gives 19
    // x 14.
    const struct {
        int W, H, Clicks, Width, Height;
    } cases[] = {
        {19, 14, +3, 20, 15},
        {6, 6, -3, 5, 5},
        {30, 40, -1, 19, 14}, // out of range in the file: the spins start at their limits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.W);
        Board(c.W, c.H);
        TFormSize form(host);
        form.show();
        // Each click works both spins in the case's direction.
        for (int i = 0; i < std::abs(c.Clicks); ++i) {
            form.UpDownXClick(c.Clicks > 0);
            form.UpDownYClick(c.Clicks > 0);
        }
        EXPECT_EQ(B().Width, c.Width);
        EXPECT_EQ(B().Height, c.Height);
        EXPECT_EQ(form.LabelX->text(), QString::number(c.Width));
        EXPECT_EQ(form.LabelY->text(), QString::number(c.Height));
    }
}

TEST_F(BoardSizeDialog, EnterAndEscCloseLikeOK) {
    // Two keys sent to two targets make four openings of the same form, each with one up click.
    // That takes the starting width of 6 to 10.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        TFormSize form(host);
        for (QWidget* target : std::vector<QWidget*>{&form, form.ButtonOK}) {
            // Showing the closed form again reopens it for the next target.
            form.show();
            form.UpDownXClick(true);
            Press(target, key);
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
    }
    EXPECT_EQ(B().Width, 10) << "each of the four openings grew the board, and nothing was cancelled";
}

// Right and Left work the width's arrows, Up and Down the height's, + and - both; the spins'
// limits hold, and everything stays in the one undo step of the opening.
TEST_F(BoardSizeDialog, ArrowKeysWorkTheSpins) {
    const struct {
        std::vector<int> Keys;
        int Width, Height;
    } cases[] = {{{Qt::Key_Right}, 9, 6},
                 {{Qt::Key_Left, Qt::Key_Left}, 6, 6},
                 {{Qt::Key_Up}, 8, 7},
                 {{Qt::Key_Down}, 8, 5},
                 {{Qt::Key_Down, Qt::Key_Down}, 8, 5},
                 {{Qt::Key_Plus}, 9, 7},
                 {{Qt::Key_Minus, Qt::Key_Minus}, 6, 5}};
    for (const auto& c : cases) {
        // Labels the case as width * 100 + height, for example 906.
        SCOPED_TRACE(c.Width * 100 + c.Height);
        Board(8, 6);
        // Clears the calls so the undo points counted below belong to this opening only.
        host.Calls.clear();
        TFormSize form(host);
        form.show();
        for (const int key : c.Keys)
            Press(form.ButtonOK, key);
        EXPECT_EQ(B().Width, c.Width);
        EXPECT_EQ(B().Height, c.Height);
        EXPECT_EQ(form.LabelX->text(), QString::number(c.Width));
        EXPECT_EQ(form.LabelY->text(), QString::number(c.Height));
        // However many keys, each opening registers one Resize undo point.
        EXPECT_EQ(std::count(host.Calls.begin(), host.Calls.end(), "Undo(&Undo Resize)"), 1);
        EXPECT_TRUE(form.isVisible());
        Press(&form, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    }
}

using DisplaceDialog = DialogTest;

// Each arrow key works the arrow button of its direction, wherever the focus is; Enter still
// presses the focused button afterwards, since the keys do not move the focus.
TEST_F(DisplaceDialog, ArrowKeysWorkTheArrowButtons) {
    const struct {
        int Key;
        int X, Y;
    } cases[] = {{Qt::Key_Left, 3, 3}, {Qt::Key_Right, 5, 3}, {Qt::Key_Up, 4, 2}, {Qt::Key_Down, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        Board(8, 6);
        B().Pattern.Tiles.Set(4, 3, 9);
        host.Calls.clear();
        TFormDisplace form(host);
        form.show();
        // The key goes to OK and moves the board without taking the focus away from OK.
        Press(form.ButtonOK, c.Key);
        EXPECT_EQ(form.focusWidget(), form.ButtonOK);
        EXPECT_EQ(B().Pattern.Tiles.At(c.X, c.Y), 9);
        EXPECT_EQ(B().Pattern.Tiles.At(4, 3), 0);
        // Plus must add no call; the check below sees only the undo point and the one redraw of
        // the arrow.
        Press(&form, Qt::Key_Plus); // no meaning here
        EXPECT_EQ(host.Calls, (Calls{"Undo(&Undo Displace)", "DrawBoard(full)"}));
        // Return on OK still closes the dialog after the arrow key.
        Press(form.ButtonOK, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(DisplaceDialog, ArrowsMoveTheBoardTheirWay) {
    const struct {
        // A pointer to member picks each case's button from the form.
        QPushButton* TFormDisplace::*Button;
        int X, Y;
    } cases[] = {{&TFormDisplace::BitBtnLeft, 3, 3},
                 {&TFormDisplace::BitBtnRight, 5, 3},
                 {&TFormDisplace::BitBtnUp, 4, 2},
                 {&TFormDisplace::BitBtnDown, 4, 4}};
    for (const auto& c : cases) {
        Board(8, 6);
        B().Pattern.Tiles.Set(4, 3, 9);
        TFormDisplace form(host);
        EXPECT_EQ(form.windowTitle(), "Displace Tool");
        // Each arrow button must carry an icon.
        EXPECT_FALSE((form.*c.Button)->icon().isNull());
        form.show();
        (form.*c.Button)->click();
        EXPECT_EQ(B().Pattern.Tiles.At(c.X, c.Y), 9) << (form.*c.Button)->objectName().toStdString();
        EXPECT_EQ(B().Pattern.Tiles.At(4, 3), 0);
    }
}

// However many clicks, one opening is one undo step; moving right and back left does not
// restore what reached the ring, Undo does.
TEST_F(DisplaceDialog, EachOpeningIsOneUndoStep) {
    Board(8, 6);
    // Column 7 is the last inside column of a width-8 board, so moving right pushes its tile onto
    // the ring at column 8.
    B().Pattern.Tiles.Set(4, 3, 1);
    B().Pattern.Tiles.Set(7, 3, 2);
    auto original = std::make_unique<TBoardRecord>(B());

    TFormDisplace form(host);
    form.show();
    // Right then Left brings the tile at (4, 3) back. The tile from column 7 is lost, and (7, 3)
    // returns as a block.
    form.BitBtnRightClick();
    form.BitBtnLeftClick();
    EXPECT_EQ(B().Pattern.Tiles.At(4, 3), 1);
    EXPECT_EQ(B().Pattern.Tiles.At(7, 3), 0) << "lost into the ring";
    EXPECT_TRUE(IsBlock(B(), 7, 3)) << "the former ring came back as blocks";
    form.ButtonOKClick();
    // One undo point for the opening, then one full redraw for each of the two clicks.
    EXPECT_EQ(host.Calls, (Calls{"Undo(&Undo Displace)", "DrawBoard(full)", "DrawBoard(full)"}));
    EXPECT_EQ(S().Document.UndoMenu().Caption, "&Undo Displace");

    // One Undo restores both tiles, because the two clicks share the opening's undo step.
    Undo();
    EXPECT_TRUE(SameCellsAndTiles(B(), *original));

    // Reopening registers a new undo point without redrawing.
    host.Calls.clear();
    form.show();
    EXPECT_EQ(host.Calls, (Calls{"Undo(&Undo Displace)"}));
}

// Esc is OK wherever the focus is; Enter presses the focused button, OK when the dialog opens.
TEST_F(DisplaceDialog, KeysCloseOrPressTheFocusedButton) {
    Board(8, 6);
    TFormDisplace form(host);
    form.show();
    // Escape closes with Accepted even while an arrow button has the focus.
    Press(form.BitBtnUp, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);

    host.Calls.clear();
    form.show();
    // With Left focused, Return presses Left: the board moves and the dialog stays open.
    form.BitBtnLeft->setFocus();
    Press(form.BitBtnLeft, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(host.Calls, (Calls{"Undo(&Undo Displace)", "DrawBoard(full)"}));
    form.ButtonOK->setFocus();
    Press(form.ButtonOK, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());

    // Reopening puts the focus back on OK, so Return on the form closes the dialog.
    form.show();
    Press(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << "OK has the focus on opening";
}

// Sets up what the main window leaves before the text dialog: a menu bar with an Edit menu, a
// status bar, pen 7 both current and saved, the saved hint and the opening hint in panel 2.
class TextDialog : public DialogTest {
  protected:
    static constexpr const char* kOpenHint =
        "Write the text and press 'Insert Text' to place it in the board, or press 'Close' to exit";
    static constexpr const char* kPenHint = "Click on the board to insert the Text, or press 'Esc' to exit";

    // The state the main window's "Text .." command leaves before showing the dialog.
    TextDialog() {
        menu = host.Window.menuBar();
        menu->addMenu("&Edit");
        status = host.Window.statusBar();
        S().CurrentPen = 7;
        S().SavedPen = 7;
        S().SavedStatusText = "Click on the board to insert Tiles";
        host.Status[2] = kOpenHint;
    }
    // The main window counts as usable when both its menu bar and its central widget are enabled.
    bool MainUsable() const { return menu->isEnabled() && host.Window.centralWidget()->isEnabled(); }

    QMenuBar* menu;
    QStatusBar* status;
};

TEST_F(TextDialog, ShowDialogDisablesTheMainWindowButNotTheDialog) {
    status->setEnabled(false); // disabled on purpose: enabling the main window must leave it so
    TFormText form(host);
    EXPECT_EQ(form.windowTitle(), "Insert Text ..");
    EXPECT_EQ(form.size(), QSize(336, 89));
    EXPECT_EQ(form.ButtonClear->text(), "Cl&ear all Text");
    EXPECT_EQ(form.ButtonInsert->text(), "&Insert Text ..");
    EXPECT_EQ(form.ButtonClose->text(), "&Close");
    for (QPushButton* b : {form.ButtonClear, form.ButtonInsert, form.ButtonClose})
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);

    // The dialog opens modeless. It disables the menu bar and the central widget but not the
    // window, and puts the focus in the text field.
    form.ShowDialog();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(host.Window.centralWidget()->isEnabled());
    EXPECT_TRUE(host.Window.isEnabled()) << "a disabled window would disable its dialogs too";
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(form.EditText->isEnabled());
    EXPECT_TRUE(form.ButtonClose->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.EditText);

    // Close enables the menu bar and central widget again, but leaves the status bar disabled as
    // it was before.
    form.ButtonCloseClick();
    EXPECT_TRUE(MainUsable());
    EXPECT_FALSE(status->isEnabled());
}

TEST_F(TextDialog, EmptyTextDisablesInsertAndEnterDoesNothing) {
    TFormText form(host);
    form.ShowDialog();
    // With no text, Insert is disabled, and Return in the field leaves the dialog open, the pen at
    // 7 and no host call.
    EXPECT_FALSE(form.ButtonInsert->isEnabled());
    Press(form.EditText, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(S().CurrentPen, 7);
    EXPECT_TRUE(host.Calls.empty());

    // Insert is enabled or disabled as the field gains or loses text.
    form.EditText->setText("A");
    EXPECT_TRUE(form.ButtonInsert->isEnabled());
    form.EditText->clear();
    EXPECT_FALSE(form.ButtonInsert->isEnabled());
}

TEST_F(TextDialog, InsertHandsTheTextToThePen) {
    const std::function<void(TFormText&)> ways[] = {
        [](TFormText& f) { f.ButtonInsert->click(); },
        [](TFormText& f) { Press(f.EditText, Qt::Key_Return); },
    };
    for (const auto& insert : ways) {
        host.Calls.clear();
        TFormText form(host);
        // The text is set before ShowDialog, which keeps it and enables Insert.
        form.EditText->setText(QString::fromUtf8("Caf\u00e9 \u20ac!"));
        form.ShowDialog();
        EXPECT_TRUE(form.ButtonInsert->isEnabled()) << "a text kept from before counts";
        insert(form);
        // Each character becomes one byte: é as 0xE9 and € as 0x80, their Windows-1252 codes.
        EXPECT_EQ(form.TextToInsert(), "Caf\xE9 \x80!") << "as the game reads it";
        // Insert switches the pen to PenText and shows the pen hint. It disables editing through
        // the host, hides the dialog and frees the main window. SavedPen stays 7 so Close can
        // restore it.
        EXPECT_EQ(S().CurrentPen, PenText);
        EXPECT_EQ(host.Status[2], kPenHint);
        EXPECT_EQ(host.Calls, (Calls{"SetEditingEnabled(false)"}));
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(MainUsable());
        EXPECT_EQ(S().SavedPen, 7);
    }
}

TEST_F(TextDialog, CloseRestoresThePenTheHintAndTheEditingCommands) {
    const std::function<void(TFormText&)> ways[] = {
        [](TFormText& f) { f.ButtonClose->click(); },
        [](TFormText& f) { Press(f.EditText, Qt::Key_Escape); },
        [](TFormText& f) { Press(f.ButtonClear, Qt::Key_Escape); },
        [](TFormText& f) { f.close(); }, // the window's close box
    };
    for (const auto& close : ways) {
        TFormText form(host);
        form.EditText->setText("Hello");
        form.ShowDialog();
        // Mimics one placement and the main window reopening the dialog with the pen it had.
        form.ButtonInsertClick();
        // after a placement the main window brings the dialog back with the pen it had
        S().CurrentPen = S().SavedPen;
        host.Status[2] = kOpenHint;
        form.ShowDialog();
        // The current pen is changed on purpose, so the check below proves Close restores SavedPen
        // and not the current pen.
        S().CurrentPen = PenText; // whatever it is now, Close restores the saved one
        host.Calls.clear();

        close(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(S().CurrentPen, 7);
        EXPECT_EQ(host.Status[2], "Click on the board to insert Tiles");
        // Close enables editing and then shows the pen image, in that order, and puts back the
        // saved hint.
        EXPECT_EQ(host.Calls, (Calls{"SetEditingEnabled(true)", "ShowPenImage"}));
        EXPECT_TRUE(host.EditingEnabled);
        EXPECT_TRUE(MainUsable());
    }
}

TEST_F(TextDialog, ClearAllEmptiesTheLayerAsOneUndoStep) {
    PlaceText(B(), 1, 1, "Top");
    SetText(B(), 120, 90, 0xE9);
    auto original = std::make_unique<TBoardRecord>(B());
    TFormText form(host);
    form.ShowDialog();
    form.ButtonClear->click();
    EXPECT_EQ(host.Calls, (Calls{"Undo(&Undo Clear)", "DrawBoard(full)"}));
    // A value-initialised record has an all-zero text layer, which serves as the cleared layer to
    // compare against.
    const TBoardRecord empty{};
    EXPECT_EQ(std::memcmp(B().TextLayer, empty.TextLayer, sizeof empty.TextLayer), 0);
    // Clear all keeps the dialog open and the main window disabled.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(MainUsable());

    Undo();
    EXPECT_EQ(std::memcmp(B().TextLayer, original->TextLayer, sizeof B().TextLayer), 0);
}

} // namespace
} // namespace quindelo
