// SPDX-License-Identifier: MIT
#include "OpenAnyBoard.h"

#include "model/files.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace quindelo {

// An unmodified board returns true without asking; Yes returns whatever host.Save reports.
bool SaveBoardFirst(IEditorHost& host) {
    if (!host.Document().Modified()) return true;
    switch (host.Prompts().AskYesNoCancel("Do you want to save this Board first?")) {
    case TAnswer::Yes:
        return host.Save();
    case TAnswer::No:
        return true;
    case TAnswer::Cancel:
        break;
    }
    // Reached on Cancel and on any answer outside the three cases.
    return false;
}

fs::path DroppedBoardFile(const QMimeData& mime) {
    if (!mime.hasUrls()) return {};
    for (const QUrl& url : mime.urls()) {
        // URLs are tried in their given order, so the first local .BRD wins; suffix is the part
        // after the last dot, so "a.brd" matches and "a.brd.bak" does not.
        if (!url.isLocalFile()) continue;
        const QString file = url.toLocalFile();
        if (QFileInfo(file).suffix().compare("BRD", Qt::CaseInsensitive) == 0)
            return PathFromUtf8(file.toStdString());
    }
    return {};
}

QString ChooseBoardFileWithDialog(QWidget* parent, const QString& folder) {
    // Both cases: a file system that tells them apart would otherwise hide boards named *.brd.
    return QFileDialog::getOpenFileName(parent, "Open Board File", folder,
                                        "Board files (*.BRD *.brd);;All files (*)");
}

} // namespace quindelo
