// SPDX-License-Identifier: MIT
#include "MoveMarks.h"

#include "WindowHost.h"
#include "model/elements.h"
#include "render/BoardRenderer.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

namespace quindelo {

// The timers are only given their intervals and connected here; they start only through the two
// Restart methods, and each handler stops its own timer, so every restart gives one timeout. The
// timer is also the connection's context, so the connection goes when the timer does.
TMoveMarks::TMoveMarks(IWindowHost& host) : host_(host) {
    TimerJumpsNTurns.setInterval(500);
    TimerInvalid.setInterval(200);
    QObject::connect(&TimerJumpsNTurns, &QTimer::timeout, &TimerJumpsNTurns,
                     [this] { TimerJumpsNTurnsTimer(); });
    QObject::connect(&TimerInvalid, &QTimer::timeout, &TimerInvalid, [this] { TimerInvalidTimer(); });
}

// The order is fixed: refused-move mark, overflow message, then a return unless a tile moved;
// after that the queued sound, the moved pattern and last the highlights drawn over it.
void TMoveMarks::Show(const TMoveReport& r, bool scrambling) {
    const TEditorConfig& cfg = host_.Config();
    if (r.Refused) {
        if (cfg.ShowInvalidations && !scrambling) DrawInvalidation(r.InvalidX, r.InvalidY, r.InvalidKind);
        RestartTimerInvalid();
    }
    if (r.Overflow)
        host_.Prompts().Message(
            QString::fromStdString(OverflowMessage(r.OverflowX, r.OverflowY, r.OverflowDir)));
    if (!r.Moved) return;
    if (r.BatchEnd && !scrambling && !SoundPath.empty()) {
        // Started once the moved tiles are on the screen, so that it never delays them.
        IWindowHost* host = &host_;
        // The queued call runs from the main window's event loop after Show returns; wav holds its
        // own copy of SoundPath, so a later change of SoundPath does not alter a sound already
        // queued.
        QMetaObject::invokeMethod(
            host_.MainWindow(), [host, wav = SoundPath] { host->PlaySound(wav); }, Qt::QueuedConnection);
    }
    // The moved tiles, drawn partially, between the refused-move mark and the highlights.
    host_.Document().PatternMoved();
    if (!cfg.HighlightUsed || scrambling) return;
    // The plain marks go back first, so highlights left by a previous move are gone before this
    // move's ones are drawn.
    RedrawJumpsAndTurns();
    for (int i = 0; i < r.Jumps->Count; ++i) {
        const TCellEntry& e = r.Jumps->Entries[i];
        DrawJumpMark(e.X, e.Y, e.Code, 2);
    }
    const TBoardRecord& b = host_.Document().Board();
    for (int i = 0; i < r.Turns->Count; ++i) {
        const TCellEntry& e = r.Turns->Entries[i];
        // A reported turn is highlighted only if TurnAt still finds a turn at that cell and corner
        // on the current board.
        if (TurnAt(b, e.X, e.Y, e.Code)) DrawTurnMark(e.X, e.Y, e.Code, 2);
    }
    // A move within the 500 ms interval pushes the return to plain marks back again.
    RestartTimerJumpsNTurns();
}

void TMoveMarks::DrawInvalidation(int x, int y, int kind) {
    host_.Renderer().DrawInvalidation(x, y, kind);
    host_.ShowCell(x, y);
}

void TMoveMarks::RedrawJumpsAndTurns() {
    const TBoardRecord& b = host_.Document().Board();
    host_.Renderer().RedrawJumpsAndTurns(b);
    // After every move: only the marked cells change.
    for (const TJumpPair& j : b.Jumps) {
        // The fixed arrays end at the first entry whose X1 (or X) is 0; entries after it are never
        // shown.
        if (j.X1 == 0) break;
        host_.ShowCell(j.X1, j.Y1);
        host_.ShowCell(j.X2, j.Y2);
    }
    for (const TTurn& t : b.Turns) {
        if (t.X == 0) break;
        host_.ShowCell(t.X, t.Y);
    }
}

void TMoveMarks::DrawJumpMark(int x, int y, int side, int style) {
    host_.Renderer().DrawJumpMark(x, y, side, style);
    host_.ShowCell(x, y);
}

void TMoveMarks::DrawTurnMark(int x, int y, int corner, int style) {
    host_.Renderer().DrawTurnMark(x, y, corner, style);
    host_.ShowCell(x, y);
}

// Stop then start makes the whole interval count from now, even when the timer was already
// running.
void TMoveMarks::RestartTimerInvalid() {
    TimerInvalid.stop();
    TimerInvalid.start();
}

void TMoveMarks::RestartTimerJumpsNTurns() {
    TimerJumpsNTurns.stop();
    TimerJumpsNTurns.start();
}

void TMoveMarks::TimerJumpsNTurnsTimer() {
    TimerJumpsNTurns.stop();
    RedrawJumpsAndTurns();
}

void TMoveMarks::TimerInvalidTimer() {
    TimerInvalid.stop();
    // A full redraw is what removes the refused-move mark; the surface keeps no separate copy of
    // what lay under it.
    host_.DrawBoard(true);
}

} // namespace quindelo
