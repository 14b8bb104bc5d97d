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
    renderer_.DrawBoard(state_.CurrentBoard, full, Q(state_.BoardFileName), state_.BoardModified);
    // Only what was repainted goes to the screen: a test move flushes just its cells, at once,
    // before anything else of the window is painted.
    imageMain_->UpdatePixels(renderer_.LastDrawnRect(), !full && renderer_.Flags.TestModeActive);
    // A test's moves and the text preview are not the author's board yet; the end of a test
    // draws in full and records the result.
    if (!renderer_.Flags.TestModeActive && !previewing_)
        recovery_.Notice(state_.CurrentBoard, state_.BoardFileName, state_.BoardModified);
    if (full && formAnalysis_) formAnalysis_->BoardShown();
}

void TFormMain::ShowBoardArea(int width, int height) {
    imageMain_->SetBoardArea(width, height);
    FormResize();
}

void TFormMain::SetCaption(const QString& caption) {
    if (windowTitle() != caption) setWindowTitle(caption);
}

void TFormMain::SetModifiedText(const QString& text) {
    if (StatusText(1) != text) SetStatusText(1, text);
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
