// SPDX-License-Identifier: MIT
// The file lists of the dialogs: a folder's files by name in a combo box, a file found whatever
// its case, the file dialogs' one look, and a folder made on demand.
#pragma once

#include "editor/EditorHost.h"
#include "model/files.h"

#include <QStringList>

#include <string>
#include <string_view>

class QComboBox;
class QPushButton;
class QWidget;

namespace quindelo {

// Names of the folder's files matching `wildcard`, each without its last four characters.
QStringList ListedNames(const fs::path& folder, std::string_view wildcard);
// Replaces the combo box's list by `names`, sorted without regard to case (duplicates kept).
void FillSortedList(QComboBox& combo, QStringList names);
// The file `fileName` of `folder`, found whatever its case (data made on Windows); the exact
// path when there is none yet.
fs::path FolderFile(const fs::path& folder, const std::string& fileName);
// The file dialogs' one look: a file box (editable where a name can be typed, never completing a
// new name into an existing one) above the two buttons, right-aligned.
QComboBox* NewFileCombo(QWidget* dialog, bool editable);
void LayOutFileDialog(QWidget* dialog, QComboBox* combo, QPushButton* ok, QPushButton* cancel);
// Creates the folder when it is missing; false, with the error reported, when that fails.
bool EnsureFolder(IEditorHost& host, const fs::path& folder);

} // namespace quindelo
