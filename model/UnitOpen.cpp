// SPDX-License-Identifier: MIT
#include "UnitOpen.h"

#include "check.h"

#include <QComboBox>

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>

namespace quindelo {

// ButtonOpen is the base dialog's verb button, captioned "&Open", and VerbClick sends it to
// ButtonOpenClick.
TFormOpen::TFormOpen(IEditorHost& host)
    : TFileDialog(host, "Open board ..", "&Open", &TAppFolder::BoardsFolder, ".BRD", false, false),
      ButtonOpen(verbButton_) {}

void TFormOpen::ButtonOpenClick() {
    if (host_.Document().Modified()) {
        switch (host_.Prompts().AskYesNoCancel("Do you want to save this Board first?")) {
        case TAnswer::Yes:
            // A board that was not written must not be replaced.
            if (!host_.Save()) return;
            break;
        // No opens the chosen board over the unsaved changes. Cancel returns with the dialog still
        // open and nothing loaded.
        case TAnswer::No:
            break;
        case TAnswer::Cancel:
            return;
        }
    }
    // The dialog closes only when the board was replaced. After a read or size error the message
    // has been shown and the dialog stays open.
    if (OpenBoardFile(ComboFile->currentText().toStdString())) accept();
}

bool TFormOpen::OpenBoardFile(const std::string& name) {
    return Load(FileNamed(name), name);
}

bool TFormOpen::OpenBoardPath(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    std::string ext = PathToUtf8(file.extension());
    // The extension is upper-cased, so "maze.brd" and "maze.Brd" both count as ".BRD".
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // An error from fs::absolute or fs::equivalent, for example a missing Boards folder, leaves
    // inBoards false. The file still opens, but without a name.
    const bool inBoards =
        !ec && ext == ".BRD" && fs::equivalent(absolute.parent_path(), host_.Folders().BoardsFolder(), ec);
    return Load(file, inBoards ? PathToUtf8(file.stem()) : std::string());
}

bool TFormOpen::Load(const fs::path& file, const std::string& name) {
    // The file is read into a separate record, so a failed read or a rejected size leaves the
    // document as it was.
    auto scratch = std::make_unique<TBoardRecord>();
    try {
        ReadBoardFile(file, *scratch);
    } catch (const FileError& e) {
        host_.Prompts().Error(QString::fromStdString(e.what()));
        return false;
    }
    // Both dimensions are checked against their own range. For example, a 4 x 10 board fails on
    // its width alone.
    if (scratch->Width < kMinWidth || scratch->Width > kMaxWidth || scratch->Height < kMinHeight ||
        scratch->Height > kMaxHeight) {
        host_.Prompts().Error(QString::fromStdString(
            "The file " + PathToUtf8(file) + " holds a board of " + std::to_string(scratch->Width) + " x " +
            std::to_string(scratch->Height) + " cells; a board has " + std::to_string(kMinWidth) + " to " +
            std::to_string(kMaxWidth) + " columns and " + std::to_string(kMinHeight) + " to " +
            std::to_string(kMaxHeight) + " rows."));
        return false;
    }
    host_.Document().Replace(*scratch, name, StampOf(file, RecordBytes(*scratch)));
    // A record of the right size may still hold anything: say so once, over the opened board.
    const std::string warning = OpenBoardWarning(*scratch, name.empty() ? PathToUtf8(file.filename()) : name);
    if (!warning.empty()) host_.Prompts().Warn(QString::fromStdString(warning));
    return true;
}

} // namespace quindelo
