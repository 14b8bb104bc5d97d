// SPDX-License-Identifier: MIT
// ImageMain: shows the board's part of the renderer's 960 x 720 surface pixel for pixel, and
// hands mouse events on in surface pixels. At a device pixel ratio above 1 it scales by a whole
// number, without smoothing, so the cells stay crisp.
#pragma once

#include <QImage>
#include <QWidget>

namespace quindelo {

class TBoardImage : public QWidget {
    Q_OBJECT
  public:
    TBoardImage(const QImage& surface, QWidget* parent);

    // Shows the top-left width x height pixels of the surface; the widget takes that size.
    // The caller repaints what it drew.
    void SetBoardArea(int width, int height);
    int AreaWidth() const { return areaWidth_; }
    int AreaHeight() const { return areaHeight_; }
    // Repaints the given surface pixels on the screen: soon, or at once when `now` is set.
    void UpdatePixels(const QRect& surfaceRect, bool now = false);
    // The surface pixel under a widget position, clamped to the board area.
    QPoint SurfacePixel(const QPointF& position) const;
    // Widget size for the area at the current pixel ratio.
    QSize sizeHint() const override;

  Q_SIGNALS:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Wheel(int steps, Qt::MouseButtons buttons, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Widget (logical) pixels per surface pixel: a whole number of device pixels.
    qreal Scale() const;

    const QImage& surface_;
    int areaWidth_ = 0, areaHeight_ = 0;
    int wheelRemainder_ = 0;
};

} // namespace quindelo
