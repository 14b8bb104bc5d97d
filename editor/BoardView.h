// SPDX-License-Identifier: MIT
// The board panel's view of ImageMain: the picture centred as before, scaled down smoothly to fit
// a panel smaller than it (never above 100 %), or shown at a zoom step with scroll bars where it
// does not fit. The view itself is transparent and frameless, so the panel shows around it.
#pragma once

#include <QScrollArea>
#include <QString>

#include <array>

namespace quindelo {

class TBoardImage;

class TBoardView : public QScrollArea {
    Q_OBJECT
  public:
    // Takes `image` into the view.
    TBoardView(TBoardImage* image, QWidget* parent);

    TBoardImage* Image() const { return image_; }
    // 50 %, 67 %, 75 %, 100 %, 150 %, 200 %, 300 %, 400 %.
    static const std::array<qreal, 8>& ZoomSteps();
    // Fitting: 100 %, or less when the panel is smaller than the picture.
    bool Fitting() const { return step_ < 0; }
    // The zoom in effect.
    qreal Zoom() const;
    // The zoom in effect as a whole percent and " %": "100 %", "69 %".
    QString ZoomText() const;
    // Ctrl+= (and Ctrl++) zooms in, Ctrl+- out, Ctrl+0 back to fitting, anywhere in `window`.
    void AddZoomShortcuts(QWidget* window);

  public Q_SLOTS:
    // The next zoom step above or below the zoom in effect; the point at the centre of the view
    // stays there.
    void ZoomIn();
    void ZoomOut();
    // Back to fitting.
    void ZoomReset();

  Q_SIGNALS:
    // The zoom in effect changed (a step, or fitting to a new panel or board size).
    void ZoomChanged(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Ctrl+wheel zooms, over the picture or beside it; the point under the pointer stays there.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    qreal FitZoom() const;
    // Brings the picture to the zoom in effect, keeping the surface point under `anchor` (a
    // viewport position) in place.
    void Apply(QPointF anchor);
    void Step(int direction, QPointF anchor);
    bool CtrlWheel(QWheelEvent* event, QPointF anchor);

    TBoardImage* image_;
    int step_ = -1; // index into ZoomSteps; -1 fitting
    int wheelRemainder_ = 0;
    QString shownText_;
};

} // namespace quindelo
