// SPDX-License-Identifier: MIT
#include "SmallDialog.h"

#include <QKeyEvent>
#include <QMainWindow>

namespace quindelo {

TSmallDialog::TSmallDialog(QWidget* mainWindow, const QString& caption)
    : QDialog(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setWindowTitle(caption);
    setModal(true);
}

QPoint TSmallDialog::Placement(const QWidget* mainWindow) {
    if (!mainWindow) return {};
    // The client area below the menu bar starts with the 48-pixel tool column.
    const auto* main = qobject_cast<const QMainWindow*>(mainWindow);
    const QWidget* client = main && main->centralWidget() ? main->centralWidget() : mainWindow;
    return client->mapToGlobal(QPoint(48, 0));
}

void TSmallDialog::showEvent(QShowEvent* event) {
    move(Placement(mainWindow_));
    QDialog::showEvent(event);
    Activate();
}

void TSmallDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EnterPressed(); return;
    case Qt::Key_Escape: EscapePressed(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TSmallDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EnterPressed();
            return true;
        }
        if (key == Qt::Key_Escape) {
            EscapePressed();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSmallDialog::WatchKeys() {
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

} // namespace quindelo
