// SPDX-License-Identifier: MIT
#include "BoardImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quindelo {

TBoardImage::TBoardImage(const QImage& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The floor of the device pixel ratio, at least 1, times the zoom gives the device pixels per
// surface pixel; dividing by the ratio turns them into widget pixels. At ratio 1.5 and zoom 1 this
// is 1/1.5 ≈ 0.667, one device pixel; at ratio 2 and zoom 1.5 it is 1.5, three device pixels.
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
    // Rounded up so the widget holds the whole area: 960 wide at scale 0.667 gives 640.
    return QSize(int(std::ceil(areaWidth_ * s)), int(std::ceil(areaHeight_ * s)));
}

void TBoardImage::SetBoardArea(int width, int height) {
    // Every drawing passes here; repainting is the business of whoever drew.
    if (width == areaWidth_ && height == areaHeight_) return;
    areaWidth_ = width;
    areaHeight_ = height;
    // A null scaled copy makes the next UpdateScaled draw it whole at the new size.
    scaled_ = QImage();
    resize(sizeHint());
    update();
    Q_EMIT AreaChanged();
}

void TBoardImage::SetZoom(qreal zoom) {
    // A zoom of zero or below is ignored, as is the zoom already in effect.
    if (zoom <= 0 || zoom == zoom_) return;
    zoom_ = zoom;
    scaled_ = QImage();
    resize(sizeHint());
    update();
}

QRect TBoardImage::WidgetRect(const QRect& surfaceRect) const {
    const qreal s = Scale();
    // At scale 1 the rectangle passes unchanged; otherwise it is rounded outward to whole widget
    // pixels, so surface x 1 with width 1 at scale 1.5 covers 1.5 to 3 and becomes 1 to 3.
    QRect r = s == 1 ? surfaceRect
                     : QRectF(surfaceRect.x() * s, surfaceRect.y() * s, surfaceRect.width() * s,
                              surfaceRect.height() * s)
                           .toAlignedRect();
    // Smoothing blends each screen pixel with its neighbours beyond the rectangle.
    if (!Crisp()) r.adjust(-1, -1, 1, 1);
    return r;
}

void TBoardImage::UpdatePixels(const QRect& surfaceRect, bool now) {
    if (surfaceRect.isEmpty()) return;
    // Stale pixels are only collected while a scaled copy exists; without one, UpdateScaled draws
    // it whole anyway.
    if (!scaled_.isNull()) staleSurface_ += surfaceRect;
    const QRect r = WidgetRect(surfaceRect);
    // repaint paints before returning; a hidden widget falls back to a queued update.
    if (now && isVisible()) repaint(r);
    else update(r);
}

QPoint TBoardImage::SurfacePixel(const QPointF& position) const {
    const qreal s = Scale();
    const int x = int(std::floor(position.x() / s)), y = int(std::floor(position.y() / s));
    // Floor rather than rounding keeps each surface pixel's whole span mapping to it; with an
    // empty area both coordinates clamp to 0.
    return {std::clamp(x, 0, std::max(0, areaWidth_ - 1)), std::clamp(y, 0, std::max(0, areaHeight_ - 1))};
}

void TBoardImage::PaintSmoothed(QPainter& p) const {
    // A smoothed picture need not end on a whole screen pixel: the rest shows the panel.
    p.fillRect(rect(), scaledPanel_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(Scale(), Scale());
    p.drawImage(QPointF(0, 0), surface_, QRectF(0, 0, areaWidth_, areaHeight_));
}

void TBoardImage::UpdateScaled() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    const QColor panel = palette().color(QPalette::Window);
    // A new size, pixel ratio or panel colour makes the old copy useless, so it is drawn whole and
    // the stale region is emptied.
    if (scaled_.size() != pixels || scaled_.devicePixelRatio() != ratio || scaledPanel_ != panel) {
        scaled_ = QImage(pixels, QImage::Format_RGB32);
        scaled_.setDevicePixelRatio(ratio);
        scaledPanel_ = panel;
        staleSurface_ = QRegion();
        QPainter p(&scaled_);
        PaintSmoothed(p);
        return;
    }
    if (staleSurface_.isEmpty()) return;
    // The painter works out each row of pixels as a whole, from its left end: only whole rows
    // scaled again come out exactly as in a whole picture.
    QRegion rows;
    for (const QRect& r : staleSurface_) {
        const QRect w = WidgetRect(r);
        // Each stale rectangle is widened to the full widget width, from column 0.
        rows += QRect(0, w.top(), width(), w.height());
    }
    staleSurface_ = QRegion();
    // Clipped to the widget, since the widened rows can reach past its edges.
    for (const QRect& r : rows & rect()) {
        QPainter p(&scaled_);
        p.setClipRect(r);
        PaintSmoothed(p);
    }
}

