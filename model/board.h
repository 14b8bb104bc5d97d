// SPDX-License-Identifier: MIT
// The board record and its parts, laid out byte for byte as the game's files hold them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

namespace quindelo {

// Grid size: columns 0..21, rows 0..16; a board uses columns 1..Width and rows 1..Height.
inline constexpr int kGridColumns = 22;
inline constexpr int kGridRows = 17;
inline constexpr int kMaxWidth = 20;
inline constexpr int kMaxHeight = 15;
inline constexpr int kMinWidth = 5;
inline constexpr int kMinHeight = 5;
inline constexpr int kMaxElements = 50; // entries in each of Links, Jumps, Turns
inline constexpr int kMaxTileCode = 50;
inline constexpr int kTextColumns = 120;
inline constexpr int kTextRows = 90;

// Directions and sides share codes: a slide leaves a block through side s in direction s.
enum : uint8_t { DirLeft = 1, DirRight = 2, DirUp = 3, DirDown = 4 };
// Corners of a block cell.
enum : uint8_t { CornerTopLeft = 1, CornerTopRight = 2, CornerBottomRight = 3, CornerBottomLeft = 4 };

constexpr uint8_t OppositeDirection(uint8_t d) { return (d & 1) ? uint8_t(d + 1) : uint8_t(d - 1); }
constexpr int StepX(uint8_t d) { return d == DirLeft ? -1 : d == DirRight ? 1 : 0; }
constexpr int StepY(uint8_t d) { return d == DirUp ? -1 : d == DirDown ? 1 : 0; }
// Corner direction (sx, sy): top-left (-1,-1), top-right (+1,-1), bottom-right (+1,+1), bottom-left (-1,+1).
constexpr int CornerX(uint8_t c) { return (c == CornerTopLeft || c == CornerBottomLeft) ? -1 : 1; }
constexpr int CornerY(uint8_t c) { return (c == CornerTopLeft || c == CornerTopRight) ? -1 : 1; }

constexpr bool OnGrid(int x, int y) { return x >= 0 && x < kGridColumns && y >= 0 && y < kGridRows; }

#pragma pack(push, 1)

// A 22 x 17 byte grid stored column after column: cell (x, y) is byte 17*x + y.
// Reads off the grid answer 0 (open, no tile) and writes off the grid are ignored, so a record
// read from a file can never lead an index outside the array, whatever it holds.
struct TGrid {
    uint8_t Bytes[kGridColumns][kGridRows];

