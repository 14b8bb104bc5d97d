// SPDX-License-Identifier: MIT
// The exact solver: the shortest way between two positions, breadth-first.
#include "SearchInternals.h"

namespace quindelo {

using namespace search_detail;

namespace {

// One direction of the search. Ids are given in insertion order, so each layer is the run [Begin,
// End) of its set. The first layer is the single root at id 0.
struct TSide {
    explicit TSide(int words) : Set(words) {}
    TPositionSet Set;
    uint32_t Begin = 0, End = 1; // the layer to expand next
    int Depth = 0;
};

// Breadth-first from the start, or from both ends at once: the backward side takes a position's
// successors for its predecessors, which holds where every move has a move back; with
// `checkMoves` every move met is checked, and the first one-way move ends the search.
TOutcome Search(TExplorer& X, const uint64_t* startKey, const uint64_t* goalKey, bool bidirectional,
                bool checkMoves, const TSearchLimits& limits, TGuard& guard, TSolution& s,
                std::vector<uint16_t>& path) {
    TSide forward(X.Words), backward(X.Words);
    bool added = false;
    forward.Set.Insert(startKey, TPositionSet::Hash(startKey, X.Words), added);
    // The root's data holds kNoParent, which is where PathTo stops.
    forward.Set.Data(0) = PackData(kNoParent, 0);
    if (bidirectional) {
        backward.Set.Insert(goalKey, TPositionSet::Hash(goalKey, X.Words), added);
        backward.Set.Data(0) = PackData(kNoParent, 0);
    }
    // In a search from the start alone the backward set stays empty and adds nothing here.
    auto stored = [&] { return uint64_t(forward.Set.Size()) + backward.Set.Size(); };
    auto finish = [&](TOutcome o) {
        s.Positions = stored();
        s.Bytes = forward.Set.Bytes() + backward.Set.Bytes();
        return o;
    };

    uint32_t meetForward = TPositionSet::kNone, meetBackward = TPositionSet::kNone;
    bool oneWay = false, full = false;
    for (;;) {
        // The side with the smaller layer expands next, and a tie goes forward. For example,
        // layers of 10 forward and 12 backward expand forward.
        const bool fromStart = !bidirectional || forward.End - forward.Begin <= backward.End - backward.Begin;
        TSide& side = fromStart ? forward : backward;
        TSide& other = fromStart ? backward : forward;
        for (uint32_t id = side.Begin; id < side.End; ++id) {
            TSearchEnd end;
            // The guard is asked before each position, so a cancel takes effect within one
            // expansion.
            if (guard.Stop(stored(), s.Expanded, forward.Depth + backward.Depth, end)) {
                s.End = end;
                return finish(TOutcome::Stopped);
            }
            X.Load(side.Set.Key(id));
            const size_t n = X.Expand();
            for (size_t i = 0; i < n; ++i) {
                side.Set.Prefetch(X.Successors[i].Hash);
                if (bidirectional) other.Set.Prefetch(X.Successors[i].Hash);
            }
            for (size_t i = 0; i < n; ++i) {
                // Show puts the successor on the working board, and HasMoveBack asks whether some
                // move returns to the position being expanded. A one-way move means the backward
                // side may not stand for predecessors.
                if (checkMoves) {
                    X.Show(i);
                    oneWay = !X.HasMoveBack(X.CurKey.data());
                    X.Unshow();
                    if (oneWay) break;
                }
                const uint64_t* key = X.SuccessorKey(i);
                const uint64_t h = X.Successors[i].Hash;
                // Only this side's own set is checked. A position already in it was reached at
                // this layer or an earlier one, so no shorter parent is lost.
                if (side.Set.Find(key, h) != TPositionSet::kNone) continue;
                // A new position is stored only while the total of both sets is below
                // MaxPositions.
                if (stored() >= limits.MaxPositions) {
                    full = true;
                    break;
                }
                const uint32_t v = side.Set.Insert(key, h, added);
                side.Set.Data(v) = PackData(id, X.Successors[i].Move);
                // Searching from the start alone, a meeting is reaching the goal key. The 0 only
                // marks the hit, and meetBackward is then not read.
                const uint32_t o = bidirectional             ? other.Set.Find(key, h)
                                   : X.SameKey(key, goalKey) ? 0
                                                             : TPositionSet::kNone;
                if (o == TPositionSet::kNone) continue;
                meetForward = fromStart ? v : o;
                meetBackward = fromStart ? o : v;
                break;
            }
            // This counts the position just examined even when its successors ended the search.
            ++s.Expanded;
            if (oneWay) return finish(TOutcome::OneWay);
            if (full) {
                s.End = TSearchEnd::PositionLimit;
                return finish(TOutcome::Stopped);
            }
            if (meetForward != TPositionSet::kNone) {
                // The first meeting is a shortest way: every shorter one would have met a layer
                // earlier.
                path = PathTo(forward.Set, meetForward);
                if (bidirectional) {
                    // The backward set records a move from each parent to its child. The way to
                    // the goal needs the reverse, from b to its parent. That move is found by
                    // trying every move from b until one yields the parent's key. ForEachMove
                    // returns true only if no move matched.
                    for (uint32_t b = meetBackward; ParentOf(backward.Set.Data(b)) != kNoParent;) {
                        const uint32_t next = ParentOf(backward.Set.Data(b));
                        X.Load(backward.Set.Key(b));
                        const uint64_t* target = backward.Set.Key(next);
                        uint16_t found = 0;
                        const bool missing = X.ForEachMove([&](uint16_t move) {
                            if (!X.SameKey(X.Succ.data(), target)) return true;
                            found = move;
                            return false;
                        });
                        if (missing) throw std::logic_error("a move of the search has no move back");
                        path.push_back(found);
                        b = next;
                    }
                }
                return finish(TOutcome::Found);
            }
        }
        // The next layer is everything this pass inserted.
        side.Begin = side.End;
        side.End = side.Set.Size();
        ++side.Depth;
        // An empty new layer means this side has reached every position it can, so the ends never
        // meet.
        if (side.Begin == side.End) return finish(TOutcome::NoWay);
        // Every way of up to this many steps would have met by now.
        s.LowerBound = std::max(s.LowerBound, forward.Depth + backward.Depth + 1);
    }
}

} // namespace

TSolution SolvePosition(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits) {
    TSolution s;
    TGuard guard(limits);
    TExplorer X(b, from, &b.Pattern);
    // This is a copy, because CurKey changes with every Load.
    const std::vector<uint64_t> startKey = X.CurKey;
    std::vector<uint64_t> goalKey(static_cast<size_t>(X.Words));
    if (!X.Codec.Agrees(b.Pattern) || !X.Codec.Encode(b.Pattern, goalKey.data())) {
        // The goal differs where no move reaches.
        s.Positions = 1;
        s.Seconds = guard.Seconds();
        return s;
    }
    std::vector<uint16_t> path;
    TOutcome o = TOutcome::Found;
    if (!X.SameKey(startKey.data(), goalKey.data())) {
        // On a board whose moves are reversible by construction, the per-move check is skipped.
        const bool proven = MovesReversibleByConstruction(*X.Work);
        s.Bidirectional = true;
        o = Search(X, startKey.data(), goalKey.data(), true, !proven, limits, guard, s, path);
        // The bidirectional result cannot be trusted, so the search restarts from the start alone.
        // Positions and Bytes are rewritten by that search's finish.
        if (o == TOutcome::OneWay) {
            s.Bidirectional = false;
            s.Expanded = 0;
            s.LowerBound = 0; // the backward layers may have missed one-way moves into them
            o = Search(X, startKey.data(), goalKey.data(), false, false, limits, guard, s, path);
        }
    } else {
        s.Positions = 1;
    }
    if (o == TOutcome::Found) {
        s.Found = true;
        // A breadth-first path is shortest, so its length is also the bound.
        s.Steps = s.LowerBound = int(path.size());
        // Replay lists each MoveTile call that changed the board, so with a MoveStep above 1 one
        // step may add several calls.
        s.Calls = X.Replay(startKey.data(), path);
        for (uint16_t code : path)
            s.Moves.push_back(X.MoveAt(code));
        // Replaying the path from the start must end exactly on the goal pattern.
        if (!SamePattern(X.Work->Pattern, b.Pattern)) throw std::logic_error("the solution does not replay");
    }
    s.MoveTileCalls = X.MoveTileCalls;
    s.Seconds = guard.Seconds();
    return s;
}

} // namespace quindelo
