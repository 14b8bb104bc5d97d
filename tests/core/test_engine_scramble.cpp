// SPDX-License-Identifier: MIT
// Pattern comparison, CanScramble and Scramble.
#include "board_picture.h"
#include "engine/Scramble.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quindelo {
namespace {

using test::AddJump;
using test::AddLink;
using test::BoardFromPicture;
using test::PatternPicture;

TEST(SamePattern, ComparesTheBoardAreaAndTheLinksInOrder) {
    auto b = BoardFromPicture("###### #AB..# ######");
    AddLink(*b, 2, 2, 3, 2);
    AddLink(*b, 4, 2, 5, 2);
    TPattern other = b->Pattern;
    EXPECT_TRUE(SamePattern(b->Pattern, other));
    other.Tiles.Set(21, 3, 9);
    other.Tiles.Set(4, 16, 9);
    other.Tiles.Set(0, 2, 9);
    EXPECT_TRUE(SamePattern(b->Pattern, other)) << "column 0, column 21 and row 16 are not compared";
    other.Tiles.Set(20, 15, 9);
    EXPECT_FALSE(SamePattern(b->Pattern, other));
    other = b->Pattern;
    std::swap(other.Links[0], other.Links[1]);
    EXPECT_FALSE(SamePattern(b->Pattern, other)) << "links in another order differ";
    EXPECT_EQ(TileCount(b->Pattern), 2);
}

TEST(CanScramble, SaysWhetherAnyMoveChangesThePattern) {
    struct Case {
        const char* picture;
        bool loop; // close row 2 on itself through a jump pair
        bool expected;
    };
    const Case cases[] = {
        {"##### #...# #####", false, false}, // no tile
        {"#### #AB# ####", false, false},    // every move refused
        {"##### #AAA# #####", true, false},  // the loop turns, but every tile looks the same
        {"##### #ABA# #####", true, true},   {"#### #A.# ####", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        auto b = BoardFromPicture(c.picture);
        if (c.loop) AddJump(*b, 1, 2, 2, b->Width, 2, 1);
        const TBoardRecord original = *b;
        TEngine e;
        EXPECT_EQ(CanScramble(e, *b), c.expected);
        EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
    }
}

TEST(Scramble, OneTileBesideOneSpaceEndsInTheOtherCell) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        auto b = BoardFromPicture("#### #A.# ####");
        TEngine e;
        std::mt19937 rng(seed);
        const TScrambleResult r = Scramble(e, *b, rng);
        EXPECT_TRUE(r.Finished);
        EXPECT_EQ(r.Target % 2, 1) << "an even target ends where it began and starts over";
        EXPECT_EQ(PatternPicture(*b), "#### #.A# ####");
    }
}

TEST(Scramble, TargetFollowsTilesAndMoveStep) {
    struct Case {
        int moveStep;
        int low, high;
    };
    // Three tiles: 15 effective moves give or take 2; a move step of 13 gives 1 + r, at least 2;
    // a move step of 0 counts as 1.
    for (const Case c : {Case{1, 13, 17}, Case{13, 2, 3}, Case{0, 13, 17}, Case{2, 5, 9}}) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            auto b = BoardFromPicture("####### #ABC..# #.....# #######");
            b->MoveStep = uint8_t(c.moveStep);
            TEngine e;
            std::mt19937 rng(seed);
            const TScrambleResult r = Scramble(e, *b, rng);
            ASSERT_TRUE(r.Finished);
            EXPECT_GE(r.Target, c.low);
            EXPECT_LE(r.Target, c.high);
            EXPECT_EQ(r.Done, r.Target);
            EXPECT_EQ(TileCount(b->Pattern), 3);
        }
    }
}

TEST(Scramble, TheSameSeedGivesTheSameBoard) {
    auto a = BoardFromPicture("####### #ABC..# #.DE..# #F..G.# #######");
    auto b = BoardFromPicture("####### #ABC..# #.DE..# #F..G.# #######");
    TEngine e;
    std::mt19937 ra(42), rb(42);
    Scramble(e, *a, ra);
    Scramble(e, *b, rb);
    EXPECT_EQ(PatternPicture(*a), PatternPicture(*b));
}

TEST(Scramble, GivesUpWhenNoPickChangesAnythingAnyMore) {
    // A hand-made board with a gap in its ring: the only tile slides into the gap, where no pick
    // reaches it. One effective move, then nothing to pick; the scramble ends unfinished.
    auto b = BoardFromPicture("### #A. ###");
    TEngine e;
    std::mt19937 rng(7);
    const TScrambleResult r = Scramble(e, *b, rng);
    EXPECT_FALSE(r.Finished);
    EXPECT_EQ(r.Done, 1);
    EXPECT_EQ(b->Pattern.Tiles.At(3, 2), 1);

    // No room inside the ring to pick from at all.
    auto tiny = BoardFromPicture("## ##");
    EXPECT_FALSE(Scramble(e, *tiny, rng).Finished);
}

} // namespace
} // namespace quindelo
