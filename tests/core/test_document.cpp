// SPDX-License-Identifier: MIT
// The board document: what each change tells its listeners, and the edit dialogs that become one
// step with unlimited undo.
#include "model/board.h"
#include "model/document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quindelo {
namespace {

// Each test starts from Fresh(). Told gets one entry per listener call, holding that call's change
// mask, so a test checks both which flags were sent and how many calls there were.
struct TDocumentTest : ::testing::Test {
    std::unique_ptr<TBoardDocument> Doc = std::make_unique<TBoardDocument>();
    std::vector<unsigned> Told;

    void SetUp() override { Fresh(); }
    // A saved board "Maze" with nothing to undo, listened to.
    void Fresh() {
        Doc = std::make_unique<TBoardDocument>();
        Told.clear();
        auto board = std::make_unique<TBoardRecord>();
        NewBoard(*board);
        // The document is replaced before the listener is registered, so the notification from
        // loading the board never reaches Told.
        Doc->Replace(*board, "Maze", {});
        Doc->Listen([this](unsigned changes) { Told.push_back(changes); });
    }
    // Writes code 7 at (3, 3). Later tests read that cell back to see whether an undo or redo
    // really restored the board.
    static void PutTile(TBoardRecord& b) { b.Pattern.Tiles.Set(3, 3, 7); }
};

TEST_F(TDocumentTest, EachChangeTellsItsListenersOnceWhatChanged) {
    struct TCase {
        const char* What;
        std::function<void(TBoardDocument&)> Run;
        unsigned Changes;
    };
    const TCase cases[] = {
        {"a step with its change", [](TBoardDocument& d) { d.Edit("Tile Insertion", PutTile); },
         DocBoard | DocModified | DocUndoMenu},
        {"a step alone", [](TBoardDocument& d) { d.Edit("Resize"); }, DocModified | DocUndoMenu},
        {"a change without a step", [](TBoardDocument& d) { d.Change(PutTile); }, DocBoard},
        {"a silent change", [](TBoardDocument& d) { d.Change(PutTile, 0); }, 0},
        {"a test's move", [](TBoardDocument& d) { d.PatternMoved(); }, DocPattern},
        {"modified outside the undoable content", [](TBoardDocument& d) { d.Touch(); }, DocBoard | DocModified},
        {"a restored copy", [](TBoardDocument& d) { d.Restore(d.Board(), "Copy"); },
         DocBoard | DocName | DocModified},
        {"another board", [](TBoardDocument& d) { d.Replace(d.Board(), "", {}); },
         DocBoard | DocName | DocModified | DocUndoMenu | DocReplaced},
        {"a save", [](TBoardDocument& d) { d.Saved("Maze 2", {}); }, DocBoard | DocName | DocModified},
        {"its file renamed", [](TBoardDocument& d) { d.Renamed("Maze 3"); }, DocBoard | DocName},
        {"Undo with nothing to undo", [](TBoardDocument& d) { d.Undo(); }, 0},
        {"Redo of the single step", [](TBoardDocument& d) { d.Redo(); }, 0},
        {"unlimited undo switched on", [](TBoardDocument& d) { d.SetUnlimited(true); }, DocUndoMenu},
    };
    for (const TCase& c : cases) {
        // Each case gets a new document, so no case sees the undo step or modified flag left by an
        // earlier one.
        Fresh();
        c.Run(*Doc);
        // A Changes value of 0 means the listener must not be called at all, not called with an
        // empty mask.
        EXPECT_EQ(Told, c.Changes ? std::vector<unsigned>{c.Changes} : std::vector<unsigned>{}) << c.What;
    }
}

// Without unlimited undo, undoing the single step leaves the document modified, so DocModified is
// missing from the mask. The menu caption flips to Redo.
TEST_F(TDocumentTest, UndoAndRedoTellTheBoardAndWhatTheyFlipped) {
    Doc->Edit("Tile Insertion", PutTile);
    Told.clear();
    Doc->Undo();
    EXPECT_EQ(Told, std::vector<unsigned>{DocBoard | DocUndoMenu}) << "single step: still modified";
    EXPECT_EQ(Doc->UndoMenu().Caption, "&Redo Tile Insertion");
    EXPECT_EQ(Doc->Board().Pattern.Tiles.At(3, 3), 0);

    // Going back to a saved board with a fresh history before switching unlimited undo on gives
    // the saved state that the undo then returns to.
    Doc->Replace(Doc->Board(), "Maze", {});
    Doc->SetUnlimited(true);
    Doc->Edit("Tile Insertion", PutTile);
    Told.clear();
    Doc->Undo();
    EXPECT_EQ(Told, std::vector<unsigned>{DocBoard | DocModified | DocUndoMenu}) << "back at the saved state";
    EXPECT_FALSE(Doc->Modified());
    Told.clear();
    Doc->Redo();
    EXPECT_EQ(Told, std::vector<unsigned>{DocBoard | DocModified | DocUndoMenu});
    EXPECT_EQ(Doc->Board().Pattern.Tiles.At(3, 3), 7);

    // With its file deleted no state is saved any more: undo and redo keep it modified.
    Doc->FileGone();
    // With no saved state left to match, neither direction can clear the modified flag.
    Doc->Undo();
    EXPECT_TRUE(Doc->Modified());
    Doc->Redo();
    EXPECT_TRUE(Doc->Modified());
}

TEST_F(TDocumentTest, AnEditDialogIsOneStepWithUnlimitedUndoOnlyWhenItChangedTheBoard) {
    Doc->SetUnlimited(true);
    // Opened and closed without a change: no step, "Modified" as before, drawn again.
    Doc->BeginDialogStep();
    Doc->Edit("Resize");
    Doc->Touch();
    Told.clear();
    Doc->EndDialogStep("Resize");
    EXPECT_EQ(Told, std::vector<unsigned>{DocBoard | DocModified});
    EXPECT_FALSE(Doc->Modified());
    EXPECT_EQ(Doc->History().UndoCount(), 0u);

    // Nested: only the outermost pair makes the step, of every change inside.
    Doc->BeginDialogStep();
    Doc->Edit("Displace", PutTile);
    Doc->BeginDialogStep();
    // The inner dialog's edit writes code 8 at (4, 4). The outer undo must revert this together
    // with the outer tile.
    Doc->Edit("Displace", [](TBoardRecord& b) { b.Pattern.Tiles.Set(4, 4, 8); });
    Told.clear();
    Doc->EndDialogStep("Inner");
    // Closing an inner dialog announces nothing; only the outermost EndDialogStep sends
    // notifications.
    EXPECT_TRUE(Told.empty());
    EXPECT_FALSE(Doc->Modified()) << "inside the dialog the step waits";
    // The step takes the outermost caption. The "Inner" caption passed to the nested call never
    // shows up in the menu.
    Doc->EndDialogStep("Displace");
    EXPECT_EQ(Told, std::vector<unsigned>{DocBoard | DocModified | DocUndoMenu});
    EXPECT_EQ(Doc->History().UndoCount(), 1u);
    EXPECT_EQ(Doc->UndoMenu().Caption, "&Undo Displace");
    Doc->Undo();
    EXPECT_EQ(Doc->Board().Pattern.Tiles.At(3, 3), 0);
    EXPECT_EQ(Doc->Board().Pattern.Tiles.At(4, 4), 0);
}

// Without unlimited undo, an Edit inside a dialog records its own single step at once, as the
// modified flag and caption show. EndDialogStep then has nothing left to announce.
TEST_F(TDocumentTest, TheSingleStepKeepsADialogsOwnSteps) {
    Doc->BeginDialogStep();
    Doc->Edit("Resize");
    EXPECT_TRUE(Doc->Modified());
    EXPECT_EQ(Doc->UndoMenu().Caption, "&Undo Resize");
    Told.clear();
    Doc->EndDialogStep("Resize");
    EXPECT_TRUE(Told.empty()) << "nothing more to draw";
}

} // namespace
} // namespace quindelo
