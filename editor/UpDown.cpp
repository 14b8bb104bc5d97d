// SPDX-License-Identifier: MIT
#include "UpDown.h"

#include <QToolButton>

#include <algorithm>

namespace quindelo {

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding an arrow keeps emitting clicked. NoFocus leaves the keyboard focus where it was.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// max_ is raised to at least min_, so std::clamp always gets a valid range. The position starts at
// min_.
TUpDown::TUpDown(int min, int max, QWidget* parent)
    : QWidget(parent), ButtonUp(ArrowButton(Qt::UpArrow, this)), ButtonDown(ArrowButton(Qt::DownArrow, this)),
      min_(min), max_(std::max(min, max)), position_(min) {
    ButtonUp->setObjectName("ButtonUp");
    ButtonDown->setObjectName("ButtonDown");
    // Clicks report only the direction; position_ does not change here.
    connect(ButtonUp, &QToolButton::clicked, this, [this] { Q_EMIT clicked(true); });
    connect(ButtonDown, &QToolButton::clicked, this, [this] { Q_EMIT clicked(false); });
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    // Down takes the remainder; for example, a height of 25 gives up 12 and down 13.
    const int upper = height() / 2;
    ButtonUp->setGeometry(0, 0, width(), upper);
    ButtonDown->setGeometry(0, upper, width(), height() - upper);
    QWidget::resizeEvent(event);
}

} // namespace quindelo
