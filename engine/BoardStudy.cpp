// SPDX-License-Identifier: MIT
#include "BoardStudy.h"

#include "Scramble.h"

#include <memory>

namespace quindelo {

namespace {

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
