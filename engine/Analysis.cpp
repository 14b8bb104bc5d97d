// SPDX-License-Identifier: MIT
// The analysis of a board: breadth-first over every position its pattern reaches.
#include "SearchInternals.h"

#include <atomic>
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
    bool Cancelled = false; // stopped before the end of the run

    const uint64_t* Key(uint32_t i, int words) const { return Keys.data() + size_t(i) * size_t(words); }

    // Only reads the set, so that two explorers may fill two expansions at once.
    void Fill(TExplorer& X, const TPositionSet& set, uint32_t from, uint32_t to,
              const std::atomic<bool>* cancel) {
        First.clear();
        Succ.clear();
        Keys.clear();
        Cancelled = false;
        for (uint32_t p = from; p < to; ++p) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                Cancelled = true;
                return;
            }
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

// Back as the threads of a sweep share it.
uint32_t Load(uint32_t& v) {
    return std::atomic_ref<uint32_t>(v).load(std::memory_order_relaxed);
}
void Store(uint32_t& v, uint32_t value) {
    std::atomic_ref<uint32_t>(v).store(value, std::memory_order_relaxed);
}

} // namespace

struct TBoardAnalyser::TImpl {
    // Back holds the moves back to solved, or one of these.
    static constexpr uint32_t kUnknown = 0xFFFFFFFF; // no way back known
    static constexpr uint32_t kOpen = 0xFFFFFFFE;    // a way back may lie beyond the cut
    static constexpr uint32_t kGood = 0xFFFFFFFD;    // a way back, of a length not counted

    // Positions keep no parent, only the bytes of their keys that hold bits: the way into a
    // dead end is found again when one is shown (WayInto).
    explicit TImpl(const TBoardRecord& b)
        : Board(std::make_unique<TBoardRecord>(b)), X(b, b.Pattern, nullptr),
          Set(X.Words, false, (X.Codec.Bits() + 7) / 8) {}

    std::unique_ptr<TBoardRecord> Board; // as given
    TExplorer X;
    std::unique_ptr<TExplorer> X2; // a second thread's, where the machine has a second core
    const std::atomic<bool>* Cancel = nullptr;
    TPositionSet Set;
    std::vector<uint32_t> LayerStarts; // first id of each depth
    uint32_t FullyExpanded = 0;        // ids below this had all their moves tried
    bool Ran = false;
    bool DepthIsWayBack = false; // every position goes back the way it came, in as many moves
    std::vector<uint32_t> Back;  // moves back to solved, or kUnknown / kOpen / kGood
    // The moves of the first expanded positions, as many as MaxKeptMoves allows: those of
    // position p lead to To[First[p]] .. To[First[p + 1] - 1], in the order ForEachMove plays
    // them. The moves of later positions are played again wherever they are needed.
    std::vector<uint32_t> First, To;
    uint32_t KeptBelow() const { return First.empty() ? 0 : uint32_t(First.size() - 1); }

    // Calls visit(to) for every move of the expanded position id, from the moves kept or played
    // on x (kNone for a position not stored), until visit returns false.
    template <class Visit> void ForEachSuccessor(TExplorer& x, uint32_t id, Visit&& visit) const {
        if (id < KeptBelow()) {
            for (uint32_t i = First[id]; i < First[id + 1]; ++i)
                if (!visit(To[i])) return;
            return;
        }
        x.Load(Set, id);
        x.ForEachMove([&](uint16_t) {
            return visit(Set.Find(x.Succ.data(), TPositionSet::Hash(x.Succ.data(), x.Words)));
        });
    }

    // Passes of step(explorer, id) over the expanded positions, by rising and falling ids in
    // turn, until a pass where no step reports a change: most positions go back the way they came,
    // to a lower id, so the first pass settles most. Played moves are shared between both
    // explorers a batch at a time; steps of one batch touch Back through Load and Store only.
    // False when the guard stops it.
    template <class Step> bool Sweep(TGuard& guard, TSearchEnd& end, Step&& step) {
        const uint32_t n = FullyExpanded;
        constexpr uint32_t kBatch = 4096;
        for (bool rising = true;; rising = !rising) {
            bool changed = false;
            auto idAt = [&](uint32_t k) { return rising ? k : n - 1 - k; };
            for (uint32_t start = 0; start < n; start += kBatch) {
                const uint32_t stop = std::min(n, start + kBatch);
                const bool played = (rising ? stop - 1 : n - 1 - start) >= KeptBelow();
                const uint32_t mid = X2 && played && stop - start >= 64 ? start + (stop - start) / 2 : stop;
                bool changed2 = false, cut = false;
                std::exception_ptr failed;
                std::thread worker;
                if (mid < stop)
                    worker = std::thread([&] {
                        try {
                            for (uint32_t k = mid; k < stop && !cut; ++k) {
                                cut = Cancel && Cancel->load(std::memory_order_relaxed);
                                if (!cut) changed2 |= step(*X2, idAt(k));
                            }
                        } catch (...) {
                            failed = std::current_exception();
                        }
                    });
                bool stopped = false;
                for (uint32_t k = start; k < mid && !stopped; ++k) {
                    stopped = guard.Stop(Set.Size(), k, 0, end);
                    if (!stopped) changed |= step(X, idAt(k));
                }
                if (worker.joinable()) worker.join();
                if (failed) std::rethrow_exception(failed);
                if (cut && !stopped) end = TSearchEnd::Cancelled;
                if (stopped || cut) return false;
                changed |= changed2;
            }
            if (!changed) return true;
        }
    }

