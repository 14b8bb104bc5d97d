// SPDX-License-Identifier: MIT
// The board and pattern file dialogs, driven through their handlers on a scratch application
// folder with scripted answers.
#include "editor_test_support.h"
#include "model/UnitOpen.h"
#include "model/check.h"
#include "model/UnitOpenPat.h"
#include "model/UnitSaveAs.h"
#include "model/UnitSavePat.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

namespace quindelo {
namespace {

using test::TFakeHost;

// Compares every byte of the two records, padding included, so any field that a handler changed or
// normalised shows up as a mismatch.
bool SameRecord(const TBoardRecord& a, const TBoardRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reads the whole file as raw bytes. A file that cannot be opened reads as empty, so a size check
// on a missing file fails instead of throwing.
std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below the folder, relative: what a refused command must leave as it was.
std::set<std::string> Tree(const fs::path& root) {
    // The paths are relative to root, so two snapshots of the same folder compare equal as sets
    // whatever the walk order.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.insert(e.path().lexically_relative(root).string());
    return out;
}

// Sends a single key press, with no release, synchronously to w. text is the character that a line
// edit inserts, and it is empty for keys such as Return or Backspace.
void TypeKey(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

class FileDialogs : public ::testing::Test {
  protected:
    // Called again from inside looping tests after host is replaced. S() belongs to the host, so
    // each call rebuilds the editor state while reusing the same scratch folder, and Castle.BRD is
    // simply rewritten.
    void SetUp() override {
        S().AppFolder = folder.Path();
        // A 9 x 7 board with a tile on a block, which Open must not repair.
        other = std::make_unique<TBoardRecord>();
        NewBoard(*other);
        other->Width = 9;
        other->Height = 7;
        // Makes other fail the board check, which AFaultyBoardOpensWithOneWarning asserts before
        // relying on it.
        other->Pattern.Tiles.Set(1, 1, 12);
        other->BoardName.SetRaw("Other");
        // Castle.BRD holds the board that the Open tests choose; other stays in memory as the
        // expected bytes.
        WriteBoardFile(S().BoardsFolder() / "Castle.BRD", *other);
        // Gives the document a pattern that differs from other, so a board that was not opened can
        // be told apart from one that was.
        test::SetUpBoard(S().Document).Pattern.Tiles.Set(3, 3, 5);
        // A pen value that Open must leave untouched; OpenAsksToSaveAModifiedBoard checks it
        // afterwards.
        S().CurrentPen = 55;
    }
    TEditorState& S() { return host->StateData; }
    // Each prompt the fake host shows is logged as "Kind: text", for example "Error: ..." or
    // "YesNo: ...".
    std::vector<std::string>& Log() { return host->PromptsData.Log; }
    // Matches a call name exactly, so "DrawBoard(full)" and "DrawBoard" count as different calls.
    bool Has(const std::string& call) const {
        return std::find(host->Calls.begin(), host->Calls.end(), call) != host->Calls.end();
    }

    test::TScratchAppFolder folder;
    std::unique_ptr<TFakeHost> host = std::make_unique<TFakeHost>();
    // Kept by pointer and compared through SameRecord. Both Open tests and the faulty-board test
    // expect the opened document to equal it byte for byte.
    std::unique_ptr<TBoardRecord> other;
};

// notes.txt is left out, ".brd" in any case is stripped, and the names sort without regard to
// case: "A", "b", then "Castle".
TEST_F(FileDialogs, OpenListsBoardsSortedAndWaitsForAChoice) {
    for (const char* name : {"b.BRD", "A.brd", "notes.txt"})
        WriteBoardFile(S().BoardsFolder() / name, *other);
    TFormOpen dialog(*host);
    dialog.show();
    ASSERT_EQ(dialog.ComboFile->count(), 3);
    EXPECT_EQ(dialog.ComboFile->itemText(0), "A");
    EXPECT_EQ(dialog.ComboFile->itemText(1), "b");
    EXPECT_EQ(dialog.ComboFile->itemText(2), "Castle");
    // Nothing is selected on showing, so Open starts disabled and only a choice enables it.
    EXPECT_EQ(dialog.ComboFile->currentText(), "");
    EXPECT_FALSE(dialog.ButtonOpen->isEnabled());
    dialog.ComboFile->setCurrentIndex(2);
    EXPECT_TRUE(dialog.ButtonOpen->isEnabled());
}

// The save question of Open: the board on screen is never lost unless the author says so.
TEST_F(FileDialogs, OpenAsksToSaveAModifiedBoard) {
    // answer is the reply to the save question, saveWrites is what the fake Save returns, and
    // opened is whether Castle should replace the document.
    struct Case {
        TAnswer answer;
        bool saveWrites;
        bool opened;
    };
    // Cancel never opens. No opens without saving. Yes opens only when Save succeeds, so a failed
    // save keeps the modified board.
    for (const Case c : {Case{TAnswer::Cancel, true, false}, Case{TAnswer::No, true, true},
                         Case{TAnswer::Yes, false, false}, Case{TAnswer::Yes, true, true}}) {
        // Encodes the answer and the save result into one number, for example Yes with a working
        // save gives int(Yes)*10+1, so a failure names its case.
        SCOPED_TRACE(int(c.answer) * 10 + c.saveWrites);
        // A fresh host per case clears its call log, prompt log and answers. SetUp must follow,
        // because S() now points at the new host's state.
        host = std::make_unique<TFakeHost>();
        SetUp();
        host->SetUpNameModified("Mine", true);
        const auto before = std::make_unique<TBoardRecord>(S().Document.Board());
        // Captures c by reference; that is valid only while this iteration runs, which covers the
        // click below.
        host->OnSave = [&] { return c.saveWrites; };
        host->PromptsData.Answers = {c.answer};

        TFormOpen dialog(*host);
        dialog.show();
        dialog.ComboFile->setCurrentIndex(dialog.ComboFile->findText("Castle"));
        dialog.ButtonOpenClick();

        // The question comes first in every case, before any save or read.
        EXPECT_EQ(Log().at(0), "YesNoCancel: Do you want to save this Board first?");
        EXPECT_EQ(Has("Save"), c.answer == TAnswer::Yes);
        EXPECT_EQ(dialog.isVisible(), !c.opened);
        if (c.opened) {
            EXPECT_TRUE(SameRecord(S().Document.Board(), *other)) << "read as it is, not normalised";
            EXPECT_EQ(S().Document.FileName(), "Castle");
            EXPECT_FALSE(S().Document.Modified());
            EXPECT_TRUE(Has("NewBoard"));
            // The full redraw is the last thing Open does, after NewBoard.
            EXPECT_EQ(host->Calls.back(), "DrawBoard(full)");
        } else {
            EXPECT_TRUE(SameRecord(S().Document.Board(), *before));
            EXPECT_EQ(S().Document.FileName(), "Mine");
            EXPECT_TRUE(S().Document.Modified());
            EXPECT_FALSE(Has("NewBoard"));
        }
        // Holds in every case, whether or not the board was replaced.
        EXPECT_EQ(S().CurrentPen, 55);
    }
}

TEST_F(FileDialogs, OpenRefusesAShortFileAndABoardOfImpossibleSize) {
    { std::ofstream(S().BoardsFolder() / "Short.BRD", std::ios::binary) << std::string(16295, '\1'); }
    other->Width = 3;
    other->Height = 30;
    // A full-size record whose dimensions are refused; the error must quote them as "3 x 30".
    WriteBoardFile(S().BoardsFolder() / "Huge.BRD", *other);
    host->SetUpNameModified("Mine", false);
    const auto before = std::make_unique<TBoardRecord>(S().Document.Board());

    TFormOpen dialog(*host);
    dialog.show();
    for (const char* name : {"Short", "Huge"}) {
        SCOPED_TRACE(name);
        Log().clear();
        dialog.ComboFile->setCurrentIndex(dialog.ComboFile->findText(name));
        dialog.ButtonOpenClick();
        // Each refusal is exactly one error naming the file with its .BRD extension. No save
        // question is asked, because the board is unmodified.
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_EQ(Log()[0].rfind("Error: ", 0), 0u) << Log()[0];
        EXPECT_NE(Log()[0].find(std::string(name) + ".BRD"), std::string::npos) << Log()[0];
        EXPECT_TRUE(SameRecord(S().Document.Board(), *before));
        EXPECT_EQ(S().Document.FileName(), "Mine");
        EXPECT_TRUE(dialog.isVisible());
        // A refused file does not even redraw.
        EXPECT_TRUE(host->Calls.empty());
    }
    // After the loop the log holds only the error for Huge.
    EXPECT_NE(Log()[0].find("3 x 30"), std::string::npos) << Log()[0];
}

TEST_F(FileDialogs, OpenBoardPathNamesTheBoardOnlyInsideTheBoardsFolder) {
    const fs::path outside = folder.Path() / "Elsewhere.BRD";
    WriteBoardFile(outside, *other);
    TFormOpen dialog(*host);
    // A file in the boards folder takes its stem as the board name. A file elsewhere leaves the
    // name empty, so a later Save cannot write outside the folder under that name. Both clear
    // Modified.
    for (const auto& [file, name] : std::vector<std::pair<fs::path, std::string>>{
             {S().BoardsFolder() / "Castle.BRD", "Castle"}, {outside, ""}}) {
        host->SetUpNameModified("Mine", true);
        EXPECT_TRUE(dialog.OpenBoardPath(file));
        EXPECT_EQ(S().Document.FileName(), name);
        EXPECT_FALSE(S().Document.Modified());
        EXPECT_TRUE(SameRecord(S().Document.Board(), *other));
    }
}

// A record of the right size may hold anything: it opens as it is, with one warning that lists
// what the board check finds; a sound board opens without a word.
TEST_F(FileDialogs, AFaultyBoardOpensWithOneWarning) {
    ASSERT_FALSE(CheckBoard(*other).empty());
    const fs::path outside = folder.Path() / "Elsewhere.BRD";
    WriteBoardFile(outside, *other);
    auto sound = std::make_unique<TBoardRecord>();
    NewBoard(*sound);
    ASSERT_TRUE(CheckBoard(*sound).empty());
    WriteBoardFile(S().BoardsFolder() / "Sound.BRD", *sound);

    TFormOpen dialog(*host);
    // The warning names a board from the boards folder by its stem and any other file by its full
    // file name; the sound board gets no warning at all.
    for (const auto& [file, warnedName] : std::vector<std::pair<fs::path, std::string>>{
             {S().BoardsFolder() / "Castle.BRD", "Castle"}, {outside, "Elsewhere.BRD"}, {S().BoardsFolder() / "Sound.BRD", ""}}) {
        SCOPED_TRACE(warnedName);
        Log().clear();
        host->Calls.clear();
        EXPECT_TRUE(dialog.OpenBoardPath(file));
        EXPECT_TRUE(SameRecord(S().Document.Board(), warnedName.empty() ? *sound : *other)) << "opened as it is";
        if (warnedName.empty()) {
            EXPECT_TRUE(Log().empty());
            continue;
        }
        // The whole warning is built by OpenBoardWarning from the board and that name, prefixed
        // "Warn: ", and it appears exactly once.
        EXPECT_EQ(Log(), (std::vector<std::string>{"Warn: " + OpenBoardWarning(*other, warnedName)}));
        EXPECT_EQ(host->Calls.back(), "DrawBoard(full)") << "the board is on screen behind the warning";
    }
}

TEST_F(FileDialogs, SaveAsStripsTheExtensionOnceAndWritesWithFreshRankings) {
    host->SetUpNameModified("", true);
    // Puts values into the rankings that the save must reset: the main value becomes 65000, the
    // name empties and the extra value becomes 0.
    test::SetUpBoard(S().Document).MainRanks[1].Values[4] = 1234;
    test::SetUpBoard(S().Document).GridRanks[2][1][0].Names[3].SetRaw("Ann");
    test::SetUpBoard(S().Document).ExtraRanks[1][1].Values[9] = 7;
    TFormSaveAs dialog(*host);
    dialog.show();
    EXPECT_EQ(dialog.ComboFile->currentText(), "");
    EXPECT_FALSE(dialog.ButtonSave->isEnabled());
    // Only one ".brd" comes off: "Keep.brd.brd" becomes the name "Keep.brd", written as
    // "Keep.brd.BRD".
    dialog.ComboFile->setEditText("Keep.brd.brd");
    EXPECT_TRUE(dialog.ButtonSave->isEnabled());
    dialog.ButtonSaveClick();

    EXPECT_EQ(dialog.ComboFile->currentText(), "Keep.brd");
    EXPECT_TRUE(fs::exists(S().BoardsFolder() / "Keep.brd.BRD"));
    EXPECT_EQ(S().Document.FileName(), "Keep.brd");
    EXPECT_FALSE(S().Document.Modified());
    EXPECT_TRUE(dialog.Saved());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(host->Calls.back(), "DrawBoard(full)");

    // The document itself now holds the reset rankings, so the file must match it byte for byte.
    auto expected = std::make_unique<TBoardRecord>(S().Document.Board());
    EXPECT_EQ(expected->MainRanks[1].Values[4], 65000);
    EXPECT_EQ(expected->GridRanks[2][1][0].Names[3].Length, 0);
    EXPECT_EQ(expected->ExtraRanks[1][1].Values[9], 0);
    const auto bytes = FileBytes(S().BoardsFolder() / "Keep.brd.BRD");
    // 16296 bytes is the full board record.
    ASSERT_EQ(bytes.size(), 16296u);
    EXPECT_EQ(std::memcmp(bytes.data(), expected.get(), bytes.size()), 0);

    // The next showing starts from the board's name and forgets the last save.
    dialog.show();
    // The box starts from the document's name. Saved() starts false again, so it reports only the
    // current showing.
    EXPECT_EQ(dialog.ComboFile->currentText(), "Keep.brd");
    EXPECT_TRUE(dialog.ButtonSave->isEnabled());
    EXPECT_FALSE(dialog.Saved());
    dialog.ComboFile->setEditText("Castle.brd");
    // Castle.BRD already exists, so the overwrite question comes and is answered Yes.
    host->PromptsData.Answers = {TAnswer::Yes};
    dialog.ButtonSaveClick();
    EXPECT_EQ(FileBytes(S().BoardsFolder() / "Castle.BRD").size(), 16296u);
    EXPECT_EQ(S().Document.FileName(), "Castle");
}

TEST_F(FileDialogs, SaveAsOverAnExistingFileAsksFirst) {
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        SCOPED_TRACE(int(answer));
        // Restored each round, because the Yes round overwrites it.
        WriteBoardFile(S().BoardsFolder() / "Castle.BRD", *other);
        host->SetUpNameModified("Mine", true);
        Log().clear();
        host->PromptsData.Answers = {answer};
        TFormSaveAs dialog(*host);
        dialog.show();
        dialog.ComboFile->setEditText("Castle");
        dialog.ButtonSaveClick();

        EXPECT_EQ(Log(), std::vector<std::string>{"YesNo: Do you want to overwrite this file?"});
        const bool written = answer == TAnswer::Yes;
        const auto bytes = FileBytes(S().BoardsFolder() / "Castle.BRD");
        // On No the file still holds other; on Yes it holds the document.
        EXPECT_EQ(std::memcmp(bytes.data(), written ? &S().Document.Board() : other.get(), bytes.size()), 0);
        EXPECT_EQ(S().Document.FileName(), written ? "Castle" : "Mine");
        EXPECT_EQ(S().Document.Modified(), !written);
        EXPECT_EQ(dialog.isVisible(), !written);
        // The typed name stays in the box either way, so after No the author can edit it and try
        // again.
        EXPECT_EQ(dialog.ComboFile->currentText(), "Castle");
    }
}

TEST_F(FileDialogs, UserFileNamesThatLeaveTheFolderAreRefused) {
    // Created beforehand because showing the pattern save dialog creates this folder. Otherwise
    // the tree would change even though every name was refused.
    fs::create_directories(S().PatternsFolder());
    const auto before = Tree(folder.Path());
    TFormSaveAs saveAs(*host);
    TFormSavePat savePat(*host);
    saveAs.show();
    savePat.show();
    // A parent step, both kinds of separator, a drive prefix, a control character and ".." alone.
    for (const char* name : {"../x", "a/b", "a\\b", "C:x", "a\x01z", ".."}) {
        SCOPED_TRACE(name);
        Log().clear();
        saveAs.ComboFile->setEditText(name);
        saveAs.ButtonSaveClick();
        savePat.ComboFile->setEditText(name);
        savePat.ButtonOpenClick();
        // Each dialog shows the same single warning and stays open.
        ASSERT_EQ(Log().size(), 2u);
        EXPECT_EQ(Log()[0].rfind("Warn: A file name may not", 0), 0u) << Log()[0];
        EXPECT_EQ(Log()[1], Log()[0]);
        EXPECT_TRUE(saveAs.isVisible());
        EXPECT_TRUE(savePat.isVisible());
    }
    // No file or folder was created anywhere under the scratch folder.
    EXPECT_EQ(Tree(folder.Path()), before);
    EXPECT_EQ(S().Document.FileName(), "");
}

TEST_F(FileDialogs, AFailedSaveKeepsTheNameAndTheModifiedFlag) {
    // Without the Boards folder both writes fail.
    fs::remove_all(S().BoardsFolder());
    host->SetUpNameModified("Mine", true);
    test::SetUpBoard(S().Document).MainRanks[0].Values[0] = 5;
    TFormSaveAs dialog(*host);
    dialog.show();
    dialog.ComboFile->setEditText("New");
    dialog.ButtonSaveClick();
    // WriteCurrentBoard fails the same way, adding the second error.
    EXPECT_FALSE(WriteCurrentBoard(*host, "Mine")) << "the main window's Save";

    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].rfind("Error: ", 0), 0u);
    EXPECT_EQ(S().Document.FileName(), "Mine");
    EXPECT_TRUE(S().Document.Modified());
    // The rankings are reset in the document even though the write failed.
    EXPECT_EQ(S().Document.Board().MainRanks[0].Values[0], 65000) << "reset before the write";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Saved());
    EXPECT_FALSE(fs::exists(S().BoardsFolder())) << "the Boards folder is not the editor's to create";
}

