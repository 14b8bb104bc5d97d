// SPDX-License-Identifier: MIT
// The position search: state spaces counted by hand and by brute force, dead ends, shortest ways
// back that replay with MoveTile, and the limits.
#include "board_picture.h"
#include "brute_force.h"
#include "engine/PlainSearch.h"
#include "engine/PositionSet.h"
#include "engine/Scramble.h"
#include "engine/Search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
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
using test::PatternPicture;

TAnalysis Analyse(const TBoardRecord& b, uint64_t maxPositions = 100000) {
    TBoardAnalyser analyser(b);
    TSearchLimits limits;
    limits.MaxPositions = maxPositions;
    return analyser.Run(limits);
}

// Plays MoveTile calls one by one, as `quindelo-board move` does.
void Replay(TBoardRecord& b, const std::vector<TSearchMove>& calls) {
    TEngine e;
    for (const TSearchMove& m : calls)
        EXPECT_TRUE(e.MoveTile(b, m.X, m.Y, m.D)) << m.X << "," << m.Y << "," << m.D;
}

// A board whose solved pattern lies `moves` (x, y, d) away from `picture`'s pattern.
TPattern After(const TBoardRecord& b, const std::vector<TSearchMove>& moves) {
    TBoardRecord copy = b;
    Replay(copy, moves);
    return copy.Pattern;
}

