// SPDX-License-Identifier: MIT
// The Board Info dialog: what it lists, what OK stores, and that only OK marks the board.
#include "editor_test_support.h"
#include "model/UnitInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

namespace quindelo {
namespace {

class InfoDialog : public ::testing::Test {
  protected:
    // Called again from the looping test after host is replaced, because S() belongs to the host.
    void SetUp() override { S().AppFolder = folder.Path(); }
    TEditorState& S() { return host->StateData; }
    // Sends a press with no text, so only the key's action reaches the widget.
    void Press(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    test::TScratchAppFolder folder;
    std::unique_ptr<test::TFakeHost> host = std::make_unique<test::TFakeHost>();
};

TEST_F(InfoDialog, ListsTileSetPicturesOnly) {
    const fs::path graphics = S().GraphicsFolder();
    fs::remove_all(graphics);
    fs::create_directories(graphics);
    // Only the two Marble files and "TS - Wood" are listed. Extensions are dropped and the
    // duplicate Marble is kept.
    for (const char* name : {"TS - Wood.JPG", "GB - Stone.BMP", "bkSky.BMP", ".hidden.BMP", "Marble.bmp",
                             "Marble.JPG", "TS - A name far too long to be a tile set at all, really.BMP"})
        std::ofstream(graphics / name) << "x";
    // A tile set name with no matching file.
    test::SetUpBoard(S().Document).RecommendedTileSet.SetRaw("Gone");

    TFormInfo dialog(*host);
    dialog.show();
    QStringList items;
    for (int i = 0; i < dialog.ComboSkin->count(); ++i)
        items << dialog.ComboSkin->itemText(i);
    EXPECT_EQ(items, (QStringList{"Marble", "Marble", "TS - Wood"}));
    EXPECT_EQ(dialog.ComboSkin->currentText(), "Gone") << "shown even when nothing is listed under it";
}

TEST_F(InfoDialog, OkCutsTheTextsAndStoresThemAsTheGameReadsThem) {
    test::SetUpBoard(S().Document).BoardName.SetRaw("Old");
    // The record stores single bytes; 0xE9 is shown as é.
    test::SetUpBoard(S().Document).AuthorName.SetRaw("Jos\xE9");
    TFormInfo dialog(*host);
    dialog.show();
    EXPECT_EQ(dialog.EditName->text(), "Old");
    EXPECT_EQ(dialog.EditAuthor->text(), QString::fromUtf8("Jos\u00e9"));

    // 25 letters; OK keeps the first 20.
    dialog.EditName->setText("ABCDEFGHIJKLMNOPQRSTUVWXY");
    // Stored as Windows-1252: é becomes 0xE9 and € becomes 0x80.
    dialog.EditAuthor->setText(QString::fromUtf8("Ren\u00e9e \u20ac"));
    // 60 characters; OK keeps the first 50.
    dialog.ComboSkin->setEditText(QString(60, 'w'));
    dialog.ButtonOKClick();

    EXPECT_EQ(S().Document.Board().BoardName.Raw(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(dialog.EditName->text(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(S().Document.Board().AuthorName.Raw(), std::string("Ren\xE9") + "e \x80");
    EXPECT_EQ(S().Document.Board().RecommendedTileSet.Raw(), std::string(50, 'w'));
    EXPECT_EQ(dialog.ComboSkin->currentText().size(), 50);

    dialog.show();
    EXPECT_EQ(dialog.EditName->text(), "ABCDEFGHIJKLMNOPQRST");
    // An empty box stores an empty name with length 0.
    dialog.ComboSkin->setEditText("");
    dialog.ButtonOKClick();
    EXPECT_EQ(S().Document.Board().RecommendedTileSet.Length, 0);
}

// OK marks the board modified (and redraws once for "Modified"), whatever changed; Cancel,
// by button or Esc, changes nothing. No undo step either way.
TEST_F(InfoDialog, OkMarksTheBoardModifiedAndCancelNever) {
    struct Case {
        const char* how;
        bool wasModified;
        bool ok;
    };
    // Enter in a text field acts as OK, and Esc acts as Cancel.
    for (const Case c : {Case{"OK", false, true}, Case{"OK", true, true}, Case{"Enter", false, true},
                         Case{"Cancel", false, false}, Case{"Esc", false, false}}) {
        SCOPED_TRACE(std::string(c.how) + (c.wasModified ? " modified" : ""));
        host = std::make_unique<test::TFakeHost>();
        SetUp();
        host->SetUpNameModified("", c.wasModified);
        TFormInfo dialog(*host);
        dialog.show();
        dialog.EditAuthor->setText("Someone");
        const std::string how = c.how;
        if (how == "OK") dialog.ButtonOKClick();
        if (how == "Cancel") dialog.ButtonCancelClick();
        if (how == "Enter") Press(dialog.EditAuthor, Qt::Key_Return);
        if (how == "Esc") Press(dialog.ComboSkin->lineEdit(), Qt::Key_Escape);

        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(S().Document.Modified(), c.ok || c.wasModified);
        EXPECT_EQ(S().Document.Board().AuthorName.Raw(), c.ok ? "Someone" : "");
        // The redraw happens only when OK turns the flag on, which changes the status bar; a board
        // already modified needs none.
        EXPECT_EQ(host->Calls, c.ok && !c.wasModified ? std::vector<std::string>{"DrawBoard(full)"}
                                                      : std::vector<std::string>{});
        EXPECT_EQ(S().Document.UndoMenu().Caption, "&Undo");
    }
}

// Typed text the record cannot hold never reaches the box: what the author sees is what OK
// stores, and the status bar says why a keystroke did nothing.
TEST_F(InfoDialog, TypingRefusesWhatTheRecordCannotHold) {
    host->Status[2] = "Fill the Board Info, and press 'OK' to exit";
    TFormInfo dialog(*host);
    dialog.show();
    // Sends one key press per UTF-16 unit, each carrying its character as text.
    const auto type = [](QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    };

    // Ω has no Windows-1252 byte, so that key is dropped and the text stays "Zoë ".
    type(dialog.EditName, QString::fromUtf8("Zo\u00eb \u03a9"));
    EXPECT_EQ(dialog.EditName->text(), QString::fromUtf8("Zo\u00eb "));
    EXPECT_EQ(host->Status[2], "U+03A9 cannot be stored") << "named by code point: the font may have no picture";
    type(dialog.EditName, " ");
    EXPECT_EQ(host->Status[2], "Fill the Board Info, and press 'OK' to exit") << "an accepted key brings the hint back";
    // Both CJK characters are refused. The box then fills to 20: "Zoë" plus three spaces makes 6,
    // and " and a very lon" adds 14; later keys are dropped.
    type(dialog.EditName, QString::fromUtf8("\u65e5\u672c and a very long name indeed"));
    EXPECT_EQ(dialog.EditName->text(), QString::fromUtf8("Zo\u00eb   and a very lon"));
    EXPECT_EQ(host->Status[2], "The board name holds at most 20 characters");

    for (const auto& [typed, note] : {std::pair{"\u6f22", "U+6F22 cannot be stored"},
                                      std::pair{"\U0001F600", "U+1F600 cannot be stored"}}) {
        // One key, as the input method sends it: a character beyond the BMP is two UTF-16 units.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
        QApplication::sendEvent(dialog.EditAuthor, &press);
        EXPECT_EQ(host->Status[2], note) << typed;
    }
    dialog.EditAuthor->clear();
    // ☃ is refused and the other three are kept.
    type(dialog.EditAuthor, QString::fromUtf8("\u20ac\u0160\u00ff\u2603"));
    EXPECT_EQ(dialog.EditAuthor->text(), QString::fromUtf8("\u20ac\u0160\u00ff")) << "Windows-1252 holds these three";
    // Keys past the 50th are refused, with the length note.
    type(dialog.ComboSkin->lineEdit(), QString(60, 'w'));
    EXPECT_EQ(dialog.ComboSkin->currentText(), QString(50, 'w'));
    EXPECT_EQ(host->Status[2], "The tile set name holds at most 50 characters");

    const QString shownName = dialog.EditName->text(), shownAuthor = dialog.EditAuthor->text();
    dialog.ButtonOKClick();
    // Converting the stored bytes back gives exactly the shown text.
    EXPECT_EQ(QString::fromStdString(Cp1252ToUtf8(S().Document.Board().BoardName.Raw())), shownName);
    EXPECT_EQ(QString::fromStdString(Cp1252ToUtf8(S().Document.Board().AuthorName.Raw())), shownAuthor);
    EXPECT_EQ(S().Document.Board().RecommendedTileSet.Raw(), std::string(50, 'w'));
}

TEST_F(InfoDialog, TileSetsTheRecordCannotNameAreNotListed) {
    const fs::path graphics = S().GraphicsFolder();
    fs::remove_all(graphics);
    fs::create_directories(graphics);
    // PathFromUtf8 builds the file names from UTF-8; only the name that Windows-1252 can hold is
    // listed.
    for (const char* name : {"TS - Caf\u00e9.BMP", "TS - \u65e5\u672c.BMP"})
        std::ofstream(graphics / PathFromUtf8(name)) << "x";
    TFormInfo dialog(*host);
    dialog.show();
    ASSERT_EQ(dialog.ComboSkin->count(), 1);
    EXPECT_EQ(dialog.ComboSkin->itemText(0), QString::fromUtf8("TS - Caf\u00e9"));
}

} // namespace
} // namespace quindelo
