// SPDX-License-Identifier: MIT
#include "UnitSaveAs.h"

#include "FileList.h"

#include <QComboBox>

namespace quindelo {

bool WriteCurrentBoard(IEditorHost& host, const std::string& name) {
    TEditorState& state = host.State();
    // The game keeps its own ranking; a board file leaves the editor with fresh tables.
    ResetRankTables(state.CurrentBoard);
    const fs::path file = FolderFile(state.BoardsFolder(), name + ".BRD");
    try {
        WriteBoardFile(file, state.CurrentBoard);
        state.BoardStamp = StampOf(file, RecordBytes(state.CurrentBoard));
    } catch (const FileError& e) {
        host.Prompts().Error(QString::fromStdString(e.what()));
        return false;
    }
    state.BoardFileName = name;
    state.BoardModified = false;
    host.MarkSaved();
    host.DrawBoard(true);
    return true;
}

TFormSaveAs::TFormSaveAs(IEditorHost& host)
    : TFileDialog(host, "Save As ..", "&Save", &TEditorState::BoardsFolder, ".BRD", true, false),
      ButtonSave(verbButton_) {
    connect(ComboFile, &QComboBox::editTextChanged, this, [this] { ComboFileChange(); });
    connect(ComboFile, &QComboBox::activated, this, [this] { ComboFileChange(); });
}

void TFormSaveAs::Activate() {
    saved_ = false;
    ListFiles();
    ComboFile->setEditText(QString::fromStdString(host_.State().BoardFileName));
    ComboFileChange();
    ComboFile->setFocus();
}

void TFormSaveAs::ButtonSaveClick() {
    const std::optional<std::string> name = NameToWrite();
    if (!name || !WriteCurrentBoard(host_, *name)) return;
    saved_ = true;
    accept();
}

} // namespace quindelo
