// SPDX-License-Identifier: MIT
#include "BoardView.h"

#include "BoardImage.h"

#include <QKeySequence>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quindelo {

namespace {

// Used in Step so that a zoom within floating-point error of a step, such as 2/3, counts as that
// step and is not stepped to again.
constexpr qreal kSame = 1e-6; // zooms closer than this are one

} // namespace

// The image is not resized with the view; the scroll area keeps it at its own size and centres it
// while it fits.
TBoardView::TBoardView(TBoardImage* image, QWidget* parent) : QScrollArea(parent), image_(image) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setWidget(image);
    // The panel behind shows around the picture; the picture paints itself whole.
    viewport()->setAutoFillBackground(false);
    image->setAutoFillBackground(false);
    // A new board or area size changes the picture, so the zoom is applied again around the view's
    // centre.
    connect(image, &TBoardImage::AreaChanged, this, [this] { Apply(QPointF(viewport()->rect().center())); });
    // Starts the shown text at the current zoom, so the first ZoomChanged comes only with a real
    // change.
    shownText_ = ZoomText();
}

const std::array<qreal, 8>& TBoardView::ZoomSteps() {
    static const std::array<qreal, 8> steps{0.5, 2.0 / 3.0, 0.75, 1, 1.5, 2, 3, 4};
    return steps;
}

qreal TBoardView::FitZoom() const {
    // The scale at zoom 1 for the screen's pixel ratio, so the fit is worked out in
    // device-independent pixels.
    const qreal base = TBoardImage::ScaleFor(1, image_->devicePixelRatioF());
    if (image_->AreaWidth() <= 0 || image_->AreaHeight() <= 0) return 1;
    const QSize room = maximumViewportSize();
    // The axis with less room decides: a 1000 x 500 area in an 800 x 600 room at base 1 gives
    // min(0.8, 1.2) = 0.8.
    const qreal fit =
        std::min(room.width() / (image_->AreaWidth() * base), room.height() / (image_->AreaHeight() * base));
    // A hair less, so that the picture's size rounded up to whole pixels still fits.
    return fit >= 1 ? 1 : std::max<qreal>(fit * (1 - 1e-9), 0.01);
}

qreal TBoardView::Zoom() const {
    return Fitting() ? FitZoom() : ZoomSteps()[static_cast<std::size_t>(step_)];
}

QString TBoardView::ZoomText() const {
    // Rounds half up to a whole percent: a zoom of 0.6875 gives 68.75 + 0.5 = 69.25, floored to
    // "69 %".
    return QStringLiteral("%1 %").arg(int(std::floor(Zoom() * 100 + 0.5)));
}

void TBoardView::Apply(QPointF anchor) {
    // The surface point under the anchor, before.
    const qreal before = image_->Scale();
    // The point of the picture under the anchor in unscaled units: an anchor at 200 with the image
    // at 0 and scale 1 gives 200.
    const QPointF surface = (anchor - QPointF(image_->pos())) / before;
    image_->SetZoom(Zoom());
    const qreal after = image_->Scale();
    if (after != before) {
        // Scrolling moves the picture; where it fits, the view centres it and ignores the bars.
        const QPointF scroll = surface * after - anchor;
        horizontalScrollBar()->setValue(int(std::lround(scroll.x())));
        verticalScrollBar()->setValue(int(std::lround(scroll.y())));
    }
    const QString text = ZoomText();
    // The signal is sent only when the rounded text changes, so a resize that moves the fit zoom a
    // fraction sends nothing.
    if (text != shownText_) {
        shownText_ = text;
        Q_EMIT ZoomChanged(text);
    }
}

void TBoardView::Step(int direction, QPointF anchor) {
    const qreal zoom = Zoom();
    const auto& steps = ZoomSteps();
    int next = -1;
    for (int i = 0; i < int(steps.size()); ++i)
        if (direction > 0 ? steps[i] > zoom + kSame && next < 0 : steps[i] < zoom - kSame) next = i;
    if (next < 0) return; // already at the end of the steps
    step_ = next;
    Apply(anchor);
}

void TBoardView::ZoomIn() {
    Step(+1, QPointF(viewport()->rect().center()));
}

void TBoardView::ZoomOut() {
    Step(-1, QPointF(viewport()->rect().center()));
}

void TBoardView::ZoomReset() {
    step_ = -1;
    Apply(QPointF(viewport()->rect().center()));
}

void TBoardView::AddZoomShortcuts(QWidget* window) {
    // Both keys zoom in, since on many layouts '+' needs Shift while '=' does not.
    for (const char* keys : {"Ctrl+=", "Ctrl++"})
        connect(new QShortcut(QKeySequence(keys), window), &QShortcut::activated, this, &TBoardView::ZoomIn);
    connect(new QShortcut(QKeySequence("Ctrl+-"), window), &QShortcut::activated, this, &TBoardView::ZoomOut);
    connect(new QShortcut(QKeySequence("Ctrl+0"), window), &QShortcut::activated, this,
            &TBoardView::ZoomReset);
}

void TBoardView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Only a fitting zoom depends on the view's size; a fixed step is left as it is.
    if (Fitting()) Apply(QPointF(viewport()->rect().center()));
}

bool TBoardView::CtrlWheel(QWheelEvent* event, QPointF anchor) {
    if (!(event->modifiers() & Qt::ControlModifier)) return false;
    // Wheel deltas are summed and every 120 units make one step: touchpad deltas of 40, 40 and 50
    // give 130, so one step with 10 left over; C++ division truncates, so -130 also gives one step
    // with -10 left.
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    for (int i = 0; i < std::abs(steps); ++i)
        Step(steps > 0 ? +1 : -1, anchor);
    event->accept();
    return true;
}

void TBoardView::wheelEvent(QWheelEvent* event) {
    // Wheel events reach the view from its viewport, in viewport coordinates.
    if (!CtrlWheel(event, event->position())) QScrollArea::wheelEvent(event);
}

bool TBoardView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The position is mapped from the image to the viewport, so the anchor is in the same
        // coordinates as in wheelEvent; returning true stops the event reaching the image.
        if (CtrlWheel(wheel, image_->mapTo(viewport(), wheel->position()))) return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace quindelo
