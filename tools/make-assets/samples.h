// SPDX-License-Identifier: MIT
// The sample boards of the default application folder, drawn as text pictures: '#' a block,
// '.' an empty space, any other character a tile whose code the board's key gives.
#pragma once

#include "model/board.h"
#include "model/elements.h"

#include <memory>
#include <string>
#include <vector>

namespace quindelo::samples {

struct SampleBoard {
    std::string file; // file name in Boards, without ".BRD"
    std::unique_ptr<TBoardRecord> board;
};

struct TextLine {
    int column, row; // character cell of the first character, 1-based
    std::string text;
};

struct Sample {
    const char* file;
    const char* name;
    const char* tileSet;
    std::vector<std::string> picture;
    std::vector<std::pair<char, int>> key; // picture character -> tile code
    std::vector<TLink> links;
    std::vector<TJumpPair> jumps;
    std::vector<TTurn> turns;
    std::vector<TextLine> text;
};

inline constexpr const char* kSampleAuthor = "Quindelo Team";

// A line of text centred on the top ring of a board w cells wide, clear of the frame.
inline TextLine TopRingText(int w, const std::string& text) {
    return {(6 * w - int(text.size())) / 2 + 1, 3, text};
}

inline std::unique_ptr<TBoardRecord> BuildSample(const Sample& s) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = uint8_t(s.picture[0].size());
    b->Height = uint8_t(s.picture.size());
    b->Cells.Clear();
    for (int y = 1; y <= b->Height; ++y)
        for (int x = 1; x <= b->Width; ++x) {
            const char ch = s.picture[y - 1][x - 1];
            b->Cells.Set(x, y, ch == '#' ? 1 : 0);
            if (ch == '#' || ch == '.') continue;
            for (const auto& [k, code] : s.key)
                if (k == ch) b->Pattern.Tiles.Set(x, y, uint8_t(code));
        }
    for (size_t i = 0; i < s.links.size() && i < kMaxElements; ++i)
        b->Pattern.Links[i] = s.links[i];
    for (size_t i = 0; i < s.jumps.size() && i < kMaxElements; ++i)
        b->Jumps[i] = s.jumps[i];
    for (size_t i = 0; i < s.turns.size() && i < kMaxElements; ++i)
        b->Turns[i] = s.turns[i];
    for (const TextLine& t : s.text)
        for (size_t i = 0; i < t.text.size(); ++i)
            SetText(*b, t.column + int(i), t.row, uint8_t(t.text[i]));
    b->MoveStep = 1;
    b->BoardName.SetRaw(s.name);
    b->AuthorName.SetRaw(kSampleAuthor);
    b->RecommendedTileSet.SetRaw(s.tileSet);
    NormaliseBoard(*b);
    return b;
}

inline std::vector<Sample> SampleDefinitions() {
    std::vector<Sample> out;

    // The classic sliding picture: 24 tiles of the Picture set and one gap.
    Sample classic{"Classic 24", "Classic 24", "TS - Default", {}, {}, {}, {}, {}, {}};
    classic.picture = {
        "#######", //
        "#ABCDE#", //
        "#FGHIJ#", //
        "#KLMNO#", //
        "#PQRST#", //
        "#UVWX.#", //
        "#######",
    };
    for (int i = 0; i < 24; ++i)
        classic.key.push_back({char('A' + i), (i / 5) * 10 + 6 + i % 5});
    classic.text = {TopRingText(7, "CLASSIC 24")};
    out.push_back(std::move(classic));

    // The Link set picture with tiles linked in pairs, which move together.
    Sample linked{"Linked Sunset", "Linked Sunset", "TS - Marble", {}, {}, {}, {}, {}, {}};
    linked.picture = {
        "#######", //
        "#ABCD.#", //
        "#EFGH.#", //
        "#IJKL.#", //
        "#MNOP.#", //
        "#.....#", //
        "#######",
    };
    for (int i = 0; i < 16; ++i)
        linked.key.push_back({char('A' + i), (i / 4 + 1) * 10 + 2 + i % 4});
    linked.links = {{2, 2, 3, 2}, {4, 2, 5, 2}, {2, 3, 2, 4}, {5, 3, 5, 4}, {2, 5, 3, 5}, {4, 5, 5, 5}};
    linked.text = {TopRingText(7, "LINKED")};
    out.push_back(std::move(linked));

    // Two chambers joined by jump pairs: through the wall, across the board, top to bottom.
    Sample jumps{"Jump Gates", "Jump Gates", "TS - Default", {}, {}, {}, {}, {}, {}};
    jumps.picture = {
        "##########", //
        "#ab..#c.d#", //
        "#.e.f#...#", //
        "#g..h#i.j#", //
        "#..k.#.l.#", //
        "#m.n.#o..#", //
        "##########",
    };
    jumps.key = {{'a', 1},  {'b', 2}, {'c', 3}, {'d', 4}, {'e', 5}, {'f', 11}, {'g', 21}, {'h', 31},
                 {'i', 41}, {'j', 1}, {'k', 2}, {'l', 3}, {'m', 4}, {'n', 5},  {'o', 11}};
    jumps.jumps = {
        {6, 3, DirLeft, 6, 5, DirRight}, {1, 4, DirRight, 10, 4, DirLeft}, {3, 1, DirDown, 8, 7, DirUp}};
    jumps.text = {TopRingText(10, "JUMP GATES")};
    out.push_back(std::move(jumps));

    // A track round an island; a turn at each corner of the island bends the slides.
    Sample bend{"Round the Bend", "Round the Bend", "TS - Editor", {}, {}, {}, {}, {}, {}};
    bend.picture = {
        "#######", //
        "#abcde#", //
        "#n###f#", //
        "#m###g#", //
        "#l###.#", //
        "#kj.ih#", //
        "#######",
    };
    bend.key = {{'a', 1},  {'b', 2},  {'c', 3}, {'d', 4}, {'e', 5}, {'f', 11}, {'g', 21},
                {'h', 31}, {'i', 41}, {'j', 1}, {'k', 2}, {'l', 3}, {'m', 4},  {'n', 5}};
    bend.turns = {
        {3, 3, CornerTopLeft}, {5, 3, CornerTopRight}, {5, 5, CornerBottomRight}, {3, 5, CornerBottomLeft}};
    bend.text = {
        {13 + (18 - 5) / 2, 19, "ROUND"}, {13 + (18 - 3) / 2, 21, "THE"}, {13 + (18 - 4) / 2, 23, "BEND"}};
    out.push_back(std::move(bend));
    return out;
}

} // namespace quindelo::samples
