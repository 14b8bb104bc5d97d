// SPDX-License-Identifier: MIT
// A way back from any position: the exact search, the depth-first searches of plain boards or a
// guided search over the tile distances, and the shortening of the way they find.
#include "PlainSearch.h"

#include <cmath>
#include <cstring>
#include <thread>

namespace quindelo {

using namespace search_detail;

namespace {

constexpr int kGridCells = int(sizeof(TGrid));
constexpr uint16_t kFar = 0xFFFF;

// Budgets of the searches: stored positions of the exact search where the board's positions are
// too many to hold (and its seconds), depth-first visits per stored position allowed and the
// shares of its stages, abstract positions of a plain board's tables, and the positions (in all,
// and a window of one step) and at most the time spent shortening a way found.
constexpr uint64_t kExactPositions = 400000;
constexpr double kExactSeconds = 0.3;
constexpr uint64_t kVisitsPerPosition = 1000;
constexpr uint64_t kPlainExactVisits = 2000000;
constexpr uint64_t kPlainWeightedVisits = 60000000;
constexpr size_t kPlainTableStates = 100000;
constexpr uint64_t kShortenPositions = 600000, kShortenWindowPositions = 20000;
constexpr double kShortenSeconds = 5.0;

// For each tile code of the goal, the fewest MoveTile calls a tile of that code needs, alone on
// the board, to go from each cell to a cell where the goal has that code: through the board's
// jump pairs and turns as the engine plays them.
class TTileDistances {
  public:
    TTileDistances(const TBoardRecord& b, const TPattern& goal) : Row(256, -1) {
        for (int x = 1; x <= kMaxWidth; ++x)
            for (int y = 1; y <= kMaxHeight; ++y)
                if (InsideBoard(b, x, y)) Cells.push_back(GridOffset(x, y));

        // Where a lone tile lands from each cell in each direction.
        auto lone = std::make_unique<TBoardRecord>(b);
        lone->Pattern.Tiles.Clear();
        std::memset(lone->Pattern.Links, 0, sizeof lone->Pattern.Links);
        auto engine = std::make_unique<TEngine>();
        std::vector<std::vector<uint16_t>> into(static_cast<size_t>(kGridCells)); // reverse edges
        for (uint16_t from : Cells) {
            const int x = from / kGridRows, y = from % kGridRows;
            if (!IsOpen(b, x, y)) continue;
            for (int d = DirLeft; d <= DirDown; ++d) {
                lone->Pattern.Tiles.Set(x, y, 1);
                if (engine->MoveTile(*lone, x, y, d))
                    for (uint16_t to : Cells)
                        if ((&lone->Pattern.Tiles.Bytes[0][0])[to]) into[to].push_back(from);
                lone->Pattern.Tiles.Clear();
            }
        }

        const uint8_t* g = &goal.Tiles.Bytes[0][0];
        for (uint16_t c : Cells) {
            const uint8_t code = g[c];
            if (!code || Row[code] >= 0) continue;
            Row[code] = int(Distances.size() / size_t(kGridCells));
            Distances.resize(Distances.size() + size_t(kGridCells), kFar);
            uint16_t* dist = &Distances[size_t(Row[code]) * size_t(kGridCells)];
            std::vector<uint16_t> queue;
            for (uint16_t t : Cells)
                if (g[t] == code) dist[t] = 0, queue.push_back(t);
            for (size_t q = 0; q < queue.size(); ++q)
                for (uint16_t from : into[queue[q]])
                    if (dist[from] == kFar) {
                        dist[from] = uint16_t(dist[queue[q]] + 1);
                        queue.push_back(from);
                    }
        }
    }

    // The sum over the tiles of p, and the largest; kFar for a tile that cannot reach its code.
    void Measure(const TPattern& p, uint32_t& sum, uint32_t& most) const {
        const uint8_t* t = &p.Tiles.Bytes[0][0];
        sum = most = 0;
        for (uint16_t c : Cells) {
            if (!t[c]) continue;
            const int row = Row[t[c]];
            const uint32_t d = row < 0 ? kFar : Distances[size_t(row) * size_t(kGridCells) + c];
            sum += d;
            most = std::max(most, d);
        }
        // The two tiles of a link move together: the nearer one's way is part of the other's.
        for (int l = 0; l < kMaxElements && p.Links[l].X1; ++l) {
            const TLink& k = p.Links[l];
            if (!OnGrid(k.X1, k.Y1) || !OnGrid(k.X2, k.Y2)) continue;
            const uint32_t a = At(t, GridOffset(k.X1, k.Y1)), b = At(t, GridOffset(k.X2, k.Y2));
            if (a != kFar && b != kFar) sum -= std::min(a, b);
        }
    }