TEST(BoardAnalysis, CountsStateSpacesKnownByHand) {
    struct Case {
        const char* picture;
        uint64_t positions, moves;
        int diameter;
    };
    // A 2 x 2 field. One tile: each corner, two moves from each. Two tiles: they never pass each
    // other on the ring of four cells, so 4 x 3 placements; side by side they have one move each,
    // across a diagonal two each; the farthest is both tiles two cells on. Two equal tiles: 6.
    const Case cases[] = {
        {"#### #A.# #..# ####", 4, 8, 2},
        {"#### #AB# #..# ####", 12, 8 * 2 + 4 * 4, 4},
        {"#### #AA# #..# ####", 6, 4 * 2 + 2 * 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto b = BoardFromPicture(c.picture);
        const TAnalysis a = Analyse(*b);
        EXPECT_TRUE(a.Complete());
        EXPECT_EQ(a.Positions, c.positions);
        EXPECT_EQ(a.Expanded, c.positions);
        EXPECT_EQ(a.Moves, c.moves);
        EXPECT_EQ(a.DeadEnds, 0);
        EXPECT_EQ(a.Diameter, c.diameter);
    }
}

// Every position play reaches, found by brute force: every cell of the grid in every direction,
// MoveStep calls each, positions compared with SamePattern's bytes.
TEST(BoardAnalysis, AgreesWithBruteForceOnEveryElement) {
    struct Case {
        const char* name;
        const char* picture;
        void (*elements)(TBoardRecord&);
        int moveStep;
    };
    const Case cases[] = {
        {"plain", "##### #AB.# #C..# #####", [](TBoardRecord&) {}, 1},
        {"row closed by a jump pair, two calls a step", "##### #ABC# #...# #####",
         [](TBoardRecord& b) { AddJump(b, 1, 2, 2, 5, 2, 1); }, 2},
        {"linked pair and a loose tile", "##### #AB.# #..C# #...# #####",
         [](TBoardRecord& b) { AddLink(b, 2, 2, 3, 2); }, 1},
        {"track round an island with turns", "###### #AB..# #.##.# #C...# ######",
         [](TBoardRecord& b) {
             AddTurn(b, 3, 3, CornerTopLeft);
             AddTurn(b, 4, 3, CornerTopRight);
             AddTurn(b, 4, 3, CornerBottomRight);
             AddTurn(b, 3, 3, CornerBottomLeft);
         },
         1},
        {"two jump pairs sharing a mouth", "####### #.#A#.# #######",
         [](TBoardRecord& b) {
             AddJump(b, 5, 2, 1, 3, 2, 1);
             AddJump(b, 3, 2, 1, 5, 2, 2);
         },
         1},
        // Wide fields with few tiles take dense keys: link ends riding on unique codes, and
        // link ends numbered among tiles that share a code.
        {"linked pair in a wide field", "############# #AB.........# #C..........# #...........# #############",
         [](TBoardRecord& b) { AddLink(b, 2, 2, 3, 2); }, 1},
        {"linked twins in a wide field", "############# #AA.........# #C..........# #...........# #############",
         [](TBoardRecord& b) { AddLink(b, 2, 2, 3, 2); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.picture);
        c.elements(*b);
        b->MoveStep = uint8_t(c.moveStep);
        const TBruteForce f = Explore(*b);

        TBoardAnalyser analyser(*b);
        const TAnalysis a = analyser.Run(TSearchLimits{});
        ASSERT_TRUE(a.Complete());
        EXPECT_EQ(a.Positions, f.Positions.size());
        EXPECT_EQ(a.Moves, f.Moves);
        int dead = 0, farthest = 0;
        for (size_t i = 0; i < f.Positions.size(); ++i) {
            EXPECT_EQ(analyser.DistanceBack(f.Positions[i]), f.Back[i]) << "position " << i;
            dead += f.Back[i] < 0;
            farthest = std::max(farthest, f.Back[i]);
        }
        EXPECT_EQ(a.DeadEnds, dead);
        EXPECT_EQ(a.Diameter, farthest);

        // Without the moves kept the dead ends are found by playing the moves again.
        TSearchLimits noMoves;
        noMoves.MaxKeptMoves = 0;
        const TAnalysis replayed = TBoardAnalyser(*b).Run(noMoves);
        EXPECT_EQ(replayed.DeadEnds, dead);
        EXPECT_EQ(replayed.Undecided, 0);
        EXPECT_EQ(replayed.DeadEndExample, a.DeadEndExample);
    }
}

TEST(BoardAnalysis, FindsTheDeadEndOfAOneWayJumpAndTheWayIntoIt) {
    // The later of two pairs sharing the mouth on the left of (3,2) decides: the tile leaves its
    // middle cell through the first pair, and every way back through that mouth leads right.
    auto b = BoardFromPicture("####### #.#A#.# #######");
    AddJump(*b, 5, 2, 1, 3, 2, 1);
    AddJump(*b, 3, 2, 1, 5, 2, 2);
    TBoardAnalyser analyser(*b);
    const TAnalysis a = analyser.Run(TSearchLimits{});
    EXPECT_TRUE(a.Complete());
    EXPECT_EQ(a.Positions, 3u);
    EXPECT_EQ(a.DeadEnds, 2);
    ASSERT_EQ(a.DeadEndExample, (std::vector<TSearchMove>{{4, 2, DirRight}}));

    TBoardRecord dead = *b;
    Replay(dead, a.DeadEndExample);
    EXPECT_EQ(PatternPicture(dead), "####### #A#.#.# #######");
    EXPECT_EQ(analyser.DistanceBack(dead.Pattern), -1);
    const TSolution s = SolvePosition(*b, dead.Pattern, TSearchLimits{});
    EXPECT_EQ(s.End, TSearchEnd::Complete);
    EXPECT_FALSE(s.Found);
}

TEST(SolvePosition, FindsTheShortestWayBackAndItReplays) {
    struct Case {
        const char* name;
        const char* picture;
        void (*elements)(TBoardRecord&);
        int moveStep;
        std::vector<TSearchMove> scramble;
        int steps;
        bool bidirectional;
    };
    const Case cases[] = {
        // Three pushes left, one cell each.
        {"a corridor",
         "####### #A....# #######",
         [](TBoardRecord&) {},
         1,
         {{2, 2, 2}, {3, 2, 2}, {4, 2, 2}},
         3,
         true},
        // Both tiles two cells on round the ring of four: the farthest position, four moves.
        {"two tiles in a 2 x 2 field",
         "#### #AB# #..# ####",
         [](TBoardRecord&) {},
         1,
         {{3, 2, 4}, {2, 2, 2}, {3, 3, 1}, {3, 2, 4}},
         4,
         true},
        // Each step turns the row two cells; one step the other way undoes two.
        {"a row closed by a jump pair, two calls a step",
         "###### #ABCD# ######",
         [](TBoardRecord& b) { AddJump(b, 1, 2, 2, 6, 2, 1); },
         2,
         {{2, 2, 2}, {2, 2, 2}},
         1,
         true},
        // A linked pair pushes two rows and cannot pull them back: plain breadth-first.
        {"linked pair",
         "###### #AB..# #CD..# #....# ######",
         [](TBoardRecord& b) { AddLink(b, 2, 2, 3, 2); },
         1,
         {{2, 2, 4}},
         2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.picture);
        c.elements(*b);
        b->MoveStep = uint8_t(c.moveStep);
        const TPattern scrambled = After(*b, c.scramble);
        const TSolution s = SolvePosition(*b, scrambled, TSearchLimits{});
        ASSERT_TRUE(s.Found);
        EXPECT_EQ(s.Steps, c.steps);
        EXPECT_EQ(s.Bidirectional, c.bidirectional);

        TBoardRecord replayed = *b;
        replayed.Pattern = scrambled;
        Replay(replayed, s.Calls);
        EXPECT_TRUE(SamePattern(replayed.Pattern, b->Pattern));
    }
}

TEST(SolvePosition, SaysWhenThereIsNoWayOrTheSearchStopped) {
    // Tiles in a corridor never pass each other.
    auto corridor = BoardFromPicture("####### #AB...# #######");
    TPattern swapped = corridor->Pattern;
    swapped.Tiles.Set(2, 2, 2);
    swapped.Tiles.Set(3, 2, 1);
    TSolution s = SolvePosition(*corridor, swapped, TSearchLimits{});
    EXPECT_EQ(s.End, TSearchEnd::Complete);
    EXPECT_FALSE(s.Found);

    // A tile beyond the board's width, where no move reaches: no search at all.
    TPattern other = corridor->Pattern;
    other.Tiles.Set(10, 2, 7);
    s = SolvePosition(*corridor, other, TSearchLimits{});
    EXPECT_EQ(s.End, TSearchEnd::Complete);
    EXPECT_FALSE(s.Found);
    EXPECT_EQ(s.Positions, 1u);

    const TPattern far = After(*corridor, {{3, 2, 2}, {4, 2, 2}, {5, 2, 2}, {2, 2, 2}, {3, 2, 2}, {4, 2, 2}});
    TSearchLimits few;
    few.MaxPositions = 4;
    s = SolvePosition(*corridor, far, few);
    EXPECT_EQ(s.End, TSearchEnd::PositionLimit);
    EXPECT_FALSE(s.Found);
    EXPECT_LE(s.Positions, 4u);

    std::atomic<bool> cancel{true};
    TSearchLimits cancelled;
    cancelled.Cancel = &cancel;
    s = SolvePosition(*corridor, far, cancelled);
    EXPECT_EQ(s.End, TSearchEnd::Cancelled);
    TBoardAnalyser analyser(*corridor);
    EXPECT_EQ(analyser.Run(cancelled).End, TSearchEnd::Cancelled);
}

// The guided search alone (the exact one given a single position): a way back that replays,
// never shorter than the shortest, with a bound that never exceeds it.
TEST(FindWayBack, GuidedSearchFindsAWayThatReplays) {
    struct Case {
        const char* name;
        const char* picture;
        void (*elements)(TBoardRecord&);
        std::vector<TSearchMove> scramble;
    };
    const Case cases[] = {
        {"a 3 x 3 field",
         "##### #ABC# #DE.# #FGH# #####",
         [](TBoardRecord&) {},
         {{4, 2, 4}, {3, 2, 2}, {2, 2, 2}, {2, 3, 3}, {3, 3, 1}, {4, 3, 1}, {4, 4, 3}, {3, 4, 2}}},
        {"a jump pair through the wall",
         "####### #AB#..# #C.#.D# #######",
         [](TBoardRecord& b) { AddJump(b, 4, 2, 1, 4, 3, 2); },
         {{3, 2, 2}, {2, 2, 2}, {2, 3, 3}}},
        {"a turn at the corner of an island",
         "###### #ABC.# #D##.# #E...# ######",
         [](TBoardRecord& b) { AddTurn(b, 3, 3, CornerTopRight); },
         {{4, 2, 2}, {3, 2, 2}, {2, 2, 2}, {2, 3, 3}, {2, 4, 3}}},
        {"a linked pair",
         "###### #AB..# #CD..# #....# ######",
         [](TBoardRecord& b) { AddLink(b, 2, 2, 3, 2); },
         {{2, 2, 4}, {2, 4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.picture);
        c.elements(*b);
        const TPattern scrambled = After(*b, c.scramble);
        const TSolution shortest = SolvePosition(*b, scrambled, TSearchLimits{});
        ASSERT_TRUE(shortest.Found);

        TWayBackOptions guided;
        guided.ExactPositions = 1;
        const TWayBack w = FindWayBack(*b, scrambled, TSearchLimits{}, guided);
        ASSERT_TRUE(w.Found);
        EXPECT_GE(w.Steps, shortest.Steps);
        EXPECT_LE(w.LowerBound, shortest.Steps);
        EXPECT_EQ(w.Optimal, w.Steps == w.LowerBound);
        TBoardRecord replayed = *b;
        replayed.Pattern = scrambled;
        Replay(replayed, w.Calls);
        EXPECT_TRUE(SamePattern(replayed.Pattern, b->Pattern));

        // With room enough the exact search settles it alone.
        const TWayBack exact = FindWayBack(*b, scrambled, TSearchLimits{});
        EXPECT_TRUE(exact.Optimal);
        EXPECT_EQ(exact.Steps, shortest.Steps);
        EXPECT_EQ(exact.LowerBound, shortest.Steps);
    }
}

TEST(FindWayBack, SaysWhenThereIsNothingToDoNoWayOrItStopped) {
    const auto corridor = BoardFromPicture("####### #AB...# #######");
    TWayBackOptions guided;
    guided.ExactPositions = 1;

    TWayBack w = FindWayBack(*corridor, corridor->Pattern, TSearchLimits{}, guided);
    EXPECT_TRUE(w.Found);
    EXPECT_TRUE(w.Optimal);
    EXPECT_EQ(w.Steps, 0);
    EXPECT_TRUE(w.Calls.empty());

    // Tiles in a corridor never pass each other: both searches run out of positions.
    TPattern swapped = corridor->Pattern;
    swapped.Tiles.Set(2, 2, 2);
    swapped.Tiles.Set(3, 2, 1);
    w = FindWayBack(*corridor, swapped, TSearchLimits{}, guided);
    EXPECT_EQ(w.End, TSearchEnd::Complete);
    EXPECT_FALSE(w.Found);

    const TPattern far = After(*corridor, {{3, 2, 2}, {4, 2, 2}, {5, 2, 2}, {2, 2, 2}, {3, 2, 2}, {4, 2, 2}});
    TSearchLimits few;
    few.MaxPositions = 3;
    w = FindWayBack(*corridor, far, few, guided);
    EXPECT_EQ(w.End, TSearchEnd::PositionLimit);
    EXPECT_FALSE(w.Found);
    EXPECT_LE(w.Positions, 2u + 3u); // both ends of the exact search, then the guided one's

    std::atomic<bool> cancel{true};
    TSearchLimits cancelled;
    cancelled.Cancel = &cancel;
    w = FindWayBack(*corridor, far, cancelled, guided);
    EXPECT_EQ(w.End, TSearchEnd::Cancelled);
    EXPECT_FALSE(w.Found);
}

// Boards small enough to know every position's fewest moves back by brute force.
struct TSmallBoard {
    const char* name;
    const char* picture;
    void (*elements)(TBoardRecord&);
    int moveStep;
};

const TSmallBoard kPlainBoards[] = {
    {"two spaces", "##### #AB.# #C..# #####", [](TBoardRecord&) {}, 1},
    {"a block inside, twins", "###### #AAB.# #C#D.# ######", [](TBoardRecord&) {}, 1},
    {"one space, move step 3", "##### #ABC# #DE.# #####", [](TBoardRecord&) {}, 3},
};

const TSmallBoard kElementBoards[] = {
    {"row closed by a jump pair, two calls a step", "##### #ABC# #...# #####",
     [](TBoardRecord& b) { AddJump(b, 1, 2, 2, 5, 2, 1); }, 2},
    {"linked pair and a loose tile", "##### #AB.# #..C# #...# #####",
     [](TBoardRecord& b) { AddLink(b, 2, 2, 3, 2); }, 1},
    {"track round an island with turns", "###### #AB..# #.##.# #C...# ######",
     [](TBoardRecord& b) {
         AddTurn(b, 3, 3, CornerTopLeft);
         AddTurn(b, 4, 3, CornerTopRight);
         AddTurn(b, 4, 3, CornerBottomRight);
         AddTurn(b, 3, 3, CornerBottomLeft);
     },
     1},
    {"a jump pair through the wall", "####### #AB#..# #C.#.D# #######",
     [](TBoardRecord& b) { AddJump(b, 4, 2, 1, 4, 3, 2); }, 1},
    {"a linked pair through a jump pair and round a turn", "####### #AB#..# #C..#.# #######",
     [](TBoardRecord& b) {
         AddLink(b, 2, 2, 3, 2);
         AddJump(b, 4, 2, 1, 4, 3, 2);
         AddTurn(b, 5, 3, CornerTopLeft);
     },
     1},
    {"two jump pairs sharing a mouth, a dead end", "####### #.#A#.# #B....# #######",
     [](TBoardRecord& b) {
         AddJump(b, 5, 2, 1, 3, 2, 1);
         AddJump(b, 3, 2, 1, 5, 2, 2);
     },
     1},
};

// The bound FindWayBack states never exceeds the fewest moves back, whatever the elements, and
// the way it finds (beyond the exact search, which is given a single position) is no shorter.
TEST(FindWayBack, BoundNeverExceedsTheShortestWay) {
    std::vector<TSmallBoard> boards(std::begin(kPlainBoards), std::end(kPlainBoards));
    boards.insert(boards.end(), std::begin(kElementBoards), std::end(kElementBoards));
    for (const TSmallBoard& c : boards) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.picture);
        c.elements(*b);
        b->MoveStep = uint8_t(c.moveStep);
        const TBruteForce f = Explore(*b);
        TWayBackOptions guided;
        guided.ExactPositions = 1;
        int bounded = 0;
        for (size_t i = 0; i < f.Positions.size(); i += 1 + f.Positions.size() / 120) {
            SCOPED_TRACE("position " + std::to_string(i) + ", " + std::to_string(f.Back[i]) + " moves back");
            const TWayBack w = FindWayBack(*b, f.Positions[i], TSearchLimits{}, guided);
            EXPECT_EQ(w.End, TSearchEnd::Complete);
            if (f.Back[i] < 0) {
                EXPECT_FALSE(w.Found);
                continue;
            }
            ASSERT_TRUE(w.Found);
            EXPECT_LE(w.LowerBound, f.Back[i]);
            EXPECT_GE(w.Steps, f.Back[i]);
            EXPECT_EQ(w.Optimal, w.Steps == w.LowerBound);
            bounded += w.LowerBound > 0;
        }
        EXPECT_GT(bounded, 0) << "a bound of 0 everywhere proves nothing";
    }
}

// The plain board's lower bound, with every goal line kept and with the lines taken together,
// never exceeds the fewest pushes back, and the depth-first search at weight 1 finds that many,
// on one thread or two.
TEST(PlainSearch, BoundAndDeepeningAgreeWithBreadthFirst) {
    using namespace search_detail;
    for (const TSmallBoard& c : kPlainBoards) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.picture);
        b->MoveStep = uint8_t(c.moveStep);
        const TBruteForce f = Explore(*b);
        const TPlainBoard plain(*b);
        std::vector<uint8_t> goal(size_t(plain.Cells)), codes(size_t(plain.Cells));
        ASSERT_TRUE(plain.Read(b->Pattern, goal.data()));
        const TPlainSolver fine(plain, goal.data()), grouped(plain, goal.data(), 8);
        EXPECT_TRUE(fine.Fine());
        EXPECT_FALSE(grouped.Fine());
        EXPECT_GT(grouped.Bytes(), 0u) << "some lines taken together fit";
        for (size_t i = 0; i < f.Positions.size(); ++i) {
            SCOPED_TRACE("position " + std::to_string(i));
            ASSERT_TRUE(plain.Read(f.Positions[i], codes.data()));
            EXPECT_LE(fine.Bound(codes.data()), f.Back[i]);
            EXPECT_LE(grouped.Bound(codes.data()), f.Back[i]);
            for (int threads : {1, 2}) {
                TSearchLimits limits;
                TGuard guard(limits);
                const TPlainSolver::TResult r = fine.Deepen(codes.data(), 4, 1000000, guard, 0, threads);
                ASSERT_EQ(r.Outcome, TOutcome::Found) << threads << " threads";
                EXPECT_EQ(int(r.Moves.size()), f.Back[i]) << threads << " threads";
                TBoardRecord replayed = *b;
                replayed.Pattern = f.Positions[i];
                Replay(replayed, r.Moves);
                EXPECT_TRUE(SamePattern(replayed.Pattern, b->Pattern));
            }
        }
    }
}

