// SPDX-License-Identifier: MIT
#include "UnitSavePat.h"

#include "FileList.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quindelo {

TFormSavePat::TFormSavePat(IEditorHost& host)
    : TSmallDialog(host.MainWindow(), "Save Pattern As .."), host_(host) {
    ComboFile = NewFileCombo(this, true);
    ButtonOpen = new QPushButton("&Save", this);
    ButtonCancel = new QPushButton("&Cancel", this);
    LayOutFileDialog(this, ComboFile, ButtonOpen, ButtonCancel);

    connect(ComboFile, &QComboBox::activated, this, [this] { ComboFileClick(); });
    connect(ButtonOpen, &QPushButton::clicked, this, [this] { ButtonOpenClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    ButtonOpen->setEnabled(false);
    WatchKeys();
}

void TFormSavePat::Activate() {
    ComboFile->clear();
    const fs::path folder = host_.State().PatternsFolder();
    if (EnsureFolder(host_, folder)) FillSortedList(*ComboFile, ListedNames(folder, "*.PAT"));
    ComboFile->setCurrentIndex(-1);
    ComboFile->clearEditText();
    ButtonOpen->setEnabled(false);
    ComboFile->setFocus();
}

void TFormSavePat::ComboFileKeyPress() {
    ButtonOpen->setEnabled(!ComboFile->currentText().isEmpty());
}

void TFormSavePat::ComboFileClick() {
    ButtonOpen->setEnabled(!ComboFile->currentText().isEmpty());
}

bool TFormSavePat::eventFilter(QObject* watched, QEvent* event) {
    // Runs before the line edit sees the key, and before Enter and Esc are acted on.
    if (event->type() == QEvent::KeyPress && (watched == ComboFile || watched == ComboFile->lineEdit()))
        ComboFileKeyPress();
    return TSmallDialog::eventFilter(watched, event);
}

void TFormSavePat::ButtonOpenClick() {
    QString text = ComboFile->currentText();
    if (text.size() >= 4 && text.right(4).toUpper() == ".PAT") {
        text.chop(4);
        ComboFile->setEditText(text);
    }
    const std::string name = text.toStdString();
    if (const std::string why = CheckUserFileName(name); !why.empty()) {
        host_.Prompts().Warn(QString::fromStdString(why));
        return;
    }
    const fs::path file = FolderFile(host_.State().PatternsFolder(), name + ".PAT");
    std::error_code ec;
    if (fs::exists(file, ec) &&
        host_.Prompts().AskYesNo("Do you want to overwrite this file?") != TAnswer::Yes)
        return;
    const TPattern scratch = host_.State().CurrentBoard.Pattern;
    try {
        WritePatternFile(file, scratch);
    } catch (const FileError& e) {
        host_.Prompts().Error(QString::fromStdString(e.what()));
        return;
    }
    accept();
}

void TFormSavePat::ButtonCancelClick() {
    reject();
}

void TFormSavePat::EnterPressed() {
    if (ButtonOpen->isEnabled()) ButtonOpenClick();
}

void TFormSavePat::EscapePressed() {
    ButtonCancelClick();
}

} // namespace quindelo
