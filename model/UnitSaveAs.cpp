// SPDX-License-Identifier: MIT
#include "UnitSaveAs.h"

#include "FileList.h"

#include <QComboBox>

namespace quindelo {

bool WriteCurrentBoard(IEditorHost& host, const std::string& name) {
    TBoardDocument& doc = host.Document();
    // The game keeps its own ranking; a board file leaves the editor with fresh tables.
    doc.Change(ResetRankTables, 0);
    const fs::path file = FolderFile(host.Folders().BoardsFolder(), name + ".BRD");
    FileStamp stamp;
    try {
        WriteBoardFile(file, doc.Board());
        // The stamp is taken only after WriteBoardFile returned, from the record that was just
        // written.
        stamp = StampOf(file, RecordBytes(doc.Board()));
    } catch (const FileError& e) {
        host.Prompts().Error(QString::fromStdString(e.what()));
        return false;
    }
    // The document takes the name and stamp only when both the write and the stamp succeeded.
    doc.Saved(name, stamp);
    return true;
}

TFormSaveAs::TFormSaveAs(IEditorHost& host)
    : TFileDialog(host, "Save As ..", "&Save", &TAppFolder::BoardsFolder, ".BRD", true, false),
      ButtonSave(verbButton_) {
    connect(ComboFile, &QComboBox::editTextChanged, this, [this] { ComboFileChange(); });
    connect(ComboFile, &QComboBox::activated, this, [this] { ComboFileChange(); });
}

void TFormSaveAs::Activate() {
    // Cleared on each showing, so Saved() speaks only of this showing.
    saved_ = false;
    ListFiles();
    ComboFile->setEditText(QString::fromStdString(host_.Document().FileName()));
    // Called directly, because setting a text equal to the one already shown need not report a
    // change.
    ComboFileChange();
    ComboFile->setFocus();
}

void TFormSaveAs::ButtonSaveClick() {
    const std::optional<std::string> name = NameToWrite();
    // With no name to write, or a failed write, the dialog stays open.
    if (!name || !WriteCurrentBoard(host_, *name)) return;
    saved_ = true;
    accept();
}

} // namespace quindelo