    // Fills Back: the moves back of every position that can get back, counted where the moves are
    // all kept or the search is complete (kGood otherwise, which spares playing every move), kOpen for
    // those that may get back only through positions beyond the cut, kUnknown for the dead ends.
    // False when stopped.
    bool WaysBack(bool complete, TGuard& guard, TSearchEnd& end) {
        const uint32_t n = Set.Size();
        Back.assign(n, kUnknown);
        Back[0] = 0;
        bool ok = true;
        if (complete || KeptBelow() == FullyExpanded) {
            ok = Sweep(guard, end, [&](TExplorer& x, uint32_t id) {
                if (id == 0) return false;
                const uint32_t now = Load(Back[id]);
                uint32_t best = now;
                ForEachSuccessor(x, id, [&](uint32_t to) {
                    const uint32_t b = to == TPositionSet::kNone ? kUnknown : Load(Back[to]);
                    if (b < kGood && b + 1 < best) best = b + 1;
                    return best > 1;
                });
                if (best == now) return false;
                Store(Back[id], best);
                return true;
            });
        } else {
            ok = Sweep(guard, end, [&](TExplorer& x, uint32_t id) {
                if (Load(Back[id]) != kUnknown) return false;
                bool good = false;
                ForEachSuccessor(x, id, [&](uint32_t to) {
                    const uint32_t b = to == TPositionSet::kNone ? kUnknown : Load(Back[to]);
                    good = b != kUnknown && b != kOpen;
                    return !good;
                });
                if (good) Store(Back[id], kGood);
                return good;
            });
        }
        if (!ok || complete) return ok;
        // Positions not expanded may have moves nobody has seen: they, and all that reach them,
        // stay open.
        for (uint32_t id = FullyExpanded; id < n; ++id)
            if (Back[id] == kUnknown) Back[id] = kOpen;
        return Sweep(guard, end, [&](TExplorer& x, uint32_t id) {
            if (Load(Back[id]) != kUnknown) return false;
            bool open = false;
            ForEachSuccessor(x, id, [&](uint32_t to) {
                open = to == TPositionSet::kNone || Load(Back[to]) == kOpen;
                return !open;
            });
            if (open) Store(Back[id], kOpen);
            return open;
        });
    }

    // The moves from the pattern to `id`, the way the search first reached it: at each depth the
    // first position of the layer before, in id order, with a move there, and its first such move.
    // False when stopped.
    bool WayInto(uint32_t id, TGuard& guard, TSearchEnd& end, std::vector<uint16_t>& moves) {
        moves.clear();
        for (int depth = DepthOf(id); depth > 0; --depth) {
            uint32_t parent = TPositionSet::kNone;
            int index = -1;
            for (uint32_t p = LayerStarts[size_t(depth) - 1]; p < LayerStarts[size_t(depth)]; ++p) {
                if (guard.Stop(Set.Size(), p, depth, end)) return false;
                int k = 0;
                ForEachSuccessor(X, p, [&](uint32_t to) {
                    if (to == id) index = k;
                    ++k;
                    return index < 0;
                });
                if (index >= 0) {
                    parent = p;
                    break;
                }
            }
            if (parent == TPositionSet::kNone) throw std::logic_error("a position without a way into it");
            X.Load(Set, parent);
            uint16_t move = 0;
            X.ForEachMove([&](uint16_t m) {
                move = m;
                return index-- > 0;
            });
            moves.push_back(move);
            id = parent;
        }
        std::reverse(moves.begin(), moves.end());
        return true;
    }

