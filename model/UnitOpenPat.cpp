// SPDX-License-Identifier: MIT
#include "UnitOpenPat.h"

#include "UnitOpen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quindelo {

TFormOpenPat::TFormOpenPat(IEditorHost& host)
    : TSmallDialog(host.MainWindow(), "Open pattern .."), host_(host) {
    ComboFile = new QComboBox(this);
    ComboFile->setEditable(false);
    ComboFile->setMinimumWidth(260);
    ComboFile->setMaxVisibleItems(16);
    ButtonOpen = new QPushButton("&Open", this);
    ButtonCancel = new QPushButton("&Cancel", this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOpen);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ComboFile);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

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
