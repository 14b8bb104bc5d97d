// SPDX-License-Identifier: MIT
// Undo in the main window: the single defined step, or with Unlimited Undo a history with Redo,
// and the edit dialogs that become one step each when they changed the board.
#include "UnitMain.h"

#include "platform/Settings.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace quindelo {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

void TFormMain::SyncUndoMenu() {
    QAction* undo = Menu("MenuUndo");
    undo->setText(Q(state_.Undo.Caption));
    undo->setEnabled(state_.Undo.Enabled);
    // Redo is an item of its own only with unlimited undo; its place is just below Undo.
    QAction* redo = Menu("MenuRedo");
    const bool shown = undoHistory_.RedoShown();
    if (shown && !menuEdit_->actions().contains(redo)) {
        const QList<QAction*> items = menuEdit_->actions();
        const int at = int(items.indexOf(undo)) + 1;
        menuEdit_->insertAction(at < items.size() ? items[at] : nullptr, redo);
    } else if (!shown && menuEdit_->actions().contains(redo)) {
        menuEdit_->removeAction(redo);
    }
    redo->setText(Q(undoHistory_.RedoMenu().Caption));
    // Off with the Edit menu (a test, a half-placed jump pair).
    redo->setEnabled(shown && undoHistory_.RedoMenu().Enabled && menuEdit_->menuAction()->isEnabled());
}

void TFormMain::PushUndo(std::string_view label) {
    // An edit dialog opened with unlimited undo becomes one step when it closes, if it changed
    // anything.
    if (dialogStepPending_) return;
    undoHistory_.Push(label);
    SyncUndoMenu();
}

void TFormMain::ClearUndo() {
    undoHistory_.Clear();
    SyncUndoMenu();
    NewBoardShown(); // New and Open clear the history
}

void TFormMain::MarkSaved() {
    undoHistory_.MarkSaved();
}

void TFormMain::MenuUndoClick() {
    if (!state_.Undo.Enabled) return;
    undoHistory_.Undo();
    DrawBoard(true);
    SyncUndoMenu();
}

void TFormMain::MenuRedoClick() {
    if (!undoHistory_.RedoShown() || !undoHistory_.RedoMenu().Enabled) return;
    undoHistory_.Redo();
    DrawBoard(true);
    SyncUndoMenu();
}

void TFormMain::MenuUnlimitedUndoClick() {
    const bool on = Menu("MenuUnlimitedUndo")->isChecked();
    undoHistory_.SetUnlimited(on);
    OpenUserSettings()->setValue("UnlimitedUndo", on);
    SyncUndoMenu();
}

void TFormMain::RunEditDialog(QDialog& dialog, const char* hint, const char* label) {
    if (!undoHistory_.Unlimited()) {
        RunDialog(dialog, hint);
        return;
    }
    const auto before = std::make_unique<TBoardRecord>(state_.CurrentBoard);
    const bool modified = state_.BoardModified;
    dialogStepPending_ = true;
    RunDialog(dialog, hint);
    dialogStepPending_ = false;
    state_.BoardModified = modified;
    undoHistory_.PushFrom(*before, label);
    DrawBoard(true);
    SyncUndoMenu();
}

} // namespace quindelo