// The 3 x 3 puzzle: 181,440 positions, searched whole, so every way back is a shortest one.
TEST(FindWayBack, SolvesThe3x3PuzzleShortest) {
    const auto b = BoardFromPicture("##### #ABC# #DEF# #GH.# #####");
    TBoardAnalyser analyser(*b);
    TSearchLimits all;
    all.MaxPositions = 200000;
    ASSERT_EQ(analyser.Run(all).Positions, 181440u);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TPattern from;
        ASSERT_TRUE(ScrambledPattern(*b, seed, from));
        const TWayBack w = FindWayBack(*b, from, TSearchLimits{});
        ASSERT_TRUE(w.Found);
        EXPECT_TRUE(w.Optimal);
        EXPECT_EQ(w.Steps, analyser.DistanceBack(from));
        EXPECT_EQ(w.LowerBound, w.Steps);
    }
}

// The 4 x 4 puzzle is too big to search whole: the depth-first searches find a way that
// replays, with a bound no greater; a cancel stops them.
TEST(FindWayBack, FindsAWayOnThe4x4PuzzleAndStopsWhenCancelled) {
    const auto b = BoardFromPicture("###### #ABCD# #EFGH# #IJKL# #MNO.# ######");
    TPattern from;
    ASSERT_TRUE(ScrambledPattern(*b, 4, from));
    const TWayBack w = FindWayBack(*b, from, TSearchLimits{});
    ASSERT_TRUE(w.Found);
    EXPECT_GE(w.Steps, w.LowerBound);
    EXPECT_GE(w.LowerBound, 10);
    EXPECT_LE(w.Steps, 43) << "no position of the puzzle lies farther";
    TBoardRecord replayed = *b;
    replayed.Pattern = from;
    Replay(replayed, w.Calls);
    EXPECT_TRUE(SamePattern(replayed.Pattern, b->Pattern));

    // Two tiles swapped: an odd permutation with the space at home, which no push undoes.
    TPattern swapped = b->Pattern;
    swapped.Tiles.Set(2, 2, 2);
    swapped.Tiles.Set(3, 2, 1);
    const TWayBack none = FindWayBack(*b, swapped, TSearchLimits{});
    EXPECT_EQ(none.End, TSearchEnd::Complete);
    EXPECT_FALSE(none.Found);

    // The shortest way alone, with too few visits: the limit, and what was ruled out.
    TSearchLimits few;
    few.MaxPositions = 1000;
    TWayBackOptions shortest;
    shortest.ExactOnly = true;
    const TWayBack cut = FindWayBack(*b, from, few, shortest);
    EXPECT_EQ(cut.End, TSearchEnd::PositionLimit);
    EXPECT_FALSE(cut.Found);
    EXPECT_GT(cut.LowerBound, 10);
    EXPECT_LE(cut.LowerBound, w.Steps);

    std::atomic<bool> cancel{true};
    TSearchLimits cancelled;
    cancelled.Cancel = &cancel;
    for (bool exactOnly : {false, true}) {
        TWayBackOptions options;
        options.ExactOnly = exactOnly;
        const TWayBack stopped = FindWayBack(*b, from, cancelled, options);
        EXPECT_EQ(stopped.End, TSearchEnd::Cancelled);
        EXPECT_FALSE(stopped.Found);
    }
}

