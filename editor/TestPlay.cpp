// SPDX-License-Identifier: MIT
#include "TestPlay.h"

#include "engine/Scramble.h"

#include <QAction>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <random>

namespace quindelo {

int TTestPlay::GridCell(int pixel) {
    return (pixel + 8) / kCellPixels + 1;
}

int TTestPlay::Cursor(bool buttonHeld) const {
    const bool wheel = host_.State().EditorConfig.UseMouseWheel != 0;
    if (buttonHeld) return wheel ? 18 : 17; // CursorLeftRight : CursorGrab
    return wheel ? 19 : 16;                 // CursorUpDown : CursorFlat
}

void TTestPlay::Start() {
    TEditorState& st = host_.State();
    savedStatus_ = host_.StatusText(2);
    host_.SetStatusText(2, "Test the playability of the board, and press 'Esc' to back to Edit Mode");
    TBoardRecord& b = st.CurrentBoard;
    st.TestBackup = b.Pattern;
    host_.SetEditingEnabled(false);
    host_.ClearPenImage();
    host_.SetScreenCursor(Cursor(false));
    st.TestModeActive = true;
    st.DragActive = false;
    // The move sound of this test: the configured file, when it exists.
    TEngine& e = st.Engine;
    e.MoveSoundPath.clear();
    const std::string sound = Cp1252ToUtf8(st.EditorConfig.MoveSound.Raw());
    if (!sound.empty()) {
        const fs::path wav = FindFileNoCase(st.SoundsFolder(), sound + ".WAV");
        if (!wav.empty()) e.MoveSoundPath = PathToUtf8(wav);
    }
    host_.SyncRenderFlags();
    if (st.EditorConfig.ScrambleBeforeTest) {
        host_.SetScreenCursor(-1);
        st.Scrambling = true;
        host_.SyncRenderFlags();
        if (CanScramble(e, b)) {
            std::mt19937 rng(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
            Scramble(e, b, rng);
        } else {
            host_.Prompts().Warn("Unable to scramble the board.");
        }
        st.Scrambling = false;
        host_.SyncRenderFlags();
        host_.SetScreenCursor(0);
    }
    host_.DrawBoard(false);
    e.BatchMoves = 0;
}

void TTestPlay::End() {
    TEditorState& st = host_.State();
    host_.SetScreenCursor(0);
    st.TestModeActive = false;
    st.DragActive = false;
    host_.SyncRenderFlags();
    TBoardRecord& b = st.CurrentBoard;
    if (host_.Prompts().AskYesNo("Do you want to keep this modified pattern as O.P.?", TAnswer::No) ==
        TAnswer::Yes) {
        // The undo step holds the pattern from before the test.
        TPattern& reached = st.Engine.WorkPattern;
        reached = b.Pattern;
        b.Pattern = st.TestBackup;
        host_.PushUndo("O.P. Modification");
        b.Pattern = reached;
    } else {
        b.Pattern = st.TestBackup;
    }
    host_.SetEditingEnabled(true);
    host_.ShowPenImage();
    host_.SetStatusText(2, savedStatus_);
    host_.DrawBoard(true);
}

void TTestPlay::MouseDown(Qt::MouseButton button, int px, int py) {
    TEditorState& st = host_.State();
    const Qt::MouseButtons held = QGuiApplication::mouseButtons() | button;
    host_.SetScreenCursor(Cursor(held & (Qt::LeftButton | Qt::RightButton)));
    if (st.DragActive || st.EditorConfig.UseMouseWheel) return;
    st.DragActive = true;
    st.DragAnchorX = GridCell(px);
    st.DragAnchorY = GridCell(py);
}

void TTestPlay::MouseMove(Qt::MouseButtons buttons, int px, int py) {
    TEditorState& st = host_.State();
    const int x = GridCell(px), y = GridCell(py);
    if (buttons & (Qt::LeftButton | Qt::RightButton)) host_.SetScreenCursor(Cursor(true));
    // The position text is painted after the moved tiles, so that it never delays them.
    const QString position = QString("%1,%2").arg(x).arg(y);
    if (host_.StatusText(0) != position) {
        IWindowHost* host = &host_;
        QMetaObject::invokeMethod(
            host_.MainWindow(), [host, position] { host->SetStatusText(0, position); }, Qt::QueuedConnection);
    }
    if (!st.DragActive) return;
    int& ax = st.DragAnchorX;
    int& ay = st.DragAnchorY;
    // The tile that was under the pointer follows it; a diagonal step counts as horizontal.
    if (x < ax) MoveBatch(x + 1, y, DirLeft);
    else if (x > ax) MoveBatch(x - 1, y, DirRight);
    else if (y < ay) MoveBatch(x, y + 1, DirUp);
    else if (y > ay) MoveBatch(x, y - 1, DirDown);
    else return;
    ax = x, ay = y;
}

void TTestPlay::MouseUp() {
    host_.SetScreenCursor(Cursor(false));
}

void TTestPlay::Wheel(int steps, Qt::MouseButtons buttons, int px, int py) {
    if (!host_.State().EditorConfig.UseMouseWheel) return;
    const int x = GridCell(px), y = GridCell(py);
    const bool sideways = buttons & (Qt::LeftButton | Qt::RightButton);
    const int d = steps > 0 ? (sideways ? DirLeft : DirUp) : (sideways ? DirRight : DirDown);
    for (int i = 0; i < std::abs(steps); ++i)
        MoveBatch(x, y, d);
}

void TTestPlay::Key(int key) {
    if (key == Qt::Key_W) {
        TEditorConfig& cfg = host_.State().EditorConfig;
        cfg.UseMouseWheel = cfg.UseMouseWheel ? 0 : 1;
        host_.Menu("MenuWheel")->setChecked(cfg.UseMouseWheel != 0);
        host_.SetScreenCursor(Cursor(false));
    } else if (key == Qt::Key_Escape) {
        End();
    }
}

void TTestPlay::MoveBatch(int x, int y, int d) {
    TEditorState& st = host_.State();
    // The engine wants cells inside the grid.
    if (OnGrid(x, y))
        for (int i = 0; i < st.CurrentBoard.MoveStep; ++i)
            st.Engine.MoveTile(st.CurrentBoard, x, y, d);
    st.Engine.BatchMoves = 0;
}

} // namespace quindelo
