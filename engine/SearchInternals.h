// SPDX-License-Identifier: MIT
// What the searches of Solver.h share: the guard on limits, the explorer that plays the moves of a
// position, and the packing of a parent and a move into a position's data. Private to the engine.
#pragma once

#include "Solver.h"

#include "Scramble.h"
#include "model/elements.h"

#include <algorithm>
#include <chrono>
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
        Engine->Scrambling = true;
        Step = b.MoveStep; // test mode makes no call at all for a move step of 0
        Plain = MovesReversibleByConstruction(b);
        for (int x = 1; x <= kMaxWidth; ++x)
            for (int y = 1; y <= kMaxHeight; ++y)
                if (InsideBoard(b, x, y) && IsOpen(b, x, y)) {
                    MoveIndex[GridOffset(x, y)] = uint16_t(MoveCells.size());
                    MoveCells.push_back({uint8_t(x), uint8_t(y), GridOffset(x, y)});
                }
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
        for (size_t c = 0; c < MoveCells.size(); ++c) {
            const TMoveCell& m = MoveCells[c];
            if (!tiles[m.Offset]) continue;
            for (int d = DirLeft; d <= DirDown; ++d) {
                if (Plain && !PlainPushMoves(m.X, m.Y, d)) continue;
                if (!Play(m.X, m.Y, d)) continue;
                if (!Codec.Encode(Work->Pattern, Succ.data()))
                    throw std::logic_error("a move changed a part of the board the search does not track");
                const bool go = SameKey(Succ.data(), CurKey.data()) || visit(uint16_t(c * 4 + d - 1));
                Work->Pattern = Current;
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
    void Unshow() { Work->Pattern = Current; }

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
            if (!Play(x, y, d)) return false;
            const bool back = Codec.Encode(Work->Pattern, Scratch.data()) && SameKey(Scratch.data(), target);
            Work->Pattern = Saved;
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

    // On a board without links, jump pairs and turns a push moves exactly when a space lies
    // ahead of the tile before the first block: what MoveTile would find, read without playing.
    bool PlainPushMoves(int x, int y, int d) const {
        const TBoardRecord& b = *Work;
        for (;;) {
            x += StepX(uint8_t(d)), y += StepY(uint8_t(d));
            if (!InsideBoard(b, x, y) || IsBlock(b, x, y)) return false;
            if (!Current.Tiles.Bytes[x][y]) return true;
        }
    }

    std::vector<TMoveCell> MoveCells;
    std::vector<uint16_t> MoveIndex; // grid offset -> MoveCells index
    std::vector<uint64_t> Keys;
    int Step = 1;
    bool Plain = false;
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
