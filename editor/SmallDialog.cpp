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

void TSmallDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Created first, so that the position below is the client area's, as the window
        // manager's frame is not known before the first showing.
        if (!testAttribute(Qt::WA_WState_Created)) create();
        QPoint place = Placement(mainWindow_);
        if (mainWindow_ && frameGeometry() == geometry()) {
            // Until then, take the main window's frame (a window manager decorates its windows
            // alike): placed bare, the first showing would sit a title bar too high, over the
            // menu bar.
            const QWidget* main = mainWindow_->window();
            place += main->geometry().topLeft() - main->frameGeometry().topLeft();
        }
        move(place);
    }
    QDialog::setVisible(visible);
}

void TSmallDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Activate();
}

void TSmallDialog::keyPressEvent(QKeyEvent* event) {
    if (DialogKey(event)) return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EnterPressed(); return;
    case Qt::Key_Escape: EscapePressed(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TSmallDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (DialogKey(event)) return true;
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
