// SPDX-License-Identifier: MIT
// The analysis of a board: breadth-first over every position its pattern reaches.
#include "SearchInternals.h"

#include <exception>
#include <limits>
#include <thread>
#include <utility>

namespace quindelo {

using namespace search_detail;

namespace {

// The successors of a run of positions, in order, as the explorer finds them.
struct TExpansion {
    std::vector<uint32_t> First; // per position its first successor, and one past the last
    std::vector<TExplorer::TSuccessor> Succ;
    std::vector<uint64_t> Keys;

    const uint64_t* Key(uint32_t i, int words) const { return Keys.data() + size_t(i) * size_t(words); }

    // Only reads the set, so that two explorers may fill two expansions at once.
    void Fill(TExplorer& X, const TPositionSet& set, uint32_t from, uint32_t to) {
        First.clear();
        Succ.clear();
        Keys.clear();
        for (uint32_t p = from; p < to; ++p) {
            First.push_back(uint32_t(Succ.size()));
            X.Load(set, p);
            const size_t n = X.Expand();
            if (!n) continue;
            Succ.insert(Succ.end(), X.Successors.begin(), X.Successors.begin() + std::ptrdiff_t(n));
            Keys.insert(Keys.end(), X.SuccessorKey(0), X.SuccessorKey(0) + n * size_t(X.Words));
        }
        First.push_back(uint32_t(Succ.size()));
    }
};

} // namespace

struct TBoardAnalyser::TImpl {
    static constexpr uint32_t kUnknown = 0xFFFFFFFF; // no way back known
    static constexpr uint32_t kOpen = 0xFFFFFFFE;    // a way back may lie beyond the cut

    // Positions keep no parent, only the bytes of their keys that hold bits: the way into a
    // dead end is found again when one is shown (WayInto).
    explicit TImpl(const TBoardRecord& b)
        : Board(std::make_unique<TBoardRecord>(b)), X(b, b.Pattern, nullptr),
          Set(X.Words, false, (X.Codec.Bits() + 7) / 8) {}

    std::unique_ptr<TBoardRecord> Board; // as given
    TExplorer X;
    TPositionSet Set;
    std::vector<uint32_t> LayerStarts; // first id of each depth
    uint32_t FullyExpanded = 0;        // ids below this had all their moves tried
    bool Ran = false;
    bool DepthIsWayBack = false; // every position goes back the way it came, in as many moves
    std::vector<uint32_t> Back;  // moves back to solved, or kUnknown / kOpen
    std::vector<uint64_t> Moves; // to << 32 | from, for every move of the expanded positions

    // Per position, after SweepWaysBack: kGood can get back, kMaybe may get back only through
    // positions beyond the cut, kDead cannot.
    enum : uint8_t { kDead = 0, kGood = 1, kMaybe = 2 };
    std::vector<uint8_t> State;

    // The way back of every position without the moves kept: sweeps in id order mark a position
    // good when one of its moves leads to a good one, until a sweep changes nothing; most
    // positions go back the way they came, to a lower id, so the first sweep settles most. Then
    // the same for positions that may reach one beyond the cut. False when stopped.
    bool SweepWaysBack(TGuard& guard, TSearchEnd& end) {
        const uint32_t n = Set.Size();
        State.assign(n, kDead);
        State[0] = kGood;
        std::vector<bool> leaves(n, false); // some move leads out of the positions stored
        for (uint32_t id = FullyExpanded; id < n; ++id)
            leaves[id] = true;
        // Marks as `mark` every position left dead that has a move to a `mark` one.
        auto sweep = [&](uint8_t mark, bool first) {
            bool changed = false;
            for (uint32_t id = 0; id < FullyExpanded; ++id) {
                if (State[id] != kDead) continue;
                if (guard.Stop(n, id, 0, end)) return false;
                X.Load(Set, id);
                bool missing = false;
                const bool found = !X.ForEachMove([&](uint16_t) {
                    const uint32_t to = Set.Find(X.Succ.data(), TPositionSet::Hash(X.Succ.data(), X.Words));
                    if (to == TPositionSet::kNone) {
                        missing = true;
                        return true;
                    }
                    return State[to] != mark;
                });
                if (first && missing) leaves[id] = true;
                if (found) State[id] = mark, changed = true;
            }
            Changed = changed;
            return true;
        };
        for (bool first = true;; first = false) {
            if (!sweep(kGood, first)) return false;
            if (!Changed) break;
        }
        for (uint32_t id = 0; id < n; ++id)
            if (State[id] == kDead && leaves[id]) State[id] = kMaybe;
        for (;;) {
            if (!sweep(kMaybe, false)) return false;
            if (!Changed) break;
        }
        return true;
    }
    bool Changed = false;

