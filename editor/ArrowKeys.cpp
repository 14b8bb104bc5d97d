// SPDX-License-Identifier: MIT
#include "ArrowKeys.h"

#include <QKeyEvent>

namespace quindelo {

// Only key presses count. The type check comes first because the cast relies on it.
TArrowKey ArrowKeyOf(const QEvent* event) {
    if (!event || event->type() != QEvent::KeyPress) return TArrowKey::None;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Shift stays allowed: on many layouts + needs it.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return TArrowKey::None;
    switch (key->key()) {
    case Qt::Key_Up:
        return TArrowKey::Up;
    case Qt::Key_Down:
        return TArrowKey::Down;
    case Qt::Key_Left:
        return TArrowKey::Left;
    case Qt::Key_Right:
        return TArrowKey::Right;
    // Plus and minus return their own values, separate from the four directions.
    case Qt::Key_Plus:
        return TArrowKey::Plus;
    case Qt::Key_Minus:
        return TArrowKey::Minus;
    default:
        return TArrowKey::None;
    }
}

} // namespace quindelo
