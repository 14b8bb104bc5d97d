// SPDX-License-Identifier: MIT
// The Load Pattern dialog: replaces the tiles and links of the board on screen, undoably.
#pragma once

#include "model/FileDialog.h"

class QPushButton;

namespace quindelo {

// Creates the Patterns folder when missing and lists the patterns when shown.
class TFormOpenPat : public TFileDialog {
    Q_OBJECT
  public:
    explicit TFormOpenPat(IEditorHost& host);

    QPushButton* ButtonOpen;

    // Loads the chosen pattern over the board's pattern (one undo step) and closes the dialog.
    void ButtonOpenClick();

  protected:
    void VerbClick() override { ButtonOpenClick(); }
};

} // namespace quindelo
