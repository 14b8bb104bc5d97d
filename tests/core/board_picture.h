// SPDX-License-Identifier: MIT
// Boards drawn as text for tests. A picture is rows separated by spaces or newlines; each
// character is one cell from (1, 1): '#' a block, '.' an empty open cell, 'A'..'Z' tiles 1..26,
// 'a'..'x' tiles 27..50. The rows give Width and Height.
//
//     auto b = BoardFromPicture("##### #AB.# #####");   // 5 x 3, A at (2,2), B at (3,2)
//     EXPECT_EQ(PatternPicture(*b), "##### #.AB# #####");
#pragma once

#include "model/board.h"
#include "model/elements.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quindelo::test {

// A w x h board whose ring is block and whose inside is open and empty.
inline std::unique_ptr<TBoardRecord> OpenBoard(int w, int h) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = uint8_t(w);
    b->Height = uint8_t(h);
    for (int x = 1; x <= w; ++x)
        for (int y = 1; y <= h; ++y) b->Cells.Set(x, y, (x == 1 || y == 1 || x == w || y == h) ? 1 : 0);
    return b;
}

inline uint8_t TileCodeOf(char c) {
    if (c >= 'A' && c <= 'Z') return uint8_t(c - 'A' + 1);
    if (c >= 'a' && c <= 'x') return uint8_t(c - 'a' + 27);
    return 0;
}

inline char TileCharOf(uint8_t code) {
    if (code >= 1 && code <= 26) return char('A' + code - 1);
    if (code >= 27 && code <= 50) return char('a' + code - 27);
    return '?';
}

inline std::vector<std::string> PictureRows(std::string_view picture) {
    std::vector<std::string> rows;
    std::string row;
    for (char c : picture) {
        if (c == ' ' || c == '\n') {
            if (!row.empty()) rows.push_back(row);
            row.clear();
        } else {
            row += c;
        }
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

// A zeroed record with the picture's cells and tiles, move step 1, no elements.
inline std::unique_ptr<TBoardRecord> BoardFromPicture(std::string_view picture) {
    const std::vector<std::string> rows = PictureRows(picture);
    if (rows.empty() || rows.size() > size_t(kMaxHeight)) throw std::invalid_argument("picture height");
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    b->Height = uint8_t(rows.size());
    b->Width = uint8_t(rows[0].size());
    b->MoveStep = 1;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != rows[0].size() || rows[r].size() > size_t(kMaxWidth))
            throw std::invalid_argument("picture row " + std::to_string(r + 1));
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int x = int(c) + 1, y = int(r) + 1;
            const char ch = rows[r][c];
            if (ch == '#') {
                b->Cells.Set(x, y, 1);
            } else if (ch != '.') {
                const uint8_t code = TileCodeOf(ch);
                if (!code) throw std::invalid_argument(std::string("picture character ") + ch);
                b->Pattern.Tiles.Set(x, y, code);
            }
        }
    }
    return b;
}

// The board's cells and tiles in the same notation, rows separated by single spaces.
inline std::string PatternPicture(const TBoardRecord& b) {
    std::string out;
    for (int y = 1; y <= b.Height && y <= kMaxHeight; ++y) {
        if (y > 1) out += ' ';
        for (int x = 1; x <= b.Width && x <= kMaxWidth; ++x) {
            const uint8_t t = b.Pattern.Tiles.At(x, y);
            out += IsBlock(b, x, y) ? (t ? '!' : '#') : t ? TileCharOf(t) : '.';
        }
    }
    return out;
}

// Element lists are appended as the editor does, without its checks.
inline void AddLink(TBoardRecord& b, int x1, int y1, int x2, int y2) {
    const int n = LinkCount(b.Pattern);
    if (n >= kMaxElements) throw std::length_error("links full");
    b.Pattern.Links[n] = {uint8_t(x1), uint8_t(y1), uint8_t(x2), uint8_t(y2)};
}
inline void AddJump(TBoardRecord& b, int x1, int y1, int s1, int x2, int y2, int s2) {
    const int n = JumpCount(b);
    if (n >= kMaxElements) throw std::length_error("jumps full");
    b.Jumps[n] = {uint8_t(x1), uint8_t(y1), uint8_t(s1), uint8_t(x2), uint8_t(y2), uint8_t(s2)};
}
inline void AddTurn(TBoardRecord& b, int x, int y, int corner) {
    const int n = TurnCount(b);
    if (n >= kMaxElements) throw std::length_error("turns full");
    b.Turns[n] = {uint8_t(x), uint8_t(y), uint8_t(corner)};
}

} // namespace quindelo::test
