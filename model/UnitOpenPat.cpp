// SPDX-License-Identifier: MIT
#include "UnitOpenPat.h"

#include <QComboBox>

namespace quindelo {

TFormOpenPat::TFormOpenPat(IEditorHost& host)
    : TFileDialog(host, "Open pattern ..", "&Open", &TAppFolder::PatternsFolder, ".PAT", false, true),
      ButtonOpen(verbButton_) {}

void TFormOpenPat::ButtonOpenClick() {
    TPattern scratch;
    try {
        ReadPatternFile(FileNamed(ComboFile->currentText().toStdString()), scratch);
    } catch (const FileError& e) {
        host_.Prompts().Error(QString::fromStdString(e.what()));
        return;
    }
    // Not fitted to the board: the next edit's normalisation does that, and Undo brings it back.
    host_.Document().Edit("Pattern Change", [&](TBoardRecord& board) { board.Pattern = scratch; });
    accept();
}

} // namespace quindelo
