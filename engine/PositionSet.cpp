// SPDX-License-Identifier: MIT
// The packed keys of positions and the set that numbers them.
#include "SearchInternals.h"

#include <bit>
#include <cstring>

namespace quindelo {

using namespace search_detail;

namespace {

// Marks, in CodeIndex, a tile code that neither pattern shows on a tracked cell; Encode fails on
// such a code.
constexpr uint8_t kNoSymbol = 0xFF;

// Fewest bits that can number `symbols` values: 1 gives 0 bits, 2 gives 1, 5 gives 3; a 0-bit
// field takes no room in a key.
int BitsFor(size_t symbols) {
    int bits = 0;
    while ((size_t(1) << bits) < symbols)
        ++bits;
    return bits;
}

// Appends fields low bit first into consecutive 64-bit words at Out; each value must already fit
// its width, since Put does not mask it.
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
            // When a field crosses the word boundary, its top Used bits go to the next word; e.g.
            // Used 60 and an 8-bit field leave 4 bits in this word and v >> 4 in the next. A field
            // ending exactly on the boundary restarts Acc at 0, which also avoids shifting by the
            // field's full width.
            Acc = Used ? v >> (bits - Used) : 0;
        }
    }
    void Finish(uint64_t* end) {
        // Zeroing the rest up to end keeps every unused bit of a key at zero, so equal positions
        // give equal words for hashing and for the comparisons in TPositionSet.
        if (Used) *Out++ = Acc;
        while (Out < end)
            *Out++ = 0;
    }
};

// Reads fields back in the order and layout TBitWriter wrote them; the first word is loaded at
// once and each later word only when a field needs its bits.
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
        // The field straddles two words: its low `have` bits come from what is left of Cur and the
        // remaining `need` bits from the next word.
        const int have = Avail, need = bits - Avail;
        uint64_t v = Cur;
        Cur = *In++;
        v |= (Cur & ((uint64_t(1) << need) - 1)) << have;
        Cur >>= need;
        Avail = 64 - need;
        return v;
    }
};

} // namespace