TEST_F(FileDialogs, SavePatternCreatesTheFolderAndWritesThePattern) {
    // The folder is absent at first; showing the dialog creates it.
    ASSERT_FALSE(fs::exists(S().PatternsFolder()));
    // Makes the pattern differ from an empty one, so the byte comparison below proves that the
    // document's pattern was written.
    test::SetUpBoard(S().Document).Pattern.Links[0] = {3, 3, 4, 3};
    host->SetUpNameModified("Mine", false);
    TFormSavePat dialog(*host);
    dialog.show();
    EXPECT_TRUE(fs::is_directory(S().PatternsFolder()));
    EXPECT_EQ(dialog.ButtonOpen->text(), "&Save");
    dialog.ComboFile->setEditText("Spiral.pat");
    dialog.ButtonOpenClick();

    const auto bytes = FileBytes(S().PatternsFolder() / "Spiral.PAT");
    // 574 bytes is the pattern alone, not the board record.
    ASSERT_EQ(bytes.size(), 574u);
    EXPECT_EQ(std::memcmp(bytes.data(), &S().Document.Board().Pattern, 574), 0);
    EXPECT_FALSE(dialog.isVisible());
    // Saving a pattern leaves the board's name, Modified flag and undo untouched, and calls
    // nothing on the host.
    EXPECT_FALSE(S().Document.Modified());
    EXPECT_EQ(S().Document.FileName(), "Mine");
    EXPECT_EQ(S().Document.UndoMenu().Caption, "&Undo");
    EXPECT_EQ(host->Calls, std::vector<std::string>{});

    // Listed on the next showing.
    dialog.show();
    // The list is read again on each showing; Spiral is its only entry.
    EXPECT_EQ(dialog.ComboFile->findText("Spiral"), 0);
}

