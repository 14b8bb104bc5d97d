// SPDX-License-Identifier: MIT
// Test play in place: the board's pattern is played with the game's sliding rules by dragging
// tiles (on a grid shifted 8 pixels) or with the mouse wheel, from a scrambled start when the
// option is on; Esc ends it with the question whether to keep the pattern reached. H shows the
// next move back to the board's pattern and S plays the whole way back, searched on a worker
// thread.
#pragma once

#include "SearchTask.h"
#include "WindowHost.h"
#include "engine/BoardStudy.h"
#include "engine/UnitEngine.h"

#include <QString>
#include <QTimer>
#include <Qt>

#include <memory>

namespace quindelo {

class TTestPlay {
  public:
    explicit TTestPlay(IWindowHost& host);

    // From a scramble when the option is on, or from `at` (a position of the board's cells and
    // elements) when given.
    void Start(const TPattern* at = nullptr);
    // The keep question, then edit mode again.
    void End();

    // Board events in surface pixels.
    void MouseDown(Qt::MouseButton button, int px, int py);
    void MouseMove(Qt::MouseButtons buttons, int px, int py);
    void MouseUp();
    // steps > 0 up, < 0 down; a held button turns the wheel sideways.
    void Wheel(int steps, Qt::MouseButtons buttons, int px, int py);
    // W toggles the wheel, Esc ends the test (or stops the search for H or S), H shows the next
    // move back, S plays the way back. While S plays, any key or click only stops it.
    void Key(int key);

    // H: the next move back to the board's pattern, marked on its tile for about a second.
    void ShowNextMove();
    // S: the whole way back, one move every 150 ms.
    void PlayWayBack();
    void StopPlaying();
    bool Playing() const { return playTimer_.isActive(); }
    // A search for H or S is under way.
    bool Searching() const { return search_.Running(); }
    // Moves made in this test, by hand or by S.
    int MovesMade() const { return moves_; }
    // The marked move of H while its mark shows.
    const TSearchMove* MarkedMove() const { return markShown_ ? &marked_ : nullptr; }
    // The pattern when the test began.
    const TPattern& Backup() const { return backup_; }
    // A drag is under way: the tile under its anchor cell follows the pointer.
    bool DragActive() const { return dragActive_; }
    // The start's scramble is under way.
    bool Scrambling() const { return scrambling_; }
    // Stored positions at which a search for H or S gives up.
    uint64_t SearchLimit = 2000000;

    // The screen-cursor number for the pointer, with or without a button held.
    int Cursor(bool buttonHeld) const;
    // The cell of the shifted test grid under a surface pixel: the last 8 pixels of a cell
    // belong to the next.
    static int GridCell(int pixel);

  private:
    enum class TWanted { Hint, Play };

    // A move of the author: ends S and a search that the move makes pointless.
    void MoveByHand(int x, int y, int d);
    // MoveStep calls of MoveTile with the same arguments, then a new batch; true when the
    // pattern changed.
    bool MoveBatch(int x, int y, int d);
    // After a move: the count, and the message when the board's pattern is back.
    void Moved();
    // The step of the way found that starts from the board as it is now; -1 when the way found
    // does not pass through it.
    int StepFromHere() const;
    void Search(TWanted wanted);
    void SearchDone(const TStepsBack& way);
    void StopSearch();
    void Mark(const TSearchMove& m);
    void Unmark();
    void PlayNext();
    void SetMessage(const QString& text);

    IWindowHost& host_;
    // Large: kept off the stack of the window's owner.
    std::unique_ptr<TEngine> engine_ = std::make_unique<TEngine>();
    bool scrambling_ = false;
    TPattern backup_{};
    bool dragActive_ = false;
    int dragAnchorX_ = 0, dragAnchorY_ = 0;
    QString savedStatus_; // panel 2 as it was when the test began
    int moves_ = 0;
    QString message_; // what panel 2 says instead of the test hint; empty for the hint
    TStepsBack way_;    // the last way back found
    TSearchTask search_;
    TWanted wanted_ = TWanted::Hint;
    QTimer hourglassTimer_, markTimer_, playTimer_;
    bool hourglass_ = false;
    bool markShown_ = false;
    TSearchMove marked_{};
};

} // namespace quindelo
