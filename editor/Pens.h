// SPDX-License-Identifier: MIT
// The edit-mode pens as small objects: each owns what a press, a move and a key do on the board,
// its hover feedback and its hint. The window keeps one of each family and routes its board
// events to the one that matches the current pen code.
#pragma once

#include "WindowHost.h"

#include <QTimer>
#include <Qt>

#include <cstdint>

namespace quindelo {

// Zones of a cell for the element pens, from the pixel offset (0..47) inside the cell.
int HitFace(int ox, int oy);   // side 1..4, or 0
int HitCorner(int ox, int oy); // corner 1..4, or 0

class TPen {
  public:
    explicit TPen(IWindowHost& host) : host_(host) {}
    virtual ~TPen() = default;

    // Positions are surface pixels inside the board area.
    virtual void Press(Qt::MouseButton button, int px, int py) = 0;
    // The pointer moved: the position panel, then the pen's hover feedback.
    virtual void Move(Qt::MouseButtons buttons, int px, int py);
    virtual void Release(Qt::MouseButton /*button*/, int /*px*/, int /*py*/) {}
    // True when the pen used the key.
    virtual bool Key(int /*key*/) { return false; }
    // Gives up what the pen has half done.
    virtual void Cancel() {}
    // The hint of status panel 2 while the pen is active.
    virtual const char* Hint() const = 0;
    // The board's pointer while the pen is active (a screen-cursor number).
    virtual int Cursor() const { return 20; }

  protected:
    // The pointer over cell (x, y) at pixel offset (ox, oy).
    virtual void Hover(int /*x*/, int /*y*/, int /*ox*/, int /*oy*/) {}
    const TBoardRecord& Board() { return host_.Document().Board(); }

    IWindowHost& host_;
};

// Tiles 1..50, empty space and board blocks: the pen code says which. Moving with the button
// held paints every cell the pointer crosses as a click would, and the whole stroke is one undo
// step.
class TCellPen : public TPen {
  public:
    using TPen::TPen;
    void Press(Qt::MouseButton button, int px, int py) override;
    void Move(Qt::MouseButtons buttons, int px, int py) override;
    void Release(Qt::MouseButton button, int px, int py) override;
    const char* Hint() const override;

  private:
    // What a click with `button` does to cell (x, y).
    void Paint(Qt::MouseButton button, int x, int y);
    void InsertTileOrSpace(int x, int y, uint8_t code);
    void InsertBlock(int x, int y);
    // A change of the stroke: the first is its one undo step, the rest join it.
    void Apply(const TBoardDocument::TChange& change);

    Qt::MouseButton strokeButton_ = Qt::NoButton;
    int lastX_ = 0, lastY_ = 0; // the pointer's last surface pixel in the stroke
    bool strokeChanged_ = false;
};

class TLinkPen : public TPen {
  public:
    using TPen::TPen;
    void Press(Qt::MouseButton button, int px, int py) override;
    const char* Hint() const override;

  protected:
    void Hover(int x, int y, int ox, int oy) override;
};

struct TJumpEnd {
    uint8_t X = 0, Y = 0, Side = 0;
};

// Two clicks place a pair: the first end blinks until the second is chosen; Esc gives up.
class TJumpPen : public TPen {
  public:
    explicit TJumpPen(IWindowHost& host);
    void Press(Qt::MouseButton button, int px, int py) override;
    bool Key(int key) override;
    void Cancel() override;
    const char* Hint() const override;

    int JumpStage = 1; // 1 waiting for the first end of a pair, 2 first end chosen
    TJumpEnd PendingJumpEnd;
    bool JumpBlinkPhase = false;
    // Every 100 ms while an end is pending: its mark blinks.
    QTimer TimerJump;
    void TimerJumpTimer();

  protected:
    void Hover(int x, int y, int ox, int oy) override;

  private:
    void SetJumpBlink(bool on);
    void EndPendingJump();
};

class TTurnPen : public TPen {
  public:
    using TPen::TPen;
    void Press(Qt::MouseButton button, int px, int py) override;
    const char* Hint() const override;

  protected:
    void Hover(int x, int y, int ox, int oy) override;
};

// Places the text of the text dialog; the pointer shows where it would go, in character cells.
class TTextPen : public TPen {
  public:
    using TPen::TPen;
    void Press(Qt::MouseButton button, int px, int py) override;
    void Move(Qt::MouseButtons buttons, int px, int py) override;
    bool Key(int key) override;
    const char* Hint() const override;

  private:
    // The pen from before, and the text dialog again; the board is normalised unless `placed`
    // (the placement did that).
    void Leave(bool placed = false);
};

} // namespace quindelo
