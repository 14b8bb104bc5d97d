// SPDX-License-Identifier: MIT
// What the searches of Search.h share: the guard on limits, the explorer that plays the moves of a
// position, and the packing of a parent and a move into a position's data. Private to the engine.
#pragma once

#include "PositionSet.h"
#include "Search.h"

#include "Scramble.h"
#include "model/elements.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace quindelo::search_detail {

inline constexpr uint16_t kUntracked = 0xFFFF;
inline constexpr uint32_t kNoParent = 0xFFFFFFFF;

constexpr uint16_t GridOffset(int x, int y) {
    return uint16_t(kGridRows * x + y);
}

inline bool SameWords(const uint64_t* a, const uint64_t* b, int words) {
    for (int i = 0; i < words; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline uint64_t PackData(uint32_t parent, uint16_t move) {
    return uint64_t(parent) | uint64_t(move) << 32;
}
inline uint32_t ParentOf(uint64_t data) {
    return uint32_t(data);
}
inline uint16_t MoveOf(uint64_t data) {
    return uint16_t(data >> 32);
}

class TGuard {
  public:
    explicit TGuard(const TSearchLimits& limits) : Limits(limits), Start(std::chrono::steady_clock::now()) {}

    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    }
    // True when the search must stop before its next position; `end` then says why.
    bool Stop(uint64_t positions, uint64_t expanded, int depth, TSearchEnd& end) {
        if (Limits.Cancel && Limits.Cancel->load(std::memory_order_relaxed)) {
            end = TSearchEnd::Cancelled;
            return true;
        }
        if ((++Tick & 63) != 0) return false;
        const double t = Seconds();
        if (Limits.MaxSeconds > 0 && t >= Limits.MaxSeconds) {
            end = TSearchEnd::TimeLimit;
            return true;
        }
        if (Limits.Progress && t - LastProgress >= 0.1) {
            LastProgress = t;
            Limits.Progress(TSearchProgress{positions, expanded, depth, t});
        }
        return false;
    }

  private:
    const TSearchLimits& Limits;
    std::chrono::steady_clock::time_point Start;
    uint32_t Tick = 0;
    double LastProgress = 0;
};

// The board being played, the engine and the moves of a position.
class TExplorer {
  public:
    TExplorer(const TBoardRecord& b, const TPattern& start, const TPattern* goal)
        : Work(std::make_unique<TBoardRecord>(b)), Engine(std::make_unique<TEngine>()), Codec(b, start, goal),
          Words(Codec.Words()), CurKey(size_t(Words)), Succ(size_t(Words)), Scratch(size_t(Words)),
          MoveIndex(sizeof(TGrid), kUntracked) {
        Work->Pattern = start;
        Step = b.MoveStep; // test mode makes no call at all for a move step of 0
        Straight = JumpCount(b) == 0 && TurnCount(b) == 0;
        Grouped = Straight && Step == 1;
        for (int x = 1; x <= kMaxWidth; ++x)
            for (int y = 1; y <= kMaxHeight; ++y)
                if (InsideBoard(b, x, y) && IsOpen(b, x, y)) {
                    MoveIndex[GridOffset(x, y)] = uint16_t(MoveCells.size());
                    MoveCells.push_back({uint8_t(x), uint8_t(y), GridOffset(x, y)});
                }
        size_t last = 0;
        Codec.TrackedSpan(ChangedFirst, last);
        ChangedTileBytes = last + 1 - ChangedFirst;
        Solid.resize(sizeof(TGrid));
        for (uint16_t o = 0; o < sizeof(TGrid); ++o)
            Solid[o] =
                !InsideBoard(b, o / kGridRows, o % kGridRows) || IsBlock(b, o / kGridRows, o % kGridRows);
        GroupOf.assign(MoveCells.size(), -1);
        Parent.resize(MoveCells.size());
        std::iota(Parent.begin(), Parent.end(), uint16_t(0));
        LoadPattern(start);
    }

    std::unique_ptr<TBoardRecord> Work;
    std::unique_ptr<TEngine> Engine;
    TPositionCodec Codec;
    int Words;
    std::vector<uint64_t> CurKey, Succ, Scratch;
    TPattern Current; // the position whose moves are tried; Work holds it between moves
    uint64_t MoveTileCalls = 0;

    bool SameKey(const uint64_t* a, const uint64_t* b) const { return SameWords(a, b, Words); }

    void Load(const uint64_t* key) {
        Codec.Decode(key, Current);
        Work->Pattern = Current;
        std::copy(key, key + Words, CurKey.begin());
    }
    void Load(const TPositionSet& set, uint32_t id) {
        set.CopyKey(id, CurKey.data());
        Codec.Decode(CurKey.data(), Current);
        Work->Pattern = Current;
    }
    void LoadPattern(const TPattern& p) {
        Current = p;
        Work->Pattern = p;
        if (!Codec.Encode(p, CurKey.data())) throw std::logic_error("a position the search cannot hold");
    }

    TSearchMove MoveAt(uint16_t code) const {
        const TMoveCell& c = MoveCells[code >> 2];
        return {c.X, c.Y, (code & 3) + 1};
    }

    // One drag step on the working board: the number of calls that changed it (the first that
    // does not ends the step, since the same call on the same board cannot do otherwise).
    int Play(int x, int y, int d) {
        int calls = 0;
        for (int i = 0; i < Step; ++i) {
            ++MoveTileCalls;
            if (!Engine->MoveTile(*Work, x, y, d)) break;
            if (calls++ == 0) NoteWayBack();
        }
        return calls;
    }

    // Calls visit(move) for every move that changes the current position, with the working board
    // holding the successor and Succ its key; the board is the current position again after each.
    // Stops early when visit returns false, and then returns false.
    template <class Visit> bool ForEachMove(Visit&& visit) {
        const uint8_t* tiles = &Current.Tiles.Bytes[0][0];
        const bool grouped = Grouped && NoteGroups();
        for (size_t c = 0; c < MoveCells.size(); ++c) {
            const TMoveCell& m = MoveCells[c];
            if (!tiles[m.Offset]) continue;
            const int g = grouped ? GroupOf[c] : -1;
            for (int d = DirLeft; d <= DirDown; ++d) {
                TSharedMove* shared = g >= 0 ? &SharedMoves[size_t(4 * g + d - 1)] : nullptr;
                if (shared && shared->Known) {
                    // A later tile of the group: the move its first tile made.
                    if (!shared->Moved) continue;
                    CopyChanged(Work->Pattern, shared->Pattern);
                    std::copy(shared->Key.begin(), shared->Key.end(), Succ.begin());
                    HintX = shared->HintX, HintY = shared->HintY, HintD = shared->HintD,
                    HintValid = shared->Hinted;
                } else {
                    bool moved =
                        !(shared ? GroupBlocked(g, d) : Straight && !StraightPushMoves(Current, m.X, m.Y, d));
                    moved = moved && Play(m.X, m.Y, d);
                    if (moved && !Codec.Encode(Work->Pattern, Succ.data()))
                        throw std::logic_error(
                            "a move changed a part of the board the search does not track");
                    moved = moved && !SameKey(Succ.data(), CurKey.data());
                    if (shared) {
                        shared->Known = true;
                        shared->Moved = moved;
                        if (moved) {
                            CopyChanged(shared->Pattern, Work->Pattern);
                            std::copy(Succ.begin(), Succ.end(), shared->Key.begin());
                            shared->HintX = HintX, shared->HintY = HintY, shared->HintD = HintD;
                            shared->Hinted = HintValid;
                        }
                    }
                    if (!moved) {
                        CopyChanged(Work->Pattern, Current);
                        continue;
                    }
                }
                const bool go = visit(uint16_t(c * 4 + d - 1));
                CopyChanged(Work->Pattern, Current);
                if (!go) return false;
            }
        }
        return true;
    }

    // Every move that changes the current position, in move order: the moves and hashes in
    // Successors, their keys in SuccessorKey(i). The buffers only grow.
    size_t Expand() {
        size_t n = 0;
        ForEachMove([&](uint16_t move) {
            if (Successors.size() <= n) {
                Successors.resize(n + 1);
                Keys.resize((n + 1) * size_t(Words));
            }
            std::copy(Succ.begin(), Succ.end(), Keys.begin() + std::ptrdiff_t(n * size_t(Words)));
            Successors[n++] = {TPositionSet::Hash(Succ.data(), Words), move, HintX, HintY, HintD, HintValid};
            return true;
        });
        return n;
    }
    const uint64_t* SuccessorKey(size_t i) const { return Keys.data() + i * size_t(Words); }
    // Successor i on the working board, as ForEachMove leaves it, for HasMoveBack; Unshow puts
    // the current position back.
    void Show(size_t i) {
        Codec.Decode(SuccessorKey(i), Work->Pattern);
        const TSuccessor& s = Successors[i];
        HintX = s.HintX, HintY = s.HintY, HintD = s.HintD, HintValid = s.Hinted;
    }
    void Unshow() { CopyChanged(Work->Pattern, Current); }

    struct TSuccessor;
    // A successor another explorer found from the current position, on the working board.
    void ShowKey(const uint64_t* key, const TSuccessor& s) {
        Codec.Decode(key, Work->Pattern);
        HintX = s.HintX, HintY = s.HintY, HintD = s.HintD, HintValid = s.Hinted;
    }

    struct TSuccessor {
        uint64_t Hash;
        uint16_t Move;
        int HintX, HintY, HintD;
        bool Hinted;
    };
    std::vector<TSuccessor> Successors;

    // Whether the position on the working board has a move to `target`. The board is left as
    // found. The likely way back (the last tile of the move pushed back) is tried first.
    bool HasMoveBack(const uint64_t* target) {
        Saved = Work->Pattern;
        const bool hinted = HintValid;
        const int hx = HintX, hy = HintY, hd = HintD;
        auto leadsBack = [&](int x, int y, int d) {
            if ((Straight && !StraightPushMoves(Saved, x, y, d)) || !Play(x, y, d)) return false;
            const bool back = Codec.Encode(Work->Pattern, Scratch.data()) && SameKey(Scratch.data(), target);
            CopyChanged(Work->Pattern, Saved);
            return back;
        };
        const uint8_t* tiles = &Saved.Tiles.Bytes[0][0];
        int hintCell = -1;
        if (hinted && OnGrid(hx, hy) && MoveIndex[GridOffset(hx, hy)] != kUntracked &&
            tiles[GridOffset(hx, hy)]) {
            hintCell = MoveIndex[GridOffset(hx, hy)];
            if (leadsBack(hx, hy, hd)) return true;
        }
        for (size_t c = 0; c < MoveCells.size(); ++c) {
            const TMoveCell& m = MoveCells[c];
            if (!tiles[m.Offset]) continue;
            for (int d = DirLeft; d <= DirDown; ++d)
                if (!(int(c) == hintCell && d == hd) && leadsBack(m.X, m.Y, d)) return true;
        }
        return false;
    }

    // Plays moves from `from`, returning the MoveTile calls that changed the board; the working
    // board and Current end on the last position.
    std::vector<TSearchMove> Replay(const uint64_t* from, const std::vector<uint16_t>& moves) {
        Load(from);
        std::vector<TSearchMove> calls;
        for (uint16_t code : moves) {
            const TSearchMove m = MoveAt(code);
            const int n = Play(m.X, m.Y, m.D);
            for (int i = 0; i < n; ++i)
                calls.push_back(m);
            LoadPattern(Work->Pattern);
        }
        return calls;
    }

  private:
    struct TMoveCell {
        uint8_t X, Y;
        uint16_t Offset;
    };

    // The cell the move's last tile reached, and the direction that pushes it back.
    void NoteWayBack() {
        HintValid = false;
        const TCellList& list = Engine->MoveList;
        for (int i = list.Count - 1; i >= 0; --i) {
            const TCellEntry& e = list.Entries[i];
            if (e.Code < DirLeft || e.Code > DirDown) continue;
            int qx = e.X + StepX(e.Code), qy = e.Y + StepY(e.Code), arrival = e.Code;
            if (IsBlock(*Work, qx, qy)) {
                int jx, jy, js;
                if (!JumpPartner(*Work, qx, qy, OppositeDirection(e.Code), jx, jy, js)) return;
                qx = FrontX(jx, js), qy = FrontY(jy, js), arrival = js;
            }
            HintX = qx, HintY = qy, HintD = OppositeDirection(uint8_t(arrival));
            HintValid = true;
            return;
        }
    }

    // On a board without jump pairs and turns and with a move step of 1, the tiles of one linked
    // group move as one, whichever of them is pushed: a walk through any of them queues the
    // whole group, and what moves is every tile the walks of the group reach, so the same tiles
    // move the same way or the move is refused (by a block ahead of one of them, or a full work
    // list). The first tile of a group in move order plays the move; the others take its result.
    // Groups here are of tile cells joined by links between tile cells, which the engine's groups
    // contain. True when some group has two tiles or more.
    bool NoteGroups() {
        for (uint16_t c : GroupCells)
            GroupOf[c] = -1, Parent[c] = c;
        GroupCells.clear();
        const uint8_t* tiles = &Current.Tiles.Bytes[0][0];
        auto tileCell = [&](int x, int y) {
            if (!OnGrid(x, y) || MoveIndex[GridOffset(x, y)] == kUntracked || !tiles[GridOffset(x, y)])
                return -1;
            return int(MoveIndex[GridOffset(x, y)]);
        };
        auto root = [&](int c) {
            while (Parent[size_t(c)] != c)
                c = Parent[size_t(c)];
            return c;
        };
        const int links = LinkCount(Current);
        for (int l = 0; l < links; ++l) {
            const TLink& k = Current.Links[l];
            const int a = tileCell(k.X1, k.Y1), b = tileCell(k.X2, k.Y2);
            if (a < 0 || b < 0) continue;
            for (int c : {a, b})
                if (GroupOf[size_t(c)] == -1) GroupOf[size_t(c)] = -2, GroupCells.push_back(uint16_t(c));
            const int ra = root(a), rb = root(b);
            // The smaller index leads, so a group's first tile in move order is its root.
            if (ra != rb) Parent[size_t(std::max(ra, rb))] = uint16_t(std::min(ra, rb));
        }
        if (GroupCells.empty()) return false;
        // Groups numbered by their first tiles; members listed by group.
        std::sort(GroupCells.begin(), GroupCells.end());
        int groups = 0;
        for (uint16_t c : GroupCells)
            if (root(c) == c) GroupOf[c] = int16_t(groups++);
        for (uint16_t c : GroupCells)
            GroupOf[c] = GroupOf[size_t(root(c))];
        // The cells by group, from GroupFirst[g].
        std::sort(GroupCells.begin(), GroupCells.end(), [&](uint16_t a, uint16_t b) {
            return GroupOf[a] != GroupOf[b] ? GroupOf[a] < GroupOf[b] : a < b;
        });
        GroupFirst.assign(size_t(groups) + 1, 0);
        for (uint16_t c : GroupCells)
            ++GroupFirst[size_t(GroupOf[c]) + 1];
        for (int g = 0; g < groups; ++g)
            GroupFirst[size_t(g) + 1] += GroupFirst[size_t(g)];
        if (SharedMoves.size() < size_t(4 * groups)) {
            SharedMoves.resize(size_t(4 * groups));
            for (TSharedMove& s : SharedMoves)
                s.Key.resize(size_t(Words));
        }
        for (int i = 0; i < 4 * groups; ++i)
            SharedMoves[size_t(i)].Known = false;
        return true;
    }

    // Some tile of group g meets a block before a space towards d: the group's move is refused.
    bool GroupBlocked(int g, int d) const {
        for (uint32_t i = GroupFirst[size_t(g)]; i < GroupFirst[size_t(g) + 1]; ++i) {
            const TMoveCell& m = MoveCells[GroupCells[i]];
            if (!StraightPushMoves(Current, m.X, m.Y, d)) return true;
        }
        return false;
    }

    // On a board without jump pairs and turns a push is refused when the tiles ahead of it reach
    // a block before a space: what MoveTile would find, read without playing. Without links too,
    // a push moves exactly when there is such a space.
    bool StraightPushMoves(const TPattern& p, int x, int y, int d) const {
        // From a cell of the board one step stays on the grid, and Solid stops the walk there.
        const int step = kGridRows * StepX(uint8_t(d)) + StepY(uint8_t(d));
        const uint8_t* tiles = &p.Tiles.Bytes[0][0];
        for (int o = GridOffset(x, y) + step;; o += step) {
            if (Solid[size_t(o)]) return false;
            if (!tiles[o]) return true;
        }
    }

    std::vector<TMoveCell> MoveCells;
    std::vector<uint16_t> MoveIndex; // grid offset -> MoveCells index
    std::vector<uint64_t> Keys;
    // A move changes only the tiles from the first to the last tracked cell and the link list:
    // patterns that differ by moves are copied in those parts (with a run-time size, which
    // copies faster than a whole 574-byte record). Only for patterns the search played.
    void CopyChanged(TPattern& to, const TPattern& from) const {
        std::memcpy(&to.Tiles.Bytes[0][0] + ChangedFirst, &from.Tiles.Bytes[0][0] + ChangedFirst,
                    ChangedTileBytes);
        std::memcpy(to.Links, from.Links, LinkBytes);
    }
    size_t ChangedFirst = 0, ChangedTileBytes = sizeof(TGrid), LinkBytes = sizeof(TPattern::Links);

    int Step = 1;
    bool Straight = false; // no jump pairs, no turns
    bool Grouped = false;  // and a move step of 1
    // Per move cell, its group's number (-1 for none); the cells in groups, by group from
    // GroupFirst[g]; a union of links per cell while groups are found.
    std::vector<int16_t> GroupOf;
    std::vector<uint16_t> GroupCells, Parent;
    std::vector<uint32_t> GroupFirst;
    std::vector<uint8_t> Solid; // per grid offset: a block, or beyond the board
    struct TSharedMove {
        bool Known = false, Moved = false;
        TPattern Pattern;
        std::vector<uint64_t> Key;
        int HintX = 0, HintY = 0, HintD = 0;
        bool Hinted = false;
    };
    std::vector<TSharedMove> SharedMoves; // 4 per group, one a direction
    TPattern Saved;
    bool HintValid = false;
    int HintX = 0, HintY = 0, HintD = 0;
};

inline std::vector<uint16_t> PathTo(const TPositionSet& set, uint32_t id) {
    std::vector<uint16_t> moves;
    for (uint64_t d = set.Data(id); ParentOf(d) != kNoParent; d = set.Data(id)) {
        moves.push_back(MoveOf(d));
        id = ParentOf(d);
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
}

enum class TOutcome { Found, NoWay, Stopped, OneWay };

} // namespace quindelo::search_detail
