// SPDX-License-Identifier: MIT
#include "document.h"

namespace quindelo {

TBoardDocument::TBoardDocument() = default;

// Ids start at 1 and only grow, so an id is never handed out twice within one document.
int TBoardDocument::Listen(TListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void TBoardDocument::Unlisten(int id) {
    // An unknown or already removed id matches nothing and changes nothing.
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void TBoardDocument::Notify(unsigned changes) {
    // A change with no bits reaches no listener.
    if (changes == 0) return;
    for (const auto& listener : listeners_) listener.second(changes);
}

// history_ holds references to modified_ and undoMenu_, so callers snapshot both before a history
// call and pass the old values here. Only the differences become the DocModified and DocUndoMenu
// bits.
unsigned TBoardDocument::Compare(bool modified, const TUndoMenu& undo, const TUndoMenu& redo) const {
    unsigned changes = modified != modified_ ? unsigned(DocModified) : 0u;
    const TUndoMenu& nowRedo = history_.RedoMenu();
    if (undo.Caption != undoMenu_.Caption || undo.Enabled != undoMenu_.Enabled || redo.Caption != nowRedo.Caption ||
        redo.Enabled != nowRedo.Enabled)
        changes |= DocUndoMenu;
    return changes;
}

void TBoardDocument::Edit(std::string_view label, const TChange& change) {
    const bool modified = modified_;
    const TUndoMenu undo = undoMenu_, redo = history_.RedoMenu();
    // The dialog's step is taken when it closes.
    if (!dialogStep_) history_.Push(label);
    unsigned changes = Compare(modified, undo, redo);
    // A step always shows in the Undo item, even under the same caption.
    if (!dialogStep_) changes |= DocUndoMenu;
    // A null change leaves the board untouched and adds no DocBoard bit.
    if (change) {
        change(board_);
        changes |= DocBoard;
    }
    Notify(changes);
}

void TBoardDocument::Change(const TChange& change, unsigned changes) {
    if (change) change(board_);
    Notify(changes);
}

void TBoardDocument::Touch() {
    const bool modified = modified_;
    modified_ = true;
    // DocModified is sent only when the flag goes from false to true.
    Notify(DocBoard | (modified ? 0u : unsigned(DocModified)));
}

void TBoardDocument::FileGone() {
    // The saved mark is dropped before marking modified, so no later undo or redo can land on a
    // state counted as unmodified.
    history_.ForgetSaved();
    Touch();
}

void TBoardDocument::BeginDialogStep() {
    // The depth rises even when no step is collected, so every EndDialogStep finds its matching
    // begin. Only the outermost call, and only with unlimited undo, copies the board.
    if (dialogDepth_++ > 0 || !history_.Unlimited()) return;
    dialogStep_ = true;
    dialogModified_ = modified_;
    dialogBefore_ = std::make_unique<TBoardRecord>(board_);
}

void TBoardDocument::EndDialogStep(std::string_view label) {
    // An unmatched end, an inner end, or an end whose begin collected nothing returns without
    // pushing a step.
    if (dialogDepth_ == 0 || --dialogDepth_ > 0 || !dialogStep_) return;
    dialogStep_ = false;
    const bool modified = modified_;
    const TUndoMenu undo = undoMenu_, redo = history_.RedoMenu();
    // modified_ goes back to its value at the dialog's start, so "Modified" follows the single
    // step recorded from the saved copy rather than the dialog's own changes.
    modified_ = dialogModified_;
    history_.PushFrom(*dialogBefore_, label);
    dialogBefore_.reset();
    // The board as the dialog left it is drawn in full, changed or not.
    Notify(DocBoard | Compare(modified, undo, redo));
}

void TBoardDocument::Replace(const TBoardRecord& board, std::string name, const FileStamp& stamp) {
    board_ = board;
    fileName_ = std::move(name);
    stamp_ = stamp;
    modified_ = false;
    history_.Clear();
    Notify(DocBoard | DocName | DocModified | DocUndoMenu | DocReplaced);
}

void TBoardDocument::Restore(const TBoardRecord& board, std::string name) {
    board_ = board;
    fileName_ = std::move(name);
    // The stamp is cleared because this copy's file was not read in this run. The history is left
    // as it was.
    stamp_ = {};
    modified_ = true;
    Notify(DocBoard | DocName | DocModified);
}

void TBoardDocument::Saved(std::string name, const FileStamp& stamp) {
    fileName_ = std::move(name);
    stamp_ = stamp;
    modified_ = false;
    history_.MarkSaved();
    Notify(DocBoard | DocName | DocModified);
}

void TBoardDocument::Renamed(std::string name) {
    fileName_ = std::move(name);
    Notify(DocBoard | DocName);
}

void TBoardDocument::Undo() {
    // Undo acts only while its item is enabled. Redo below also needs its item to be shown.
    if (!undoMenu_.Enabled) return;
    const bool modified = modified_;
    const TUndoMenu undo = undoMenu_, redo = history_.RedoMenu();
    history_.Undo();
    Notify(DocBoard | Compare(modified, undo, redo));
}

void TBoardDocument::Redo() {
    if (!history_.RedoShown() || !history_.RedoMenu().Enabled) return;
    const bool modified = modified_;
    const TUndoMenu undo = undoMenu_, redo = history_.RedoMenu();
    history_.Redo();
    Notify(DocBoard | Compare(modified, undo, redo));
}

void TBoardDocument::SetUnlimited(bool on) {
    const bool modified = modified_;
    const TUndoMenu undo = undoMenu_, redo = history_.RedoMenu();
    history_.SetUnlimited(on);
    // The Redo item comes or goes with the setting.
    Notify(Compare(modified, undo, redo) | DocUndoMenu);
}

} // namespace quindelo