TEST(BoardAnalysis, ACutSearchKnowsOnlyWhatItReached) {
    const auto b = BoardFromPicture("####### #ABC..# #.....# #.....# #######");
    TBoardAnalyser analyser(*b);
    TSearchLimits limits;
    limits.MaxPositions = 50;
    const TAnalysis a = analyser.Run(limits);
    EXPECT_EQ(a.End, TSearchEnd::PositionLimit);
    EXPECT_EQ(a.Positions, 50u);
    EXPECT_LT(a.Expanded, a.Positions);
    EXPECT_EQ(a.Diameter, -1);
    EXPECT_EQ(a.DeadEnds, 0) << "pushes without elements always go back";
    EXPECT_EQ(analyser.DistanceBack(b->Pattern), 0);
    EXPECT_EQ(analyser.DistanceBack(After(*b, {{4, 2, 4}})), 1);
}

// With one-way moves, a cut search tells dead ends from positions whose way back may lie beyond
// the cut the same whether it keeps the moves or plays them again.
TEST(BoardAnalysis, ACutSearchSortsOneWayPositionsWithOrWithoutTheMovesKept) {
    // The tile on top leaves its middle cell through one jump pair and never comes back; the one
    // below slides along its row.
    auto b = BoardFromPicture("####### #.#A#.# #B....# #######");
    AddJump(*b, 5, 2, 1, 3, 2, 1);
    AddJump(*b, 3, 2, 1, 5, 2, 2);
    for (uint64_t cut : {4u, 8u, 12u}) {
        SCOPED_TRACE(cut);
        TSearchLimits kept, replayed;
        kept.MaxPositions = replayed.MaxPositions = cut;
        replayed.MaxKeptMoves = 0;
        const TAnalysis a = TBoardAnalyser(*b).Run(kept), r = TBoardAnalyser(*b).Run(replayed);
        EXPECT_EQ(r.DeadEnds, a.DeadEnds);
        EXPECT_EQ(r.Undecided, a.Undecided);
        EXPECT_GT(a.Undecided, 0);
    }
}

