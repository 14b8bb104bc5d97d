// SPDX-License-Identifier: MIT
#include "FileDialog.h"

#include "FileList.h"

#include <QComboBox>
#include <QPushButton>

#include <system_error>

namespace quindelo {

TFileDialog::TFileDialog(IEditorHost& host, const QString& caption, const QString& verb, TFolderOf folder,
                         const std::string& extension, bool editable, bool makesFolder)
    : TSmallDialog(host.MainWindow(), caption), host_(host), folder_(folder), extension_(extension),
      makesFolder_(makesFolder) {
    ComboFile = NewFileCombo(this, editable);
    verbButton_ = new QPushButton(verb, this);
    ButtonCancel = new QPushButton("&Cancel", this);
    LayOutFileDialog(this, ComboFile, verbButton_, ButtonCancel);

    // A box without typing changes only by a choice; the boxes that take a name say themselves
    // which changes the button follows.
    if (!editable) connect(ComboFile, &QComboBox::currentIndexChanged, this, [this] { ComboFileChange(); });
    connect(verbButton_, &QPushButton::clicked, this, [this] { VerbClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    // The button starts disabled. Activate turns it on through ComboFileChange once the box holds
    // text, and editable boxes are left to the derived dialog to connect.
    verbButton_->setEnabled(false);
    WatchKeys();
}

void TFileDialog::Activate() {
    ListFiles();
    ComboFileChange();
    ComboFile->setFocus();
}

void TFileDialog::ComboFileChange() {
    verbButton_->setEnabled(!ComboFile->currentText().isEmpty());
}

void TFileDialog::ButtonCancelClick() {
    reject();
}

// Enter does nothing while the button is disabled, that is, while the box is empty, so an empty
// name never reaches VerbClick.
void TFileDialog::EnterPressed() {
    if (verbButton_->isEnabled()) VerbClick();
}

void TFileDialog::EscapePressed() {
    ButtonCancelClick();
}

void TFileDialog::ListFiles() {
    // The member pointer is called on the host's folder object at each listing, so the folder is
    // read afresh every time the dialog is shown.
    const fs::path folder = (host_.Folders().*folder_)();
    ComboFile->clear();
    // When makesFolder_ is set and EnsureFolder fails, the box stays empty after its error has
    // been shown.
    if (!makesFolder_ || EnsureFolder(host_, folder)) FillSortedList(*ComboFile, ListedNames(folder, "*" + extension_));
    // addItems makes the first name current. Resetting to -1 leaves the box blank, so the next
    // ComboFileChange disables the button.
    ComboFile->setCurrentIndex(-1); // nothing chosen yet
}

fs::path TFileDialog::FileNamed(const std::string& name) const {
    return FolderFile((host_.Folders().*folder_)(), name + extension_);
}

std::optional<std::string> TFileDialog::NameToWrite() {
    QString text = ComboFile->currentText();
    const QString extension = QString::fromStdString(extension_);
    // Only the typed tail is uppercased, so this matches any typed case as long as extension_ is
    // upper case; "level.brd" with ".BRD" becomes "level".
    if (text.size() >= extension.size() && text.right(extension.size()).toUpper() == extension) {
        text.chop(extension.size());
        ComboFile->setEditText(text);
    }
    const std::string name = text.toStdString();
    if (const std::string why = CheckUserFileName(name); !why.empty()) {
        host_.Prompts().Warn(QString::fromStdString(why));
        return std::nullopt;
    }
    // With an error code, exists never throws. A failed check counts as no file, so nothing is
    // asked.
    std::error_code ec;
    // FileNamed matches whatever the case, so typing "Level" still asks before replacing
    // "LEVEL.BRD".
    if (fs::exists(FileNamed(name), ec) &&
        host_.Prompts().AskYesNo("Do you want to overwrite this file?") != TAnswer::Yes)
        return std::nullopt;
    return name;
}

} // namespace quindelo
