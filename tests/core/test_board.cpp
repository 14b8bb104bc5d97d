// SPDX-License-Identifier: MIT
// Board record layout, new-board state, undoable content and text conversion.
#include "model/board.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quindelo;

namespace {

// Filling every byte first shows which bytes a later step wrote and which it left alone.
std::unique_ptr<TBoardRecord> Filled(uint8_t byte) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), byte, sizeof *b);
    return b;
}

size_t OffsetOf(const TBoardRecord& b, const void* p) {
    return size_t(static_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(&b));
}

} // namespace

TEST(BoardLayout, WorkedOffsets) {
    auto b = Filled(0);
    // Cell (3, 2) of Cells is record byte 2 + 17*3 + 2; the same cell of Tiles is 376 + 53.
    EXPECT_EQ(OffsetOf(*b, &b->Cells.Bytes[3][2]), 55u);
    EXPECT_EQ(OffsetOf(*b, &b->Pattern.Tiles.Bytes[3][2]), 429u);
    // Character cell (120, 90) is the last byte of the text layer, just before Jumps.
    EXPECT_EQ(OffsetOf(*b, &b->TextLayer[119][89]), 11749u);
    // Character cell (c, r) at 90*(c-1) + (r-1) from the start of the layer.
    EXPECT_EQ(OffsetOf(*b, &b->TextLayer[2][5]), 950u + 90u * 2 + 5);
    // Ranking tables: GridRanks (i, j, t) at 12544 + 1032(i-1) + 344(j-1) + 172(t-1).
    EXPECT_EQ(OffsetOf(*b, &b->GridRanks[2][1][1]), 12544u + 1032 * 2 + 344 + 172);
    // Read from the two index expressions, ExtraRanks[i][j] sits at 15640 + 280i + 140j.
    EXPECT_EQ(OffsetOf(*b, &b->ExtraRanks[1][1]), 15640u + 280 + 140);
    // Tables in MainRanks are 172 bytes apart. Their int32 Values start at byte 132 of a table, so
    // Values[9] is 36 bytes further on.
    EXPECT_EQ(OffsetOf(*b, &b->MainRanks[1].Values[9]), 12200u + 172 + 132 + 36);
    EXPECT_EQ(OffsetOf(*b, &b->MainRanks[0].Names[3]), 12200u + 13 * 3);
}

// Writes outside columns 0..21 or rows 0..16 are dropped, and reads outside them return 0.
// Negative and 255 coordinates are covered too.
TEST(BoardLayout, GridAccessNeverLeavesTheArray) {
    auto b = Filled(0);
    b->Cells.Set(-1, 0, 9);
    b->Cells.Set(22, 0, 9);
    b->Cells.Set(0, 17, 9);
    b->Cells.Set(255, 255, 9);
    for (const auto& column : b->Cells.Bytes)
        for (uint8_t v : column) EXPECT_EQ(v, 0);
    b->Cells.Set(21, 16, 7);
    EXPECT_EQ(b->Cells.At(21, 16), 7);
    EXPECT_EQ(b->Cells.At(22, 16), 0);
    EXPECT_EQ(b->Cells.At(-2, 3), 0);
    // Text columns run from 1 to 120, so columns 0 and 121 read as 0.
    EXPECT_EQ(TextAt(*b, 0, 1), 0);
    EXPECT_EQ(TextAt(*b, 121, 1), 0);
}

