// SPDX-License-Identifier: MIT
// The Board Size dialog: the board's width and height, one column or row per spin click, each
// change applied at once. One opening is one undo step.
#pragma once

#include "EditorHost.h"
#include "SmallDialog.h"
#include "UpDown.h"

class QLabel;
class QPushButton;

namespace quindelo {

class TFormSize : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormSize(IEditorHost& host);

    QLabel* LabelX;
    QLabel* LabelY;
    TUpDown* UpDownX; // 5..20
    TUpDown* UpDownY; // 5..15
    QPushButton* ButtonOK;

    // On every show: normalises and draws the board, shows its size, then takes the undo step,
    // so that the board counts as modified even when no click follows.
    void Activate() override;
    // One column or row more or less, within the spin's limits; the board is re-formed and drawn.
    void UpDownXClick(bool up);
    void UpDownYClick(bool up);
    void ButtonOKClick();

  protected:
    // There is no cancel: every change is already on the board.
    void EnterPressed() override { ButtonOKClick(); }
    void EscapePressed() override { ButtonOKClick(); }
    // Right and Left work the width's arrows, Up and Down the height's; + and - both at once.
    bool DialogKey(const QEvent* event) override;

  private:

    IEditorHost& host_;
};

} // namespace quindelo
