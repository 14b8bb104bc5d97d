// SPDX-License-Identifier: MIT
// Boards and areas as text: the exact round trip of normalised boards, and the refusal of bad text
// with the line and column of the fault.
#include "tools/make-assets/samples.h"

#include "model/BoardText.h"
#include "model/check.h"
#include "model/elements.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace quindelo;

namespace {

// A small board with a tile of each kind of line: the README shows it.
const std::string kExample = R"(Quindelo board text 1
size 8 x 7
################
##0102. . . . ##
##03. . ####. ##
##. . . ##. . ##
##. . . . . 04##
##. . . . . . ##
################
link 2 2 3 2
jump 5 4 left 6 3 up
turn 5 3 bottom-right
text 3 19 "Jump & Turn"
move step 1
name "Small Example"
author "Ann"
tile set "TS - Default"
rank main 1 1 "Ann" 42
)";

// Compares every byte of the two records, unused bytes and padding included, so a round trip has
// to restore those too.
bool Same(const TBoardRecord& a, const TBoardRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Element vectors compare by bytes; memcmp is skipped for empty vectors, so it is never handed an
// empty vector's data pointer.
template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The element records have no comparison of their own.
bool Same(const TAreaContent& a, const TAreaContent& b) {
    // Cells, Tiles and Text use vector equality; only the element lists need SameBytes.
    return a.Width == b.Width && a.Height == b.Height && a.Cells == b.Cells && a.Tiles == b.Tiles &&
           SameBytes(a.Links, b.Links) && SameBytes(a.Jumps, b.Jumps) && SameBytes(a.Turns, b.Turns) &&
           a.Text == b.Text;
}

// Index of the first differing byte, for messages.
size_t FirstDifference(const TBoardRecord& a, const TBoardRecord& b) {
    // Returns sizeof a when the records are identical.
    const auto* pa = reinterpret_cast<const uint8_t*>(&a);
    const auto* pb = reinterpret_cast<const uint8_t*>(&b);
    size_t i = 0;
    while (i < sizeof a && pa[i] == pb[i]) ++i;
    return i;
}

// Reads text that must be valid; on failure it records the error together with the whole text and
// returns null, so callers assert on the result.
std::unique_ptr<TTextContent> Read(const std::string& text) {
    auto out = std::make_unique<TTextContent>();
    TTextError error;
    if (!ReadBoardText(text, *out, error)) {
        ADD_FAILURE() << error.What() << "\n" << text;
        return nullptr;
    }
    return out;
}

// Text -> record -> text -> record: the record comes back byte for byte.
void ExpectRoundTrip(const TBoardRecord& b) {
    // Callers pass records already normalised for text, since text reads back as the normalised
    // form; a raw record would differ in the bytes that normalisation clears.
    const std::string text = BoardToText(b);
    const auto back = Read(text);
    ASSERT_TRUE(back);
    // Board text must read back as a board, not an area.
    ASSERT_TRUE(back->IsBoard);
    EXPECT_TRUE(Same(back->Board, b))
        << "first difference at byte " << FirstDifference(back->Board, b) << "\n"
        << text;
}

// A board with something of everything, then made normalised for text. Every kind of unused byte
// starts out as noise, so the normalisation has something to clear.
std::unique_ptr<TBoardRecord> RandomBoard(std::mt19937& rng) {
    // Picks from 0 to n - 1; n must be positive.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto b = std::make_unique<TBoardRecord>();
    auto* bytes = reinterpret_cast<uint8_t*>(b.get());
    // Noise in every byte, padding and unused fields included.
    for (size_t i = 0; i < sizeof *b; ++i) bytes[i] = uint8_t(rng());
    // Width and height each range over their inclusive bounds.
    const int w = kMinWidth + pick(kMaxWidth - kMinWidth + 1),
              h = kMinHeight + pick(kMaxHeight - kMinHeight + 1);
    b->Width = uint8_t(w);
    b->Height = uint8_t(h);
    // The text layer starts empty; text is placed only through SetText further down.
    std::memset(b->TextLayer, 0, sizeof b->TextLayer);
    for (int x = 1; x <= w; ++x)
        for (int y = 1; y <= h; ++y) {
            // About 3 cells in 10 become blocks with codes 1 to 255, and about 6 in 10 of the open
            // cells get a tile code from 1 to 50.
            const bool block = pick(10) < 3;
            b->Cells.Set(x, y, block ? uint8_t(1 + pick(255)) : 0);
            b->Pattern.Tiles.Set(x, y, !block && pick(10) < 6 ? uint8_t(1 + pick(50)) : 0);
        }
    NormaliseBoard(*b); // the ring, before elements are placed against it
    const int many = pick(4) == 0 ? 400 : 40; // now and then enough tries to fill a list
    int n = 0;
    for (int k = 0; k < many && n < kMaxElements; ++k) {
        // x and y stay inside the ring, from 2 to w - 1 and from 2 to h - 1; d picks one of four
        // directions for the neighbour.
        const int x = 2 + pick(w - 2), y = 2 + pick(h - 2), d = 1 + pick(4);
        const int x2 = x + StepX(uint8_t(d)), y2 = y + StepY(uint8_t(d));
        // A link needs tiles on both its cells; n grows only on success, so the list stays packed
        // from index 0.
        if (b->Pattern.Tiles.At(x, y) && b->Pattern.Tiles.At(x2, y2))
            b->Pattern.Links[n++] = {uint8_t(x), uint8_t(y), uint8_t(x2), uint8_t(y2)};
    }
    n = 0;
    // Jumps get four times the tries because both ends must be sound: a block whose front cell is
    // on the board and open.
    for (int k = 0; k < many * 4 && n < kMaxElements; ++k) {
        const uint8_t x1 = uint8_t(1 + pick(w)), y1 = uint8_t(1 + pick(h)), s1 = uint8_t(1 + pick(4));
        const uint8_t x2 = uint8_t(1 + pick(w)), y2 = uint8_t(1 + pick(h)), s2 = uint8_t(1 + pick(4));
        auto sound = [&](int x, int y, int s) {
            return IsBlock(*b, x, y) && InsideBoard(*b, FrontX(x, s), FrontY(y, s)) &&
                   IsOpen(*b, FrontX(x, s), FrontY(y, s));
        };
        // An end joined to itself is refused by the reader, so it is not generated.
        if (sound(x1, y1, s1) && sound(x2, y2, s2) && !(x1 == x2 && y1 == y2 && s1 == s2))
            b->Jumps[n++] = {x1, y1, s1, x2, y2, s2};
    }
    n = 0;
    // Turns get eight times the tries, since each one must pass TurnShapeValid.
    for (int k = 0; k < many * 8 && n < kMaxElements; ++k) {
        const uint8_t x = uint8_t(1 + pick(w)), y = uint8_t(1 + pick(h)), c = uint8_t(1 + pick(4));
        if (TurnShapeValid(*b, x, y, c)) b->Turns[n++] = {x, y, c};
    }
    // Up to 299 text characters at random spots of the text grid, which has 6 text columns and 6
    // text rows per cell.
    for (int k = pick(300); k > 0; --k) SetText(*b, 1 + pick(6 * w), 1 + pick(6 * h), uint8_t(1 + pick(255)));
    // The names cover non-ASCII characters, quotes and backslashes, an embedded zero byte, a run
    // of raw bytes and the empty string.
    const std::string names[] = {
        "Café", "€ 5", "\"quoted\\\"", std::string("a\0b", 3), "\x81\x9D\xA0\xAD\x7F\t", ""};
    // The board name is stored as Windows-1252 and the author as the bytes given, so the
    // normalisation sees both kinds.
    b->BoardName.SetRaw(Utf8ToCp1252(names[pick(6)]));
    b->AuthorName.SetRaw(names[pick(6)]);
    std::string set;
    // Up to 59 arbitrary bytes for the tile set name.
    for (int k = pick(60); k > 0; --k) set += char(pick(256));
    b->RecommendedTileSet.SetRaw(set);
    ResetRankTables(*b);
    for (int k = pick(12); k > 0; --k) {
        // After the rank tables are reset, up to 11 rounds overwrite random places with random
        // values and names.
        b->MainRanks[pick(2)].Values[pick(10)] = int32_t(rng());
        b->GridRanks[pick(3)][pick(3)][pick(2)].Names[pick(10)].SetRaw(Utf8ToCp1252("Zoë €"));
        b->ExtraRanks[pick(2)][pick(2)].Values[pick(10)] = uint8_t(rng());
        b->ExtraRanks[pick(2)][pick(2)].Names[pick(10)].SetRaw(
            std::string(size_t(1 + pick(20)), char(pick(256))));
    }
    // Move steps from 0 to 15, so values outside the readable range of 1 to 13 also reach the
    // normalisation.
    b->MoveStep = uint8_t(pick(16));
    // From here on the record must pass CheckBoard and round-trip byte for byte.
    NormaliseBoardForText(*b);
    return b;
}

TEST(BoardText, ExampleReadsAndWritesBackUnchanged) {
    const auto content = Read(kExample);
    ASSERT_TRUE(content);
    ASSERT_TRUE(content->IsBoard);
    const TBoardRecord& b = content->Board;
    // No problems reported for the example.
    EXPECT_TRUE(CheckBoard(b).empty());
    EXPECT_EQ(b.Width, 8);
    // Row 5 reads "##. . . . . 04##": two characters per cell, so 04 is the seventh cell.
    EXPECT_EQ(b.Pattern.Tiles.At(7, 5), 4);
    EXPECT_EQ(LinkCount(b), 1);
    EXPECT_EQ(b.Jumps[0].Side1, DirLeft);
    EXPECT_EQ(b.Turns[0].Corner, CornerBottomRight);
    // Text lines give the row first: "text 3 19" puts J at column 19 of text row 3.
    EXPECT_EQ(TextAt(b, 19, 3), 'J');
    EXPECT_EQ(b.MainRanks[0].Values[0], 42);
    // Places the text does not give keep the default from the rank tables, 65000 here.
    EXPECT_EQ(b.MainRanks[0].Values[1], 65000);
    // Written back exactly, character for character.
    EXPECT_EQ(BoardToText(b), kExample);
}

TEST(BoardText, LineEndsCommentsAndBlankLinesDoNotMatter) {
    const auto plain = Read(kExample);
    std::string crlf;
    // Every line end becomes CR LF.
    for (const char c : kExample) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Puts the UTF-8 byte order mark in front of the CR LF text.
    const auto windows = Read("\xEF\xBB\xBF" + crlf);
    // Comment lines, a line of spaces and blank lines are appended.
    const auto commented = Read(kExample + "\n# a comment\n   \n# another\n");
    ASSERT_TRUE(plain && windows && commented);
    EXPECT_TRUE(Same(plain->Board, windows->Board));
    EXPECT_TRUE(Same(plain->Board, commented->Board));
}

TEST(BoardText, SampleBoardsComeBackByteForByte) {
    for (const samples::Sample& s : samples::SampleDefinitions()) {
        SCOPED_TRACE(s.file);
        const auto b = samples::BuildSample(s);
        auto normalised = std::make_unique<TBoardRecord>(*b);
        NormaliseBoardForText(*normalised);
        // Samples must already be in normalised form, or the round trip below would not be byte
        // exact.
        EXPECT_TRUE(Same(*normalised, *b)) << "a sample is normalised for text";
        ExpectRoundTrip(*b);
    }
}

TEST(BoardText, RandomBoardsComeBackByteForByte) {
    // A fixed seed makes every run build the same boards.
    std::mt19937 rng(20261215);
    int fullLists = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto b = RandomBoard(rng);
        EXPECT_TRUE(CheckBoard(*b).empty()) << "normalised for text means sound";
        // Counts boards in which at least one element list reached kMaxElements.
        fullLists +=
            LinkCount(*b) == kMaxElements || JumpCount(*b) == kMaxElements || TurnCount(*b) == kMaxElements;
        ExpectRoundTrip(*b);
        // Stops at the first failing round to keep the output short.
        if (HasFailure()) return;
    }
    // Shows that the 400-try branch really fills a list now and then.
    EXPECT_GT(fullLists, 0) << "some board has a full list";
}

