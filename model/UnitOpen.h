// SPDX-License-Identifier: MIT
// The Open dialog, and the file-list helpers the board and pattern file dialogs share.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"
#include "model/files.h"

#include <QStringList>

#include <string>
#include <string_view>

class QComboBox;
class QPushButton;

namespace quindelo {

// Names of the folder's files matching `wildcard`, each without its last four characters.
QStringList ListedNames(const fs::path& folder, std::string_view wildcard);
// Replaces the combo box's list by `names`, sorted without regard to case (duplicates kept).
void FillSortedList(QComboBox& combo, QStringList names);
// The file `fileName` of `folder`, found whatever its case (data made on Windows); the exact
// path when there is none yet.
fs::path FolderFile(const fs::path& folder, const std::string& fileName);
// The file dialogs' one look: a file box (editable where a name can be typed, never completing a
// new name into an existing one) above the two buttons, right-aligned.
QComboBox* NewFileCombo(QWidget* dialog, bool editable);
void LayOutFileDialog(QWidget* dialog, QComboBox* combo, QPushButton* ok, QPushButton* cancel);
// Creates the folder when it is missing; false, with the error reported, when that fails.
bool EnsureFolder(IEditorHost& host, const fs::path& folder);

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
