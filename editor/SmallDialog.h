// SPDX-License-Identifier: MIT
// The small dialogs' common manners: a tool window that places itself just right of the main
// window's tool column at the top of the board area, and Enter and Esc that act as its closing
// buttons wherever the focus is, the key then being discarded.
#pragma once

#include <QDialog>

namespace quindelo {

class TSmallDialog : public QDialog {
    Q_OBJECT
  public:
    TSmallDialog(QWidget* mainWindow, const QString& caption);

    // Where every small dialog opens: the top of the board area, right of the tool column.
    static QPoint Placement(const QWidget* mainWindow);

  protected:
    // Called for Enter and Esc; the key is discarded afterwards.
    virtual void EnterPressed() = 0;
    virtual void EscapePressed() = 0;
    // A key press of the dialog's own beyond Enter and Esc (arrow keys and the like), seen first
    // wherever the focus is; true when the dialog used it.
    virtual bool DialogKey(const QEvent* /*keyPress*/) { return false; }
    // Called when the dialog is shown, after its placement: rebuild lists, set the focus.
    virtual void Activate() {}

    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Lets the dialog see Enter and Esc before its controls do; call once the controls exist.
    void WatchKeys();

  private:
    QWidget* mainWindow_;
};

} // namespace quindelo
