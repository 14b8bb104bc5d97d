// SPDX-License-Identifier: MIT
// Test play in place: the board's pattern is played with the game's sliding rules by dragging
// tiles (on a grid shifted 8 pixels) or with the mouse wheel, from a scrambled start when the
// option is on; Esc ends it with the question whether to keep the pattern reached.
#pragma once

#include "WindowHost.h"

#include <QString>
#include <Qt>

namespace quindelo {

class TTestPlay {
  public:
    explicit TTestPlay(IWindowHost& host) : host_(host) {}

    void Start();
    // The keep question, then edit mode again.
    void End();

    // Board events in surface pixels.
    void MouseDown(Qt::MouseButton button, int px, int py);
    void MouseMove(Qt::MouseButtons buttons, int px, int py);
    void MouseUp();
    // steps > 0 up, < 0 down; a held button turns the wheel sideways.
    void Wheel(int steps, Qt::MouseButtons buttons, int px, int py);
    // W toggles the wheel, Esc ends the test.
    void Key(int key);

    // The screen-cursor number for the pointer, with or without a button held.
    int Cursor(bool buttonHeld) const;
    // The cell of the shifted test grid under a surface pixel: the last 8 pixels of a cell
    // belong to the next.
    static int GridCell(int pixel);

  private:
    // MoveStep calls of MoveTile with the same arguments, then a new batch.
    void MoveBatch(int x, int y, int d);

    IWindowHost& host_;
    QString savedStatus_; // panel 2 as it was when the test began
};

} // namespace quindelo
