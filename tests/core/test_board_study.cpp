// SPDX-License-Identifier: MIT
// The search as the editor and the tool use it: scramble distances, by the analysis or by solving
// the scrambles, the position of the dead-end example, and ways back as drag steps that replay
// onto the board's pattern.
#include "board_picture.h"
#include "engine/AnalysisText.h"
#include "engine/BoardStudy.h"
#include "engine/Scramble.h"
#include "tools/make-assets/samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

namespace quindelo {
namespace {

using test::AddJump;
using test::BoardFromPicture;
using test::PatternPicture;

// Builds the first sample whose file field equals the given name; an unknown name records a
// non-fatal failure and returns null.
std::unique_ptr<TBoardRecord> Sample(const std::string& file) {
    for (const samples::Sample& s : samples::SampleDefinitions())
        if (file == s.file) return samples::BuildSample(s);
    ADD_FAILURE() << "no sample " << file;
    return nullptr;
}

// Plays drag steps as test mode does: move-step calls each.
TPattern PlaySteps(const TBoardRecord& b, const TPattern& from, const std::vector<TSearchMove>& steps) {
    // Works on a copy, so the caller's board keeps its own pattern; only the copy's pattern is set
    // to the starting point.
    auto copy = std::make_unique<TBoardRecord>(b);
    copy->Pattern = from;
    TEngine e;
    for (const TSearchMove& m : steps) {
        const TPattern before = copy->Pattern;
        // One drag step is MoveStep calls of MoveTile with the same cell and direction, so with a
        // move step of 2 each step moves twice.
        for (int i = 0; i < b.MoveStep; ++i)
            e.MoveTile(*copy, m.X, m.Y, m.D);
        // Every step of a way back must change the pattern; a step that changes nothing fails
        // here, but the replay goes on.
        EXPECT_FALSE(SamePattern(before, copy->Pattern)) << "a step that changes nothing";
    }
    return copy->Pattern;
}

TEST(BoardStudy, RoundTheBendIsSearchedCompletely) {
    const auto b = Sample("Round the Bend");
    // Default limits let the whole position space of this sample be searched.
    const TBoardStudy s = StudyBoard(*b, TSearchLimits{});
    EXPECT_TRUE(s.Analysis.Complete());
    // The layer counts below add up to this: 1 + 28 + 277 + 6 × 210 + 114 = 1680.
    EXPECT_EQ(s.Analysis.Positions, 1680u);
    EXPECT_EQ(s.Analysis.DeadEnds, 0);
    // Ten layers, numbered 0 to 9, put the farthest positions 9 moves from the pattern, which is
    // also the most any scramble needs.
    EXPECT_EQ(s.Analysis.Diameter, 9);
    EXPECT_EQ(s.Scramble.Seeds, kScrambleDistanceSeeds);
    EXPECT_EQ(s.Scramble.Least, 1);
    EXPECT_EQ(s.Scramble.Median, 4);
    EXPECT_EQ(s.Scramble.Most, 9);
    // With a complete analysis the scramble distances come from it, so no scramble is solved on
    // its own.
    EXPECT_EQ(s.Solved.Seeds, 0) << "the analysis knows the scramble distances";
    EXPECT_EQ(s.Analysis.Layers, (std::vector<uint64_t>{1, 28, 277, 210, 210, 210, 210, 210, 210, 114}));
    // With zero dead ends, the dead-end position is the board's own pattern.
    EXPECT_TRUE(SamePattern(s.DeadEnd, b->Pattern)) << "no dead end: the pattern itself";
}

TEST(BoardStudy, ScramblesBeyondACutSearchAreSolvedOneByOne) {
    const auto b = Sample("Round the Bend");
    TSearchLimits limits;
    // 300 positions is far below the 1680 of the full search, so the analysis is cut and the
    // scrambles must be solved one at a time.
    limits.MaxPositions = 300;
    // The scrambles whose shortest way back one search alone proves: the study must find as much.
    std::vector<int> shortest;
    for (uint32_t seed = 1; seed <= kScrambleDistanceSeeds; ++seed) {
        TPattern from;
        ASSERT_TRUE(ScrambledPattern(*b, seed, from));
        const TWayBack w = FindWayBack(*b, from, limits);
        // -1 marks a seed whose way back was not found or not proved shortest; only the other
        // seeds are checked against the study.
        shortest.push_back(w.Found && w.Optimal ? w.Steps : -1);
    }
    const int proved = int(std::count_if(shortest.begin(), shortest.end(), [](int n) { return n >= 0; }));
    // More than half must be proved, so the comparison below covers most seeds.
    ASSERT_GT(proved, kScrambleDistanceSeeds / 2);

    // The same expectations hold with one and two threads: lengths, statistics and progress
    // reports must not depend on the thread count.
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        limits.Threads = threads;
        std::vector<int> solved;
        std::set<std::thread::id> reporters;
        // Negative ScramblesSolved values are ignored, so only solving reports are recorded; the
        // thread of every report is kept.
        limits.Progress = [&](const TSearchProgress& p) {
            if (p.ScramblesSolved >= 0) solved.push_back(p.ScramblesSolved);
            reporters.insert(std::this_thread::get_id());
        };
        const TBoardStudy s = StudyBoard(*b, limits);
        EXPECT_EQ(s.Analysis.End, TSearchEnd::PositionLimit);
        // -1 stands for a distance the cut analysis cannot give.
        EXPECT_EQ(s.Scramble.Most, -1) << "some scrambles lie beyond the cut";
        const TScrambleSolves& r = s.Solved;
        EXPECT_EQ(r.Seeds, kScrambleDistanceSeeds);
        ASSERT_EQ(r.Lengths.size(), size_t(kScrambleDistanceSeeds));
        for (size_t i = 0; i < shortest.size(); ++i)
            if (shortest[i] >= 0) {
                EXPECT_EQ(r.Lengths[i], shortest[i]) << "seed " << i + 1;
            }
        std::vector<int> found;
        std::copy_if(r.Lengths.begin(), r.Lengths.end(), std::back_inserter(found),
                     [](int n) { return n >= 0; });
        std::sort(found.begin(), found.end());
        EXPECT_EQ(r.Found, int(found.size()));
        // Proved counts the lengths known to be shortest, so it covers at least the lone-search
        // count and never exceeds Found.
        EXPECT_GE(r.Proved, proved);
        EXPECT_LE(r.Proved, r.Found);
        EXPECT_EQ(r.Least, found.front());
        // The median is the lower middle: for 7 found lengths the index is (7 - 1) / 2 = 3, and
        // for 8 it is also 3.
        EXPECT_EQ(r.Median, found[(found.size() - 1) / 2]);
        EXPECT_EQ(r.Most, found.back());
        EXPECT_GE(r.BoundMedian, 1);
        // The lower bound on the median can only be compared with the real median once every seed
        // has a found length.
        if (r.Found == r.Seeds) {
            EXPECT_LE(r.BoundMedian, r.Median);
        }
        // From 0 to all of them, in order, on the thread that called the study.
        ASSERT_FALSE(solved.empty());
        EXPECT_EQ(solved.front(), 0);
        EXPECT_EQ(solved.back(), kScrambleDistanceSeeds);
        EXPECT_TRUE(std::is_sorted(solved.begin(), solved.end()));
        // Even with two threads, progress arrives only on this thread.
        EXPECT_EQ(reporters, std::set<std::thread::id>{std::this_thread::get_id()});
    }

