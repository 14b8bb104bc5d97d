// SPDX-License-Identifier: MIT
// The Save Pattern dialog: writes the tiles and links of the board on screen to a pattern file.
#pragma once

#include "model/FileDialog.h"

class QPushButton;

namespace quindelo {

// Creates the Patterns folder when missing and lists the patterns when shown.
class TFormSavePat : public TFileDialog {
    Q_OBJECT
  public:
    explicit TFormSavePat(IEditorHost& host);

    QPushButton* ButtonOpen; // captioned "&Save"

    // Every key pressed in the combo box, before the key takes effect: the button follows the
    // text as it was, so a name's first character is not yet counted.
    void ComboFileKeyPress();
    // A choice from the list.
    void ComboFileClick();
    // Writes the board's pattern under the name in the box, after asking before an existing
    // file is overwritten, and closes the dialog.
    void ButtonOpenClick();

  protected:
    void VerbClick() override { ButtonOpenClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quindelo
