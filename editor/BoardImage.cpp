// SPDX-License-Identifier: MIT
#include "BoardImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quindelo {

TBoardImage::TBoardImage(const QImage& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

qreal TBoardImage::ScaleFor(qreal zoom, qreal devicePixelRatio) {
    const qreal whole = std::max<qreal>(1, std::floor(devicePixelRatio));
    return whole * zoom / devicePixelRatio;
}

qreal TBoardImage::Scale() const {
    return ScaleFor(zoom_, devicePixelRatioF());
}

bool TBoardImage::Crisp() const {
    const qreal device = std::max<qreal>(1, std::floor(devicePixelRatioF())) * zoom_;
    return std::abs(device - std::round(device)) < 1e-9;
}

QSize TBoardImage::sizeHint() const {
    const qreal s = Scale();
    return QSize(int(std::ceil(areaWidth_ * s)), int(std::ceil(areaHeight_ * s)));
}

void TBoardImage::SetBoardArea(int width, int height) {
    // Every drawing passes here; repainting is the business of whoever drew.
    if (width == areaWidth_ && height == areaHeight_) return;
    areaWidth_ = width;
    areaHeight_ = height;
    resize(sizeHint());
    update();
    Q_EMIT AreaChanged();
}

void TBoardImage::SetZoom(qreal zoom) {
    if (zoom <= 0 || zoom == zoom_) return;
    zoom_ = zoom;
    resize(sizeHint());
    update();
}

void TBoardImage::UpdatePixels(const QRect& surfaceRect, bool now) {
    const qreal s = Scale();
    QRect r = s == 1 ? surfaceRect
                     : QRectF(surfaceRect.x() * s, surfaceRect.y() * s, surfaceRect.width() * s,
                              surfaceRect.height() * s)
                           .toAlignedRect();
    // Smoothing blends each screen pixel with its neighbours beyond the rectangle.
    if (!Crisp()) r.adjust(-1, -1, 1, 1);
    if (now && isVisible()) repaint(r);
    else update(r);
}

QPoint TBoardImage::SurfacePixel(const QPointF& position) const {
    const qreal s = Scale();
    const int x = int(std::floor(position.x() / s)), y = int(std::floor(position.y() / s));
    return {std::clamp(x, 0, std::max(0, areaWidth_ - 1)), std::clamp(y, 0, std::max(0, areaHeight_ - 1))};
}

void TBoardImage::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal s = Scale();
    const QRect area(0, 0, areaWidth_, areaHeight_);
    if (s == 1) {
        const QRect r = event->rect() & area;
        p.drawImage(r.topLeft(), surface_, r);
        return;
    }
    const bool crisp = Crisp();
    // A smoothed picture need not end on a whole screen pixel: the rest shows the panel.
    if (!crisp) p.fillRect(event->rect(), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::SmoothPixmapTransform, !crisp);
    p.scale(s, s);
    QRect r = p.transform().inverted().mapRect(QRectF(event->rect())).toAlignedRect();
    // Smoothing reads the neighbours of the pixels it draws: hand it a wider piece, the
    // painter keeps to the exposed rectangle.
    if (!crisp) r.adjust(-2, -2, 2, 2);
    r &= area;
    p.drawImage(r.topLeft(), surface_, r);
}

void TBoardImage::mousePressEvent(QMouseEvent* event) {
    const QPoint px = SurfacePixel(event->position());
    Q_EMIT MouseDown(event->button(), event->modifiers(), px.x(), px.y());
}

void TBoardImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint px = SurfacePixel(event->position());
    Q_EMIT MouseMove(event->buttons(), event->modifiers(), px.x(), px.y());
}

void TBoardImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint px = SurfacePixel(event->position());
    Q_EMIT MouseUp(event->button(), event->modifiers(), px.x(), px.y());
}

void TBoardImage::wheelEvent(QWheelEvent* event) {
    // One notch is 120; touchpads deliver it in pieces.
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (steps) {
        const QPoint px = SurfacePixel(event->position());
        Q_EMIT Wheel(steps, event->buttons(), px.x(), px.y());
    }
    event->setAccepted(wheelTaken_);
}

} // namespace quindelo