// Any record at all: its text reads back as the record normalised for text, and the normalisation
// changes nothing the second time.
TEST(BoardText, AnyRecordWritesAsItsNormalisedForm) {
    std::mt19937 rng(7);
    for (int round = 0; round < 100; ++round) {
        auto b = std::make_unique<TBoardRecord>();
        auto* bytes = reinterpret_cast<uint8_t*>(b.get());
        // A record of pure noise, not normalised beforehand.
        for (size_t i = 0; i < sizeof *b; ++i) bytes[i] = uint8_t(rng());
        // The text is taken from the raw record, before normalising.
        const std::string text = BoardToText(*b);
        NormaliseBoardForText(*b);
        auto again = std::make_unique<TBoardRecord>(*b);
        NormaliseBoardForText(*again);
        // Normalising a second time changes nothing.
        EXPECT_TRUE(Same(*again, *b));
        // The raw record and its normalised form write the same text.
        EXPECT_EQ(BoardToText(*b), text);
        ExpectRoundTrip(*b);
        if (HasFailure()) return;
    }
}

TEST(BoardText, NamesAreWindows1252InUtf8Text) {
    auto b = std::make_unique<TBoardRecord>();
    // Zeroed first, so the bytes that NewBoard leaves alone are fixed.
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->BoardName.SetRaw(Utf8ToCp1252("Café für 5 €"));
    b->AuthorName.SetRaw("Tab\there \"q\" \\");
    const std::string text = BoardToText(*b);
    EXPECT_NE(text.find("name \"Café für 5 €\"\n"), std::string::npos) << text;
    // The tab is written as \x09, and quotes and backslashes are escaped with a backslash.
    EXPECT_NE(text.find("author \"Tab\\x09here \\\"q\\\" \\\\\"\n"), std::string::npos) << text;
    ExpectRoundTrip(*b);
}

