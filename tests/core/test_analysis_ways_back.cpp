// SPDX-License-Identifier: MIT
// The ways back of a complete analysis on boards with links, jump pairs and turns, counted whether
// the analysis keeps the moves or plays them again, against a brute force; and the layers.
#include "board_picture.h"
#include "brute_force.h"
#include "engine/Scramble.h"
#include "engine/Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace quindelo {
namespace {

using test::AddJump;
using test::AddLink;
using test::AddTurn;
using test::BoardFromPicture;
using test::Explore;
using test::TBruteForce;

// Each case is explored by brute force first. The analyser must then match that result for every
// kept-moves limit and thread count.
TEST(BoardAnalysis, CompleteAnalysesCountTheWaysBackWithOrWithoutTheMovesKept) {
    // Both jump pairs use end (3, 2) on side 1.
    const auto sharedMouth = [](TBoardRecord& b) {
        AddJump(b, 5, 2, 1, 3, 2, 1);
        AddJump(b, 3, 2, 1, 5, 2, 2);
    };
    struct Case {
        const char* name;
        const char* picture;
        std::function<void(TBoardRecord&)> elements;
        int moveStep;
    };
    const Case cases[] = {
        {"linked pair among loose tiles", "###### #AB..# #C.D.# #..E.# ######",
         [](TBoardRecord& b) { AddLink(b, 2, 2, 3, 2); }, 1},
        {"track round an island with turns", "###### #AB..# #.##.# #C...# ######",
         [](TBoardRecord& b) {
             // The four turns sit on the two block cells of the island, one turn at each of its
             // corners.
             AddTurn(b, 3, 3, CornerTopLeft);
             AddTurn(b, 4, 3, CornerTopRight);
             AddTurn(b, 4, 3, CornerBottomRight);
             AddTurn(b, 3, 3, CornerBottomLeft);
         },
         1},
        {"one-way jumps above a walled-off field", "####### #.#A#.# ####### #BC.D.# #.....# #######",
         sharedMouth, 1},
        {"row closed by a jump pair, two calls a step", "##### #ABC# #...# #####",
         [](TBoardRecord& b) { AddJump(b, 1, 2, 2, 5, 2, 1); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.picture);
        c.elements(*b);
        // BoardFromPicture always sets MoveStep to 1. Setting 2 here makes Explore call MoveTile
        // twice for each drag.
        b->MoveStep = uint8_t(c.moveStep);
        const TBruteForce f = Explore(*b);
        // Back[0] is 0, so farthest is at least 0 even when no other position has a way back.
        const int farthest = *std::max_element(f.Back.begin(), f.Back.end());
        // Dead ends are the positions with no way back, which Explore marks as -1.
        const int64_t dead = std::count(f.Back.begin(), f.Back.end(), -1);
        // Kept, kept for a while, never kept; played again on one thread or two.
        for (const uint64_t kept : {uint64_t(1) << 22, uint64_t(50), uint64_t(0)})
            for (const int threads : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "kept " << kept << ", threads " << threads);
                TSearchLimits limits;
                limits.MaxKeptMoves = kept;
                limits.Threads = threads;
                TBoardAnalyser analyser(*b);
                const TAnalysis a = analyser.Run(limits);
                ASSERT_TRUE(a.Complete());
                // This is an assertion and not an expectation, so the loop below only runs when
                // both sides count the same positions.
                ASSERT_EQ(a.Positions, f.Positions.size());
                EXPECT_EQ(a.Layers, f.Layers);
                EXPECT_EQ(a.Diameter, farthest);
                EXPECT_EQ(a.DeadEnds, dead);
                EXPECT_EQ(a.Undecided, 0);
                // Every position found by brute force must get the same distance back from the
                // analyser, including -1 for dead ends.
                for (size_t i = 0; i < f.Positions.size(); ++i)
                    ASSERT_EQ(analyser.DistanceBack(f.Positions[i]), f.Back[i]) << "position " << i;
            }
    }
}

// Cuts from 1 up to 5000 stop the search at different points. The layer totals must still agree
// with what was reached.
TEST(BoardAnalysis, LayersCountThePositionsAsFarAsTheSearchWent) {
    const auto b = BoardFromPicture("###### #ABC.# #DEF.# #GHI.# ######");
    for (const uint64_t cut : {1u, 2u, 100u, 5000u}) {
        SCOPED_TRACE(cut);
        TSearchLimits limits;
        limits.MaxPositions = cut;
        const TAnalysis a = TBoardAnalyser(*b).Run(limits);
        // There is one layer for each depth from 0 to Depth.
        ASSERT_EQ(a.Layers.size(), size_t(a.Depth) + 1);
        EXPECT_EQ(a.Layers[0], 1u);
        // The layer counts must add up to Positions, even when the cut stopped the search early.
        EXPECT_EQ(std::accumulate(a.Layers.begin(), a.Layers.end(), uint64_t(0)), a.Positions);
    }
}

} // namespace
} // namespace quindelo
