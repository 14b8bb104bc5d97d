// SPDX-License-Identifier: MIT
// The move step dialog: how many one-cell moves one drag step of a test makes, 1..13.
#pragma once

#include "EditorHost.h"
#include "SmallDialog.h"
#include "UpDown.h"

class QLabel;
class QPushButton;

namespace quindelo {

// "1 Tile", otherwise the number and " Tiles".
QString StepText(int step);

class TFormStep : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormStep(IEditorHost& host);

    QLabel* LabelM;
    TUpDown* UpDown;
    QPushButton* ButtonOK;

    // Moves the spin position one up or down within 1..13 and shows it; the board counts as
    // modified from now on, although MoveStep changes only when the dialog closes.
    void UpDownClick(bool up);
    // MoveStep := the spin position; closes.
    void ButtonOKClick();
    // On every show: the step shown is the board's, brought into 1..13.
    void Activate() override;

  protected:
    // There is no cancel: both keys store the value shown.
    void EnterPressed() override { ButtonOKClick(); }
    void EscapePressed() override { ButtonOKClick(); }
    // Up, Right and + work the up arrow; Down, Left and - the down arrow.
    bool DialogKey(const QEvent* event) override;

  private:

    IEditorHost& host_;
};

} // namespace quindelo