TEST(AreaText, HandBuiltAreasComeBackEqual) {
    TAreaContent a;
    a.Width = 4;
    a.Height = 3;
    // ## 01 02 .
    // ## ## .  .
    // 03 .  ## .
    a.Cells = {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0};
    a.Tiles = {0, 1, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    a.Links = {{2, 1, 3, 1}};
    a.Jumps = {{2, 2, DirDown, 1, 1, DirUp}}; // fronts outside the area are the board's business
    a.Turns = {{1, 2, CornerTopRight}};
    // 36 text bytes per cell, 6 by 6, so 12 cells need 432 bytes in a grid 24 text columns wide.
    a.Text.assign(36 * 12, 0);
    const std::string word = Utf8ToCp1252("Zoë\"s €");
    // Offset 6·4·8 + 1 = 193 is text row 8, column 1, both counted from zero; the seven bytes span
    // columns 1 to 7, over the blocks at cells (1,2) and (2,2).
    for (size_t i = 0; i < word.size(); ++i) a.Text[size_t(6 * 4 * 8 + 1 + i)] = uint8_t(word[i]);
    const std::string text = AreaToText(a);
    // The picture part shows blocks as ##, tiles as two digits, and an open cell at the end of a
    // row as a bare dot.
    EXPECT_EQ(text.substr(0, text.find("link")),
              "Quindelo area text 1\nsize 4 x 3\n##0102.\n####. .\n03. ##.\n");
    const auto back = Read(text);
    ASSERT_TRUE(back);
    // Area text reads back as an area, not a board.
    EXPECT_FALSE(back->IsBoard);
    EXPECT_TRUE(Same(back->Area, a)) << text;

    TAreaContent one;
    one.Width = one.Height = 1;
    one.Cells = {0};
    // A single open cell holding the highest tile code.
    one.Tiles = {50};
    one.Text.assign(36, 0);
    const auto single = Read(AreaToText(one));
    ASSERT_TRUE(single);
    EXPECT_TRUE(Same(single->Area, one));
}

// Copy on a damaged board (the editor opens one after a warning) must still give text that
// pastes: what the text cannot hold is left out, the rest stays.
TEST(AreaText, WhatTheTextCannotHoldIsLeftOutSoItAlwaysReadsBack) {
    TAreaContent a;
    a.Width = 3;
    a.Height = 2;
    // Row 1 is block, open, open; row 2 is block, open, and a block byte of 7.
    a.Cells = {1, 0, 0, 1, 0, 7};
    a.Tiles = {5, 60, 4, 0, 9, 2}; // a tile on a block, a code above 50, a tile on a block byte of 7
    a.Links = {{2, 1, 3, 1}, {3, 1, 2, 2}, {3, 1, 3, 2}}; // one to a dropped tile, one diagonal, one to a block
    a.Jumps = {{1, 1, DirRight, 1, 2, DirRight}, {1, 1, 7, 1, 2, DirRight}, {1, 1, DirDown, 1, 2, DirUp},
               {1, 2, DirRight, 1, 2, DirRight}};
    a.Turns = {{1, 1, CornerTopLeft}, {1, 1, 9}, {2, 2, CornerTopLeft}};
    a.Text.assign(36 * 6, 0);
    a.Text[0] = 'A';      // over the block (1, 1)
    a.Text[6] = 'B';      // over the open cell (2, 1)
    TAreaContent kept = a;
    NormaliseAreaForText(kept);
    // The block byte 7 becomes 1.
    EXPECT_EQ(kept.Cells, (std::vector<uint8_t>{1, 0, 0, 1, 0, 1}));
    // Dropped are 5 on the block at (1,1), 60 because it is above 50, and 2 on the block at (3,2);
    // 4 and 9 stay.
    EXPECT_EQ(kept.Tiles, (std::vector<uint8_t>{0, 0, 4, 0, 9, 0}));
    // All three links go: one to the tile 60 removed above, one diagonal, one to a block.
    EXPECT_EQ(kept.Links.size(), 0u);
    // Only the first jump stays; the others have side 7, ends facing a block, or an end joined to
    // itself.
    ASSERT_EQ(kept.Jumps.size(), 1u);
    EXPECT_EQ(kept.Jumps[0].Side1, DirRight);
    // The turn with corner 9 and the one at the open cell (2,2) are dropped.
    ASSERT_EQ(kept.Turns.size(), 1u);
    EXPECT_EQ(kept.Text[0], 'A');
    // Text over open cells is cleared: offset 6 is text row 0, column 6, over cell (2,1) in a grid
    // 18 text columns wide.
    EXPECT_EQ(kept.Text[6], 0);
    // Writing the raw area gives the same text as writing the normalised one, so it reads back as
    // kept.
    const auto back = Read(AreaToText(a));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Same(back->Area, kept));

    // Any bytes at all.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        TAreaContent r;
        // Sizes from 1 to 18 by 1 to 13, the area limits the reader checks.
        r.Width = int(rng() % 18) + 1;
        r.Height = int(rng() % 13) + 1;
        const size_t n = size_t(r.Width * r.Height);
        for (size_t i = 0; i < n; ++i) {
            r.Cells.push_back(uint8_t(rng() % 3 == 0 ? rng() : 0));
            // Tile codes up to 59 include codes above 50.
            r.Tiles.push_back(uint8_t(rng() % 2 ? rng() % 60 : 0));
        }
        for (size_t i = 0; i < n * 36; ++i)
            r.Text.push_back(uint8_t(rng() % 5 == 0 ? rng() : 0));
        // Coordinates from 0 to 19 reach past any area, and sides and corners from 0 to 5 include
        // values that are not sides or corners.
        const auto coord = [&] { return uint8_t(rng() % 20); };
        for (int i = int(rng() % 60); i > 0; --i) {
            r.Links.push_back({coord(), coord(), coord(), coord()});
            r.Jumps.push_back({coord(), coord(), uint8_t(rng() % 6), coord(), coord(), uint8_t(rng() % 6)});
            r.Turns.push_back({coord(), coord(), uint8_t(rng() % 6)});
        }
        const std::string text = AreaToText(r);
        // Only the reading back is required here; what survives is not checked.
        EXPECT_TRUE(Read(text)) << text;
    }
}

