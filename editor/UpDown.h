// SPDX-License-Identifier: MIT
// The spin button of Move Step and Board Size.
#pragma once

#include <QWidget>

class QToolButton;

namespace quindelo {

// A spin button: an up and a down arrow and a position kept within Min..Max, without
// wrapping. A click reports its direction; whoever handles it moves the position.
class TUpDown : public QWidget {
    Q_OBJECT
  public:
    TUpDown(int min, int max, QWidget* parent);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Clamped to Min..Max.
    void SetPosition(int position);

    QToolButton* ButtonUp;
    QToolButton* ButtonDown;

  Q_SIGNALS:
    void clicked(bool up);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int min_, max_, position_;
};

} // namespace quindelo
