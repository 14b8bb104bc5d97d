// SPDX-License-Identifier: MIT
// The Displace tool: shifts the whole board one cell per arrow click; the ring stays where the
// size puts it. One opening is one undo step.
#pragma once

#include "EditorHost.h"
#include "SmallDialog.h"

#include <cstdint>

class QPushButton;

namespace quindelo {

class TFormDisplace : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormDisplace(IEditorHost& host);

    QPushButton* BitBtnUp;
    QPushButton* BitBtnLeft;
    QPushButton* BitBtnDown;
    QPushButton* BitBtnRight;
    QPushButton* ButtonOK;

    // On every show: the undo step of this opening, taken before the first click.
    void Activate() override;
    void BitBtnLeftClick();
    void BitBtnRightClick();
    void BitBtnUpClick();
    void BitBtnDownClick();
    void ButtonOKClick();

  protected:
    // Enter presses the focused button (OK when the dialog opens); Esc is OK, there is no cancel.
    void EnterPressed() override;
    void EscapePressed() override { ButtonOKClick(); }
    // The arrow keys work the arrow buttons of their direction.
    bool DialogKey(const QEvent* event) override;

  private:
    void Displace(uint8_t direction);

    IEditorHost& host_;
};

} // namespace quindelo
