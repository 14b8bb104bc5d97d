// SPDX-License-Identifier: MIT
// The Save Pattern dialog: writes the tiles and links of the board on screen to a pattern file.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"

class QComboBox;
class QPushButton;

namespace quindelo {

class TFormSavePat : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormSavePat(IEditorHost& host);

    QComboBox* ComboFile;
    QPushButton* ButtonOpen; // captioned "&Save"
    QPushButton* ButtonCancel;

    // Creates the Patterns folder when missing, lists the patterns, disables ButtonOpen.
    void Activate() override;
    // Every key pressed in the combo box, before the key takes effect: the button follows the
    // text as it was, so a name's first character is not yet counted.
    void ComboFileKeyPress();
    // A choice from the list.
    void ComboFileClick();
    void ButtonOpenClick();
    void ButtonCancelClick();

  protected:
    void EnterPressed() override;
    void EscapePressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    IEditorHost& host_;
};

} // namespace quindelo
