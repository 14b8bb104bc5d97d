// SPDX-License-Identifier: MIT
// The Save As dialog, and the one piece of code that writes the board on screen to its file.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"

#include <string>

class QComboBox;
class QPushButton;

namespace quindelo {

// Resets the ranking tables of the board on screen and writes it atomically to Boards/name.BRD
// (the existing file of that name whatever its case). On success the board takes the name,
// is no longer modified and is redrawn; on failure the error is reported and the name and the
// modified flag stay as they were. The Boards folder is never created here.
bool WriteCurrentBoard(IEditorHost& host, const std::string& name);

class TFormSaveAs : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormSaveAs(IEditorHost& host);

    QComboBox* ComboFile;
    QPushButton* ButtonSave;
    QPushButton* ButtonCancel;

    // Lists the boards, shows the board's name and focuses the combo box.
    void Activate() override;
    // Every change of the text and every choice from the list.
    void ComboFileChange();
    void ButtonSaveClick();
    void ButtonCancelClick();

    // Whether the board was written since the dialog was last shown.
    bool Saved() const { return saved_; }

  protected:
    void EnterPressed() override;
    void EscapePressed() override;

  private:
    IEditorHost& host_;
    bool saved_ = false;
};

} // namespace quindelo
