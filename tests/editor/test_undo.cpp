// SPDX-License-Identifier: MIT
// The single step of history and the captions of the Undo item.
#include "model/undo.h"

#include <gtest/gtest.h>

#include <memory>

namespace quindelo {
namespace {

TEST(Undo, CaptionsFollowUndoAndRedo) {
    auto current = std::make_unique<TBoardRecord>(), undo = std::make_unique<TBoardRecord>(),
         swap = std::make_unique<TBoardRecord>();
    NewBoard(*current);
    TUndoMenu menu;
    EXPECT_EQ(menu.Caption, "&Undo");
    EXPECT_FALSE(menu.Enabled);
    bool modified = false;

    // Two edits, then Undo twice: the state before the first edit cannot be reached.
    PushUndo(*current, *undo, menu, modified, "Tile Insertion");
    current->Cells.Set(3, 3, 0);
    PushUndo(*current, *undo, menu, modified, "Tile Insertion");
    current->Pattern.Tiles.Set(3, 3, 7);
    current->BoardName.SetRaw("kept");
    EXPECT_TRUE(modified);
    EXPECT_EQ(menu.Caption, "&Undo Tile Insertion");
    EXPECT_TRUE(menu.Enabled);

    modified = false;
    UndoCommand(*current, *undo, *swap, menu, modified);
    EXPECT_TRUE(modified);
    EXPECT_EQ(menu.Caption, "&Redo Tile Insertion");
    EXPECT_EQ(current->Pattern.Tiles.At(3, 3), 0);
    EXPECT_EQ(current->Cells.At(3, 3), 0);
    EXPECT_EQ(current->BoardName.Raw(), "kept") << "board info is not undoable";

    UndoCommand(*current, *undo, *swap, menu, modified);
    EXPECT_EQ(menu.Caption, "&Undo Tile Insertion");
    EXPECT_EQ(current->Pattern.Tiles.At(3, 3), 7);

    ClearUndo(menu);
    EXPECT_EQ(menu.Caption, "Undo");
    EXPECT_FALSE(menu.Enabled);
}

} // namespace
} // namespace quindelo
