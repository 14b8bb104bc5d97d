// SPDX-License-Identifier: MIT
// The main window's drawing: the board on the surface and the screen, the caption and "Modified",
// graphics and sound.
#include "UnitMain.h"

#include "BoardImage.h"
#include "UnitAnalysis.h"
#include "UnitTiles.h"

#include <QApplication>
#include <QMetaObject>

namespace quindelo {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

void TFormMain::DrawBoard(bool full) {
    renderer_.DrawBoard(document_.Board(), full);
    ShowDrawing(document_.Board(), full);
}

void TFormMain::DrawPreview(const TBoardRecord& board) {
    renderer_.DrawBoard(board, true);
    ShowDrawing(board, true);
}

void TFormMain::ShowDrawing(const TBoardRecord& board, bool full) {
    imageMain_->SetBoardArea(BoardArea(board).width(), BoardArea(board).height());
    FormResize();
    const QString caption = BoardCaption(Q(document_.FileName()));
    if (windowTitle() != caption) setWindowTitle(caption);
    const QString modified = document_.Modified() ? QStringLiteral("Modified") : QString();
    if (StatusText(1) != modified) SetStatusText(1, modified);
    // Only what was repainted goes to the screen: a test move flushes just its cells, at once,
    // before anything else of the window is painted.
    imageMain_->UpdatePixels(renderer_.LastDrawnRect(), !full && renderer_.Flags.TestModeActive);
    if (full && formAnalysis_) formAnalysis_->BoardShown();
}

void TFormMain::DocumentChanged(unsigned changes) {
    if (changes & DocUndoMenu) SyncUndoMenu();
    // New and Open: a notice about the earlier board gives way to the pen's hint.
    // Before the hint of a new board: it is the area pen's without a selection.
    if (changes & (DocBoard | DocReplaced)) areaPen_.BoardChanged(changes & DocReplaced);
    if (changes & DocReplaced) NewBoardShown();
    if (changes & DocBoard) DrawBoard(true);
    else if (changes & DocPattern) DrawBoard(false);
}

bool TFormMain::LoadGraphics(const std::string& boardGraphics, const std::string& tileGraphics) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        renderer_.LoadGraphics(state_.GraphicsFolder(), boardGraphics, tileGraphics);
    } catch (const FileError& e) {
        QApplication::restoreOverrideCursor();
        prompts_->Error(Q(std::string(e.what()) + "\nThe graphics in effect stay."));
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TFormMain::RebuildPickerImages() {
    if (formTiles_) formTiles_->RebuildImages();
}

void TFormMain::PlaySound(const fs::path& wav) {
    sound_.Play(wav);
}

} // namespace quindelo