// Lays out keys for positions between reference and, when given, other: first a plain layout of
// one symbol per tracked cell and one cell number per stored link end, then a dense layout that
// replaces it when it takes fewer words.
TPositionCodec::TPositionCodec(const TBoardRecord& b, const TPattern& reference, const TPattern* other)
    : Reference(reference), CellIndex(sizeof(TGrid), kUntracked) {
    // A cell is tracked when it is inside the board and open, or holds a tile in either pattern;
    // only tracked cells go into keys, and decoding takes the rest from Reference.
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
            // An end whose side lies outside DirLeft..DirDown has no front cell and is skipped.
            if (e[2] < DirLeft || e[2] > DirDown) continue;
            const int fx = FrontX(e[0], e[2]), fy = FrontY(e[1], e[2]);
            if (InsideBoard(b, fx, fy)) tracked[fx][fy] = true;
        }
    }
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y)
            if (tracked[x][y]) {
                // Cells are numbered in x-major order, so CellIndex and CellOffsets map grid
                // offsets and cell numbers to each other.
                CellIndex[GridOffset(x, y)] = uint16_t(CellOffsets.size());
                CellOffsets.push_back(GridOffset(x, y));
            }

    // Moves only copy codes from tracked cells, so the codes present are all there will be.
    std::memset(CodeIndex, kNoSymbol, sizeof CodeIndex);
    // Symbol 0 is the space; other codes take the next symbols in order of first appearance over
    // the reference's tracked cells, then the other pattern's.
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
    // End (X1, Y1) of link l is numbered 2l and end (X2, Y2) 2l + 1; an end is stored in keys only
    // when it lies on a tracked cell of the reference, and any other end must keep the reference's
    // place (see Agrees).
    for (int l = 0; l < links; ++l) {
        const TLink& k = reference.Links[l];
        if (OnGrid(k.X1, k.Y1) && CellIndex[GridOffset(k.X1, k.Y1)] != kUntracked)
            LinkEnds.push_back(uint8_t(2 * l));
        if (OnGrid(k.X2, k.Y2) && CellIndex[GridOffset(k.X2, k.Y2)] != kUntracked)
            LinkEnds.push_back(uint8_t(2 * l + 1));
    }

    CellBits = BitsFor(CodeOf.size());
    EndBits = BitsFor(CellOffsets.size());
    // Plain layout example: 20 cells, 5 symbols and 2 stored ends give 20 * 3 + 2 * 5 = 70 bits,
    // two words.
    TotalBits = int(CellOffsets.size()) * CellBits + int(LinkEnds.size()) * EndBits;
    KeyWords = std::max(1, (TotalBits + 63) / 64);

    // Dense keys need the same number of tiles in both patterns and every tracked link end on one.
    int tiles[2] = {-1, -1};
    bool endsOnTiles = true;
    for (int i = 0; i < 2; ++i) {
        const TPattern* q = i ? other : &reference;
        if (!q) continue;
        tiles[i] = 0;
        for (uint16_t off : CellOffsets)
            tiles[i] += (&q->Tiles.Bytes[0][0])[off] != 0;
        for (uint8_t e : LinkEnds) {
            const TLink& k = q->Links[e >> 1];
            const int x = (e & 1) ? k.X2 : k.X1, y = (e & 1) ? k.Y2 : k.Y1;
            endsOnTiles = endsOnTiles && OnGrid(x, y) && CellIndex[GridOffset(x, y)] != kUntracked &&
                          q->Tiles.Bytes[x][y] != 0;
        }
    }
    // Either condition keeps the plain layout, which handles any tile count and any end placement.
    if ((other && tiles[1] != tiles[0]) || !endsOnTiles) return;
    // An end that sits on a tile of a code found once (in both patterns) follows that tile.
    int uses[256] = {};
    for (uint16_t off : CellOffsets)
        ++uses[(&reference.Tiles.Bytes[0][0])[off]];
    int numberedEnds = 0;
    for (uint8_t e : LinkEnds) {
        const TLink& k = reference.Links[e >> 1];
        const uint8_t code = (e & 1) ? reference.Tiles.Bytes[k.X2][k.Y2] : reference.Tiles.Bytes[k.X1][k.Y1];
        // An end can follow its tile only when that tile's code is unique, since the code alone
        // then fixes the end's cell on decoding.
        bool follows = uses[code] == 1;
        if (follows && other) {
            const TLink& o = other->Links[e >> 1];
            const uint8_t* t = &other->Tiles.Bytes[0][0];
            const int x = (e & 1) ? o.X2 : o.X1, y = (e & 1) ? o.Y2 : o.Y1;
            int count = 0;
            for (uint16_t off : CellOffsets)
                count += t[off] == code;
            follows = count == 1 && other->Tiles.Bytes[x][y] == code;
        }
        if (follows)
            EndCode[e] = code;
        else
            ++numberedEnds;
    }
    // Dense layout: one occupancy bit per tracked cell, a symbol less one per tile (the space
    // needs none), and for each numbered end the ordinal of its tile; e.g. 40 cells, 10 tiles and
    // 9 symbols give 40 + 10 * 3 = 70 bits, two words, against 40 * 4 = 160 bits, three words,
    // plain.
    const int tileBits = BitsFor(CodeOf.size() - 1), tileEndBits = BitsFor(size_t(tiles[0]));
    const int denseBits = int(CellOffsets.size()) + tiles[0] * tileBits + numberedEnds * tileEndBits;
    const int denseWords = std::max(1, (denseBits + 63) / 64);
    // The dense layout is used only when it saves at least one word; otherwise EndCode is cleared,
    // so no end is treated as following a tile.
    if (denseWords >= KeyWords) {
        std::memset(EndCode, 0, sizeof EndCode);
        return;
    }
    Dense = true;
    for (uint8_t e : LinkEnds)
        if (EndCode[e])
            CodedEnds.push_back({e, EndCode[e]});
        else
            NumberedEnds.push_back(e);
    // Bit 8 of a dense symbol marks a tile and the low byte is its symbol less one; codes absent
    // from both patterns get kUnknownCode, which EncodeDense detects once after its loops.
    for (int code = 1; code < 256; ++code)
        DenseSymbol[code] =
            CodeIndex[code] == kNoSymbol ? kUnknownCode : uint16_t(kTileCode | (CodeIndex[code] - 1));
    Tiles = tiles[0];
    CellBits = tileBits;
    EndBits = tileEndBits;
    TotalBits = denseBits;
    KeyWords = denseWords;
}

