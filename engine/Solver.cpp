// SPDX-License-Identifier: MIT
#include "Solver.h"

#include "Scramble.h"
#include "model/elements.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

namespace quindelo {

namespace {

constexpr uint16_t kUntracked = 0xFFFF;
constexpr uint8_t kNoSymbol = 0xFF;
constexpr uint32_t kNoParent = 0xFFFFFFFF;

int BitsFor(size_t symbols) {
    int bits = 0;
    while ((size_t(1) << bits) < symbols)
        ++bits;
    return bits;
}

constexpr uint16_t GridOffset(int x, int y) {
    return uint16_t(kGridRows * x + y);
}

struct TBitWriter {
    uint64_t* Out;
    uint64_t Acc = 0;
    int Used = 0;

    void Put(uint64_t v, int bits) {
        Acc |= v << Used;
        Used += bits;
        if (Used >= 64) {
            *Out++ = Acc;
            Used -= 64;
            Acc = Used ? v >> (bits - Used) : 0;
        }
    }
    void Finish(uint64_t* end) {
        if (Used) *Out++ = Acc;
        while (Out < end)
            *Out++ = 0;
    }
};

struct TBitReader {
    const uint64_t* In;
    uint64_t Cur;
    int Avail = 64;

    explicit TBitReader(const uint64_t* in) : In(in + 1), Cur(in[0]) {}
    uint64_t Get(int bits) {
        if (bits == 0) return 0;
        if (bits <= Avail) {
            const uint64_t v = Cur & ((uint64_t(1) << bits) - 1);
            Cur = bits < 64 ? Cur >> bits : 0;
            Avail -= bits;
            return v;
        }
        const int have = Avail, need = bits - Avail;
        uint64_t v = Cur;
        Cur = *In++;
        v |= (Cur & ((uint64_t(1) << need) - 1)) << have;
        Cur >>= need;
        Avail = 64 - need;
        return v;
    }
};

bool SameWords(const uint64_t* a, const uint64_t* b, int words) {
    for (int i = 0; i < words; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

uint64_t PackData(uint32_t parent, uint16_t move) {
    return uint64_t(parent) | uint64_t(move) << 32;
}
uint32_t ParentOf(uint64_t data) {
    return uint32_t(data);
}
uint16_t MoveOf(uint64_t data) {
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

std::vector<uint16_t> PathTo(const TPositionSet& set, uint32_t id) {
    std::vector<uint16_t> moves;
    for (uint64_t d = set.Data(id); ParentOf(d) != kNoParent; d = set.Data(id)) {
        moves.push_back(MoveOf(d));
        id = ParentOf(d);
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TPositionCodec::TPositionCodec(const TBoardRecord& b, const TPattern& reference, const TPattern* other)
    : Reference(reference), CellIndex(sizeof(TGrid), kUntracked) {
    bool tracked[kGridColumns][kGridRows] = {};
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            tracked[x][y] = InsideBoard(b, x, y) &&
                            (IsOpen(b, x, y) || reference.Tiles.At(x, y) || (other && other->Tiles.At(x, y)));
    // A jump mouth that faces a block lands its tiles in that block.
    for (int i = 0; i < JumpCount(b); ++i) {
        const TJumpPair& j = b.Jumps[i];
        const int ends[2][3] = {{j.X1, j.Y1, j.Side1}, {j.X2, j.Y2, j.Side2}};
        for (const auto& e : ends) {
            if (e[2] < DirLeft || e[2] > DirDown) continue;
            const int fx = FrontX(e[0], e[2]), fy = FrontY(e[1], e[2]);
            if (InsideBoard(b, fx, fy)) tracked[fx][fy] = true;
        }
    }
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            if (tracked[x][y]) {
                CellIndex[GridOffset(x, y)] = uint16_t(CellOffsets.size());
                CellOffsets.push_back(GridOffset(x, y));
            }

    // Moves only copy codes from tracked cells, so the codes present are all there will be.
    std::memset(CodeIndex, kNoSymbol, sizeof CodeIndex);
    CodeIndex[0] = 0;
    CodeOf.push_back(0);
    for (const TPattern* p : {&reference, other}) {
        if (!p) continue;
        const uint8_t* t = &p->Tiles.Bytes[0][0];
        for (uint16_t off : CellOffsets)
            if (CodeIndex[t[off]] == kNoSymbol) {
                CodeIndex[t[off]] = uint8_t(CodeOf.size());
                CodeOf.push_back(t[off]);
            }
    }

    // Link ends move only with their tiles, from tracked cells to tracked cells.
    const int links = LinkCount(reference);
    for (int l = 0; l < links; ++l) {
        const TLink& k = reference.Links[l];
        if (OnGrid(k.X1, k.Y1) && CellIndex[GridOffset(k.X1, k.Y1)] != kUntracked)
            LinkEnds.push_back(uint8_t(2 * l));
        if (OnGrid(k.X2, k.Y2) && CellIndex[GridOffset(k.X2, k.Y2)] != kUntracked)
            LinkEnds.push_back(uint8_t(2 * l + 1));
    }

    CellBits = BitsFor(CodeOf.size());
    EndBits = BitsFor(CellOffsets.size());
    TotalBits = int(CellOffsets.size()) * CellBits + int(LinkEnds.size()) * EndBits;
    KeyWords = std::max(1, (TotalBits + 63) / 64);
}

bool TPositionCodec::Encode(const TPattern& p, uint64_t* key) const {
    const uint8_t* t = &p.Tiles.Bytes[0][0];
    TBitWriter w{key};
    for (uint16_t off : CellOffsets) {
        const uint8_t s = CodeIndex[t[off]];
        if (s == kNoSymbol) return false;
        w.Put(s, CellBits);
    }
    for (uint8_t e : LinkEnds) {
        const TLink& k = p.Links[e >> 1];
        const int x = (e & 1) ? k.X2 : k.X1, y = (e & 1) ? k.Y2 : k.Y1;
        if (!OnGrid(x, y) || CellIndex[GridOffset(x, y)] == kUntracked) return false;
        w.Put(CellIndex[GridOffset(x, y)], EndBits);
    }
    w.Finish(key + KeyWords);
    return true;
}

void TPositionCodec::Decode(const uint64_t* key, TPattern& p) const {
    p = Reference;
    TBitReader r(key);
    uint8_t* t = &p.Tiles.Bytes[0][0];
    for (uint16_t off : CellOffsets)
        t[off] = CodeOf[r.Get(CellBits)];
    for (uint8_t e : LinkEnds) {
        const uint16_t off = CellOffsets[r.Get(EndBits)];
        TLink& k = p.Links[e >> 1];
        const uint8_t x = uint8_t(off / kGridRows), y = uint8_t(off % kGridRows);
        if (e & 1)
            k.X2 = x, k.Y2 = y;
        else
            k.X1 = x, k.Y1 = y;
    }
}

bool TPositionCodec::Agrees(const TPattern& p) const {
    std::vector<uint64_t> key(static_cast<size_t>(KeyWords));
    if (!Encode(p, key.data())) return false;
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            if (CellIndex[GridOffset(x, y)] == kUntracked &&
                p.Tiles.Bytes[x][y] != Reference.Tiles.Bytes[x][y])
                return false;
    bool endTracked[2 * kMaxElements] = {};
    for (uint8_t e : LinkEnds)
        endTracked[e] = true;
    for (int e = 0; e < 2 * kMaxElements; ++e) {
        if (endTracked[e]) continue;
        const uint8_t* a = reinterpret_cast<const uint8_t*>(&p.Links[e >> 1]) + 2 * (e & 1);
        const uint8_t* r = reinterpret_cast<const uint8_t*>(&Reference.Links[e >> 1]) + 2 * (e & 1);
        if (a[0] != r[0] || a[1] != r[1]) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

TPositionSet::TPositionSet(int words, bool data)
    : Words(words), DataWords(data ? 1 : 0), Table(size_t(1) << 10, 0), Mask((uint64_t(1) << 10) - 1) {}

uint64_t TPositionSet::Hash(const uint64_t* key, int words) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < words; ++i) {
        h = (h ^ key[i]) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

uint64_t* TPositionSet::Slot(uint32_t id) const {
    return Chunks[id >> kChunkBits].get() + size_t(id & ((1u << kChunkBits) - 1)) * size_t(Words + DataWords);
}

const uint64_t* TPositionSet::Key(uint32_t id) const {
    return Slot(id);
}
uint64_t& TPositionSet::Data(uint32_t id) {
    return Slot(id)[Words];
}
uint64_t TPositionSet::Data(uint32_t id) const {
    return Slot(id)[Words];
}

// A table slot: four bits of the hash above the id + 1 (0 for an empty slot). The slot's index
// comes from other bits of the hash, so the tag tells most keys apart without reading them.
namespace {
constexpr int kIdBits = 28;
constexpr uint32_t kIdMask = (uint32_t(1) << kIdBits) - 1;
uint32_t TagOf(uint64_t hash) {
    return uint32_t(hash >> 60) << kIdBits;
}
uint64_t IndexOf(uint64_t hash) {
    return hash >> 32;
}
} // namespace

uint32_t TPositionSet::Find(const uint64_t* key, uint64_t hash) const {
    const uint32_t tag = TagOf(hash);
    for (uint64_t i = IndexOf(hash) & Mask;; i = (i + 1) & Mask) {
        const uint32_t s = Table[i];
        if (!s) return kNone;
        if ((s & ~kIdMask) == tag && SameWords(Slot((s & kIdMask) - 1), key, Words)) return (s & kIdMask) - 1;
    }
}

void TPositionSet::Prefetch(uint64_t hash) const {
#if defined(__GNUC__)
    __builtin_prefetch(&Table[IndexOf(hash) & Mask]);
#else
    (void)hash;
#endif
}

uint32_t TPositionSet::Insert(const uint64_t* key, uint64_t hash, bool& added) {
    added = false;
    const uint32_t tag = TagOf(hash);
    for (uint64_t i = IndexOf(hash) & Mask;; i = (i + 1) & Mask) {
        const uint32_t s = Table[i];
        if (s) {
            if ((s & ~kIdMask) == tag && SameWords(Slot((s & kIdMask) - 1), key, Words))
                return (s & kIdMask) - 1;
            continue;
        }
        if (uint64_t(Count + 1) * 10 > (Mask + 1) * 7) {
            Grow();
            return Insert(key, hash, added);
        }
        if (Count >= kMaxPositions) throw std::length_error("too many positions");
        const uint32_t id = Count;
        if ((id >> kChunkBits) >= Chunks.size())
            Chunks.emplace_back(new uint64_t[size_t(Words + DataWords) << kChunkBits]);
        uint64_t* slot = Slot(id);
        std::memcpy(slot, key, size_t(Words) * 8);
        if (DataWords) slot[Words] = 0;
        Table[i] = tag | (id + 1);
        ++Count;
        added = true;
        return id;
    }
}

// The slots keep too few hash bits to place them again: the keys are hashed anew, in id order.
void TPositionSet::Grow() {
    std::vector<uint32_t> bigger(Table.size() * 2, 0);
    const uint64_t mask = bigger.size() - 1;
    for (uint32_t id = 0; id < Count; ++id) {
        const uint64_t h = Hash(Slot(id), Words);
        uint64_t i = IndexOf(h) & mask;
        while (bigger[i])
            i = (i + 1) & mask;
        bigger[i] = TagOf(h) | (id + 1);
    }
    Table.swap(bigger);
    Mask = mask;
}

size_t TPositionSet::Bytes() const {
    return Chunks.size() * (size_t(Words + DataWords) << kChunkBits) * 8 + Table.size() * 4 +
           Chunks.capacity() * sizeof(Chunks[0]);
}

// ---------------------------------------------------------------------------------------------

bool MovesReversibleByConstruction(const TBoardRecord& b) {
    return LinkCount(b.Pattern) == 0 && JumpCount(b) == 0 && TurnCount(b) == 0;
}

// ---------------------------------------------------------------------------------------------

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
            X.Load(set.Key(p));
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

    // On a board without elements no dead end needs a way into it: positions keep no parent.
    explicit TImpl(const TBoardRecord& b)
        : Board(std::make_unique<TBoardRecord>(b)), X(b, b.Pattern, nullptr),
          Set(X.Words, !MovesReversibleByConstruction(b)) {}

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
                X.Load(Set.Key(id));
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
    if (!proven) m.Set.Data(0) = PackData(kNoParent, 0);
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
                const uint32_t v = ids[i] = m.Set.Insert(key, h, added);
                if (!proven) m.Set.Data(v) = PackData(p, e.Succ[first + i].Move);
                if (!proven && treeBack) {
                    X.Load(m.Set.Key(p));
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
            const std::vector<uint16_t> path = PathTo(m.Set, firstDead);
            r.DeadEndSteps = int(path.size());
            r.DeadEndExample = X.Replay(m.Set.Key(0), path);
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
            const std::vector<uint16_t> path = PathTo(m.Set, firstDead);
            r.DeadEndSteps = int(path.size());
            r.DeadEndExample = X.Replay(m.Set.Key(0), path);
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

// ---------------------------------------------------------------------------------------------

namespace {

struct TSide {
    explicit TSide(int words) : Set(words) {}
    TPositionSet Set;
    uint32_t Begin = 0, End = 1; // the layer to expand next
    int Depth = 0;
};

enum class TOutcome { Found, NoWay, Stopped, OneWay };

// Breadth-first from the start, or from both ends at once: the backward side takes a position's
// successors for its predecessors, which holds where every move has a move back; with
// `checkMoves` every move met is checked, and the first one-way move ends the search.
TOutcome Search(TExplorer& X, const uint64_t* startKey, const uint64_t* goalKey, bool bidirectional,
                bool checkMoves, const TSearchLimits& limits, TGuard& guard, TSolution& s,
                std::vector<uint16_t>& path) {
    TSide forward(X.Words), backward(X.Words);
    bool added = false;
    forward.Set.Insert(startKey, TPositionSet::Hash(startKey, X.Words), added);
    forward.Set.Data(0) = PackData(kNoParent, 0);
    if (bidirectional) {
        backward.Set.Insert(goalKey, TPositionSet::Hash(goalKey, X.Words), added);
        backward.Set.Data(0) = PackData(kNoParent, 0);
    }
    auto stored = [&] { return uint64_t(forward.Set.Size()) + backward.Set.Size(); };
    auto finish = [&](TOutcome o) {
        s.Positions = stored();
        s.Bytes = forward.Set.Bytes() + backward.Set.Bytes();
        return o;
    };

    uint32_t meetForward = TPositionSet::kNone, meetBackward = TPositionSet::kNone;
    bool oneWay = false, full = false;
    for (;;) {
        const bool fromStart = !bidirectional || forward.End - forward.Begin <= backward.End - backward.Begin;
        TSide& side = fromStart ? forward : backward;
        TSide& other = fromStart ? backward : forward;
        for (uint32_t id = side.Begin; id < side.End; ++id) {
            TSearchEnd end;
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
                if (checkMoves) {
                    X.Show(i);
                    oneWay = !X.HasMoveBack(X.CurKey.data());
                    X.Unshow();
                    if (oneWay) break;
                }
                const uint64_t* key = X.SuccessorKey(i);
                const uint64_t h = X.Successors[i].Hash;
                if (side.Set.Find(key, h) != TPositionSet::kNone) continue;
                if (stored() >= limits.MaxPositions) {
                    full = true;
                    break;
                }
                const uint32_t v = side.Set.Insert(key, h, added);
                side.Set.Data(v) = PackData(id, X.Successors[i].Move);
                const uint32_t o = bidirectional             ? other.Set.Find(key, h)
                                   : X.SameKey(key, goalKey) ? 0
                                                             : TPositionSet::kNone;
                if (o == TPositionSet::kNone) continue;
                meetForward = fromStart ? v : o;
                meetBackward = fromStart ? o : v;
                break;
            }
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
        side.Begin = side.End;
        side.End = side.Set.Size();
        ++side.Depth;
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
        const bool proven = MovesReversibleByConstruction(*X.Work);
        s.Bidirectional = true;
        o = Search(X, startKey.data(), goalKey.data(), true, !proven, limits, guard, s, path);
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
        s.Steps = s.LowerBound = int(path.size());
        s.Calls = X.Replay(startKey.data(), path);
        for (uint16_t code : path)
            s.Moves.push_back(X.MoveAt(code));
        if (!SamePattern(X.Work->Pattern, b.Pattern)) throw std::logic_error("the solution does not replay");
    }
    s.MoveTileCalls = X.MoveTileCalls;
    s.Seconds = guard.Seconds();
    return s;
}

// ---------------------------------------------------------------------------------------------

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
