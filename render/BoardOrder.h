// SPDX-License-Identifier: MIT
// The order a set of boards is shown in by the Board Browser and the contact sheet: by name as
// people count, so "Level 2" comes before "Level 10", without regard to case.
#pragma once

#include <QString>

namespace quindelo {

// Negative, zero or positive as `a` comes before, with or after `b`. Runs of digits compare by
// their value; everything else character by character, case folded; names equal so far compare
// as plain case-sensitive strings, so that the order is total.
int CompareBoardNames(const QString& a, const QString& b);
inline bool BoardNameLess(const QString& a, const QString& b) { return CompareBoardNames(a, b) < 0; }

} // namespace quindelo
