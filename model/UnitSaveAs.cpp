// SPDX-License-Identifier: MIT
#include "UnitSaveAs.h"

#include "FileList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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

TFormSaveAs::TFormSaveAs(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Save As .."), host_(host) {
    ComboFile = NewFileCombo(this, true);
    ButtonSave = new QPushButton("&Save", this);
    ButtonCancel = new QPushButton("&Cancel", this);
    LayOutFileDialog(this, ComboFile, ButtonSave, ButtonCancel);

    connect(ComboFile, &QComboBox::editTextChanged, this, [this] { ComboFileChange(); });
    connect(ComboFile, &QComboBox::activated, this, [this] { ComboFileChange(); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    ButtonSave->setEnabled(false);
    WatchKeys();
}

void TFormSaveAs::Activate() {
    saved_ = false;
    FillSortedList(*ComboFile, ListedNames(host_.State().BoardsFolder(), "*.BRD"));
    ComboFile->setCurrentIndex(-1);
    ComboFile->setEditText(QString::fromStdString(host_.State().BoardFileName));
    ComboFileChange();
    ComboFile->setFocus();
}

void TFormSaveAs::ComboFileChange() {
    ButtonSave->setEnabled(!ComboFile->currentText().isEmpty());
}

void TFormSaveAs::ButtonSaveClick() {
    QString text = ComboFile->currentText();
    if (text.size() >= 4 && text.right(4).toUpper() == ".BRD") {
        text.chop(4);
        ComboFile->setEditText(text);
    }
    const std::string name = text.toStdString();
    if (const std::string why = CheckUserFileName(name); !why.empty()) {
        host_.Prompts().Warn(QString::fromStdString(why));
        return;
    }
    std::error_code ec;
    if (fs::exists(FolderFile(host_.State().BoardsFolder(), name + ".BRD"), ec) &&
        host_.Prompts().AskYesNo("Do you want to overwrite this file?") != TAnswer::Yes)
        return;
    if (!WriteCurrentBoard(host_, name)) return;
    saved_ = true;
    accept();
}

void TFormSaveAs::ButtonCancelClick() {
    reject();
}

void TFormSaveAs::EnterPressed() {
    if (ButtonSave->isEnabled()) ButtonSaveClick();
}

void TFormSaveAs::EscapePressed() {
    ButtonCancelClick();
}

} // namespace quindelo
