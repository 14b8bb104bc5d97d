// SPDX-License-Identifier: MIT
// What a move of test play shows: the moved tiles, the jump and turn marks it used, the mark of a
// refused move, the overflow message and the move sound, with the two timers that end the marks.
// The pens' hover marks are drawn here too.
#pragma once

#include "engine/UnitEngine.h"

#include <QTimer>

#include <filesystem>

namespace quindelo {

class IWindowHost;

class TMoveMarks {
  public:
    explicit TMoveMarks(IWindowHost& host);

    // Shows what MoveTile reported, right after the move, as the settings allow: no sound,
    // refused-move marks or highlights for a scramble's move; the refused-move timer runs in any
    // case.
    void Show(const TMoveReport& report, bool scrambling);
    // The sound of a batch's last move; empty for none.
    std::filesystem::path SoundPath;

    // The marks on the surface; only their cells go to the screen again.
    void DrawInvalidation(int x, int y, int kind);
    void RedrawJumpsAndTurns();
    void DrawJumpMark(int x, int y, int side, int style);
    void DrawTurnMark(int x, int y, int corner, int style);
    void RestartTimerInvalid();
    void RestartTimerJumpsNTurns();

    // Timer events: the highlights back to plain marks, the refused-move mark gone with a full
    // redraw.
    void TimerJumpsNTurnsTimer();
    void TimerInvalidTimer();
    QTimer TimerJumpsNTurns, TimerInvalid;

  private:
    IWindowHost& host_;
};

} // namespace quindelo
