// SPDX-License-Identifier: MIT
#include "FileList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

namespace quindelo {

QStringList ListedNames(const fs::path& folder, std::string_view wildcard) {
    QStringList names;
    // Names come in ListFolder's order; FillSortedList does the sorting.
    for (const FolderEntry& e : ListFolder(folder, wildcard))
        names << QString::fromStdString(ListName(e.name));
    return names;
}

void FillSortedList(QComboBox& combo, QStringList names) {
    // The list is sorted by the names as shown, not by the file names with their extension.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    combo.clear();
    combo.addItems(names);
}

fs::path FolderFile(const fs::path& folder, const std::string& fileName) {
    const fs::path found = FindFileNoCase(folder, fileName);
    // An empty result means no file of that name in any case, so a new file gets the name exactly
    // as given.
    return found.empty() ? folder / PathFromUtf8(fileName) : found;
}

bool EnsureFolder(IEditorHost& host, const fs::path& folder) {
    std::error_code ec;
    // The error_code overloads never throw, and an existing folder returns at once without trying
    // to create it.
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    // Checking again catches a path that exists but is not a folder. When no error code is set,
    // the message says "not a folder".
    if (!ec && fs::is_directory(folder, ec)) return true;
    host.Prompts().Error(QString::fromStdString("Cannot create the folder " + PathToUtf8(folder) + ": " +
                                                (ec ? ec.message() : std::string("not a folder"))));
    return false;
}

QComboBox* NewFileCombo(QWidget* dialog, bool editable) {
    auto* combo = new QComboBox(dialog);
    combo->setEditable(editable);
    if (editable) {
        // Typed names are never added to the list, so it shows only files that exist.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // a new name must not be completed into an existing one
    }
    combo->setMinimumWidth(260);
    combo->setMaxVisibleItems(16);
    return combo;
}

void LayOutFileDialog(QWidget* dialog, QComboBox* combo, QPushButton* ok, QPushButton* cancel) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(combo);
    layout->addLayout(buttons);
    // The dialog is fixed to its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace quindelo
