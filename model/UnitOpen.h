// SPDX-License-Identifier: MIT
// The Open dialog, and opening a board file without it.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"
#include "model/files.h"

#include <string>

class QComboBox;
class QPushButton;

namespace quindelo {

class TFormOpen : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormOpen(IEditorHost& host);

    QComboBox* ComboFile;
    QPushButton* ButtonOpen;
    QPushButton* ButtonCancel;

    // Lists the boards, disables ButtonOpen and focuses the list.
    void Activate() override;
    void ComboFileChange();
    // Asks to save a modified board first, then opens the chosen board and closes the dialog.
    void ButtonOpenClick();
    void ButtonCancelClick();

    // Opens Boards/name.BRD without any question; true when the board was replaced. A file that
    // cannot be read, or whose board size is out of range, is reported and the board stays.
    bool OpenBoardFile(const std::string& name);
    // The same for a file anywhere (the command line). The board keeps the file's stem as its
    // name only when the file is a .BRD of the Boards folder; otherwise it gets no name, so that
    // Save goes through Save As and its overwrite question instead of writing into Boards
    // under a name that may already belong to another board.
    bool OpenBoardPath(const fs::path& file);

  protected:
    void EnterPressed() override;
    void EscapePressed() override;

  private:
    bool Load(const fs::path& file, const std::string& name);

    IEditorHost& host_;
};

} // namespace quindelo
