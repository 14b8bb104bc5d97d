// SPDX-License-Identifier: MIT
// The keys that work a dialog's arrow buttons: the four arrow keys and + / -, on the main
// keyboard or the keypad, without Ctrl, Alt or Meta.
#pragma once

class QEvent;

namespace quindelo {

enum class TArrowKey { None, Up, Down, Left, Right, Plus, Minus };

// The arrow key of a key press; None for any other event or key.
TArrowKey ArrowKeyOf(const QEvent* event);

} // namespace quindelo