    uint32_t At(const uint8_t* t, uint16_t c) const {
        const int row = t[c] ? Row[t[c]] : -1;
        return row < 0 ? kFar : Distances[size_t(row) * size_t(kGridCells) + c];
    }

  private:
    std::vector<uint16_t> Cells;     // the cells inside the board
    std::vector<int> Row;            // tile code -> row of Distances, -1 when the goal lacks it
    std::vector<uint16_t> Distances; // a grid of calls per code
};

// The most tiles one push can move on a board without elements: the longest straight run of
// open cells, less one for the space.
uint32_t LongestPush(const TBoardRecord& b) {
    int longest = 0;
    for (int vertical = 0; vertical < 2; ++vertical)
        for (int a = 1; a <= (vertical ? kMaxWidth : kMaxHeight); ++a) {
            int run = 0;
            for (int c = 1; c <= (vertical ? kMaxHeight : kMaxWidth); ++c) {
                const int x = vertical ? a : c, y = vertical ? c : a;
                run = InsideBoard(b, x, y) && IsOpen(b, x, y) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
    return uint32_t(std::max(0, longest - 1));
}

// Bounds that hold on every board: no tile reaches its code in fewer of its own moves alone, and
// a call moves a tile one such move at most, linked or not; without elements a call pushes no
// more tiles than the longest run of open cells holds, less the space it needs.
int SimpleBound(const TBoardRecord& b, const TPattern& from, const TTileDistances& dist) {
    if (b.MoveStep == 0) return 0;
    uint32_t sum = 0, most = 0;
    dist.Measure(from, sum, most);
    if (most == kFar) return 0;
    const uint32_t step = b.MoveStep;
    int bound = int((most + step - 1) / step);
    if (MovesReversibleByConstruction(b)) {
        // Each drag step is a single push there: the calls after it find the cell empty.
        const uint32_t perCall = LongestPush(b);
        if (perCall) bound = std::max(bound, int((sum + perCall - 1) / perCall));
        bound = std::max(bound, int(most));
    }
    return bound;
}

uint64_t PackGuided(uint32_t parent, uint16_t move, uint32_t g) {
    return PackData(parent, move) | uint64_t(std::min<uint32_t>(g, 0xFFFF)) << 48;
}
uint32_t StepsOf(uint64_t data) {
    return uint32_t(data >> 48);
}

struct TOpenEntry {
    uint32_t F, H, G, Id;
    // The heap's top is the least F, then the least H.
    bool operator<(const TOpenEntry& o) const { return F != o.F ? F > o.F : H > o.H; }
};

// Weighted best-first search (f = g + w h over the tile distances) from the start to the goal.
// Finds a way back, not the shortest; a position reached again by a shorter way is taken up
// again with it.
TOutcome Guided(TExplorer& X, const uint64_t* startKey, const uint64_t* goalKey, const TTileDistances& dist,
                int weight4, uint64_t maxPositions, TGuard& guard, TWayBack& w, std::vector<uint16_t>& path) {
    TPositionSet set(X.Words);
    std::vector<TOpenEntry> open;
    auto finish = [&](TOutcome o) {
        w.Positions += set.Size();
        w.Bytes = std::max(w.Bytes, set.Bytes() + open.capacity() * sizeof(TOpenEntry));
        return o;
    };
    auto push = [&](uint32_t id, uint32_t g, uint32_t h) {
        open.push_back({4 * g + uint32_t(weight4) * h, h, g, id});
        std::push_heap(open.begin(), open.end());
    };
    bool added = false;
    set.Insert(startKey, TPositionSet::Hash(startKey, X.Words), added);
    set.Data(0) = PackGuided(kNoParent, 0, 0);
    uint32_t sum = 0, most = 0;
    X.Load(startKey);
    dist.Measure(X.Current, sum, most);
    push(0, 0, sum);
    uint64_t expanded = 0;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end());
        const TOpenEntry e = open.back();
        open.pop_back();
        // Reached again by a shorter way since (steps are kept up to 65535).
        if (StepsOf(set.Data(e.Id)) != std::min<uint32_t>(e.G, 0xFFFF)) continue;
        TSearchEnd end;
        if (guard.Stop(set.Size(), expanded, int(e.G), end)) {
            w.End = end;
            return finish(TOutcome::Stopped);
        }
        ++expanded;
        X.Load(set.Key(e.Id));
        uint32_t found = TPositionSet::kNone;
        bool full = false;
        X.ForEachMove([&](uint16_t move) {
            const uint64_t* key = X.Succ.data();
            const uint64_t h = TPositionSet::Hash(key, X.Words);
            const uint32_t g = e.G + 1;
            uint32_t id = set.Find(key, h);
            if (id != TPositionSet::kNone) {
                if (StepsOf(set.Data(id)) <= g) return true;
                set.Data(id) = PackGuided(e.Id, move, g);
            } else {
                if (set.Size() >= maxPositions) {
                    full = true;
                    return false;
                }
                id = set.Insert(key, h, added);
                set.Data(id) = PackGuided(e.Id, move, g);
                if (X.SameKey(key, goalKey)) {
                    found = id;
                    return false;
                }
            }
            dist.Measure(X.Work->Pattern, sum, most);
            push(id, g, sum);
            return true;
        });
        if (found != TPositionSet::kNone) {
            path = PathTo(set, found);
            return finish(TOutcome::Found);
        }
        if (full) {
            w.End = TSearchEnd::PositionLimit;
            return finish(TOutcome::Stopped);
        }
    }
    return finish(TOutcome::NoWay);
}

// Arrangements of from's tiles over the open cells: the positions play could reach at most.
double Arrangements(const TBoardRecord& b, const TPattern& from) {
    int counts[256] = {};
    int cells = 0;
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            if (InsideBoard(b, x, y) && IsOpen(b, x, y)) ++cells, ++counts[from.Tiles.Bytes[x][y]];
    // log n! as a sum: lgamma writes a global (signgam), and ways back are searched on two threads.
    auto logFactorial = [](int n) {
        double sum = 0;
        for (int i = 2; i <= n; ++i)
            sum += std::log(double(i));
        return sum;
    };
    double log = logFactorial(cells);
    for (int n : counts)
        log -= logFactorial(n);
    return std::exp(std::min(log, 100.0));
}

// The positions along a way: before each step, and after the last.
std::vector<TPattern> PositionsOf(const TBoardRecord& b, const TPattern& from,
                                  const std::vector<TSearchMove>& steps) {
    auto board = std::make_unique<TBoardRecord>(b);
    board->Pattern = from;
    auto engine = std::make_unique<TEngine>();
    std::vector<TPattern> out{from};
    for (const TSearchMove& m : steps) {
        for (int i = 0; i < b.MoveStep; ++i)
            if (!engine->MoveTile(*board, m.X, m.Y, m.D)) break;
        out.push_back(board->Pattern);
    }
    return out;
}

// Shortens a way back: a position met twice drops the loop between, and stretches of the way
// are replaced by the shortest way between their ends where the exact search finds one in a
// small budget of positions (so that the same way comes out however busy the machine is). Stops
// early on the guard's time limit, a cancel, or after `seconds` however far it got.
void Shorten(const TBoardRecord& b, const TPattern& from, std::vector<TSearchMove>& steps, TGuard& guard,
             const TSearchLimits& limits, double seconds) {
    const double until = guard.Seconds() + seconds;
    uint64_t budget = std::min(limits.MaxPositions, kShortenPositions);
    std::vector<TPattern> at = PositionsOf(b, from, steps);
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = at.size() - 1; j > i; --j)
            if (SamePattern(at[i], at[j])) {
                steps.erase(steps.begin() + std::ptrdiff_t(i), steps.begin() + std::ptrdiff_t(j));
                at.erase(at.begin() + std::ptrdiff_t(i + 1), at.begin() + std::ptrdiff_t(j + 1));
                break;
            }