    // The moves from the pattern to `id`, the way the search first reached it: at each depth the
    // first position of the layer before, in id order, with a move there, and its first such move.
    std::vector<uint16_t> WayInto(uint32_t id) {
        std::vector<uint16_t> moves;
        std::vector<uint64_t> target(size_t(X.Words));
        for (int depth = DepthOf(id); depth > 0; --depth) {
            Set.CopyKey(id, target.data());
            uint32_t parent = TPositionSet::kNone;
            uint16_t move = 0;
            for (uint32_t p = LayerStarts[size_t(depth) - 1]; p < LayerStarts[size_t(depth)]; ++p) {
                X.Load(Set, p);
                X.ForEachMove([&](uint16_t m) {
                    if (!X.SameKey(X.Succ.data(), target.data())) return true;
                    parent = p, move = m;
                    return false;
                });
                if (parent != TPositionSet::kNone) break;
            }
            if (parent == TPositionSet::kNone) throw std::logic_error("a position without a way into it");
            moves.push_back(move);
            id = parent;
        }
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    int DepthOf(uint32_t id) const {
        return int(std::upper_bound(LayerStarts.begin(), LayerStarts.end(), id) - LayerStarts.begin()) - 1;
    }

    // Exact ways back over the positions explored, breadth-first backwards from solved along the
    // moves of the expanded positions. Positions not expanded may have moves nobody has seen:
    // they, and all that reach them, stay open.
    void WaysBack() {
        const uint32_t n = Set.Size();
        std::sort(Moves.begin(), Moves.end()); // by where they lead
        std::vector<uint32_t> first(size_t(n) + 1, 0);
        for (uint64_t e : Moves)
            ++first[(e >> 32) + 1];
        for (uint32_t i = 0; i < n; ++i)
            first[i + 1] += first[i];

        Back.assign(n, kUnknown);
        std::vector<uint32_t> queue;
        queue.reserve(n);
        auto spread = [&](auto&& mark) {
            for (size_t q = 0; q < queue.size(); ++q) {
                const uint32_t x = queue[q];
                for (uint32_t i = first[x]; i < first[x + 1]; ++i) {
                    const uint32_t from = uint32_t(Moves[i]);
                    if (Back[from] != kUnknown) continue;
                    Back[from] = mark(x);
                    queue.push_back(from);
                }
            }
        };
        Back[0] = 0;
        queue.push_back(0);
        spread([&](uint32_t x) { return Back[x] + 1; });
        queue.clear();
        for (uint32_t id = FullyExpanded; id < n; ++id)
            if (Back[id] == kUnknown) {
                Back[id] = kOpen;
                queue.push_back(id);
            }
        spread([](uint32_t) { return kOpen; });
    }
};

TBoardAnalyser::TBoardAnalyser(const TBoardRecord& b) : Impl(std::make_unique<TImpl>(b)) {}
TBoardAnalyser::~TBoardAnalyser() = default;

TAnalysis TBoardAnalyser::Run(const TSearchLimits& limits) {
    TImpl& m = *Impl;
    if (m.Ran) throw std::logic_error("an analyser runs once");
    m.Ran = true;
    TAnalysis r;
    TGuard guard(limits);
    TExplorer& X = m.X;
    const bool proven = MovesReversibleByConstruction(*X.Work);
    bool keepMoves = !proven; // for the ways back, should they be needed
    // Every position reached has a move back to the one it was first reached from. Checked for
    // each new position until the first that has none.
    bool treeBack = true;

    bool added = false;
    m.Set.Insert(X.CurKey.data(), TPositionSet::Hash(X.CurKey.data(), X.Words), added);
    m.LayerStarts = {0};
    uint32_t nextLayer = 1;
    std::vector<uint32_t> ids; // of the successors
    // Positions are expanded a batch at a time, half of it on a second thread where there is a
    // second core; the successors are then stored in order, as one thread would store them.
    constexpr uint32_t kBatch = 4096, kSplitFrom = 64;
    std::unique_ptr<TExplorer> X2;
    if (limits.Threads > 1 && std::thread::hardware_concurrency() > 1)
        X2 = std::make_unique<TExplorer>(*m.Board, m.Board->Pattern, nullptr);
    TExpansion halves[2];
    bool done = false;
    for (uint32_t id = 0; id < m.Set.Size() && !done;) {
        const uint32_t count = std::min<uint32_t>(m.Set.Size() - id, kBatch);
        const uint32_t mid = X2 && count >= kSplitFrom ? id + count / 2 : id + count;
        std::exception_ptr failed;
        std::thread worker;
        if (mid < id + count)
            worker = std::thread([&, from = mid, to = id + count] {
                try {
                    halves[1].Fill(*X2, m.Set, from, to);
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        halves[0].Fill(X, m.Set, id, mid);
        if (worker.joinable()) worker.join();
        if (failed) std::rethrow_exception(failed);

        for (uint32_t p = id; p < id + count; ++p) {
            if (p == nextLayer) {
                m.LayerStarts.push_back(p);
                nextLayer = m.Set.Size();
            }
            if (guard.Stop(m.Set.Size(), p, int(m.LayerStarts.size()) - 1, r.End)) {
                done = true;
                break;
            }
            const TExpansion& e = p < mid ? halves[0] : halves[1];
            const uint32_t local = p - (p < mid ? id : mid);
            const uint32_t first = e.First[local], n = e.First[local + 1] - first;
            for (uint32_t i = 0; i < n; ++i)
                m.Set.Prefetch(e.Succ[first + i].Hash);
            if (ids.size() < n) ids.resize(n);
            uint32_t i = 0;
            for (; i < n; ++i) {
                const uint64_t* key = e.Key(first + i, X.Words);
                const uint64_t h = e.Succ[first + i].Hash;
                if ((ids[i] = m.Set.Find(key, h)) != TPositionSet::kNone) continue;
                if (m.Set.Size() >= limits.MaxPositions) {
                    r.End = TSearchEnd::PositionLimit;
                    break;
                }
                ids[i] = m.Set.Insert(key, h, added);
                if (!proven && treeBack) {
                    X.Load(m.Set, p);
                    X.ShowKey(key, e.Succ[first + i]);
                    treeBack = X.HasMoveBack(X.CurKey.data());
                    X.Unshow();
                }
            }
            if (i < n) {
                done = true;
                break;
            }
            if (keepMoves && m.Moves.size() + n > limits.MaxKeptMoves) {
                keepMoves = false;
                m.Moves = {};
            }
            if (keepMoves)
                for (uint32_t k = 0; k < n; ++k)
                    m.Moves.push_back(uint64_t(ids[k]) << 32 | p);
            r.Moves += n;
            m.FullyExpanded = p + 1;
        }
        id += count;
    }
    if (X2) X.MoveTileCalls += X2->MoveTileCalls;
    if (nextLayer < m.Set.Size()) m.LayerStarts.push_back(nextLayer);

    r.Positions = m.Set.Size();
    r.Expanded = m.FullyExpanded;
    r.Depth = int(m.LayerStarts.size()) - 1;
    m.DepthIsWayBack = proven || treeBack;
    const bool stopped = r.End == TSearchEnd::TimeLimit || r.End == TSearchEnd::Cancelled;
    if (proven || (treeBack && (!r.Complete() || !keepMoves))) {
        // Every position reached goes back the way it came; on a board without elements that is
        // also the shortest way.
        r.DeadEnds = r.Undecided = 0;
        if (proven && r.Complete()) r.Diameter = r.Depth;
    } else if (stopped) {
        r.DeadEnds = r.Undecided = -1;
    } else if (!keepMoves) {
        // Too many moves to keep: the ways back are found again by playing them.
        uint32_t firstDead = TPositionSet::kNone;
        if (m.SweepWaysBack(guard, r.End)) {
            for (uint32_t id = 0; id < m.Set.Size(); ++id) {
                if (m.State[id] == TImpl::kDead && r.DeadEnds++ == 0) firstDead = id;
                r.Undecided += m.State[id] == TImpl::kMaybe;
            }
        } else {
            r.DeadEnds = r.Undecided = -1;
        }
        if (firstDead != TPositionSet::kNone) {
            const std::vector<uint16_t> path = m.WayInto(firstDead);
            r.DeadEndSteps = int(path.size());
            std::vector<uint64_t> start(size_t(X.Words));
            m.Set.CopyKey(0, start.data());
            r.DeadEndExample = X.Replay(start.data(), path);
        }
        m.State = {};
    } else {
        m.WaysBack();
        uint32_t firstDead = TPositionSet::kNone, farthest = 0;
        for (uint32_t id = 0; id < m.Set.Size(); ++id) {
            const uint32_t d = m.Back[id];
            if (d == TImpl::kUnknown) {
                if (r.DeadEnds++ == 0) firstDead = id;
            } else if (d == TImpl::kOpen) {
                ++r.Undecided;
            } else {
                farthest = std::max(farthest, d);
            }
        }
        if (r.Complete()) r.Diameter = int(farthest);
        if (firstDead != TPositionSet::kNone) {
            const std::vector<uint16_t> path = m.WayInto(firstDead);
            r.DeadEndSteps = int(path.size());
            std::vector<uint64_t> start(size_t(X.Words));
            m.Set.CopyKey(0, start.data());
            r.DeadEndExample = X.Replay(start.data(), path);
        }
    }
    const size_t keptBytes = m.Moves.capacity() * 8;
    m.Moves = {};

    r.MoveTileCalls = X.MoveTileCalls;
    r.Bytes = m.Set.Bytes() + m.Back.capacity() * 4 + m.LayerStarts.capacity() * 4 + keptBytes;
    if (r.End != TSearchEnd::Cancelled) r.ScrambleDistance = ScrambleDistances(limits.Cancel);
    r.Seconds = guard.Seconds();
    return r;
}

TScrambleDistances TBoardAnalyser::ScrambleDistances(const std::atomic<bool>* cancel) const {
    constexpr int64_t kUnknown = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> distances;
    const TBoardRecord& board = *Impl->Board;
    for (int seed = 1; seed <= kScrambleDistanceSeeds; ++seed) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        TPattern scrambled;
        if (!ScrambledPattern(board, uint32_t(seed), scrambled)) break;
        const int d = DistanceBack(scrambled);
        distances.push_back(d < 0 ? kUnknown : d);
    }
    TScrambleDistances r;
    if (distances.empty()) return r;
    std::sort(distances.begin(), distances.end());
    auto stat = [&](size_t i) { return distances[i] == kUnknown ? -1 : int(distances[i]); };
    r.Seeds = int(distances.size());
    r.Least = stat(0);
    r.Median = stat((distances.size() - 1) / 2);
    r.Most = stat(distances.size() - 1);
    return r;
}

int TBoardAnalyser::DistanceBack(const TPattern& p) const {
    const TImpl& m = *Impl;
    if (!m.Ran || !m.X.Codec.Agrees(p)) return -1;
    std::vector<uint64_t> key(static_cast<size_t>(m.X.Words));
    m.X.Codec.Encode(p, key.data());
    const uint32_t id = m.Set.Find(key.data(), TPositionSet::Hash(key.data(), m.X.Words));
    if (id == TPositionSet::kNone) return -1;
    if (!m.Back.empty()) return m.Back[id] >= TImpl::kOpen ? -1 : int(m.Back[id]);
    return m.DepthIsWayBack ? m.DepthOf(id) : -1;
}

} // namespace quindelo
