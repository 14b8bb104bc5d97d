// SPDX-License-Identifier: MIT
// Undo in the main window: the single defined step, or with Unlimited Undo a history with Redo,
// and the edit dialogs that become one step each when they changed the board.
#include "UnitMain.h"

#include "platform/Settings.h"

#include <QAction>
#include <QMenu>


namespace quindelo {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

void TFormMain::SyncUndoMenu() {
    QAction* undo = Menu("MenuUndo");
    undo->setText(Q(document_.UndoMenu().Caption));
    undo->setEnabled(document_.UndoMenu().Enabled);
    // Redo is an item of its own only with unlimited undo; its place is just below Undo.
    QAction* redo = Menu("MenuRedo");
    const bool shown = document_.RedoShown();
    if (shown && !menuEdit_->actions().contains(redo)) {
        const QList<QAction*> items = menuEdit_->actions();
        const int at = int(items.indexOf(undo)) + 1;
        menuEdit_->insertAction(at < items.size() ? items[at] : nullptr, redo);
    } else if (!shown && menuEdit_->actions().contains(redo)) {
        menuEdit_->removeAction(redo);
    }
    redo->setText(Q(document_.RedoMenu().Caption));
    // Off with the Edit menu (a test, a half-placed jump pair).
    redo->setEnabled(shown && document_.RedoMenu().Enabled && menuEdit_->menuAction()->isEnabled());
}

void TFormMain::MenuUndoClick() {
    document_.Undo();
}

void TFormMain::MenuRedoClick() {
    document_.Redo();
}

void TFormMain::MenuUnlimitedUndoClick() {
    const bool on = Menu("MenuUnlimitedUndo")->isChecked();
    document_.SetUnlimited(on);
    OpenUserSettings()->setValue("UnlimitedUndo", on);
}

void TFormMain::RunEditDialog(QDialog& dialog, const char* hint, const char* label) {
    document_.BeginDialogStep();
    RunDialog(dialog, hint);
    document_.EndDialogStep(label);
}

} // namespace quindelo
