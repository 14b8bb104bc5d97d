// SPDX-License-Identifier: MIT
#include "undo.h"

namespace quindelo {

void PushUndo(const TBoardRecord& current, TBoardRecord& undo, TUndoMenu& menu, bool& modified,
              std::string_view label) {
    modified = true;
    CopyBoardContent(current, undo);
    menu.Caption = "&Undo " + std::string(label);
    menu.Enabled = true;
}

void UndoCommand(TBoardRecord& current, TBoardRecord& undo, TBoardRecord& swap, TUndoMenu& menu, bool& modified) {
    CopyBoardContent(current, swap);
    CopyBoardContent(undo, current);
    CopyBoardContent(swap, undo);
    modified = true;
    const std::string rest = menu.Caption.size() > 5 ? menu.Caption.substr(5) : std::string();
    menu.Caption = (menu.Caption.compare(0, 5, "&Undo") == 0 ? "&Redo" : "&Undo") + rest;
}

void ClearUndo(TUndoMenu& menu) {
    menu.Caption = "Undo";
    menu.Enabled = false;
}

} // namespace quindelo