TEST(PositionSet, KeepsIdsAndDataWhileItGrows) {
    TPositionSet set(2);
    bool added = false;
    for (uint64_t i = 0; i < 5000; ++i) {
        const uint64_t key[2] = {i, ~i};
        ASSERT_EQ(set.Insert(key, TPositionSet::Hash(key, 2), added), i);
        ASSERT_TRUE(added);
        set.Data(uint32_t(i)) = i * 3;
    }
    for (uint64_t i = 0; i < 5000; ++i) {
        const uint64_t key[2] = {i, ~i};
        EXPECT_EQ(set.Insert(key, TPositionSet::Hash(key, 2), added), i);
        EXPECT_FALSE(added);
        EXPECT_EQ(set.Data(uint32_t(i)), i * 3);
        EXPECT_EQ(set.Key(uint32_t(i))[1], ~i);
    }
    const uint64_t absent[2] = {9999, 0};
    EXPECT_EQ(set.Find(absent, TPositionSet::Hash(absent, 2)), TPositionSet::kNone);
}

TEST(PositionSet, PackedKeysKeepTheirBytesWhileItGrows) {
    // 76-bit keys in 10 bytes a position: the second word's bytes beyond them stay zero.
    TPositionSet set(2, false, 10), whole(2, false);
    auto keyOf = [](uint64_t i) {
        return std::vector<uint64_t>{i * 0x9E3779B97F4A7C15ull, (i * 7) & 0xFFF};
    };
    bool added = false;
    for (uint64_t i = 0; i < 5000; ++i) {
        const std::vector<uint64_t> key = keyOf(i);
        ASSERT_EQ(set.Insert(key.data(), TPositionSet::Hash(key.data(), 2), added), i);
        ASSERT_TRUE(added);
        whole.Insert(key.data(), TPositionSet::Hash(key.data(), 2), added);
    }
    std::vector<uint64_t> copy(2, ~uint64_t(0));
    for (uint64_t i = 0; i < 5000; ++i) {
        const std::vector<uint64_t> key = keyOf(i);
        EXPECT_EQ(set.Find(key.data(), TPositionSet::Hash(key.data(), 2)), i);
        set.CopyKey(uint32_t(i), copy.data());
        EXPECT_EQ(copy, key);
    }
    const std::vector<uint64_t> absent = {keyOf(3)[0], keyOf(3)[1] ^ 0x800};
    EXPECT_EQ(set.Find(absent.data(), TPositionSet::Hash(absent.data(), 2)), TPositionSet::kNone);
    EXPECT_LT(set.Bytes(), whole.Bytes());
}

