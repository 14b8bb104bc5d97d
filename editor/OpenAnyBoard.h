// SPDX-License-Identifier: MIT
// Opening a board file from anywhere: the platform's file dialog, a file dropped on the window,
// a recent board. All of them end in TFormMain::OpenBoardFile, as the command line does.
#pragma once

#include "EditorHost.h"

#include <QString>

#include <filesystem>

class QMimeData;
class QWidget;

namespace quindelo {

// For a modified board, "Do you want to save this Board first?" as Open asks it. False when the
// board must stay: Cancel, or Yes and the save did not happen.
bool SaveBoardFirst(IEditorHost& host);

// The first local file with the extension .BRD (any case) among the dropped ones; empty when
// there is none.
std::filesystem::path DroppedBoardFile(const QMimeData& mime);

// The platform's open-file dialog for *.BRD files, starting in `folder`; empty on Cancel.
QString ChooseBoardFileWithDialog(QWidget* parent, const QString& folder);

} // namespace quindelo