// The occupancy bits go 64 at a time; a tile's number is the count of occupied cells before it.
// The searches encode every successor: the loops test nothing per cell but gather, and check once.
bool TPositionCodec::EncodeDense(const TPattern& p, uint64_t* key) const {
    const uint8_t* t = &p.Tiles.Bytes[0][0];
    constexpr int kWords = sizeof(TGrid) / 64 + 1;
    uint64_t occupied[kWords];
    int before[kWords + 1];             // occupied cells in the words before
    uint8_t symbols[sizeof(TGrid) + 1]; // of the tiles in cell order
    TBitWriter w{key};
    const size_t cells = CellOffsets.size();
    const uint16_t* offsets = CellOffsets.data();
    int n = 0;
    uint16_t seen = 0;
    before[0] = 0;
    // Each pass fills one 64-bit occupancy word; before[] keeps the running tile count, so a
    // numbered end's ordinal needs only one popcount.
    for (size_t c0 = 0, word = 0; c0 < cells; c0 += 64, ++word) {
        const size_t count = std::min<size_t>(64, cells - c0);
        uint64_t bits = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint16_t v = DenseSymbol[t[offsets[c0 + i]]];
            seen |= v;
            const int tile = (v >> 8) & 1;
            bits |= uint64_t(tile) << i;
            // Every cell's symbol is written at slot n, but n advances only on a tile, so a
            // space's entry is overwritten by the next cell; symbols has one spare entry for the
            // last such write.
            symbols[n] = uint8_t(v);
            n += tile;
        }
        occupied[word] = bits;
        before[word + 1] = n;
        w.Put(bits, int(count));
    }
    // An unknown code, or a tile count other than Tiles, rejects p only here, after the loops.
    if ((seen & kUnknownCode) || n != Tiles) return false;
    for (int i = 0; i < n; ++i)
        w.Put(symbols[i], CellBits);
    // X1, Y1, X2, Y2 of link e / 2 at 2 * e.
    const uint8_t* ends = reinterpret_cast<const uint8_t*>(p.Links);
    const uint16_t* cellIndex = CellIndex.data();
    for (const TCodedEnd& e : CodedEnds) {
        const int x = ends[2 * e.End], y = ends[2 * e.End + 1];
        // A coded end must still sit on a tracked cell holding its own code, since decoding puts
        // it wherever that code lies.
        if (!OnGrid(x, y) || t[GridOffset(x, y)] != e.Code || cellIndex[GridOffset(x, y)] == kUntracked)
            return false;
    }
    for (uint8_t e : NumberedEnds) {
        const int x = ends[2 * e], y = ends[2 * e + 1];
        if (!OnGrid(x, y)) return false;
        const uint16_t c = cellIndex[GridOffset(x, y)];
        if (c == kUntracked || !t[GridOffset(x, y)]) return false;
        // The ordinal is the tiles in earlier words plus the occupied cells below c in its own
        // word; e.g. c = 70 adds before[1], the tiles on cells 0..63, to the occupied cells among
        // 64..69.
        const uint64_t below = (uint64_t(1) << (c & 63)) - 1;
        w.Put(uint64_t(before[c >> 6] + std::popcount(occupied[c >> 6] & below)), EndBits);
    }
    w.Finish(key + KeyWords);
    return true;
}

void TPositionCodec::DecodeDense(const uint64_t* key, TPattern& p) const {
    // Starting from Reference supplies the untracked cells and the ends that keys do not store.
    p = Reference;
    TBitReader r(key);
    uint8_t* t = &p.Tiles.Bytes[0][0];
    uint16_t cellOf[sizeof(TGrid)]; // tile number -> grid offset
    int n = 0;
    const size_t cells = CellOffsets.size();
    // Occupancy is read at most 32 bits at a time to fit the uint32_t scan, with the reader
    // joining fields that cross a word; each set bit gives the next tile's grid offset in cell
    // order.
    for (size_t c = 0; c < cells; c += 32) {
        const int count = int(std::min<size_t>(32, cells - c));
        for (uint32_t bits = uint32_t(r.Get(count)); bits; bits &= bits - 1)
            cellOf[n++] = CellOffsets[c + size_t(std::countr_zero(bits))];
    }
    // Tracked cells are cleared first, so only tiles listed in the key remain on them.
    for (uint16_t off : CellOffsets)
        t[off] = 0;
    uint16_t cellOfCode[256];
    for (int i = 0; i < n; ++i)
        cellOfCode[t[cellOf[i]] = CodeOf[r.Get(CellBits) + 1]] = cellOf[i];
    for (uint8_t e : LinkEnds) {
        const uint16_t off = EndCode[e] ? cellOfCode[EndCode[e]] : cellOf[r.Get(EndBits)];
        TLink& k = p.Links[e >> 1];
        // Grid offsets split back into x and y as off / kGridRows and off % kGridRows.
        const uint8_t x = uint8_t(off / kGridRows), y = uint8_t(off % kGridRows);
        if (e & 1)
            k.X2 = x, k.Y2 = y;
        else
            k.X1 = x, k.Y1 = y;
    }
}

