// SPDX-License-Identifier: MIT
#include "BoardStudy.h"

#include "Scramble.h"

#include <memory>

namespace quindelo {

namespace {

std::string Count(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::unique_ptr<TEngine> QuietEngine() {
    auto e = std::make_unique<TEngine>();
    e->Scrambling = true;
    return e;
}

} // namespace

TBoardStudy StudyBoard(const TBoardRecord& b, const TSearchLimits& limits) {
    TBoardStudy s;
    s.Analysis = TBoardAnalyser(b).Run(limits);
    s.Scramble = s.Analysis.ScrambleDistance;
    auto board = std::make_unique<TBoardRecord>(b);
    auto engine = QuietEngine();
    for (const TSearchMove& m : s.Analysis.DeadEndExample)
        engine->MoveTile(*board, m.X, m.Y, m.D);
    s.DeadEnd = board->Pattern;
    return s;
}

std::string LongestWayBackText(const TAnalysis& a) {
    if (a.Diameter < 0)
        return a.Complete() ? "unknown: too many moves to follow back" : "unknown: the search is not complete";
    const std::string longest = Count(a.Diameter, "move", "moves");
    if (a.DeadEnds <= 0) return longest;
    // Dead ends have no way back, so the figure is of the others alone; where only the pattern
    // itself gets back it is 0, which must not read as an easy board.
    const std::string dead = "; " + Count(a.DeadEnds, "position", "positions") + " cannot";
    const uint64_t back = a.Positions - uint64_t(a.DeadEnds);
    if (back <= 1) return longest + ": only the pattern itself can get back" + dead;
    return longest + " for the " + std::to_string(back) + " positions that can get back" + dead;
}

TStepsBack FindStepsBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits) {
    const TWayBack way = FindWayBack(b, from, limits);
    TStepsBack w;
    w.End = way.End;
    w.Positions = way.Positions;
    if (!way.Found) return w;
    w.Steps = way.Moves;

    auto board = std::make_unique<TBoardRecord>(b);
    board->Pattern = from;
    auto engine = QuietEngine();
    for (const TSearchMove& m : w.Steps) {
        w.Before.push_back(board->Pattern);
        for (int i = 0; i < b.MoveStep; ++i)
            if (!engine->MoveTile(*board, m.X, m.Y, m.D)) break;
    }
    w.Before.push_back(board->Pattern);
    if (!SamePattern(board->Pattern, b.Pattern)) {
        w.Steps.clear();
        w.Before.clear();
        return w;
    }
    w.Found = true;
    return w;
}

} // namespace quindelo