// The button follows the text as it was before each key, so a name's first character does not
// enable it yet; Enter, re-evaluated with that character in the box, saves.
TEST_F(FileDialogs, SavePatternButtonFollowsTheTextBeforeEachKey) {
    TFormSavePat dialog(*host);
    dialog.show();
    QLineEdit* edit = dialog.ComboFile->lineEdit();
    // Empty box: Enter saves nothing and the dialog stays open.
    TypeKey(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter in an empty box does nothing";
    // "Q" is in the box, but the button is judged from the text before the key, which was empty.
    TypeKey(edit, Qt::Key_Q, "Q");
    EXPECT_EQ(dialog.ComboFile->currentText(), "Q");
    EXPECT_FALSE(dialog.ButtonOpen->isEnabled());
    // Judged from "Q" although the box is now empty again.
    TypeKey(edit, Qt::Key_Backspace);
    EXPECT_TRUE(dialog.ButtonOpen->isEnabled()) << "judged from \"Q\"";
    // Judged from the empty text before "Z", so the button is disabled with "Z" in the box.
    TypeKey(edit, Qt::Key_Z, "Z");
    EXPECT_FALSE(dialog.ButtonOpen->isEnabled());
    // Enter judges the current text, "Z", so the dialog saves Z.PAT and closes.
    TypeKey(edit, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(FileBytes(S().PatternsFolder() / "Z.PAT").size(), 574u);

    // A choice from the list enables the button at once.
    dialog.show();
    // A new showing starts with the button disabled.
    EXPECT_FALSE(dialog.ButtonOpen->isEnabled());
    dialog.ComboFile->setCurrentIndex(0);
    // The choice handler judges the chosen text right away, with no key to wait for.
    dialog.ComboFileClick();
    EXPECT_TRUE(dialog.ButtonOpen->isEnabled());
    TypeKey(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FileDialogs, LoadPatternReplacesTheWholePatternUndoably) {
    fs::create_directories(S().PatternsFolder());
    TPattern spiral{};
    spiral.Tiles.Set(1, 1, 9);    // on the ring: kept, nothing is normalised
    spiral.Tiles.Set(20, 15, 50); // outside this 6 x 6 board
    // Written as it is and must come back unchanged; the tile at (20, 15) lies outside this board.
    spiral.Links[0] = {1, 1, 2, 1};
    WritePatternFile(S().PatternsFolder() / "Spiral.PAT", spiral);
    { std::ofstream(S().PatternsFolder() / "Short.PAT", std::ios::binary) << std::string(573, '\2'); }
    // Changes a cell, so the check below proves that loading a pattern leaves the cells alone.
    test::SetUpBoard(S().Document).Cells.Set(3, 3, 0);
    const auto before = std::make_unique<TBoardRecord>(S().Document.Board());

    TFormOpenPat dialog(*host);
    dialog.show();
    // Short and Spiral; nothing is selected yet.
    ASSERT_EQ(dialog.ComboFile->count(), 2);
    EXPECT_FALSE(dialog.ButtonOpen->isEnabled());

    dialog.ComboFile->setCurrentIndex(dialog.ComboFile->findText("Short"));
    dialog.ButtonOpenClick();
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("Error: ", 0), 0u);
    EXPECT_TRUE(SameRecord(S().Document.Board(), *before));
    // A failed load adds no undo step and changes nothing.
    EXPECT_FALSE(Has("Undo(&Undo Pattern Change)"));
    EXPECT_TRUE(dialog.isVisible());

    dialog.ComboFile->setCurrentIndex(dialog.ComboFile->findText("Spiral"));
    dialog.ButtonOpenClick();
    // Exactly one undo step, captioned for the pattern change, and then one full redraw.
    EXPECT_EQ(host->Calls, (std::vector<std::string>{"Undo(&Undo Pattern Change)", "DrawBoard(full)"}));
    EXPECT_EQ(std::memcmp(&S().Document.Board().Pattern, &spiral, sizeof spiral), 0);
    EXPECT_EQ(std::memcmp(&S().Document.Board().Cells, &before->Cells, sizeof before->Cells), 0);
    EXPECT_EQ(S().Document.UndoMenu().Caption, "&Undo Pattern Change");
    EXPECT_TRUE(S().Document.Modified());
    EXPECT_FALSE(dialog.isVisible());
    // One Undo restores the whole previous pattern.
    S().Document.Undo();
    EXPECT_EQ(std::memcmp(&S().Document.Board().Pattern, &before->Pattern, sizeof spiral), 0);
}

TEST_F(FileDialogs, PatternFolderThatCannotBeCreatedIsReported) {
    { std::ofstream(S().PatternsFolder()) << "a file in the way"; }
    TFormOpenPat dialog(*host);
    dialog.show();
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("Error: ", 0), 0u);
    EXPECT_NE(Log()[0].find("Patterns"), std::string::npos);
    // The failure is one error naming Patterns, and the list stays empty.
    EXPECT_EQ(dialog.ComboFile->count(), 0);
}

} // namespace
} // namespace quindelo