TEST(NewBoard, IsASolidSixBySixBlock) {
    // Starting from 0xAB shows which bytes NewBoard leaves alone, as the checks at the end of this
    // test confirm.
    auto b = Filled(0xAB);
    NewBoard(*b);
    EXPECT_EQ(b->Width, 6);
    EXPECT_EQ(b->Height, 6);
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            const bool inside = x >= 1 && x <= 6 && y >= 1 && y <= 6;
            EXPECT_EQ(b->Cells.At(x, y), inside ? 1 : 0) << x << "," << y;
            EXPECT_EQ(b->Pattern.Tiles.At(x, y), 0);
        }
    for (const TLink& l : b->Pattern.Links) EXPECT_EQ(l.X1 | l.Y1 | l.X2 | l.Y2, 0);
    EXPECT_EQ(b->TextLayer[60][45], 0);
    EXPECT_EQ(b->Jumps[49].Side2, 0);
    EXPECT_EQ(b->Turns[0].X, 0);
    for (const TRankTable& t : b->MainRanks) {
        EXPECT_EQ(t.Names[0].Length, 0);
        // Main rank values start at 65000, while the grid and extra rank values checked below
        // start at 0.
        for (int32_t v : t.Values) EXPECT_EQ(v, 65000);
    }
    EXPECT_EQ(b->GridRanks[2][2][1].Values[9], 0);
    EXPECT_EQ(b->GridRanks[2][2][1].Names[9].Length, 0);
    EXPECT_EQ(b->ExtraRanks[1][1].Values[9], 0);
    EXPECT_EQ(b->MoveStep, 1);
    EXPECT_EQ(b->BoardName.Length, 0);
    EXPECT_EQ(b->AuthorName.Length, 0);
    EXPECT_EQ(b->RecommendedTileSet.Length, 0);
    // Bytes no step names keep what they held.
    EXPECT_EQ(uint8_t(b->BoardName.Chars[0]), 0xAB);
    EXPECT_EQ(b->Filler[1], 0xAB);
    EXPECT_EQ(b->MainRanks[0].Filler[0], 0xAB);
}

TEST(CopyBoardContent, MovesEverythingButTheBoardInformation) {
    auto src = Filled(0);
    auto dst = Filled(0);
    NewBoard(*src);
    NewBoard(*dst);
    src->Width = 12;
    src->Cells.Set(3, 3, 0);
    src->Pattern.Tiles.Set(3, 3, 7);
    src->Pattern.Links[0] = {3, 3, 4, 3};
    src->TextLayer[5][5] = 'A';
    src->Jumps[0] = {1, 2, 2, 5, 5, 1};
    src->Turns[0] = {4, 4, 1};
    src->GridRanks[1][2][0].Values[3] = -5;
    src->GridRanks[1][2][0].Names[3].SetRaw("Ann");
    src->ExtraRanks[0][1].Names[0].Length = 200; // hostile length: cut to 12 when copied
    src->MoveStep = 9;
    src->BoardName.SetRaw("Source");
    dst->BoardName.SetRaw("Kept");
    CopyBoardContent(*src, *dst);
    EXPECT_EQ(dst->Width, 12);
    EXPECT_EQ(dst->Pattern.Tiles.At(3, 3), 7);
    EXPECT_EQ(dst->Pattern.Links[0].X2, 4);
    EXPECT_EQ(dst->TextLayer[5][5], 'A');
    EXPECT_EQ(dst->Jumps[0].Y2, 5);
    EXPECT_EQ(dst->Turns[0].Corner, 1);
    EXPECT_EQ(dst->GridRanks[1][2][0].Values[3], -5);
    EXPECT_EQ(dst->GridRanks[1][2][0].Names[3].Raw(), "Ann");
    EXPECT_EQ(dst->ExtraRanks[0][1].Names[0].Length, 12);
    // MoveStep counts as board information, so the destination keeps the 1 that NewBoard set, not
    // the source's 9.
    EXPECT_EQ(dst->MoveStep, 1);
    EXPECT_EQ(dst->BoardName.Raw(), "Kept");
}

TEST(CountedString, CutsToCapacity) {
    TCountedString<20> s{};
    s.SetRaw("A name far longer than twenty characters");
    EXPECT_EQ(s.Length, 20);
    EXPECT_EQ(s.Raw(), "A name far longer th");
    s.Length = 255; // as a hostile file may hold
    // Raw never reads past the 20-character capacity, whatever Length says.
    EXPECT_EQ(s.Raw().size(), 20u);
}

TEST(TextEncoding, Windows1252RoundTrip) {
    const std::string bytes = "Caf\xE9 \x80 \x93quoted\x94 \x9F";
    const std::string utf8 = Cp1252ToUtf8(bytes);
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\xB8");
    EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
    // No Windows-1252 byte for these: a CJK character, a broken sequence, an emoji.
    EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5-\xC3-\xF0\x9F\x98\x80"), "?-?-?");
    // All 256 single bytes must survive the round trip, including the ones Windows-1252 leaves
    // unassigned.
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, char(c));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << c;
    }
}
