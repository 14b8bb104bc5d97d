// SPDX-License-Identifier: MIT
// A small bar chart of counts by a number of moves: how many positions lie at each distance from
// the solved board, or how many scrambles needed each length of way back. Drawn with the painter;
// hovering over a bar tells its figures.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace quindelo {

class TDistanceChart : public QWidget {
    Q_OBJECT
  public:
    explicit TDistanceChart(QWidget* parent = nullptr);

    // counts[d]: how many of `what` ("position", "scramble") lie at d moves. An empty list hides
    // the chart.
    void SetCounts(std::vector<uint64_t> counts, const QString& caption, const QString& what);
    const std::vector<uint64_t>& Counts() const { return counts_; }
    QString Caption() const { return caption_; }
    // The text a bar's tooltip shows, e.g. "1,234 positions at 17 moves".
    QString BarText(int moves) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

  private:
    // The chart's plot area and the bar under x, or -1.
    QRect PlotRect() const;
    int BarAt(int x) const;

    std::vector<uint64_t> counts_;
    QString caption_, what_;
};

// n grouped as the user's locale groups digits ("2,000,000"); a C locale groups as English does.
QString GroupedNumber(uint64_t n);
// The same for every run of digits in a text made with plain digits.
QString GroupDigits(const QString& text);

} // namespace quindelo
