// SPDX-License-Identifier: MIT
// The main window's ways to a board file besides Open: Open File, a file dropped on the window,
// Recent Boards, the Board Browser; and the recent boards kept up to date as boards are opened and saved.
#include "UnitMain.h"

#include "BoardBrowser.h"
#include "OpenAnyBoard.h"
#include "RecentBoards.h"
#include "model/FileList.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

namespace quindelo {

void TFormMain::RememberBoard(const fs::path& file) {
    TRecentBoards::Add(file);
    recentMenu_->Sync();
}

void TFormMain::RememberNamedBoard() {
    if (!document_.FileName().empty())
        RememberBoard(FolderFile(state_.BoardsFolder(), document_.FileName() + ".BRD"));
}

void TFormMain::OpenOtherBoard(const fs::path& file) {
    if (SaveBoardFirst(*this)) OpenBoardFile(file);
}

void TFormMain::MenuOpenFileClick() {
    if (openFileFolder_.isEmpty())
        openFileFolder_ = QString::fromStdString(PathToUtf8(state_.BoardsFolder()));
    const QString file =
        FileChoiceHook ? FileChoiceHook(openFileFolder_) : ChooseBoardFileWithDialog(this, openFileFolder_);
    if (file.isEmpty()) return;
    openFileFolder_ = QFileInfo(file).absolutePath();
    OpenOtherBoard(PathFromUtf8(file.toStdString()));
}

void TFormMain::OpenRecentBoard(QString file) {
    const fs::path path = PathFromUtf8(file.toStdString());
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        TRecentBoards::Remove(file);
        recentMenu_->Sync();
        prompts_->Message("The board file " + QDir::toNativeSeparators(file) +
                          " no longer exists; it was removed from Recent Boards.");
        return;
    }
    OpenOtherBoard(path);
}

void TFormMain::MenuBrowseClick() {
    if (!boardBrowser_) {
        boardBrowser_ = new TBoardBrowser(*this);
        boardBrowser_->OpenBoard = [this](const fs::path& file) {
            // As a drop: only while the File menu could open a board.
            if (!menuFile_->menuAction()->isEnabled()) return;
            OpenOtherBoard(file);
            // The opened board in front: the browser stays open behind it.
            raise();
            activateWindow();
        };
    }
    boardBrowser_->Browse();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    // Only when the File menu could open a board: not in a test, not halfway through a jump pair.
    if (menuFile_->menuAction()->isEnabled() && !DroppedBoardFile(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event) {
    const fs::path file = DroppedBoardFile(*event->mimeData());
    if (!menuFile_->menuAction()->isEnabled() || file.empty()) return;
    event->acceptProposedAction();
    activateWindow();
    OpenOtherBoard(file);
}

} // namespace quindelo