    int DepthOf(uint32_t id) const {
        return int(std::upper_bound(LayerStarts.begin(), LayerStarts.end(), id) - LayerStarts.begin()) - 1;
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
    m.Cancel = limits.Cancel;
    TExplorer& X = m.X;
    const bool proven = MovesReversibleByConstruction(*X.Work);
    // The moves, for the ways back should they be needed, as far as they fit.
    const uint64_t maxKept = std::min<uint64_t>(limits.MaxKeptMoves, 0xFFFFFFFF);
    bool keeping = !proven;
    if (keeping) m.First = {0};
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
    if (limits.Threads > 1 && std::thread::hardware_concurrency() > 1)
        m.X2 = std::make_unique<TExplorer>(*m.Board, m.Board->Pattern, nullptr);
    TExpansion halves[2];
    bool done = false;
    for (uint32_t id = 0; id < m.Set.Size() && !done;) {
        const uint32_t count = std::min<uint32_t>(m.Set.Size() - id, kBatch);
        const uint32_t mid = m.X2 && count >= kSplitFrom ? id + count / 2 : id + count;
        std::exception_ptr failed;
        std::thread worker;
        if (mid < id + count)
            worker = std::thread([&, from = mid, to = id + count] {
                try {
                    halves[1].Fill(*m.X2, m.Set, from, to, limits.Cancel);
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        halves[0].Fill(X, m.Set, id, mid, limits.Cancel);
        if (worker.joinable()) worker.join();
        if (failed) std::rethrow_exception(failed);
        if (halves[0].Cancelled || (mid < id + count && halves[1].Cancelled)) {
            r.End = TSearchEnd::Cancelled;
            break;
        }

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
            keeping = keeping && m.To.size() + n <= maxKept;
            if (keeping) {
                // Grown by hand so that the kept moves never hold more than their limit.
                if (m.To.size() + n > m.To.capacity())
                    m.To.reserve(std::min(maxKept, std::max<uint64_t>(2 * m.To.capacity(), m.To.size() + n)));
                m.To.insert(m.To.end(), ids.begin(), ids.begin() + n);
                m.First.push_back(uint32_t(m.To.size()));
            }
            r.Moves += n;
            m.FullyExpanded = p + 1;
        }
        id += count;
    }
    if (nextLayer < m.Set.Size()) m.LayerStarts.push_back(nextLayer);
    for (size_t d = 0; d < m.LayerStarts.size(); ++d)
        r.Layers.push_back((d + 1 < m.LayerStarts.size() ? m.LayerStarts[d + 1] : m.Set.Size()) -
                           m.LayerStarts[d]);

    r.Positions = m.Set.Size();
    r.Expanded = m.FullyExpanded;
    r.Depth = int(m.LayerStarts.size()) - 1;
    m.DepthIsWayBack = proven || treeBack;
    const bool stopped = r.End == TSearchEnd::TimeLimit || r.End == TSearchEnd::Cancelled;
    if (proven || (treeBack && !r.Complete())) {
        // Every position reached goes back the way it came; on a board without elements that is
        // also the shortest way.
        r.DeadEnds = r.Undecided = 0;
        if (proven && r.Complete()) r.Diameter = r.Depth;
    } else if (stopped) {
        r.DeadEnds = r.Undecided = -1;
    } else if (!m.WaysBack(r.Complete(), guard, r.End)) {
        r.DeadEnds = r.Undecided = -1;
        m.Back = {};
    } else {
        uint32_t firstDead = TPositionSet::kNone, farthest = 0;
        for (uint32_t id = 0; id < m.Set.Size(); ++id) {
            const uint32_t d = m.Back[id];
            if (d == TImpl::kUnknown) {
                if (r.DeadEnds++ == 0) firstDead = id;
            } else if (d == TImpl::kOpen) {
                ++r.Undecided;
            } else if (d != TImpl::kGood) {
                farthest = std::max(farthest, d);
            }
        }
        if (r.Complete()) r.Diameter = int(farthest);
        std::vector<uint16_t> path;
        if (firstDead != TPositionSet::kNone && m.WayInto(firstDead, guard, r.End, path)) {
            r.DeadEndSteps = int(path.size());
            std::vector<uint64_t> start(size_t(X.Words));
            m.Set.CopyKey(0, start.data());
            r.DeadEndExample = X.Replay(start.data(), path);
        }
    }
    const size_t keptBytes = (m.First.capacity() + m.To.capacity()) * 4;
    m.First = {};
    m.To = {};
    if (m.X2) X.MoveTileCalls += m.X2->MoveTileCalls;
    m.X2.reset();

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
    if (!m.Back.empty() && m.Back[id] != TImpl::kGood)
        return m.Back[id] < TImpl::kGood ? int(m.Back[id]) : -1;
    return m.DepthIsWayBack ? m.DepthOf(id) : -1;
}

} // namespace quindelo
