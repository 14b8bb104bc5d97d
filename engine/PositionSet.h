// SPDX-License-Identifier: MIT
// How the searches keep their positions: packed into fixed-size keys, numbered by a set that never
// allocates per position. Private to the engine (its tests and benchmarks aside); outside it only
// TPositionSet::kMaxPositions is of use, the most positions a search can hold.
#pragma once

#include "model/board.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quindelo {

// Positions packed into fixed-size keys of 64-bit words: the cells that can ever hold a tile, a
// few bits each (an index into the tile codes present), then the link ends that can move, as
// indices of those cells. Everything else in a reachable pattern stays as in the reference.
// Where it takes fewer words, a key is dense instead: one bit a cell for a tile or none, the codes
// of the tiles in cell order, and the link ends as tile numbers (moves keep the number of tiles);
// an end on a tile whose code no other tile has takes no bits, as it goes where that tile goes.
class TPositionCodec {
  public:
    // `other`, when given, is a second pattern that must be encodable too (its codes and the block
    // cells holding its tiles are tracked).
    TPositionCodec(const TBoardRecord& b, const TPattern& reference, const TPattern* other = nullptr);

    int Words() const { return KeyWords; }
    int Bits() const { return TotalBits; }
    int TrackedCells() const { return int(CellOffsets.size()); }
    // The grid offsets (17 x + y) of the first and the last tracked cell: moves change no tile
    // outside them.
    void TrackedSpan(size_t& first, size_t& last) const {
        first = CellOffsets.empty() ? 0 : CellOffsets.front();
        last = CellOffsets.empty() ? 0 : CellOffsets.back();
    }
    // False when p holds a code or a link end the key has no room for.
    bool Encode(const TPattern& p, uint64_t* key) const;
    // p becomes the reference with the key's tiles and link ends.
    void Decode(const uint64_t* key, TPattern& p) const;
    // Encodable and equal to the reference outside the tracked part: only then can p be reached.
    bool Agrees(const TPattern& p) const;

  private:
    TPattern Reference;
    std::vector<uint16_t> CellOffsets; // byte offsets into TGrid::Bytes
    std::vector<uint16_t> CellIndex;   // offset -> tracked cell index, 0xFFFF when untracked
    uint8_t CodeIndex[256];            // tile code -> symbol, 0xFF when absent
    std::vector<uint8_t> CodeOf;       // symbol -> tile code
    std::vector<uint8_t> LinkEnds;     // 2 * link + end of the tracked ends
    int CellBits = 0, EndBits = 0, TotalBits = 0, KeyWords = 1;
    bool Dense = false;
    int Tiles = 0;                          // on the tracked cells, when dense
    uint8_t EndCode[2 * kMaxElements] = {}; // per link end, the unique code it rides on, or 0
    // Per tile code, for dense keys: kTileCode | the tile's symbol - 1, 0 for no tile, or
    // kUnknownCode for a code the key has no room for.
    static constexpr uint16_t kTileCode = 0x100, kUnknownCode = 0x200;
    uint16_t DenseSymbol[256] = {};
    // The tracked ends of dense keys apart: those that follow a unique code, which the key only
    // checks, and the others, which it numbers in LinkEnds order.
    struct TCodedEnd {
        uint8_t End, Code;
    };
    std::vector<TCodedEnd> CodedEnds;
    std::vector<uint8_t> NumberedEnds;

    bool EncodeDense(const TPattern& p, uint64_t* key) const;
    void DecodeDense(const uint64_t* key, TPattern& p) const;
};

// A hash set of fixed-size keys that never allocates per position: keys sit in fixed chunks
// (ids are dense, in insertion order), the table holds 32-bit slots (28 bits of id, 4 of hash)
// and doubles when it is 70 % full. Each position may also carry one word for the search; a set
// without it may keep only the bytes of a key that hold bits (`keyBytes`), read with CopyKey.
class TPositionSet {
  public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kMaxPositions = (uint32_t(1) << 28) - 2; // more throw length_error

    // Without `data` positions carry no word for the search, and Data must not be called. With
    // `keyBytes` below words * 8 (and no data) keys are stored in that many bytes, the words'
    // bytes beyond it being zero, and Key must not be called.
    explicit TPositionSet(int words, bool data = true, int keyBytes = 0);
    static uint64_t Hash(const uint64_t* key, int words);

    uint32_t Size() const { return Count; }
    uint32_t Find(const uint64_t* key, uint64_t hash) const;
    // Starts loading the table where a later Find or Insert of that hash looks first.
    void Prefetch(uint64_t hash) const;
    // The id of the key, added when absent (`added` tells which).
    uint32_t Insert(const uint64_t* key, uint64_t hash, bool& added);
    const uint64_t* Key(uint32_t id) const;
    void CopyKey(uint32_t id, uint64_t* key) const;
    uint64_t& Data(uint32_t id);
    uint64_t Data(uint32_t id) const;
    size_t Bytes() const;

  private:
    static constexpr int kChunkBits = 15;
    unsigned char* Slot(uint32_t id) const;
    bool Holds(uint32_t id, const uint64_t* key) const;
    void Grow();

    int Words, DataWords;
    int KeyBytes, Stride; // stored bytes of a key, and of a position
    bool Packed;          // keys stored in KeyBytes < Words * 8
    uint32_t Count = 0;
    std::vector<std::unique_ptr<uint64_t[]>> Chunks; // Stride bytes a position
    std::vector<uint32_t> Table;                     // hash tag | (id + 1); 0 empty
    uint64_t Mask;
};

// Whether every move can be undone by one move back, whatever the position: true for boards
// without links, jump pairs and turns, where a move is a push along a straight row that the last
// tile of the row pushes back.
bool MovesReversibleByConstruction(const TBoardRecord& b);

} // namespace quindelo