// Returns false, with key possibly half written, when p holds a code or a stored end the layout
// cannot express.
bool TPositionCodec::Encode(const TPattern& p, uint64_t* key) const {
    if (Dense) return EncodeDense(p, key);
    const uint8_t* t = &p.Tiles.Bytes[0][0];
    TBitWriter w{key};
    for (uint16_t off : CellOffsets) {
        const uint8_t s = CodeIndex[t[off]];
        // A code neither pattern showed on a tracked cell has no symbol, so p cannot be keyed.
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
    if (Dense) return DecodeDense(key, p);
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

// True when p's key carries all that differs from Reference: p encodes, and it matches Reference
// on every untracked cell and every link end that keys do not store, so decoding its key rebuilds
// p.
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
        // An offset of 2 * (e & 1) bytes selects X1, Y1 or X2, Y2, the layout EncodeDense also
        // reads; all 2 * kMaxElements ends are compared.
        const uint8_t* a = reinterpret_cast<const uint8_t*>(&p.Links[e >> 1]) + 2 * (e & 1);
        const uint8_t* r = reinterpret_cast<const uint8_t*>(&Reference.Links[e >> 1]) + 2 * (e & 1);
        if (a[0] != r[0] || a[1] != r[1]) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

TPositionSet::TPositionSet(int words, bool data, int keyBytes)
    : Words(words), DataWords(data ? 1 : 0), Table(size_t(1) << 10, 0), Mask((uint64_t(1) << 10) - 1) {
    // Packed keys are the leading bytes of the words, so only in little-endian memory.
    Packed = std::endian::native == std::endian::little && !data && keyBytes > 0 && keyBytes < words * 8;
    // Packed slots hold just keyBytes bytes with no data word, and only when that is shorter than
    // the full words; otherwise a slot holds all key words plus the optional data word.
    KeyBytes = Packed ? keyBytes : words * 8;
    Stride = Packed ? KeyBytes : (Words + DataWords) * 8;
}

// Each key word is xored in, multiplied and folded, and the result mixed again so high bits depend
// on every word; Find takes the slot index from bits 32 and up and the tag from the top four bits.
uint64_t TPositionSet::Hash(const uint64_t* key, int words) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < words; ++i) {
        h = (h ^ key[i]) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// An id's high bits choose its chunk and its low kChunkBits bits the entry; a chunk's memory does
// not move when Chunks grows, so a slot's address stays fixed.
unsigned char* TPositionSet::Slot(uint32_t id) const {
    return reinterpret_cast<unsigned char*>(Chunks[id >> kChunkBits].get()) +
           size_t(id & ((1u << kChunkBits) - 1)) * size_t(Stride);
}

bool TPositionSet::Holds(uint32_t id, const uint64_t* key) const {
    const unsigned char* slot = Slot(id);
    if (!Packed) return SameWords(reinterpret_cast<const uint64_t*>(slot), key, Words);
    // Word by word; the last bytes are read as a word too (a chunk ends in a spare word) and
    // only they are compared.
    const int whole = KeyBytes / 8, tail = KeyBytes % 8;
    uint64_t w;
    for (int i = 0; i < whole; ++i) {
        std::memcpy(&w, slot + 8 * i, 8);
        if (w != key[i]) return false;
    }
    if (!tail) return true;
    std::memcpy(&w, slot + 8 * whole, 8);
    return ((w ^ key[whole]) & ((uint64_t(1) << (8 * tail)) - 1)) == 0;
}

const uint64_t* TPositionSet::Key(uint32_t id) const {
    // A packed slot holds only KeyBytes bytes and need not be word-aligned, so no word pointer is
    // handed out.
    if (Packed) throw std::logic_error("packed keys are read with CopyKey");
    return reinterpret_cast<const uint64_t*>(Slot(id));
}
void TPositionSet::CopyKey(uint32_t id, uint64_t* key) const {
    // Words past the stored bytes are zeroed before the bytes are copied, giving the zero padding
    // TBitWriter::Finish left; e.g. 13 bytes of two words zero word 1, then set its first five
    // bytes.
    std::fill(key + KeyBytes / 8, key + Words, 0);
    std::memcpy(key, Slot(id), size_t(KeyBytes));
}
// The data word follows the key words and exists only when the set was built with data, which also
// rules out packing.
uint64_t& TPositionSet::Data(uint32_t id) {
    return reinterpret_cast<uint64_t*>(Slot(id))[Words];
}
uint64_t TPositionSet::Data(uint32_t id) const {
    return reinterpret_cast<const uint64_t*>(Slot(id))[Words];
}

// A table slot: four bits of the hash above the id + 1 (0 for an empty slot). The slot's index
// comes from other bits of the hash, so the tag tells most keys apart without reading them.
namespace {
// A table entry keeps id + 1 in its low 28 bits and the tag in its top four, so ids must stay
// below 2^28 - 1.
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
    // Linear probing from the hash's slot; an empty entry ends the search with kNone, and Insert
    // keeps the table at most 70% full so one is always reached.
    for (uint64_t i = IndexOf(hash) & Mask;; i = (i + 1) & Mask) {
        const uint32_t s = Table[i];
        if (!s) return kNone;
        if ((s & ~kIdMask) == tag && Holds((s & kIdMask) - 1, key)) return (s & kIdMask) - 1;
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
            // An equal key already present returns its id, with added left false.
            if ((s & ~kIdMask) == tag && Holds((s & kIdMask) - 1, key)) return (s & kIdMask) - 1;
            continue;
        }
        // Load is checked only when a new key is about to be placed; e.g. with 1024 slots, Count
        // 716 gives 7170 > 7168 and doubles the table first, Count 715 does not. The retry probes
        // the bigger table afresh.
        if (uint64_t(Count + 1) * 10 > (Mask + 1) * 7) {
            Grow();
            return Insert(key, hash, added);
        }
        if (Count >= kMaxPositions) throw std::length_error("too many positions");
        // Ids are handed out from 0 in insertion order, so they index the chunks directly.
        const uint32_t id = Count;
        if ((id >> kChunkBits) >= Chunks.size())
            Chunks.emplace_back(new uint64_t[(size_t(Stride) << kChunkBits) / 8 + 1]);
        unsigned char* slot = Slot(id);
        std::memcpy(slot, key, size_t(KeyBytes));
        if (DataWords) Data(id) = 0;
        Table[i] = tag | (id + 1);
        ++Count;
        added = true;
        return id;
    }
}

// The slots keep too few hash bits to place them again: the keys are hashed anew, in id order.
void TPositionSet::Grow() {
    // Entries are placed without comparing keys, since all keys in the set are distinct; ids and
    // chunks stay as they are.
    std::vector<uint32_t> bigger(Table.size() * 2, 0);
    std::vector<uint64_t> key(static_cast<size_t>(Words));
    const uint64_t mask = bigger.size() - 1;
    // In id order as before, a few ids at a time: their slots are asked for from memory
    // together rather than one miss after the other.
    constexpr uint32_t kAhead = 16;
    uint64_t hashes[kAhead];
    for (uint32_t first = 0; first < Count; first += kAhead) {
        const uint32_t n = std::min(kAhead, Count - first);
        for (uint32_t j = 0; j < n; ++j) {
            CopyKey(first + j, key.data());
            hashes[j] = Hash(key.data(), Words);
#if defined(__GNUC__)
            __builtin_prefetch(&bigger[IndexOf(hashes[j]) & mask], 1);
#endif
        }
        for (uint32_t j = 0; j < n; ++j) {
            uint64_t i = IndexOf(hashes[j]) & mask;
            while (bigger[i])
                i = (i + 1) & mask;
            bigger[i] = TagOf(hashes[j]) | (first + j + 1);
        }
    }
    Table.swap(bigger);
    Mask = mask;
}

size_t TPositionSet::Bytes() const {
    // Chunk memory including each spare word, four bytes per table entry, and the chunk pointer
    // array.
    return Chunks.size() * ((size_t(Stride) << kChunkBits) / 8 + 1) * 8 + Table.size() * 4 +
           Chunks.capacity() * sizeof(Chunks[0]);
}

// ---------------------------------------------------------------------------------------------

bool MovesReversibleByConstruction(const TBoardRecord& b) {
    // True only when the board's pattern has no links and the board has no jump pairs and no
    // turns.
    return LinkCount(b.Pattern) == 0 && JumpCount(b) == 0 && TurnCount(b) == 0;
}

} // namespace quindelo
