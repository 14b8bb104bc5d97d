// SPDX-License-Identifier: MIT
// The main window's drawing: the board on the surface and the screen, the caption and "Modified",
// the engine's short-lived marks and the three timers that end them, graphics and sound.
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
    imageMain_->UpdatePixels(renderer_.LastDrawnRect(), !full && state_.TestModeActive);
    // A test's moves and the text preview are not the author's board yet; the end of a test
    // draws in full and records the result.
    if (!state_.TestModeActive && !previewing_)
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

void TFormMain::SyncRenderFlags() {
    TRenderFlags& f = renderer_.Flags;
    f.TestModeActive = state_.TestModeActive;
    f.Scrambling = state_.Scrambling;
    f.ShowInvalidations = state_.EditorConfig.ShowInvalidations != 0;
    f.HighlightUsed = state_.EditorConfig.HighlightUsed != 0;
    TEngine& e = state_.Engine;
    e.Scrambling = state_.Scrambling;
    e.ShowInvalidations = f.ShowInvalidations;
    e.HighlightUsed = f.HighlightUsed;
}

// The overlay marks draw on the surface; only their cells are shown again.
void TFormMain::DrawInvalidation(int x, int y, int kind) {
    renderer_.DrawInvalidation(x, y, kind);
    ShowCell(x, y);
}

void TFormMain::RestartTimerInvalid() {
    TimerInvalid.stop();
    TimerInvalid.start();
}

void TFormMain::RedrawJumpsAndTurns() {
    const TBoardRecord& b = state_.CurrentBoard;
    renderer_.RedrawJumpsAndTurns(b);
    // After every move: only the marked cells change.
    for (const TJumpPair& j : b.Jumps) {
        if (j.X1 == 0) break;
        ShowCell(j.X1, j.Y1);
        ShowCell(j.X2, j.Y2);
    }
    for (const TTurn& t : b.Turns) {
        if (t.X == 0) break;
        ShowCell(t.X, t.Y);
    }
}

void TFormMain::DrawJumpMark(int x, int y, int side, int style) {
    renderer_.DrawJumpMark(x, y, side, style);
    ShowCell(x, y);
}

void TFormMain::DrawTurnMark(int x, int y, int corner, int style) {
    renderer_.DrawTurnMark(x, y, corner, style);
    ShowCell(x, y);
}

void TFormMain::RestartTimerJumpsNTurns() {
    TimerJumpsNTurns.stop();
    TimerJumpsNTurns.start();
}

void TFormMain::ShowOverflowMessage(int, int, int, const std::string& text) {
    prompts_->Message(Q(text));
}

void TFormMain::PlayMoveSound(const std::string& path) {
    // Started once the moved tiles are on the screen, so that it never delays them.
    QMetaObject::invokeMethod(this, [this, wav = PathFromUtf8(path)] { sound_.Play(wav); }, Qt::QueuedConnection);
}

void TFormMain::TimerJumpTimer() {
    const TJumpEnd& e = state_.PendingJumpEnd;
    renderer_.BlinkJumpMark(e.X, e.Y, e.Side, state_.JumpBlinkPhase);
    ShowCell(e.X, e.Y);
}

void TFormMain::TimerJumpsNTurnsTimer() {
    TimerJumpsNTurns.stop();
    RedrawJumpsAndTurns();
}

void TFormMain::TimerInvalidTimer() {
    TimerInvalid.stop();
    DrawBoard(true);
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
