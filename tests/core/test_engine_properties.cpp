// SPDX-License-Identifier: MIT
// The engine over many random boards that keep the editor's rules: a successful move keeps the
// tiles, on the board (only their places change), a refused move changes nothing at all,
// CanScramble and a scramble keep what they promise.
#include "board_picture.h"
#include "engine/Scramble.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

namespace quindelo {
namespace {

int Pick(std::mt19937& rng, int low, int high) {
    return low + Random(rng, high - low + 1);
}

// A board with blocks, tiles of a few codes, links between neighbouring tiles, and jump pairs and
// turns placed only where the element rules allow them, then normalised.
std::unique_ptr<TBoardRecord> RandomBoard(std::mt19937& rng) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = uint8_t(Pick(rng, 5, kMaxWidth));
    b->Height = uint8_t(Pick(rng, 5, kMaxHeight));
    const int blockPercent = Pick(rng, 0, 30), tilePercent = Pick(rng, 40, 95), codes = Pick(rng, 2, 50);
    for (int x = 1; x <= b->Width; ++x)
        for (int y = 1; y <= b->Height; ++y) {
            const bool ring = x == 1 || y == 1 || x == b->Width || y == b->Height;
            if (ring || Random(rng, 100) < blockPercent) {
                b->Cells.Set(x, y, 1);
            } else {
                b->Cells.Set(x, y, 0);
                if (Random(rng, 100) < tilePercent) b->Pattern.Tiles.Set(x, y, uint8_t(Pick(rng, 1, codes)));
            }
        }
    const int links = Pick(rng, 0, 12);
    for (int i = 0; i < 200 && LinkCount(b->Pattern) < links; ++i) {
        const int x = Pick(rng, 2, b->Width - 1), y = Pick(rng, 2, b->Height - 1);
        const uint8_t side = uint8_t(Pick(rng, 1, 4));
        const int x2 = x + StepX(side), y2 = y + StepY(side);
        if (!b->Pattern.Tiles.At(x, y) || !b->Pattern.Tiles.At(x2, y2)) continue;
        if (LinkExists(b->Pattern, x, y, x2, y2) || LinkExists(b->Pattern, x2, y2, x, y)) continue;
        test::AddLink(*b, x, y, x2, y2);
    }
    std::array<int, 3> ends[400];
    int endCount = 0;
    for (int x = 1; x <= b->Width; ++x)
        for (int y = 1; y <= b->Height; ++y)
            for (int s = 1; s <= 4; ++s)
                if (endCount < 400 && JumpEndValid(*b, x, y, s) && !JumpEndAt(*b, x, y, s))
                    ends[endCount++] = {x, y, s};
    const int jumps = endCount >= 2 ? Pick(rng, 0, 4) : 0;
    for (int i = 0; i < jumps; ++i) {
        const auto& a = ends[Random(rng, endCount)];
        const auto& c = ends[Random(rng, endCount)];
        if (a == c) continue;
        test::AddJump(*b, a[0], a[1], a[2], c[0], c[1], c[2]);
    }
    const int turns = Pick(rng, 0, 6);
    for (int i = 0; i < 300 && TurnCount(*b) < turns; ++i) {
        const int x = Pick(rng, 1, b->Width), y = Pick(rng, 1, b->Height), c = Pick(rng, 1, 4);
        if (TurnShapeValid(*b, x, y, c) && !TurnAt(*b, x, y, c)) test::AddTurn(*b, x, y, c);
    }
    NormaliseBoard(*b);
    return b;
}

std::array<int, 256> TileCodes(const TPattern& p) {
    std::array<int, 256> n{};
    for (const auto& column : p.Tiles.Bytes)
        for (uint8_t t : column)
            ++n[t];
    return n;
}

int TilesOutside(const TBoardRecord& b) {
    int n = 0;
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            n += b.Pattern.Tiles.At(x, y) != 0 && !InsideBoard(b, x, y);
    return n;
}

TEST(EngineProperties, MovesKeepTheTilesOnTheBoardAndRefusalsChangeNothing) {
    std::mt19937 rng(20240611);
    TEngine e;
    int moved = 0, refused = 0;
    for (int board = 0; board < 1000; ++board) {
        auto b = RandomBoard(rng);
        for (int m = 0; m < 60; ++m) {
            // Cells just beyond the board too: they hold no tile and must be refused.
            const int x = Pick(rng, 0, b->Width + 1), y = Pick(rng, 0, b->Height + 1), d = Pick(rng, 1, 4);
            const TBoardRecord before = *b;
            const int links = LinkCount(b->Pattern);
            if (e.MoveTile(*b, x, y, d)) {
                ++moved;
                ASSERT_EQ(TileCodes(b->Pattern), TileCodes(before.Pattern))
                    << "board " << board << " move " << x << "," << y << "," << d << "\n"
                    << test::PatternPicture(before) << "\n"
                    << test::PatternPicture(*b);
                ASSERT_EQ(LinkCount(b->Pattern), links);
                // Everything but the pattern stays.
                ASSERT_EQ(std::memcmp(&before.TextLayer, &b->TextLayer,
                                      sizeof *b - offsetof(TBoardRecord, TextLayer)),
                          0);
                ASSERT_EQ(std::memcmp(&before.Cells, &b->Cells, sizeof b->Cells), 0);
                ASSERT_EQ(TilesOutside(*b), 0) << "board " << board << " move " << x << "," << y << "," << d;
            } else {
                ++refused;
                ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0)
                    << "board " << board << " move " << x << "," << y << "," << d;
            }
        }
    }
    // The boards must exercise both outcomes for the test to mean anything.
    EXPECT_GT(moved, 1000);
    EXPECT_GT(refused, 1000);
}

TEST(EngineProperties, CanScrambleAndScrambleKeepTheirPromises) {
    std::mt19937 rng(77);
    TEngine e;
    e.Scrambling = true;
    int scrambled = 0;
    for (int board = 0; board < 60; ++board) {
        auto b = RandomBoard(rng);
        const TBoardRecord before = *b;
        const bool can = CanScramble(e, *b);
        ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << "board " << board;
        if (!can) continue;
        // Every move of the scramble keeps the tiles, not just the end result.
        struct CheckingHost : IEngineHost {
            const TBoardRecord* Board;
            std::array<int, 256> Codes;
            void DrawBoard(bool) override { EXPECT_EQ(TileCodes(Board->Pattern), Codes); }
        } host;
        host.Board = b.get();
        host.Codes = TileCodes(b->Pattern);
        e.Host = &host;
        const TScrambleResult r = Scramble(e, *b, rng);
        e.Host = nullptr;
        ASSERT_EQ(TileCodes(b->Pattern), TileCodes(before.Pattern)) << "board " << board;
        if (r.Finished) {
            ++scrambled;
            EXPECT_FALSE(SamePattern(b->Pattern, before.Pattern));
        }
    }
    EXPECT_GT(scrambled, 20);
}

} // namespace
} // namespace quindelo