TEST(PositionCodec, PacksOnlyWhatMovesCanChange) {
    // 6 open cells, 3 symbols (none, A, B): 2 bits each; one link, both ends tracked: 3 bits each.
    auto b = BoardFromPicture("##### #AB.# #...# #####");
    AddLink(*b, 2, 2, 3, 2);
    const TPositionCodec codec(*b, b->Pattern);
    EXPECT_EQ(codec.TrackedCells(), 6);
    EXPECT_EQ(codec.Bits(), 6 * 2 + 2 * 3);
    EXPECT_EQ(codec.Words(), 1);

    TPattern moved = b->Pattern;
    moved.Tiles.Set(2, 2, 0);
    moved.Tiles.Set(2, 3, 1);
    moved.Links[0] = {2, 3, 3, 2};
    uint64_t key = 0;
    ASSERT_TRUE(codec.Encode(moved, &key));
    TPattern decoded;
    codec.Decode(&key, decoded);
    EXPECT_TRUE(SamePattern(decoded, moved));
    EXPECT_TRUE(codec.Agrees(moved));

    TPattern outside = b->Pattern;
    outside.Tiles.Set(1, 1, 1); // a block cell no move reaches
    EXPECT_FALSE(codec.Agrees(outside));
    TPattern newCode = b->Pattern;
    newCode.Tiles.Set(4, 3, 9);
    EXPECT_FALSE(codec.Encode(newCode, &key));
}

