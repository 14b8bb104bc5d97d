// SPDX-License-Identifier: MIT
// Draws a board onto the 960 x 720 surface from the graphics pool, and the short-lived marks
// over it. Knows no windows.
#pragma once

#include "GraphicsPool.h"
#include "model/board.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace quindelo {

inline constexpr int kSurfaceWidth = kMaxWidth * kCellPixels;   // 960
inline constexpr int kSurfaceHeight = kMaxHeight * kCellPixels; // 720

// How the renderer draws the board; the editor sets it when a test begins and ends.
struct TRenderFlags {
    bool TestModeActive = false; // no link connectors
};

// "Quindelo : Board Editor [name]", or "[New Board]" for an empty name.
QString BoardCaption(const QString& boardFileName);
// The board's part of the surface: its top-left width x height pixels.
QSize BoardArea(const TBoardRecord& board);

class TBoardRenderer {
  public:
    TBoardRenderer(); // the surface is 960 x 720 RGB32, black

    TRenderFlags Flags;

    const TGraphicsPool& Pool() const { return pool_; }
    // Loads both graphics sets (see quindelo::LoadGraphics); on error the pool stays as it was.
    void LoadGraphics(const std::filesystem::path& graphicsFolder, std::string_view boardGraphics,
                      std::string_view tileGraphics);
    void SetPool(TGraphicsPool pool);

    const QImage& Surface() const { return surface_; }
    // For drawing on the surface by other means; the next partial redraw then repaints every
    // open cell of the playing field.
    QImage& SurfaceForDrawing();
    // The board's part of the surface as its own picture (48 Width x 48 Height).
    QImage BoardPicture(const TBoardRecord& board) const;

    // Full: block cells with their borders, the frame, text, jump and turn marks, then the
    // playing field and link connectors. Partial: only the open cells of the playing field and
    // the link connectors; block cells, ring cells and marks on blocks keep what they show.
    void DrawBoard(const TBoardRecord& board, bool full);

    // The surface pixels the last DrawBoard painted: the whole board area after a full redraw,
    // the repainted cells after a partial one (empty when nothing had changed).
    QRect LastDrawnRect() const { return drawn_; }

    // Overlay marks at 1-based board cell (x, y); marks off the surface, sides and corners
    // outside 1..4 and styles the pool has no picture for draw nothing.
    void DrawJumpMark(int x, int y, int side, int style);   // style 1 or 2
    void DrawTurnMark(int x, int y, int corner, int style); // style 1 or 2
    void DrawLinkHalf(int x, int y, int side, int style);   // style 1, 2 or 3
    // Every jump end and turn of the board in style 1: removes all highlights without a redraw.
    void RedrawJumpsAndTurns(const TBoardRecord& board);
    // Inverts the shape of `kind` (1..6) in cell (x, y) in place. Drawing it twice restores the
    // pixels.
    void DrawInvalidation(int x, int y, int kind);
    // One tick of the pending jump end's blinking: flips the phase, then draws the end in
    // style 1 when the phase is now true, else in style 2.
    void BlinkJumpMark(int x, int y, int side, bool& jumpBlinkPhase);

  private:
    // What an open cell of the playing field shows: tile code | link-half bits << 8.
    static constexpr uint16_t kUnknown = 0xFFFF;
    void ForgetShown();
    void ForgetCell(int x, int y);

    TGraphicsPool pool_;
    QImage surface_;
    QRect drawn_;
    uint16_t shown_[kGridColumns][kGridRows];
};

} // namespace quindelo
