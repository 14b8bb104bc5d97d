// SPDX-License-Identifier: MIT
// The Save As dialog, and the one piece of code that writes the board on screen to its file.
#pragma once

#include "editor/EditorHost.h"
#include "model/FileDialog.h"

#include <string>

class QPushButton;

namespace quindelo {

// Resets the ranking tables of the board on screen and writes it atomically to Boards/name.BRD
// (the existing file of that name whatever its case). On success the board takes the name,
// is no longer modified and is redrawn; on failure the error is reported and the name and the
// modified flag stay as they were. The Boards folder is never created here.
bool WriteCurrentBoard(IEditorHost& host, const std::string& name);

class TFormSaveAs : public TFileDialog {
    Q_OBJECT
  public:
    explicit TFormSaveAs(IEditorHost& host);

    QPushButton* ButtonSave;

    // Lists the boards, shows the board's name and focuses the combo box. ComboFileChange
    // follows every change of the text and every choice from the list.
    void Activate() override;
    // Writes the board under the name in the box, after asking before an existing file is
    // overwritten, and closes the dialog.
    void ButtonSaveClick();

    // Whether the board was written since the dialog was last shown.
    bool Saved() const { return saved_; }

  protected:
    void VerbClick() override { ButtonSaveClick(); }

  private:
    bool saved_ = false;
};

} // namespace quindelo