    auto goal = std::make_unique<TBoardRecord>(b);
    TSearchLimits window;
    window.Cancel = limits.Cancel;
    window.Threads = 1;
    for (int span : {8, 12, 16, 20}) {
        for (size_t i = 0; i + 2 <= steps.size();) {
            window.MaxPositions = std::min<uint64_t>(budget, uint64_t(span) * kShortenWindowPositions);
            if (window.MaxPositions < 2) return;
            const double left =
                (limits.MaxSeconds > 0 ? std::min(until, limits.MaxSeconds) : until) - guard.Seconds();
            if (left <= 0 || (limits.Cancel && limits.Cancel->load(std::memory_order_relaxed))) return;
            window.MaxSeconds = left;
            const size_t end = std::min(steps.size(), i + size_t(span));
            goal->Pattern = at[end];
            const TSolution s = SolvePosition(*goal, at[i], window);
            budget -= std::min(budget, s.Positions);
            if (s.Found && s.Steps < int(end - i)) {
                steps.erase(steps.begin() + std::ptrdiff_t(i), steps.begin() + std::ptrdiff_t(end));
                steps.insert(steps.begin() + std::ptrdiff_t(i), s.Moves.begin(), s.Moves.end());
                at = PositionsOf(b, from, steps);
                continue; // the stretch from here again, now shorter
            }
            if (end == steps.size()) break;
            i += size_t(span) / 2;
        }
    }
}

// The MoveTile calls of the steps, checked to bring `from` to b's pattern.
std::vector<TSearchMove> CallsOf(const TBoardRecord& b, const TPattern& from,
                                 const std::vector<TSearchMove>& steps) {
    auto board = std::make_unique<TBoardRecord>(b);
    board->Pattern = from;
    auto engine = std::make_unique<TEngine>();
    std::vector<TSearchMove> calls;
    for (const TSearchMove& m : steps) {
        int changed = 0;
        for (int i = 0; i < b.MoveStep && engine->MoveTile(*board, m.X, m.Y, m.D); ++i, ++changed)
            calls.push_back(m);
        if (!changed) throw std::logic_error("a step of the way back does not move");
    }
    if (!SamePattern(board->Pattern, b.Pattern)) throw std::logic_error("the way back does not replay");
    return calls;
}

// A plain board's tables and the positions in its terms, for the depth-first searches.
struct TPlainWay {
    std::unique_ptr<TPlainBoard> Board;
    std::unique_ptr<TPlainSolver> Solver;
    std::vector<uint8_t> Start, Goal;

