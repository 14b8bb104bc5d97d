// SPDX-License-Identifier: MIT
#include "UnitSavePat.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace quindelo {

TFormSavePat::TFormSavePat(IEditorHost& host)
    : TFileDialog(host, "Save Pattern As ..", "&Save", &TAppFolder::PatternsFolder, ".PAT", true, true),
      ButtonOpen(verbButton_) {
    // Only list choices are connected here. Typed keys reach ComboFileChange through eventFilter.
    connect(ComboFile, &QComboBox::activated, this, [this] { ComboFileClick(); });
}

void TFormSavePat::ComboFileKeyPress() {
    ComboFileChange();
}

void TFormSavePat::ComboFileClick() {
    ComboFileChange();
}

bool TFormSavePat::eventFilter(QObject* watched, QEvent* event) {
    // Runs before the line edit sees the key, and before Enter and Esc are acted on.
    if (event->type() == QEvent::KeyPress && (watched == ComboFile || watched == ComboFile->lineEdit()))
        ComboFileKeyPress();
    // Every event is passed on, so a watched key still reaches the line edit and the base dialog.
    return TFileDialog::eventFilter(watched, event);
}

void TFormSavePat::ButtonOpenClick() {
    const std::optional<std::string> name = NameToWrite();
    if (!name) return;
    // The pattern is copied from the board before the write starts.
    const TPattern scratch = host_.Document().Board().Pattern;
    try {
        WritePatternFile(FileNamed(*name), scratch);
    } catch (const FileError& e) {
        host_.Prompts().Error(QString::fromStdString(e.what()));
        return;
    }
    // The dialog closes only after the pattern file was written.
    accept();
}

} // namespace quindelo
