// SPDX-License-Identifier: MIT
// The slide engine on boards built from a compact description, so that most inputs are boards
// the editor could make, with their tiles, links, jump pairs and turns where moves meet them.
//
// Input, read with FuzzedDataProvider: flags; width and height (5..20 x 5..15, any byte with
// HostileSize); move step; up to 40 tiles (x, y, code); up to 12 links (x, y, then a neighbour's
// side, or any second end with bit 7); up to 6 jump pairs and 8 turns; one bit per interior cell
// for the blocks; then moves (x, y, d) to the end. Coordinates reach one cell past the board on
// every side, so they hit the board, its ring and the margin beyond. FuzzedDataProvider takes
// these one-byte values from the end of the input backwards: a seed is written in reverse.
//
// After every move: a refused move changes nothing; a move changes the pattern alone and never a
// tile outside the board; no tile ends outside the board unless one stood there before; on
// normalised boards without a tile on a block, tiles neither vanish nor multiply.
#include "engine/UnitEngine.h"
#include "model/elements.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace quindelo;

namespace {

enum : uint8_t {
    Normalise = 1,
    HostileSize = 2,
    NoRing = 4,
    HostileCodes = 8, // tile codes, sides, corners and link ends taken as they come
};

void CheckReport(const TMoveReport& r) {
    if (r.Refused && (r.InvalidKind < DirLeft || r.InvalidKind > InvalidationCrossing)) std::abort();
    if (r.Overflow &&
        OverflowMessage(r.OverflowX, r.OverflowY, r.OverflowDir).rfind("Overflow error : ", 0) != 0)
        std::abort();
}

bool WithinBoard(const TBoardRecord& b, int x, int y) {
    return x >= 1 && y >= 1 && x <= b.Width && y <= b.Height && x <= kMaxWidth && y <= kMaxHeight;
}

bool TileOutside(const TBoardRecord& b) {
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (b.Pattern.Tiles.At(x, y) && !WithinBoard(b, x, y)) return true;
    return false;
}

bool OutsideChanged(const TBoardRecord& before, const TBoardRecord& after) {
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (!WithinBoard(before, x, y) && before.Pattern.Tiles.At(x, y) != after.Pattern.Tiles.At(x, y))
                return true;
    return false;
}

// Normalising leaves a tile standing on a block (the check reports it); the walk that starts
// there treats the cell as a block and can leave the tile behind, so such boards count as hostile.
bool TileOnBlock(const TBoardRecord& b) {
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (b.Pattern.Tiles.At(x, y) && IsBlock(b, x, y)) return true;
    return false;
}

int GridTiles(const TBoardRecord& b) {
    int n = 0;
    for (const auto& column : b.Pattern.Tiles.Bytes)
        for (uint8_t t : column) n += t != 0;
    return n;
}

bool SameButPattern(const TBoardRecord& a, const TBoardRecord& b) {
    constexpr size_t from = offsetof(TBoardRecord, Pattern), to = from + sizeof(TPattern);
    const auto* pa = reinterpret_cast<const uint8_t*>(&a);
    const auto* pb = reinterpret_cast<const uint8_t*>(&b);
    return std::memcmp(pa, pb, from) == 0 && std::memcmp(pa + to, pb + to, sizeof a - to) == 0;
}

// Fills `b` from the description; true when it is normalised with a size in range and no tile
// stands on a block.
bool Build(FuzzedDataProvider& in, uint8_t flags, TBoardRecord& b) {
    std::memset(&b, 0, sizeof b);
    NewBoard(b);
    b.Cells.Clear();
    if (flags & HostileSize) {
        b.Width = in.ConsumeIntegral<uint8_t>();
        b.Height = in.ConsumeIntegral<uint8_t>();
    } else {
        b.Width = in.ConsumeIntegralInRange<uint8_t>(kMinWidth, kMaxWidth);
        b.Height = in.ConsumeIntegralInRange<uint8_t>(kMinHeight, kMaxHeight);
    }
    b.MoveStep = in.ConsumeIntegral<uint8_t>();
    const int w = b.Width < kMaxWidth ? b.Width : kMaxWidth;
    const int h = b.Height < kMaxHeight ? b.Height : kMaxHeight;
    const int columns = (flags & HostileSize) ? kGridColumns : w + 2;
    const int rows = (flags & HostileSize) ? kGridRows : h + 2;
    const bool hostile = flags & HostileCodes;
    auto x = [&] { return uint8_t(in.ConsumeIntegral<uint8_t>() % columns); };
    auto y = [&] { return uint8_t(in.ConsumeIntegral<uint8_t>() % rows); };
    auto code = [&](int n) {
        const uint8_t v = in.ConsumeIntegral<uint8_t>();
        return hostile ? v : uint8_t(1 + v % n);
    };

    for (int n = in.ConsumeIntegralInRange(0, 40); n > 0; --n) {
        const uint8_t tx = x(), ty = y();
        b.Pattern.Tiles.Set(tx, ty, code(kMaxTileCode));
    }
    for (int n = in.ConsumeIntegralInRange(0, 12), i = 0; i < n; ++i) {
        TLink& l = b.Pattern.Links[i];
        l.X1 = x(), l.Y1 = y();
        const uint8_t v = in.ConsumeIntegral<uint8_t>();
        if ((v & 0x80) && hostile) {
            l.X2 = x(), l.Y2 = y();
        } else {
            const uint8_t side = uint8_t(1 + v % 4);
            l.X2 = uint8_t(FrontX(l.X1, side)), l.Y2 = uint8_t(FrontY(l.Y1, side));
        }
    }
    for (int n = in.ConsumeIntegralInRange(0, 6), i = 0; i < n; ++i) {
        TJumpPair& j = b.Jumps[i];
        j.X1 = x(), j.Y1 = y(), j.Side1 = code(4);
        j.X2 = x(), j.Y2 = y(), j.Side2 = code(4);
    }
    for (int n = in.ConsumeIntegralInRange(0, 8), i = 0; i < n; ++i) {
        TTurn& t = b.Turns[i];
        t.X = x(), t.Y = y(), t.Corner = code(4);
    }
    uint8_t bits = 0;
    for (int cx = 2, k = 0; cx < w; ++cx)
        for (int cy = 2; cy < h; ++cy, ++k) {
            if (k % 8 == 0) bits = in.ConsumeIntegral<uint8_t>();
            if ((bits >> (k % 8)) & 1) b.Cells.Set(cx, cy, 1);
        }
    if (!(flags & NoRing)) {
        for (int cx = 1; cx <= b.Width; ++cx) b.Cells.Set(cx, 1, 1), b.Cells.Set(cx, b.Height, 1);
        for (int cy = 1; cy <= b.Height; ++cy) b.Cells.Set(1, cy, 1), b.Cells.Set(b.Width, cy, 1);
    }
    if (!(flags & Normalise)) return false;
    NormaliseBoard(b);
    return b.Width >= kMinWidth && b.Width <= kMaxWidth && b.Height >= kMinHeight && b.Height <= kMaxHeight &&
           !TileOnBlock(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto board = std::make_unique<TBoardRecord>();
    static auto before = std::make_unique<TBoardRecord>();
    static auto engine = std::make_unique<TEngine>();

    FuzzedDataProvider in(data, size);
    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    const bool normalised = Build(in, flags, *board);
    // A normalised board holds no tile outside itself, and no move may put one there.
    if (normalised && TileOutside(*board)) __builtin_trap();

    TEngine& e = *engine;
    e.BatchMoves = 0;

    for (int n = 0; n < 64 && in.remaining_bytes() >= 3; ++n) {
        const uint8_t mx = in.ConsumeIntegral<uint8_t>(), my = in.ConsumeIntegral<uint8_t>();
        const uint8_t md = in.ConsumeIntegral<uint8_t>();
        // Bit 7 of the direction byte: raw signed coordinates and any direction 0..7.
        const bool raw = md & 0x80;
        const int x = raw ? int8_t(mx) : mx % (board->Width + 2);
        const int y = raw ? int8_t(my) : my % (board->Height + 2);
        const int d = raw ? md & 7 : 1 + md % 4;

        std::memcpy(before.get(), board.get(), sizeof *board);
        const bool outsideBefore = TileOutside(*before);
        const int tilesBefore = GridTiles(*before);
        const bool moved = e.MoveTile(*board, x, y, d);
        CheckReport(e.Report);
        if (!moved) {
            if (std::memcmp(before.get(), board.get(), sizeof *board) != 0) __builtin_trap();
            continue;
        }
        if (!SameButPattern(*before, *board)) __builtin_trap();
        if (OutsideChanged(*before, *board)) __builtin_trap();
        if (!outsideBefore && TileOutside(*board)) __builtin_trap();
        if (normalised && GridTiles(*board) != tilesBefore) __builtin_trap();
    }
    return 0;
}