    // Under a time limit, no grouped tables: they take time and only add to the bound.
    TPlainWay(const TBoardRecord& b, const TPattern& from, bool wanted, TGuard& guard, bool timed) {
        if (!wanted || !TPlainBoard::Fits(b, from)) return;
        Board = std::make_unique<TPlainBoard>(b);
        Start.resize(size_t(Board->Cells));
        Goal.resize(size_t(Board->Cells));
        if (!Board->Read(from, Start.data()) || !Board->Read(b.Pattern, Goal.data())) return;
        Solver = std::make_unique<TPlainSolver>(*Board, Goal.data(), kPlainTableStates, &guard, timed);
    }
    // Whether the depth-first searches can be expected to end: the tables kept every goal line.
    bool Deep() const { return Solver && Solver->Fine(); }
};

// The depth-first searches of a plain board. Settles `w` and returns true, or returns false for
// the guided search to try; w.LowerBound and w.Positions take what was learnt either way.
bool DeepWayBack(const TBoardRecord& b, const TPattern& from, const TPlainWay& plain,
                 const TSearchLimits& limits, const TWayBackOptions& options, TGuard& guard, TWayBack& w) {
    const TPlainSolver& solver = *plain.Solver;
    w.Bytes = std::max(w.Bytes, solver.Bytes());
    // The search holds only its way: a position visited costs far less than one stored.
    const uint64_t visits = limits.MaxPositions > UINT64_MAX / kVisitsPerPosition
                                ? UINT64_MAX
                                : limits.MaxPositions * kVisitsPerPosition;
    uint64_t used = 0;
    auto settle = [&](const TPlainSolver::TResult& r, bool optimal) {
        w.Found = true;
        w.Optimal = optimal;
        w.Moves = r.Moves;
        w.Calls = CallsOf(b, from, w.Moves);
        w.Steps = int(w.Moves.size());
        w.End = TSearchEnd::Complete;
        w.Positions = std::max<uint64_t>(w.Positions, 1);
        return true;
    };
    // The shortest way first, as far as a share of the visits goes: what it rules out is a bound.
    const uint64_t exactShare = options.ExactOnly ? visits : std::min(visits, kPlainExactVisits);
    // Alone, it takes the second core where there is one; which of several shortest ways comes
    // out may then change from run to run.
    const int threads =
        options.ExactOnly && limits.Threads > 1 && std::thread::hardware_concurrency() > 1 ? 2 : 1;
    TPlainSolver::TResult r = solver.Deepen(plain.Start.data(), 4, exactShare, guard, 0, threads);
    used += r.Visited;
    w.Positions += r.Visited;
    w.LowerBound = std::max(w.LowerBound, r.Proved);
    if (r.Outcome == TOutcome::Found) return settle(r, true);
    if (r.Outcome == TOutcome::NoWay || r.End == TSearchEnd::Cancelled || r.End == TSearchEnd::TimeLimit ||
        options.ExactOnly) {
        w.End = r.Outcome == TOutcome::NoWay ? TSearchEnd::Complete : r.End;
        return true;
    }
    // Then a quick way, at most five times as long as the shortest, and in the visits and time
    // left one at most twice as long that is also shorter than the first.
    std::vector<TSearchMove> best;
    for (int weight4 : {20, 8}) {
        if (used >= visits) break;
        r = solver.Deepen(plain.Start.data(), weight4, std::min(visits - used, kPlainWeightedVisits), guard,
                          best.empty() ? 0 : int(best.size()) - 1);
        used += r.Visited;
        w.Positions += r.Visited;
        if (r.Outcome == TOutcome::Found) best = std::move(r.Moves);
        if (r.End == TSearchEnd::Cancelled || (r.End == TSearchEnd::TimeLimit && best.empty())) {
            w.End = r.End;
            return true;
        }
        if (r.End == TSearchEnd::TimeLimit) break;
    }
    if (best.empty()) return false;
    Shorten(b, from, best, guard, limits, kShortenSeconds);
    r.Moves = std::move(best);
    return settle(r, int(r.Moves.size()) <= w.LowerBound);
}

} // namespace