TEST(PositionCodec, DenseKeysForFewTilesOnManyCells) {
    // 33 cells, symbols none, A, C: 2 bits a cell and 6 bits a link end would take two words.
    // Dense: a bit a cell, a bit a tile code, the ends of the A-A link as tile numbers (2 bits).
    auto b = BoardFromPicture("############# #AA.........# #C..........# #...........# #############");
    AddLink(*b, 2, 2, 3, 2);
    const TPositionCodec codec(*b, b->Pattern);
    EXPECT_EQ(codec.Bits(), 33 + 3 * 1 + 2 * 2);
    EXPECT_EQ(codec.Words(), 1);

    TPattern moved = b->Pattern;
    moved.Tiles.Set(2, 2, 0);
    moved.Tiles.Set(3, 2, 0);
    moved.Tiles.Set(11, 4, 1);
    moved.Tiles.Set(12, 4, 1);
    moved.Links[0] = {12, 4, 11, 4};
    uint64_t key = 0;
    ASSERT_TRUE(codec.Encode(moved, &key));
    TPattern decoded;
    codec.Decode(&key, decoded);
    EXPECT_TRUE(SamePattern(decoded, moved));

    // Moves keep the tiles and their link ends together; a pattern that does not is no position.
    TPattern lost = b->Pattern;
    lost.Tiles.Set(2, 3, 0);
    EXPECT_FALSE(codec.Encode(lost, &key));
    TPattern loose = b->Pattern;
    loose.Links[0] = {4, 2, 3, 2};
    EXPECT_FALSE(codec.Encode(loose, &key));

    // Unique codes carry their link ends: no bits for them.
    auto pair = BoardFromPicture("############# #AB.........# #C..........# #...........# #############");
    AddLink(*pair, 2, 2, 3, 2);
    const TPositionCodec paired(*pair, pair->Pattern);
    EXPECT_EQ(paired.Bits(), 33 + 3 * 2);
    TPattern slid = pair->Pattern;
    slid.Tiles.Set(2, 2, 0);
    slid.Tiles.Set(3, 2, 1);
    slid.Tiles.Set(4, 2, 2);
    slid.Links[0] = {3, 2, 4, 2};
    ASSERT_TRUE(paired.Encode(slid, &key));
    paired.Decode(&key, decoded);
    EXPECT_TRUE(SamePattern(decoded, slid));
}

} // namespace
} // namespace quindelo