struct TBadCase {
    std::string Text;
    // The line and column the reader must report, counted from 1.
    int Line, Column;
    std::string Message; // a part of the message
};

// Replaces the first occurrence in the example; a missing piece throws, so a case whose piece is
// not found cannot pass by testing the unchanged example.
std::string With(std::string_view from, std::string_view to) {
    std::string s = kExample;
    const size_t at = s.find(from);
    if (at == std::string::npos) throw std::logic_error("no " + std::string(from) + " in the example");
    return s.replace(at, from.size(), to);
}

TEST(BoardText, BadTextIsRefusedWithLineAndColumn) {
    // A valid 3 by 2 area, used as the base for the area-only cases.
    const std::string area = "Quindelo area text 1\nsize 3 x 2\n01####\n02. 03\n";
    std::string manyLinks = kExample;
    for (int i = 0; i < 50; ++i) manyLinks += "link 2 2 3 2\n";
    const TBadCase cases[] = {
        {"", 1, 1, "the first line must be"},
        {With("text 1", "text 2"), 1, 1, "the first line must be"},
        {"Quindelo board text 1", 2, 1, "expected \"size WIDTH x HEIGHT\""},
        {With("size 8 x 7", "size 21 x 7"), 2, 6, "5 to 20 cells wide"},
        {With("size 8 x 7", "size 8 x 16"), 2, 10, "5 to 15 cells high"},
        {With("size 8 x 7", "size -3 x 7"), 2, 6, "5 to 20 cells wide"},
        {With("size 8 x 7", "size 8 by 7"), 2, 8, "expected \"size"},
        {With("size 8 x 7", "size 8 x 7 x 2"), 2, 12, "should end here"},
        {With("##0102", "##010x"), 4, 5, "unknown cell"},
        {With("##0102", "##é102"), 4, 3, "unknown cell"},
        {With("##0102", "##0151"), 4, 5, "tile codes run from 01 to 50"},
        {With("##0102", "##0100"), 4, 5, "tile codes run from 01 to 50"},
        {With("##. . . . . . ##", "##. . . . . . #"), 8, 16, "the row ends early"},
        {With("##. . . . . . ##", "##. . . . . . ####"), 8, 17, "the row is too long"},
        {With("##. . . . . 04##", "##. . . . . 04. "), 7, 15, "the ring"},
        {With("################\nlink", "link"), 9, 1, "the ring"},
        {"Quindelo board text 1\nsize 8 x 7\n################\n", 4, 1,
         "the picture has only 1 of its 7 rows"},
        {With("link 2 2 3 2", "link 2 2 4 2"), 10, 10, "no tile at (4,2)"},
        {With("link 2 2 3 2", "link 2 2 7 5"), 10, 10, "not neighbouring"},
        {With("link 2 2 3 2", "link 9 2 3 2"), 10, 6, "column 9 is off the board"},
        {With("link 2 2 3 2", "link 2 0 3 2"), 10, 8, "row 0 is off the board"},
        {With("link 2 2 3 2", "link 2 2 3"), 10, 11, "expected a row number"},
        {With("link 2 2 3 2", "link 2 2 3 2 9"), 10, 14, "should end here"},
        {With("link 2 2 3 2", "link 2 2 3 x"), 10, 12, "expected a row number"},
        {manyLinks, 68, 1, "more than 50 links"},
        {With("jump 5 4 left", "jump 4 4 left"), 11, 6, "is not on a block"},
        {With("jump 5 4 left", "jump 5 3 right"), 11, 10, "faces a block"},
        {With("jump 5 4 left", "jump 1 4 left"), 11, 10, "faces outside the board"},
        {With("jump 5 4 left", "jump 5 4 sideways"), 11, 10, "expected a side"},
        {With("jump 5 4 left 6 3 up", "jump 5 4 left 5 4 left"), 11, 15, "joins an end to itself"},
        {With("turn 5 3 bottom-right", "turn 5 3 top-left"), 12, 10, "no turn fits"},
        {With("turn 5 3 bottom-right", "turn 4 4 top-left"), 12, 6, "not on a block"},
        {With("turn 5 3 bottom-right", "turn 5 3 middle"), 12, 10, "expected a corner"},
        {With("jump 5 4 left", "jump 5 4 right"), 12, 1, "bends into a jump mouth"},
        {With("text 3 19", "text 91 1"), 13, 6, "text row 91 is off the board"},
        {With("text 3 19", "text 3 0"), 13, 8, "text column 0"},
        {With("text 3 19 \"Jump & Turn\"", "text 3 115 \"abcdefg\""), 13, 13, "column 115 is off the board"},
        {With("text 3 19 \"Jump & Turn\"", "text 9 13 \"x\""), 13, 12, "over the open cell (3,2)"},
        {kExample + "text 3 20 \"u\"\n", 19, 12, "was given before"},
        {With("\"Jump & Turn\"", "\"abc"), 13, 11, "no closing quote"},
        {With("\"Jump & Turn\"", "\"a\\qb\""), 13, 13, "a backslash"},
        {With("\"Jump & Turn\"", "\"a\tb\""), 13, 13, "a control character"},
        {With("\"Jump & Turn\"", "\"a\\x00b\""), 13, 13, "code 00"},
        {With("\"Jump & Turn\"", "\"\""), 13, 11, "the text is empty"},
        {With("\"Small Example\"", "\"Łódź\""), 15, 7, "Windows-1252 has no character \"Ł\""},
        {With("\"Small Example\"", "\"\xC3(\""), 15, 7, "not UTF-8"},
        {With("\"Small Example\"", "\"\xED\xA0\x80\""), 15, 7, "not UTF-8"},
        {With("\"Small Example\"", "\"123456789012345678é€x\""), 15, 27, "at most 20 characters"},
        {With("\"Small Example\"", "Small"), 15, 6, "double quotes"},
        {kExample + "author \"Bob\"\n", 19, 1, "the author was given before"},
        {With("\"TS - Default\"", "\"" + std::string(51, 'x') + "\""), 17, 61, "at most 50 characters"},
        {With("move step 1", "move step 0"), 14, 11, "from 1 to 13"},
        {With("move step 1", "move step 14"), 14, 11, "from 1 to 13"},
        {With("move step 1", "move stop 1"), 14, 6, "expected \"move step\""},
        {With("move step 1", "move step 99999999999"), 14, 11, "expected a move step"},
        {With("rank main 1", "rank main 3"), 18, 11, "from 1 to 2"},
        {With("rank main 1 1", "rank main 1 11"), 18, 13, "places run from 1 to 10"},
        {With("rank main 1 1 \"Ann\" 42", "rank extra 1 1 1 \"Ann\" 256"), 18, 24, "0 to 255"},
        {With("rank main 1 1 \"Ann\" 42", "rank main 1 1 \"Ann\" 2147483648"), 18, 21, "-2147483648 to"},
        {With("rank main 1 1 \"Ann\"", "rank grid 1 4 1 1 \"Ann\""), 18, 13, "from 1 to 3"},
        {With("\"Ann\" 42", "\"Annabel Smith\" 42"), 18, 28, "at most 12"},
        {With("rank main", "rank other"), 18, 6, "main, grid or extra"},
        {kExample + "rank main 1 1 \"Bo\" 1\n", 19, 1, "given before"},
        {kExample + "portal 2 2\n", 19, 1, "unknown line"},
        {kExample + "  link 2 2 3 2 3 2\n", 19, 16, "should end here"},
        {"Quindelo area text 1\nsize 19 x 2\n", 2, 6, "an area is 1 to 18 cells wide"},
        {"Quindelo area text 1\nsize 3 x 0\n", 2, 10, "1 to 13 cells high"},
        {area + "name \"x\"\n", 5, 1, "an area has no"},
        {area + "link 1 1 3 2\n", 5, 10, "not neighbouring"},
        {area + "jump 2 1 right 3 1 down\n", 5, 10, "faces a block"},
        {area + "text 13 1 \"x\"\n", 5, 6, "text row 13 is off the area"},
        {area + "text 1 17 \"abc\"\n", 5, 14, "past text column 18"},
        {area + "text 7 1 \"x\"\n", 5, 11, "over the open cell (1,2)"},
        {"Quindelo area text 1\nsize 3 x 1\n. . \n", 3, 5, "the row ends early"},
    };
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TTextContent out;
        TTextError error;
        // Every case must be refused.
        ASSERT_FALSE(ReadBoardText(c.Text, out, error));
        EXPECT_EQ(error.Line, c.Line) << error.What();
        EXPECT_EQ(error.Column, c.Column) << error.What();
        EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.What();
        // What() is "line L, column C: " followed by the message.
        EXPECT_EQ(error.What(), "line " + std::to_string(c.Line) + ", column " + std::to_string(c.Column) +
                                    ": " + error.Message);
    }
}

// Cut anywhere, or with any byte changed, a text is read or refused, never more.
TEST(BoardText, DamagedTextNeverReadsOutOfRange) {
    std::mt19937 rng(3);
    TTextContent out;
    TTextError error;
    // Every prefix of the example, from empty to whole, must be handled without reading past its
    // end; the results are not checked.
    for (size_t n = 0; n <= kExample.size(); ++n)
        (void)ReadBoardText(std::string_view(kExample).substr(0, n), out, error);
    for (int k = 0; k < 2000; ++k) {
        std::string s = kExample;
        // One random byte is overwritten in each round.
        s[rng() % s.size()] = char(rng());
        // A damaged text that still reads must give a sound board.
        if (ReadBoardText(s, out, error)) {
            ASSERT_TRUE(out.IsBoard);
            EXPECT_TRUE(CheckBoard(out.Board).empty()) << s;
        }
    }
}

} // namespace
