// SPDX-License-Identifier: MIT
// What the board and pattern file dialogs share: one folder's files of one kind in a file box,
// the button of the dialog's work beside Cancel, and the checks of a name to write.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"
#include "model/files.h"

#include <optional>
#include <string>

class QComboBox;
class QPushButton;

namespace quindelo {

class TFileDialog : public TSmallDialog {
    Q_OBJECT
  public:
    QComboBox* ComboFile;
    QPushButton* ButtonCancel;

    // Lists the files, none chosen, the button following the box; focuses the box.
    void Activate() override;
    // The button of the dialog's work follows the box: enabled while it holds a name.
    void ComboFileChange();
    void ButtonCancelClick();

  protected:
    // Where the dialog's files are, asked of the application folder each time (Boards, Patterns).
    using TFolderOf = fs::path (TAppFolder::*)() const;

    // `verb` captions the button of the dialog's work ("&Open", "&Save"); the files are those of
    // `folder` with `extension` (".BRD"); an editable box takes a new name; `makesFolder`
    // creates a missing folder when the dialog is shown.
    TFileDialog(IEditorHost& host, const QString& caption, const QString& verb, TFolderOf folder,
                const std::string& extension, bool editable, bool makesFolder);

    // The dialog's work, done by its button and by Enter while the button is enabled.
    virtual void VerbClick() = 0;
    void EnterPressed() override;
    void EscapePressed() override;

    // Replaces the list by the folder's files, sorted, none chosen. The list stays empty when
    // the folder cannot be created (reported).
    void ListFiles();
    // The folder's file of that name with the dialog's extension, found whatever its case.
    fs::path FileNamed(const std::string& name) const;
    // The name in the box for a file to write: the extension typed with it dropped once (in the
    // box too); nothing when the name cannot be a file of the folder (warned) or when the author
    // does not want the existing file of that name overwritten.
    std::optional<std::string> NameToWrite();

    IEditorHost& host_;
    QPushButton* verbButton_;

  private:
    const TFolderOf folder_;
    const std::string extension_;
    const bool makesFolder_;
};

} // namespace quindelo