TWayBack FindWayBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits,
                     const TWayBackOptions& options) {
    TWayBack w;
    TGuard guard(limits);

    // The exact search first: on every position when they are few enough to hold, otherwise on
    // a share of the positions and the time, unless the board is plain and its tables good
    // enough for the depth-first searches.
    const double space = Arrangements(b, from);
    const bool whole = options.ExactPositions == 0 && space <= double(limits.MaxPositions);
    const TPlainWay plain(b, from, !whole, guard, limits.MaxSeconds > 0);
    if (plain.Solver) {
        const int bound = plain.Solver->Bound(plain.Start.data());
        if (bound == TLineBound::kFar) { // the tiles cannot even reach their lines
            w.Positions = 1;
            w.Seconds = guard.Seconds();
            return w;
        }
        w.LowerBound = bound;
    }
    // Where the breadth-first search could hold them all anyway, it does better.
    const bool deep = plain.Deep() && space > double(kExactPositions);
    if (!deep) {
        TSearchLimits exact = limits;
        if (!options.ExactOnly && !whole) {
            exact.MaxPositions = std::min(limits.MaxPositions,
                                          options.ExactPositions ? options.ExactPositions : kExactPositions);
            if (options.ExactPositions == 0)
                exact.MaxSeconds =
                    limits.MaxSeconds > 0 ? std::min(limits.MaxSeconds, kExactSeconds) : kExactSeconds;
        }
        const TSolution s = SolvePosition(b, from, exact);
        w.Positions = s.Positions;
        w.Bytes = s.Bytes;
        w.LowerBound = std::max(w.LowerBound, s.LowerBound);
        w.MoveTileCalls = s.MoveTileCalls;
        const bool ownTimeLimit = s.End == TSearchEnd::TimeLimit && exact.MaxSeconds != limits.MaxSeconds;
        if (s.Found || s.End == TSearchEnd::Complete || s.End == TSearchEnd::Cancelled ||
            (s.End == TSearchEnd::TimeLimit && !ownTimeLimit) || options.ExactOnly) {
            w.End = s.End;
            w.Found = s.Found;
            w.Optimal = s.Found;
            w.Steps = s.Steps;
            w.Calls = s.Calls;
            w.Moves = s.Moves;
            if (s.Found) w.LowerBound = s.Steps;
            w.Seconds = guard.Seconds();
            return w;
        }
    } else if (DeepWayBack(b, from, plain, limits, options, guard, w)) {
        w.Seconds = guard.Seconds();
        return w;
    }

    TExplorer X(b, from, &b.Pattern);
    const std::vector<uint64_t> startKey = X.CurKey;
    std::vector<uint64_t> goalKey(static_cast<size_t>(X.Words));
    X.Codec.Encode(b.Pattern, goalKey.data());
    const TTileDistances dist(b, b.Pattern);
    w.LowerBound = std::max(w.LowerBound, SimpleBound(b, from, dist));

    std::vector<uint16_t> path;
    const TOutcome o = Guided(X, startKey.data(), goalKey.data(), dist, options.Weight4, limits.MaxPositions,
                              guard, w, path);
    w.End = o == TOutcome::Stopped ? w.End : TSearchEnd::Complete;
    if (o == TOutcome::Found) {
        w.Found = true;
        for (uint16_t code : path)
            w.Moves.push_back(X.MoveAt(code));
        Shorten(b, from, w.Moves, guard, limits, kShortenSeconds);
        w.Steps = int(w.Moves.size());
        w.Calls = CallsOf(b, from, w.Moves);
        w.Optimal = w.Steps <= w.LowerBound;
    }
    w.MoveTileCalls += X.MoveTileCalls;
    w.Seconds = guard.Seconds();
    return w;
}

} // namespace quindelo
