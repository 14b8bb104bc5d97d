// SPDX-License-Identifier: MIT
// The Load Pattern dialog: replaces the tiles and links of the board on screen, undoably.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"

class QComboBox;
class QPushButton;

namespace quindelo {

class TFormOpenPat : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormOpenPat(IEditorHost& host);

    QComboBox* ComboFile;
    QPushButton* ButtonOpen;
    QPushButton* ButtonCancel;

    // Creates the Patterns folder when missing, lists the patterns, disables ButtonOpen.
    void Activate() override;
    void ComboFileChange();
    // Loads the chosen pattern over the board's pattern (one undo step) and closes the dialog.
    void ButtonOpenClick();
    void ButtonCancelClick();

  protected:
    void EnterPressed() override;
    void EscapePressed() override;

  private:
    IEditorHost& host_;
};

} // namespace quindelo
