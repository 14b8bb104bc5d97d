// SPDX-License-Identifier: MIT
// A way back from any position: a guided search over the tile distances.
#include "SearchInternals.h"

#include <cstring>

namespace quindelo {

using namespace search_detail;

namespace {

constexpr int kGridCells = int(sizeof(TGrid));
constexpr uint16_t kFar = 0xFFFF;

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
        engine->Scrambling = true;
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

} // namespace

TWayBack FindWayBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits,
                     const TWayBackOptions& options) {
    TWayBack w;
    TGuard guard(limits);

    // The exact search first, on its share of the positions.
    TSearchLimits exact = limits;
    exact.MaxPositions =
        options.ExactOnly ? limits.MaxPositions : std::min(limits.MaxPositions, options.ExactPositions);
    const TSolution s = SolvePosition(b, from, exact);
    w.Positions = s.Positions;
    w.Bytes = s.Bytes;
    w.LowerBound = s.LowerBound;
    if (s.Found || s.End == TSearchEnd::Complete || s.End == TSearchEnd::Cancelled ||
        s.End == TSearchEnd::TimeLimit || options.ExactOnly) {
        w.End = s.End;
        w.Found = s.Found;
        w.Optimal = s.Found;
        w.Steps = s.Steps;
        w.Calls = s.Calls;
        w.Moves = s.Moves;
        w.Seconds = guard.Seconds();
        return w;
    }

    TExplorer X(b, from, &b.Pattern);
    const std::vector<uint64_t> startKey = X.CurKey;
    std::vector<uint64_t> goalKey(static_cast<size_t>(X.Words));
    X.Codec.Encode(b.Pattern, goalKey.data());
    const TTileDistances dist(b, b.Pattern);
    if (LinkCount(b.Pattern) == 0 && b.MoveStep > 0) {
        // Each call moves a tile one step of the lone tile's moves at most.
        uint32_t sum = 0, most = 0;
        dist.Measure(from, sum, most);
        const uint32_t step = b.MoveStep;
        if (most != kFar) w.LowerBound = std::max(w.LowerBound, int((most + step - 1) / step));
        // Without elements a call pushes one straight run of tiles, so it moves no more tiles
        // than the longest run of open cells holds, less the space it needs.
        if (most != kFar && MovesReversibleByConstruction(b)) {
            const uint32_t perCall = LongestPush(b);
            if (perCall)
                w.LowerBound = std::max(w.LowerBound, int((sum + perCall * step - 1) / (perCall * step)));
        }
    }

    std::vector<uint16_t> path;
    const TOutcome o = Guided(X, startKey.data(), goalKey.data(), dist, options.Weight4, limits.MaxPositions,
                              guard, w, path);
    w.End = o == TOutcome::Stopped ? w.End : TSearchEnd::Complete;
    if (o == TOutcome::Found) {
        w.Found = true;
        w.Steps = int(path.size());
        w.Calls = X.Replay(startKey.data(), path);
        for (uint16_t code : path)
            w.Moves.push_back(X.MoveAt(code));
        if (!SamePattern(X.Work->Pattern, b.Pattern)) throw std::logic_error("the way back does not replay");
        w.Optimal = w.Steps <= w.LowerBound;
    }
    w.MoveTileCalls = s.MoveTileCalls + X.MoveTileCalls;
    w.Seconds = guard.Seconds();
    return w;
}

} // namespace quindelo