void TBoardImage::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Three paths: the scaled copy when smoothed, a direct copy at scale 1, and a scaled painter
    // at crisp zooms.
    if (Smoothed()) {
        UpdateScaled();
        p.drawImage(QPointF(0, 0), scaled_);
        PaintOverlay(p);
        return;
    }
    // A new pixel ratio may have made the zoom crisp.
    scaled_ = QImage();
    staleSurface_ = QRegion();
    const qreal s = Scale();
    const QRect area(0, 0, areaWidth_, areaHeight_);
    if (s == 1) {
        for (const QRect& r : event->region()) {
            const QRect shown = r & area;
            p.drawImage(shown.topLeft(), surface_, shown);
        }
        PaintOverlay(p);
        return;
    }
    p.scale(s, s);
    // The inverse maps each region rectangle back to surface pixels: at scale 2, widget pixels 10
    // to 20 map to surface pixels 5 to 10.
    const QTransform back = p.transform().inverted();
    for (const QRect& r : event->region()) {
        const QRect shown = back.mapRect(QRectF(r)).toAlignedRect() & area;
        p.drawImage(shown.topLeft(), surface_, shown);
    }
    PaintOverlay(p);
}

void TBoardImage::SetFrame(const QRect& surfaceRect) {
    if (surfaceRect == frame_) return;
    // Both the old place and the new one are repainted, so the old frame is erased.
    UpdateAround(frame_);
    frame_ = surfaceRect;
    UpdateAround(frame_);
}

void TBoardImage::SetFloating(const QImage& picture, const QPoint& surfaceTopLeft) {
    // Two null pictures leave nothing to erase or draw.
    if (picture.isNull() && floating_.isNull()) return;
    UpdateAround(QRect(floatingAt_, floating_.size()));
    floating_ = picture;
    floatingAt_ = surfaceTopLeft;
    UpdateAround(QRect(floatingAt_, floating_.size()));
}

void TBoardImage::UpdateAround(const QRect& surfaceRect) {
    // A margin of 3 widget pixels is added around the rectangle, beyond WidgetRect's own.
    if (!surfaceRect.isEmpty()) update(WidgetRect(surfaceRect).adjusted(-3, -3, 3, 3));
}

void TBoardImage::PaintOverlay(QPainter& p) const {
    if (frame_.isEmpty() && floating_.isNull()) return;
    // paintEvent may have scaled the painter; the overlay computes its own widget coordinates
    // instead.
    p.resetTransform();
    const qreal s = Scale();
    auto widget = [s](const QRect& r) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); };
    if (!floating_.isNull()) {
        p.save();
        p.setOpacity(0.5);
        p.setRenderHint(QPainter::SmoothPixmapTransform, !Crisp());
        p.drawImage(widget(QRect(floatingAt_, floating_.size())), floating_);
        p.restore();
    }
    if (!frame_.isEmpty()) {
        // Black dashes on white show on light and dark boards alike.
        const QRectF r = widget(frame_).adjusted(1, 1, -1, -1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(r);
        p.setPen(QPen(Qt::black, 2, Qt::DashLine));
        p.drawRect(r);
    }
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
    // Integer division truncates towards zero, so the remainder keeps its sign: three pieces of 50
    // give one step and leave 30, and -200 gives -1 step and leaves -80.
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (steps) {
        const QPoint px = SurfacePixel(event->position());
        Q_EMIT Wheel(steps, event->buttons(), px.x(), px.y());
    }
    // Reported steps or not, the event is accepted or passed on as SetWheelTaken chose.
    event->setAccepted(wheelTaken_);
}

} // namespace quindelo