    // Cancelled while it solves: the analysis stands, the solving leaves nothing.
    std::atomic<bool> cancel{false};
    // Cancel and Progress stay set on limits from here on; Threads is still 2 from the last pass
    // of the loop.
    limits.Cancel = &cancel;
    limits.Progress = [&](const TSearchProgress& p) {
        // Cancels at the first solving report, so the analysis has already finished when the flag
        // is seen.
        if (p.ScramblesSolved >= 0) cancel = true;
    };
    const TBoardStudy s = StudyBoard(*b, limits);
    EXPECT_EQ(s.Analysis.End, TSearchEnd::PositionLimit);
    // A cancelled solving phase reports zero seeds and no lengths, not partial results.
    EXPECT_EQ(s.Solved.Seeds, 0);
    EXPECT_TRUE(s.Solved.Lengths.empty());
}

TEST(BoardStudy, TheDeadEndPositionIsWhereTheExampleLeads) {
    // Row 2 holds a free cell, tile A and another free cell, separated by the blocks at columns 3
    // and 5 that the jumps use.
    auto b = BoardFromPicture("####### #.#A#.# #######");
    // Both jump pairs have side 1 of the block at (3,2) as one end.
    AddJump(*b, 5, 2, 1, 3, 2, 1);
    AddJump(*b, 3, 2, 1, 5, 2, 2);
    const TBoardStudy s = StudyBoard(*b, TSearchLimits{});
    // Two positions cannot get back to the pattern.
    ASSERT_EQ(s.Analysis.DeadEnds, 2);
    // Studying leaves the board's pattern as it was.
    EXPECT_EQ(PatternPicture(*b), "####### #.#A#.# #######");
    TBoardRecord dead = *b;
    dead.Pattern = s.DeadEnd;
    // The example dead end has the tile at column 2, across the block from where it started.
    EXPECT_EQ(PatternPicture(dead), "####### #A#.#.# #######");
    // No way back from there, and the search says so for certain.
    const TStepsBack w = FindStepsBack(*b, s.DeadEnd, TSearchLimits{});
    EXPECT_FALSE(w.Found);
    // Complete means the search ran out of positions, so "not found" is proved and is not an
    // effect of a limit.
    EXPECT_EQ(w.End, TSearchEnd::Complete);
}

TEST(BoardStudy, TheLongestWayBackSaysWhatItCoversWhenThereAreDeadEnds) {
    // Two jump pairs share the mouth left of the first block: a tile that goes through them never
    // comes back. With a free cell beside the pattern, one position besides it still gets back.
    auto jumps = [](int far) {
        // Returns an installer for the two jump pairs; far is the column of the second block, 5 or
        // 6 to suit the width of the picture.
        return [far](TBoardRecord& b) {
            AddJump(b, far, 2, 1, 3, 2, 1);
            AddJump(b, 3, 2, 1, far, 2, 2);
        };
    };
    // Each case gives a picture, optional extra elements, the two limits and the expected sentence
    // for the longest way back.
    struct Case {
        const char* picture;
        std::function<void(TBoardRecord&)> elements;
        uint64_t maxPositions, maxKeptMoves;
        const char* text;
    } cases[] = {
        {"##### #A..# #####", nullptr, 2000000, 1u << 22, "2 moves"},
        {"####### #.#A#.# #######", jumps(5), 2000000, 1u << 22,
         "0 moves: only the pattern itself can get back; 2 positions cannot"},
        {"######## #.#A.#.# ########", jumps(6), 2000000, 1u << 22,
         "1 move for the 2 positions that can get back; 2 positions cannot"},
        // Moves not kept: the ways back are counted by playing the moves again.
        {"######## #.#A.#.# ########", jumps(6), 2000000, 0,
         "1 move for the 2 positions that can get back; 2 positions cannot"},
        {"##### #A..# #####", nullptr, 2, 1u << 22, "unknown: the search is not complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        auto b = BoardFromPicture(c.picture);
        // Cases without elements keep the plain picture.
        if (c.elements) c.elements(*b);
        TSearchLimits limits;
        limits.MaxPositions = c.maxPositions;
        // MaxKeptMoves 0 counts the ways back by replaying moves, and the text must come out the
        // same as when moves are kept.
        limits.MaxKeptMoves = c.maxKeptMoves;
        EXPECT_EQ(LongestWayBackText(StudyBoard(*b, limits).Analysis), c.text);
    }
}

// The branches the window and tool tests do not reach, in both wordings; numbers go through the
// formatter the caller passes.
TEST(BoardStudy, StudiesInWordsForTheWindowAndTheCommandLine) {
    // Groups digits in threes with commas: a comma goes before each digit except the first when
    // the count of digits from it to the end is a multiple of 3. 1436599 has 7 digits, so commas
    // go before indexes 1 and 4, giving 1,436,599.
    const TNumberText grouped = [](uint64_t n) {
        const std::string digits = std::to_string(n);
        std::string s;
        for (size_t i = 0; i < digits.size(); ++i)
            s += (i && (digits.size() - i) % 3 == 0 ? "," : "") + digits.substr(i, 1);
        return s;
    };
    // -1 dead ends together with a cancelled end: the dead-end count is unknown.
    auto cancelled = [](TBoardStudy& s) {
        s.Analysis.End = TSearchEnd::Cancelled;
        s.Analysis.DeadEnds = -1;
    };
    // A cut search with dead ends, a one-move example and undecided positions, and 100 scrambles
    // with no known distance.
    auto deadEnds = [](TBoardStudy& s) {
        s.Analysis.End = TSearchEnd::PositionLimit;
        s.Analysis.DeadEnds = 1234;
        s.Analysis.Undecided = 1436599;
        s.Analysis.DeadEndExample = {{2, 2, 1}};
        s.Analysis.DeadEndSteps = 1;
        s.Scramble = {100, -1, -1, -1};
    };
    // The solving phase ran over 100 seeds, found nothing, and left a lower bound of 1100 on the
    // median.
    auto unsolved = [](TBoardStudy& s) {
        s.Analysis.End = TSearchEnd::PositionLimit;
        s.Scramble = {100, -1, -1, -1};
        s.Solved.Seeds = 100;
        s.Solved.BoundMedian = 1100;
    };
    // Only the scramble is set; the analysis keeps its default end.
    auto noWayBack = [](TBoardStudy& s) { s.Scramble = {100, -1, -1, -1}; };
    // Expected strings for each case; an empty deadEndWay means that wording has no line for the
    // way into a dead end.
    const struct {
        std::function<void(TBoardStudy&)> study;
        TStudyWording wording;
        const char *deadEnds, *deadEndWay, *caption, *scramble;
    } cases[] = {
        {cancelled, TStudyWording::Window, "unknown", "", "Scramble distance", "unknown"},
        {deadEnds, TStudyWording::Window,
         "1,234 positions cannot get back to the pattern, the nearest 1 move from the pattern; 1,436,599 reach the "
         "solved board only through positions beyond the limit",
         "", "Scramble distance", "beyond the search for all 100 scrambles"},
        {deadEnds, TStudyWording::CommandLine,
         "1,234 positions cannot get back to the solved one; 1,436,599 reach the solved board only through "
         "positions beyond the limit",
         "A way from the solved position into one (1 move):", "Scramble distance over 100 seeds",
         "min beyond the search, median beyond the search, max beyond the search"},
        {unsolved, TStudyWording::Window, "none: every position reached can get back", "", "Scramble distance",
         "no way back found for any of 100 scrambles; at least 1,100 by the lower bound"},
        {unsolved, TStudyWording::CommandLine, "none, every position reached can get back to the solved one", "",
         "Scramble distance over 100 seeds, by solving", "no way back found; at least 1,100 by the lower bound"},
        {noWayBack, TStudyWording::Window, "none: every position reached can get back", "", "Scramble distance",
         "no way back for all 100 scrambles"},
        {nullptr, TStudyWording::Window, "none: every position reached can get back", "", "Scramble distance",
         "none: the board cannot be scrambled"},
        {nullptr, TStudyWording::CommandLine, "none, every position reached can get back to the solved one", "",
         "Scramble distance", "none, the board cannot be scrambled"},
    };
    for (const auto& c : cases) {
        TBoardStudy s;
        // Each case starts from a fresh study with 2,000,000 positions; a null study leaves the
        // scramble at its default, which reads as a board that cannot be scrambled.
        s.Analysis.Positions = 2000000;
        if (c.study) c.study(s);
        const TStudyText t = StudyText(s, c.wording, grouped);
        SCOPED_TRACE(t.Positions);
        EXPECT_EQ(t.DeadEnds, c.deadEnds);
        EXPECT_EQ(t.DeadEndWay, c.deadEndWay);
        EXPECT_EQ(t.ScrambleCaption, c.caption);
        EXPECT_EQ(t.Scramble, c.scramble);
    }
}

TEST(BoardStudy, WaysBackAreDragStepsThatReplay) {
    struct Case {
        const char* name;
        int moveStep;
    };
    // The same sample with one and with two moves per drag step.
    for (const Case c : {Case{"Round the Bend", 1}, Case{"Round the Bend", 2}}) {
        SCOPED_TRACE(c.moveStep);
        auto b = Sample(c.name);
        // Overrides the move step, so FindStepsBack and PlaySteps both see it.
        b->MoveStep = uint8_t(c.moveStep);
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            TPattern from;
            // Seeds 1 to 5 must each give a scramble and a way back found under default limits.
            ASSERT_TRUE(ScrambledPattern(*b, seed, from));
            const TStepsBack w = FindStepsBack(*b, from, TSearchLimits{});
            ASSERT_TRUE(w.Found) << seed;
            // Before holds the start and the position after each step, so it has one more entry
            // than there are steps.
            ASSERT_EQ(w.Before.size(), w.Steps.size() + 1);
            EXPECT_TRUE(SamePattern(w.Before.front(), from));
            EXPECT_TRUE(SamePattern(w.Before.back(), b->Pattern));
            // The whole replay from the scramble ends on the pattern, and then each single step
            // must take Before[i] to Before[i + 1].
            EXPECT_TRUE(SamePattern(PlaySteps(*b, from, w.Steps), b->Pattern));
            for (size_t i = 0; i < w.Steps.size(); ++i)
                EXPECT_TRUE(SamePattern(PlaySteps(*b, w.Before[i], {w.Steps[i]}), w.Before[i + 1])) << i;
        }
    }
    // From the pattern itself: found, nothing to do.
    const auto b = Sample("Round the Bend");
    const TStepsBack home = FindStepsBack(*b, b->Pattern, TSearchLimits{});
    EXPECT_TRUE(home.Found);
    EXPECT_TRUE(home.Steps.empty());
    // Only the starting position, with no steps.
    ASSERT_EQ(home.Before.size(), 1u);
}

TEST(BoardStudy, ABoundedSearchOnABigBoardStopsAtItsLimitOrWhenCancelled) {
    // A sample with a larger position space, where 20000 positions may not be enough.
    const auto b = Sample("Classic 24");
    TPattern from;
    ASSERT_TRUE(ScrambledPattern(*b, 1, from));
    TSearchLimits limits;
    limits.MaxPositions = 20000;
    const TStepsBack w = FindStepsBack(*b, from, limits);
    // Either outcome is allowed, but a miss must be put down to the position limit.
    if (!w.Found) {
        EXPECT_EQ(w.End, TSearchEnd::PositionLimit);
    }

    // The flag is set before the call, so the search stops at once with Cancelled.
    std::atomic<bool> cancel{true};
    limits.Cancel = &cancel;
    EXPECT_EQ(FindStepsBack(*b, from, limits).End, TSearchEnd::Cancelled);
    const TBoardStudy cancelled = StudyBoard(*b, limits);
    // A cancelled analysis leaves both the scramble distances and the solving empty.
    EXPECT_EQ(cancelled.Scramble.Seeds, 0) << "a cancelled analysis makes no scrambles";
    EXPECT_EQ(cancelled.Solved.Seeds, 0);
}

} // namespace
} // namespace quindelo
