// SPDX-License-Identifier: MIT
// ImageMain: shows the board's part of the renderer's 960 x 720 surface at a zoom, and hands
// mouse events on in surface pixels at every zoom. At zoom 1 a surface pixel takes a whole
// number of device pixels (one, or the whole part of a larger device pixel ratio), so the cells
// stay crisp; whole-number zooms stay crisp too, other zooms are smoothed. A smoothed zoom shows
// a scaled copy of the board area, in which only the surface pixels that changed are scaled again.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

class QPainter;

namespace quindelo {

class TBoardImage : public QWidget {
    Q_OBJECT
  public:
    TBoardImage(const QImage& surface, QWidget* parent);

    // Shows the top-left width x height pixels of the surface; the widget takes that size at
    // the zoom. The caller repaints what it drew.
    void SetBoardArea(int width, int height);
    int AreaWidth() const { return areaWidth_; }
    int AreaHeight() const { return areaHeight_; }
    // 1 shows the surface as without zoom; the widget takes the new size.
    void SetZoom(qreal zoom);
    qreal Zoom() const { return zoom_; }
    // Widget (logical) pixels per surface pixel.
    qreal Scale() const;
    // The same for any zoom and device pixel ratio: the zoom times the whole part of the ratio
    // (at least 1) in device pixels.
    static qreal ScaleFor(qreal zoom, qreal devicePixelRatio);
    // Whether a surface pixel takes a whole number of device pixels (drawn without smoothing).
    bool Crisp() const;
    // Repaints the given surface pixels on the screen: soon, or at once when `now` is set. Every
    // change to the surface's pixels is shown through here, so that the scaled copy follows it.
    void UpdatePixels(const QRect& surfaceRect, bool now = false);
    // The surface pixel under a widget position, clamped to the board area.
    QPoint SurfacePixel(const QPointF& position) const;
    // Widget size for the area at the current zoom and pixel ratio.
    QSize sizeHint() const override;
    // Whether a wheel event stops here after being reported (the default) or goes on to the
    // widgets below, e.g. to scroll the view.
    void SetWheelTaken(bool taken) { wheelTaken_ = taken; }
    // What the area pen shows over the board, in surface pixels, scaled with the zoom and never
    // drawn into the surface: a dashed frame (none when empty) and a picture at half opacity
    // (none when null).
    void SetFrame(const QRect& surfaceRect);
    void SetFloating(const QImage& picture, const QPoint& surfaceTopLeft);
    QRect Frame() const { return frame_; }
    const QImage& Floating() const { return floating_; }
    QPoint FloatingAt() const { return floatingAt_; }

  Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Wheel(int steps, Qt::MouseButtons buttons, int x, int y);
    // The board area changed size.
    void AreaChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Smoothing: neither 100 % nor a whole number of device pixels per surface pixel.
    bool Smoothed() const { return Scale() != 1 && !Crisp(); }
    // The widget pixels that show the given surface pixels, with the neighbours smoothing
    // blends them into.
    QRect WidgetRect(const QRect& surfaceRect) const;
    // Draws the board area as a smoothed zoom shows it, within the painter's clip.
    void PaintSmoothed(QPainter& p) const;
    // Makes `scaled_` show the surface: whole when the widget's size, pixel ratio or panel
    // colour changed, else only the rows of what changed since.
    void UpdateScaled();
    // The frame and the floating picture over the board, in widget pixels.
    void PaintOverlay(QPainter& p) const;
    // Repaints the widget pixels around the given surface pixels (an overlay's old or new place).
    void UpdateAround(const QRect& surfaceRect);

    const QImage& surface_;
    QImage scaled_;          // the widget's picture at a smoothed zoom, in device pixels
    QColor scaledPanel_;     // the panel colour scaled_ was made with
    QRegion staleSurface_;   // surface pixels changed since then
    int areaWidth_ = 0, areaHeight_ = 0;
    int wheelRemainder_ = 0;
    qreal zoom_ = 1;
    bool wheelTaken_ = true;
    QRect frame_;
    QImage floating_;
    QPoint floatingAt_;
};

} // namespace quindelo