    uint8_t At(int x, int y) const { return OnGrid(x, y) ? Bytes[x][y] : 0; }
    void Set(int x, int y, uint8_t v) {
        if (OnGrid(x, y)) Bytes[x][y] = v;
    }
    void Clear() { std::memset(Bytes, 0, sizeof Bytes); }
};

// Counted string of capacity N: a length byte, then N single-byte (Windows-1252) characters.
template <int N> struct TCountedString {
    uint8_t Length;
    char Chars[N];

    static constexpr int Capacity = N;
    // The stored bytes; a length byte above the capacity is cut to it.
    std::string Raw() const { return std::string(Chars, Length > N ? N : Length); }
    // Stores raw single-byte text, cut to the capacity; bytes after the text keep what they held.
    void SetRaw(std::string_view s) {
        const size_t n = s.size() > size_t(N) ? size_t(N) : s.size();
        std::memcpy(Chars, s.data(), n);
        Length = uint8_t(n);
    }
};

struct TLink {
    uint8_t X1, Y1, X2, Y2;
};
struct TJumpPair {
    uint8_t X1, Y1, Side1, X2, Y2, Side2;
};
struct TTurn {
    uint8_t X, Y, Corner;
};

// Tiles and links: the unit the engine copies and compares, and the whole of a pattern file.
struct TPattern {
    TGrid Tiles; // 0 = no tile, 1..50 = tile code
    TLink Links[kMaxElements];
};

struct TRankTable {
    TCountedString<12> Names[10];
    uint8_t Filler[2];
    int32_t Values[10];
};
struct TRankTableByte {
    TCountedString<12> Names[10];
    uint8_t Values[10];
};

struct TBoardRecord {
    uint8_t Width;
    uint8_t Height;
    TGrid Cells; // 0 = open cell, nonzero = block
    TPattern Pattern;
    uint8_t TextLayer[kTextColumns][kTextRows]; // character cell (c, r) at [c-1][r-1]
    TJumpPair Jumps[kMaxElements];
    TTurn Turns[kMaxElements];
    TRankTable MainRanks[2];
    TRankTable GridRanks[3][3][2];
    TRankTableByte ExtraRanks[2][2];
    uint8_t MoveStep;
    TCountedString<20> BoardName;
    TCountedString<20> AuthorName;
    TCountedString<50> RecommendedTileSet;
    uint8_t Filler[2];
};

#pragma pack(pop)

static_assert(sizeof(TGrid) == 374);
static_assert(sizeof(TLink) == 4 && sizeof(TJumpPair) == 6 && sizeof(TTurn) == 3);
static_assert(sizeof(TPattern) == 574 && offsetof(TPattern, Links) == 374);
static_assert(sizeof(TRankTable) == 172 && offsetof(TRankTable, Values) == 132);
static_assert(sizeof(TRankTableByte) == 140 && offsetof(TRankTableByte, Values) == 130);
static_assert(sizeof(TBoardRecord) == 16296);
static_assert(offsetof(TBoardRecord, Cells) == 2);
static_assert(offsetof(TBoardRecord, Pattern) == 376);
static_assert(offsetof(TBoardRecord, Pattern) + offsetof(TPattern, Links) == 750);
static_assert(offsetof(TBoardRecord, TextLayer) == 950);
static_assert(offsetof(TBoardRecord, Jumps) == 11750);
static_assert(offsetof(TBoardRecord, Turns) == 12050);
static_assert(offsetof(TBoardRecord, MainRanks) == 12200);
static_assert(offsetof(TBoardRecord, GridRanks) == 12544);
static_assert(offsetof(TBoardRecord, ExtraRanks) == 15640);
static_assert(offsetof(TBoardRecord, MoveStep) == 16200);
static_assert(offsetof(TBoardRecord, BoardName) == 16201);
static_assert(offsetof(TBoardRecord, AuthorName) == 16222);
static_assert(offsetof(TBoardRecord, RecommendedTileSet) == 16243);
static_assert(offsetof(TBoardRecord, Filler) == 16294);

inline constexpr size_t kBoardRecordSize = sizeof(TBoardRecord);
inline constexpr size_t kOldBoardRecordSize = 15736;
inline constexpr size_t kPatternRecordSize = sizeof(TPattern);

// Text layer access by 1-based character cell; 0 off the layer, writes off it ignored.
inline uint8_t TextAt(const TBoardRecord& b, int c, int r) {
    return (c >= 1 && c <= kTextColumns && r >= 1 && r <= kTextRows) ? b.TextLayer[c - 1][r - 1] : 0;
}
inline void SetText(TBoardRecord& b, int c, int r, uint8_t v) {
    if (c >= 1 && c <= kTextColumns && r >= 1 && r <= kTextRows) b.TextLayer[c - 1][r - 1] = v;
}

inline bool IsBlock(const TBoardRecord& b, int x, int y) { return b.Cells.At(x, y) != 0; }
inline bool IsOpen(const TBoardRecord& b, int x, int y) { return b.Cells.At(x, y) == 0; }
// Inside the board's own cells: 1..Width x 1..Height, and never beyond 20 x 15 whatever the
// record's size bytes say.
inline bool InsideBoard(const TBoardRecord& b, int x, int y) {
    return x >= 1 && y >= 1 && x <= b.Width && y <= b.Height && x <= kMaxWidth && y <= kMaxHeight;
}

// Sets all 374 tile bytes and all 200 link bytes to 0.
void ClearPattern(TPattern& p);

// Every ranking name empty; MainRanks values 65000, GridRanks and ExtraRanks values 0.
void ResetRankTables(TBoardRecord& b);

// The new-board state: a solid 6 x 6 block, no pattern, no elements, move step 1, empty names.
// Bytes no step names (string bytes after the length, filler) keep what they held.
void NewBoard(TBoardRecord& b);

// Copies the undoable content (everything but MoveStep, BoardName, AuthorName and
// RecommendedTileSet); ranking names are copied with their length, cut to 12 characters.
void CopyBoardContent(const TBoardRecord& source, TBoardRecord& dest);

// Windows-1252 bytes <-> UTF-8. Characters with no Windows-1252 byte become '?'.
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8);
// Whether Windows-1252 has a byte for the character (every byte reads back as some character).
bool Cp1252Holds(char32_t cp);

} // namespace quindelo
