// SPDX-License-Identifier: MIT
#include "BoardOrder.h"

namespace quindelo {

int CompareBoardNames(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    const qsizetype n = a.size(), m = b.size();
    while (i < n && j < m) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Leading zeros do not count; then the longer run is the larger number.
            while (i < n && a[i] == u'0' && i + 1 < n && a[i + 1].isDigit())
                ++i;
            while (j < m && b[j] == u'0' && j + 1 < m && b[j + 1].isDigit())
                ++j;
            // ei and ej end the digit runs. Example: "007" against "12" skips to "7", runs of 1
            // and 2 digits, so 7 < 12 gives -1.
            qsizetype ei = i, ej = j;
            while (ei < n && a[ei].isDigit())
                ++ei;
            while (ej < m && b[ej].isDigit())
                ++ej;
            if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
            // Runs of equal length compare digit by digit; j moves with i, so both stop at their
            // run ends.
            for (; i < ei; ++i, ++j)
                if (a[i] != b[j]) return a[i].digitValue() < b[j].digitValue() ? -1 : 1;
            continue;
        }
        // Case folding makes "a" and "A" equal at this step.
        const char32_t x = a[i].toCaseFolded().unicode(), y = b[j].toCaseFolded().unicode();
        if (x != y) return x < y ? -1 : 1;
        ++i, ++j;
    }
    // A name that is a prefix of the other comes first.
    if (i < n || j < m) return i < n ? 1 : -1;
    // Reached for names equal apart from case and leading zeros: "Level 02" comes before "Level
    // 2", and "A" before "a".
    return QString::compare(a, b, Qt::CaseSensitive);
}

} // namespace quindelo
