// SPDX-License-Identifier: MIT
// The Open dialog, and opening a board file without it.
#pragma once

#include "model/FileDialog.h"
#include "model/files.h"

#include <string>

class QPushButton;

namespace quindelo {

// Lists the boards of the Boards folder when shown.
class TFormOpen : public TFileDialog {
    Q_OBJECT
  public:
    explicit TFormOpen(IEditorHost& host);

    QPushButton* ButtonOpen;

    // Asks to save a modified board first, then opens the chosen board and closes the dialog.
    void ButtonOpenClick();

    // Opens Boards/name.BRD without any question; true when the board was replaced. A file that
    // cannot be read, or whose board size is out of range, is reported and the board stays.
    bool OpenBoardFile(const std::string& name);
    // The same for a file anywhere (the command line). The board keeps the file's stem as its
    // name only when the file is a .BRD of the Boards folder; otherwise it gets no name, so that
    // Save goes through Save As and its overwrite question instead of writing into Boards
    // under a name that may already belong to another board.
    bool OpenBoardPath(const fs::path& file);

  protected:
    void VerbClick() override { ButtonOpenClick(); }

  private:
    bool Load(const fs::path& file, const std::string& name);
};

} // namespace quindelo
