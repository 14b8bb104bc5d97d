// SPDX-License-Identifier: MIT
// The sample boards of the default application folder: sound, playable, and each showing the
// element it is about.
#include "tools/make-assets/samples.h"

#include "engine/Scramble.h"
#include "engine/Search.h"
#include "model/check.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace quindelo;

namespace {

std::unique_ptr<TBoardRecord> Sample(const std::string& file) {
    for (const samples::Sample& s : samples::SampleDefinitions())
        if (file == s.file) return samples::BuildSample(s);
    ADD_FAILURE() << "no sample " << file;
    return nullptr;
}

std::string Tiles(const TBoardRecord& b) {
    std::string out;
    for (int y = 1; y <= b.Height; ++y) {
        for (int x = 1; x <= b.Width; ++x)
            out += IsBlock(b, x, y)           ? " #"
                   : b.Pattern.Tiles.At(x, y) ? " " + std::to_string(b.Pattern.Tiles.At(x, y))
                                              : " .";
        out += "\n";
    }
    return out;
}

} // namespace

TEST(SampleBoards, AreSoundNamedAndScrambleable) {
    const auto defs = samples::SampleDefinitions();
    ASSERT_GE(defs.size(), 3u);
    for (const samples::Sample& s : defs) {
        SCOPED_TRACE(s.file);
        auto b = samples::BuildSample(s);
        for (const std::string& fault : CheckBoard(*b))
            ADD_FAILURE() << fault;
        EXPECT_FALSE(b->BoardName.Raw().empty());
        EXPECT_FALSE(b->AuthorName.Raw().empty());
        const std::string set = b->RecommendedTileSet.Raw();
        EXPECT_TRUE(set == "TS - Default" || set == "TS - Editor" || set == "TS - Marble") << set;

        int text = 0;
        for (int c = 1; c <= kTextColumns; ++c)
            for (int r = 1; r <= kTextRows; ++r)
                text += TextAt(*b, c, r) != 0;
        EXPECT_GT(text, 0) << "painted text survives normalisation";

        auto engine = std::make_unique<TEngine>();
        const TPattern before = b->Pattern;
        EXPECT_TRUE(CanScramble(*engine, *b));
        EXPECT_TRUE(SamePattern(before, b->Pattern));
    }
}

// One move on each element board that only works through the element.
TEST(SampleBoards, ElementsTakePartInMoves) {
    auto engine = std::make_unique<TEngine>();

    // Through the wall: tile 11 at (5,3) enters the mouth on the left of (6,3) and comes out to
    // the right of (6,5).
    auto jumps = Sample("Jump Gates");
    ASSERT_TRUE(jumps);
    ASSERT_EQ(JumpCount(*jumps), 3);
    ASSERT_TRUE(engine->MoveTile(*jumps, 5, 3, DirRight)) << Tiles(*jumps);
    EXPECT_EQ(jumps->Pattern.Tiles.At(5, 3), 0);
    EXPECT_EQ(jumps->Pattern.Tiles.At(7, 5), 11) << Tiles(*jumps);

    // Round the corner: tile 41 at (5,6) pushes tile 31 into the ring, where the turn of the
    // island's bottom-right corner sends it up into the gap at (6,5).
    auto bend = Sample("Round the Bend");
    ASSERT_TRUE(bend);
    ASSERT_EQ(TurnCount(*bend), 4);
    ASSERT_TRUE(engine->MoveTile(*bend, 5, 6, DirRight)) << Tiles(*bend);
    EXPECT_EQ(bend->Pattern.Tiles.At(6, 6), 41);
    EXPECT_EQ(bend->Pattern.Tiles.At(6, 5), 31) << Tiles(*bend);

    // Linked pair: moving tile 15 at (5,2) right takes tile 14 along, and the link follows.
    auto linked = Sample("Linked Sunset");
    ASSERT_TRUE(linked);
    ASSERT_GT(LinkCount(*linked), 0);
    ASSERT_TRUE(engine->MoveTile(*linked, 5, 2, DirRight)) << Tiles(*linked);
    EXPECT_EQ(linked->Pattern.Tiles.At(6, 2), 15);
    EXPECT_EQ(linked->Pattern.Tiles.At(5, 2), 14);
    EXPECT_EQ(linked->Pattern.Tiles.At(4, 2), 0) << Tiles(*linked);
    EXPECT_TRUE(LinkExists(*linked, 5, 2, 6, 2));
}

// The way back from the game's own scramble of each sample board: found, replayed call by call
// onto the scrambled board it gives back the pattern, and never shorter than the bound it claims.
TEST(SampleBoards, EveryScrambleHasAWayBackThatReplays) {
    struct Case {
        const char* file;
        uint32_t seed;
    };
    const Case cases[] = {{"Round the Bend", 3},
                          {"Round the Bend", 20},
                          {"Jump Gates", 13},
                          {"Linked Sunset", 15},
                          {"Classic 24", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " seed " + std::to_string(c.seed));
        const auto b = Sample(c.file);
        ASSERT_TRUE(b);
        auto scrambled = std::make_unique<TBoardRecord>(*b);
        auto engine = std::make_unique<TEngine>();
        std::mt19937 rng(c.seed);
        ASSERT_TRUE(Scramble(*engine, *scrambled, rng).Finished);

        TSearchLimits limits;
        limits.MaxPositions = 2000000;
        const TWayBack w = FindWayBack(*b, scrambled->Pattern, limits);
        ASSERT_TRUE(w.Found);
        EXPECT_EQ(w.End, TSearchEnd::Complete);
        EXPECT_GE(w.Steps, w.LowerBound);
        EXPECT_GT(w.LowerBound, 0);
        EXPECT_EQ(w.Optimal, w.Steps == w.LowerBound);
        EXPECT_EQ(int(w.Calls.size()), w.Steps); // move step 1
        for (const TSearchMove& m : w.Calls)
            ASSERT_TRUE(engine->MoveTile(*scrambled, m.X, m.Y, m.D)) << m.X << "," << m.Y << "," << m.D;
        EXPECT_TRUE(SamePattern(scrambled->Pattern, b->Pattern)) << Tiles(*scrambled);
    }
}
