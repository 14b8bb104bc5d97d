// SPDX-License-Identifier: MIT
// The single step of history: the state before the last change, or after an Undo the state that
// Redo brings back. Its label lives in the caption of the Undo menu item.
#pragma once

#include "board.h"

#include <string>
#include <string_view>

namespace quindelo {

struct TUndoMenu {
    std::string Caption = "&Undo"; // "&Undo", "Undo", "&Undo " + label or "&Redo " + label
    bool Enabled = false;
};

// Marks the board modified and keeps its undoable content; the caller changes the board and
// draws afterwards.
void PushUndo(const TBoardRecord& current, TBoardRecord& undo, TUndoMenu& menu, bool& modified,
              std::string_view label);
// Exchanges the undoable content of the board and the history and flips "&Undo"/"&Redo".
void UndoCommand(TBoardRecord& current, TBoardRecord& undo, TBoardRecord& swap, TUndoMenu& menu, bool& modified);
// After New and Open: nothing to undo, caption "Undo".
void ClearUndo(TUndoMenu& menu);

} // namespace quindelo
