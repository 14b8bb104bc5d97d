// SPDX-License-Identifier: MIT
#include "board.h"

namespace quindelo {

// TPattern holds only bytes, so a single memset clears tiles and links together.
void ClearPattern(TPattern& p) { std::memset(&p, 0, sizeof p); }

namespace {

template <class Table> void ClearNames(Table& t) {
    // Only the length bytes are zeroed; the character bytes keep what they held.
    for (auto& n : t.Names) n.Length = 0;
}

template <class Table> void CopyNames(const Table& from, Table& to) {
    // Raw() cuts a length byte above 12 to 12, and SetRaw copies only those characters. Bytes
    // after the text in the destination keep their old values.
    for (int k = 0; k < 10; ++k) to.Names[k].SetRaw(from.Names[k].Raw());
}

} // namespace

void ResetRankTables(TBoardRecord& b) {
    for (auto& t : b.MainRanks) {
        ClearNames(t);
        // MainRanks start at 65000; every grid and extra table starts at 0.
        for (auto& v : t.Values) v = 65000;
    }
    for (auto& plane : b.GridRanks)
        for (auto& row : plane)
            for (auto& t : row) {
                ClearNames(t);
                for (auto& v : t.Values) v = 0;
            }
    for (auto& row : b.ExtraRanks)
        for (auto& t : row) {
            ClearNames(t);
            for (auto& v : t.Values) v = 0;
        }
}

void NewBoard(TBoardRecord& b) {
    b.Width = 6;
    b.Height = 6;
    b.Cells.Clear();
    // Cells 1..6 in both directions become blocks. Column 0, row 0, column 7, row 7 and beyond
    // stay open, because Clear zeroed the whole grid first.
    for (int x = 1; x <= b.Width; ++x)
        for (int y = 1; y <= b.Height; ++y) b.Cells.Set(x, y, 1);
    ClearPattern(b.Pattern);
    std::memset(b.TextLayer, 0, sizeof b.TextLayer);
    std::memset(b.Jumps, 0, sizeof b.Jumps);
    std::memset(b.Turns, 0, sizeof b.Turns);
    ResetRankTables(b);
    b.MoveStep = 1;
    b.BoardName.Length = 0;
    b.AuthorName.Length = 0;
    b.RecommendedTileSet.Length = 0;
}

void CopyBoardContent(const TBoardRecord& s, TBoardRecord& d) {
    d.Width = s.Width;
    d.Height = s.Height;
    d.Cells = s.Cells;
    d.Pattern = s.Pattern;
    std::memcpy(d.TextLayer, s.TextLayer, sizeof d.TextLayer);
    std::memcpy(d.Jumps, s.Jumps, sizeof d.Jumps);
    std::memcpy(d.Turns, s.Turns, sizeof d.Turns);
    // The loop bounds, 2, 3 x 3 x 2 and 2 x 2, match the array dimensions in TBoardRecord. Only
    // names and values are copied, so each TRankTable's Filler keeps the destination's bytes.
    for (int t = 0; t < 2; ++t) {
        CopyNames(s.MainRanks[t], d.MainRanks[t]);
        std::memcpy(d.MainRanks[t].Values, s.MainRanks[t].Values, sizeof d.MainRanks[t].Values);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int t = 0; t < 2; ++t) {
                CopyNames(s.GridRanks[i][j][t], d.GridRanks[i][j][t]);
                std::memcpy(d.GridRanks[i][j][t].Values, s.GridRanks[i][j][t].Values,
                            sizeof d.GridRanks[i][j][t].Values);
            }
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            CopyNames(s.ExtraRanks[i][j], d.ExtraRanks[i][j]);
            std::memcpy(d.ExtraRanks[i][j].Values, s.ExtraRanks[i][j].Values, sizeof d.ExtraRanks[i][j].Values);
        }
}

namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to their C1 control.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only one-, two- and three-byte forms are written. That is enough here, since every Windows-1252
// code point is below 0x10000. Example: U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char FromCodePoint(char32_t cp) {
    // ASCII and U+00A0..U+00FF map to the byte of the same value. Everything else must be found in
    // kHigh, for example U+2019 at index 18, which gives byte 0x92.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return char(0x80 + i);
    // Any code point outside both ranges and missing from kHigh, such as U+0080 or U+4E00, becomes
    // '?'.
    return '?';
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Only bytes 0x80..0x9F are looked up in kHigh. Every other byte is its own code point.
    for (unsigned char c : bytes) AppendUtf8(out, c >= 0x80 && c < 0xA0 ? char32_t(kHigh[c - 0x80]) : char32_t(c));
    return out;
}

bool Cp1252Holds(char32_t cp) {
    // A '?' typed by the author is a real character, so it is allowed even though FromCodePoint
    // also returns '?' for failures.
    return cp == U'?' || FromCodePoint(cp) != '?';
}

std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = s[i];
        // The value of extra is the number of continuation bytes the lead byte announces. It is -1
        // for a stray continuation byte or an invalid lead byte.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // A sequence cut off by the end of the input, such as a lone 0xC3 as the last byte, gives
        // one '?'.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out += '?';
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is consumed, so the byte that broke the sequence is read again as a
        // new start.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out += FromCodePoint(cp);
        // A four-byte sequence decodes to a code point above 0xFFFF, which FromCodePoint turns
        // into a single '?'.
        i += size_t(extra) + 1;
    }
    return out;
}

} // namespace quindelo
