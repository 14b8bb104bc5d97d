// SPDX-License-Identifier: MIT
#include "UnitOpenPat.h"

#include "FileList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quindelo {

TFormOpenPat::TFormOpenPat(IEditorHost& host)
    : TSmallDialog(host.MainWindow(), "Open pattern .."), host_(host) {
    ComboFile = NewFileCombo(this, false);
    ButtonOpen = new QPushButton("&Open", this);
    ButtonCancel = new QPushButton("&Cancel", this);
    LayOutFileDialog(this, ComboFile, ButtonOpen, ButtonCancel);

    connect(ComboFile, &QComboBox::currentIndexChanged, this, [this] { ComboFileChange(); });
    connect(ButtonOpen, &QPushButton::clicked, this, [this] { ButtonOpenClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    ButtonOpen->setEnabled(false);
    WatchKeys();
}

void TFormOpenPat::Activate() {
    ComboFile->clear();
    const fs::path folder = host_.State().PatternsFolder();
    if (EnsureFolder(host_, folder)) FillSortedList(*ComboFile, ListedNames(folder, "*.PAT"));
    ComboFile->setCurrentIndex(-1);
    ButtonOpen->setEnabled(false);
    ComboFile->setFocus();
}

void TFormOpenPat::ComboFileChange() {
    ButtonOpen->setEnabled(!ComboFile->currentText().isEmpty());
}

void TFormOpenPat::ButtonOpenClick() {
    TEditorState& state = host_.State();
    TPattern scratch;
    try {
        ReadPatternFile(FolderFile(state.PatternsFolder(), ComboFile->currentText().toStdString() + ".PAT"),
                        scratch);
    } catch (const FileError& e) {
        host_.Prompts().Error(QString::fromStdString(e.what()));
        return;
    }
    // Not fitted to the board: the next edit's normalisation does that, and Undo brings it back.
    host_.PushUndo("Pattern Change");
    state.CurrentBoard.Pattern = scratch;
    host_.DrawBoard(true);
    accept();
}

void TFormOpenPat::ButtonCancelClick() {
    reject();
}

void TFormOpenPat::EnterPressed() {
    if (ButtonOpen->isEnabled()) ButtonOpenClick();
}

void TFormOpenPat::EscapePressed() {
    ButtonCancelClick();
}

} // namespace quindelo
