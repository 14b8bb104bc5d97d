// SPDX-License-Identifier: MIT
// Select Area: a drag over the board selects a rectangle of interior cells, a drag inside it moves
// what it holds, and the area commands act on it — copy, cut, delete, mirror, rotate. A pasted
// area floats under the pointer, half transparent, and every click places a copy until Esc.
#pragma once

#include "Pens.h"
#include "model/region.h"

#include <QImage>

#include <string>

namespace quindelo {

class TAreaPen : public TPen {
  public:
    using TPen::TPen;
    void Press(Qt::MouseButton button, int px, int py) override;
    void Move(Qt::MouseButtons buttons, int px, int py) override;
    void Release(Qt::MouseButton button, int px, int py) override;
    // Esc drops the floating area, else the selection.
    bool Key(int key) override;
    // Drops the selection, the floating area and a move under way.
    void Cancel() override;
    const char* Hint() const override;

    const TArea& Selection() const { return selection_; }
    bool Floating() const { return !stamp_.Empty(); }
    // Whether Esc has something to drop.
    bool Busy() const { return Floating() || !selection_.Empty() || drag_ != TDrag::None; }
    // Selects `area` as a drag over it would.
    void Select(const TArea& area);
    // After any change of the board: the selection keeps within the ring; another board
    // (`replaced`) drops it and the floating area.
    void BoardChanged(bool replaced);

    // The selection onto the clipboard; nothing without a selection.
    void Copy();
    // Copy, then Delete, as one undo step.
    void Cut();
    // The selection's cells become open cells without tiles.
    void Delete();
    // `content` floats under the pointer; each click places it.
    void StartPaste(const TAreaContent& content);
    // The selection, or without one the whole board, mirrored or rotated as one undo step; a
    // refusal is told in a message box and changes nothing. A floating area turns instead, still
    // floating, so that it is placed turned (the board does not change).
    void Transform(TTransform t, const char* label);

  private:
    enum class TDrag { None, Selecting, Moving };
    static int CellX(int px);
    static int CellY(int py);
    // The frame on the screen and the hint in status panel 2.
    void ShowSelection();
    // The floating area with its top-left cell at the pointer's cell, kept inside the ring.
    void ShowStamp(int x, int y);
    void PlaceStamp(int x, int y);
    void DropStamp();
    void TurnStamp(TTransform t);
    // `after`, worked out on a copy, as the one undo step `label`.
    void Apply(const char* label, const TBoardRecord& after);

    TArea selection_;
    TDrag drag_ = TDrag::None;
    bool selecting_ = false;          // the drag left its first cell: it spans an area now
    int anchorX_ = 0, anchorY_ = 0;   // the cell the drag began in
    int dx_ = 0, dy_ = 0;             // a move's offset so far, clamped at the ring
    int pointerX_ = 2, pointerY_ = 2; // the last cell under the pointer
    TAreaContent stamp_;
    QImage stampPicture_;
    std::string hint_; // UTF-8
};

// The content drawn with `pool`'s graphics, as the board shows its cells (48 x 48 pixels a cell).
QImage AreaPicture(const TGraphicsPool& pool, const TAreaContent& content);

} // namespace quindelo
