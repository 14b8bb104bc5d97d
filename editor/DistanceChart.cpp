// SPDX-License-Identifier: MIT
#include "DistanceChart.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>

namespace quindelo {

namespace {

// The plot's height in pixels. sizeHint adds one text line above it for the caption, one below for
// the axis, and 8 pixels of gaps.
constexpr int kPlotHeight = 72;

QLocale NumberLocale() {
    QLocale locale;
    // The C locale, what a machine without a language set reports, would print digits ungrouped.
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Clears OmitGroupSeparator, since a locale may carry it and would otherwise print the digits
    // ungrouped.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString GroupedNumber(uint64_t n) {
    // For example, 2000000 becomes "2,000,000" in an English locale.
    return NumberLocale().toString(qulonglong(n));
}

// Copies the text between digit runs unchanged and regroups each run. "12345 of 678" becomes
// "12,345 of 678". A run too long for toULongLong converts to 0.
QString GroupDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString out;
    qsizetype last = 0;
    for (auto it = digits.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += GroupedNumber(m.captured().toULongLong());
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

TDistanceChart::TDistanceChart(QWidget* parent) : QWidget(parent) {
    setObjectName("DistanceChart");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Starts hidden; SetCounts shows the chart only when it gets a non-empty list.
    hide();
}

void TDistanceChart::SetCounts(std::vector<uint64_t> counts, const QString& caption, const QString& what) {
    counts_ = std::move(counts);
    caption_ = caption;
    what_ = what;
    setVisible(!counts_.empty());
    // Showing or hiding the chart changes the layout, so the geometry is announced again before
    // the repaint.
    updateGeometry();
    update();
}

QString TDistanceChart::BarText(int moves) const {
    // Returns an empty string for a distance outside the list, which leaves no text for the
    // tooltip.
    if (moves < 0 || size_t(moves) >= counts_.size()) return {};
    const uint64_t n = counts_[size_t(moves)];
    // With counts[17] = 1234 and what = "position", this gives "1,234 positions at 17 moves". The
    // plural s is dropped only for a count of exactly 1.
    return QStringLiteral("%1 %2%3 at %4 move%5")
        .arg(GroupedNumber(n), what_, n == 1 ? QString() : QStringLiteral("s"))
        .arg(moves)
        .arg(moves == 1 ? QString() : QStringLiteral("s"));
}

QSize TDistanceChart::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {420, kPlotHeight + 2 * fm.height() + 8};
}

QSize TDistanceChart::minimumSizeHint() const {
    return {200, sizeHint().height()};
}

QRect TDistanceChart::PlotRect() const {
    const QFontMetrics fm = fontMetrics();
    // The plot sits under the caption line with a 4-pixel gap and spans the widget's full width.
    return QRect(0, fm.height() + 4, width(), kPlotHeight);
}

int TDistanceChart::BarAt(int x) const {
    const QRect plot = PlotRect();
    if (counts_.empty() || x < plot.left() || x > plot.right()) return -1;
    // Maps x to a bar by the same proportion the painter uses, in 64-bit to avoid overflow. With a
    // width of 420 and 21 bars, x 0..19 gives bar 0 and x 20 gives bar 1. The min keeps the result
    // a valid index.
    return std::min(int(counts_.size()) - 1, int(int64_t(x - plot.left()) * int64_t(counts_.size()) / plot.width()));
}

void TDistanceChart::paintEvent(QPaintEvent*) {
    if (counts_.empty()) return;
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const QPalette& pal = palette();
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(QRect(0, 0, width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, caption_);

    const QRect plot = PlotRect();
    p.fillRect(plot, pal.color(QPalette::Base));
    const uint64_t most = *std::max_element(counts_.begin(), counts_.end());
    const int n = int(counts_.size());
    const QColor bar = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);
    int peak = 0;
    for (int d = 0; d < n; ++d) {
        // Strict > keeps the first of equal highest bars as the peak.
        if (counts_[size_t(d)] > counts_[size_t(peak)]) peak = d;
        // Empty bars are skipped. An all-zero list draws no bars, which also avoids dividing by
        // zero below.
        if (!counts_[size_t(d)] || !most) continue;
        // Each edge is computed from the bar's index rather than summed from the previous bar, so
        // rounding never builds up and the bars fill the width exactly.
        const int x0 = plot.left() + int(int64_t(d) * plot.width() / n);
        const int x1 = plot.left() + int(int64_t(d + 1) * plot.width() / n);
        // Any bar with something in it shows at least a pixel.
        const int h = std::max(1, int(double(counts_[size_t(d)]) / double(most) * (plot.height() - 2)));
        // Bars wider than 3 pixels lose one pixel, leaving a gap between neighbours.
        p.fillRect(QRect(x0, plot.bottom() - h + 1, std::max(1, x1 - x0 - (x1 - x0 > 3 ? 1 : 0)), h), bar);
    }
    p.setPen(pal.color(QPalette::Mid));
    // A one-pixel pen draws one pixel past the rectangle, so the rectangle shrinks by one to keep
    // the border inside the plot.
    p.drawRect(plot.adjusted(0, 0, -1, -1));

    // The axis: where it starts, where the most lie, where it ends.
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect axis(0, plot.bottom() + 3, width(), fm.height());
    // The x of bar d's middle, (2d+1)·width/(2n). With width 420 and n = 21, bar 10 centres at
    // 210.
    const auto centre = [&](int d) { return plot.left() + int((int64_t(d) * 2 + 1) * plot.width() / (2 * n)); };
    p.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
    const QString last = QStringLiteral("%1 moves").arg(n - 1);
    p.drawText(axis, Qt::AlignRight | Qt::AlignVCenter, last);
    const QString top = QString::number(peak);
    const int tw = fm.horizontalAdvance(top);
    const int tx = centre(peak) - tw / 2;
    // The peak's label is drawn only when it clears the "0" and the last label by 6 pixels, so the
    // three labels never overlap.
    if (tx > fm.horizontalAdvance(QStringLiteral("0")) + 6 && tx + tw < width() - fm.horizontalAdvance(last) - 6)
        p.drawText(QRect(tx, axis.top(), tw, axis.height()), Qt::AlignCenter, top);
}

bool TDistanceChart::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int d = PlotRect().contains(help->pos()) ? BarAt(help->pos().x()) : -1;
        if (d >= 0) QToolTip::showText(help->globalPos(), BarText(d), this);
        else QToolTip::hideText();
        // The event is consumed in both cases, so a pointer outside every bar hides any tooltip
        // still showing.
        return true;
    }
    return QWidget::event(e);
}

} // namespace quindelo
