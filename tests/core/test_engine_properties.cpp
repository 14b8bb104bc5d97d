// SPDX-License-Identifier: MIT
// The engine over many random boards that keep the editor's rules: a successful move keeps the
// tiles, on the board (only their places change), a refused move changes nothing at all,
// CanScramble and a scramble keep what they promise.
#include "board_picture.h"
#include "engine/Scramble.h"
#include "engine/SearchInternals.h"
#include "model/elements.h"
#include "random_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <set>

namespace quindelo {
namespace {

using test::AddManyLinks;
using test::Pick;
using test::RandomBoard;

std::array<int, 256> TileCodes(const TPattern& p) {
    std::array<int, 256> n{};
    for (const auto& column : p.Tiles.Bytes)
        for (uint8_t t : column)
            ++n[t];
    return n;
}

int TilesOutside(const TBoardRecord& b) {
    int n = 0;
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            n += b.Pattern.Tiles.At(x, y) != 0 && !InsideBoard(b, x, y);
    return n;
}

TEST(EngineProperties, MovesKeepTheTilesOnTheBoardAndRefusalsChangeNothing) {
    std::mt19937 rng(20240611);
    TEngine e;
    int moved = 0, refused = 0;
    for (int board = 0; board < 1000; ++board) {
        auto b = RandomBoard(rng);
        for (int m = 0; m < 60; ++m) {
            // Cells just beyond the board too: they hold no tile and must be refused.
            const int x = Pick(rng, 0, b->Width + 1), y = Pick(rng, 0, b->Height + 1), d = Pick(rng, 1, 4);
            const TBoardRecord before = *b;
            const int links = LinkCount(b->Pattern);
            if (e.MoveTile(*b, x, y, d)) {
                ++moved;
                ASSERT_EQ(TileCodes(b->Pattern), TileCodes(before.Pattern))
                    << "board " << board << " move " << x << "," << y << "," << d << "\n"
                    << test::PatternPicture(before) << "\n"
                    << test::PatternPicture(*b);
                ASSERT_EQ(LinkCount(b->Pattern), links);
                // Everything but the pattern stays.
                ASSERT_EQ(std::memcmp(&before.TextLayer, &b->TextLayer,
                                      sizeof *b - offsetof(TBoardRecord, TextLayer)),
                          0);
                ASSERT_EQ(std::memcmp(&before.Cells, &b->Cells, sizeof b->Cells), 0);
                ASSERT_EQ(TilesOutside(*b), 0) << "board " << board << " move " << x << "," << y << "," << d;
            } else {
                ++refused;
                ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0)
                    << "board " << board << " move " << x << "," << y << "," << d;
            }
        }
    }
    // The boards must exercise both outcomes for the test to mean anything.
    EXPECT_GT(moved, 1000);
    EXPECT_GT(refused, 1000);
}

TEST(EngineProperties, CanScrambleAndScrambleKeepTheirPromises) {
    std::mt19937 rng(77);
    TEngine e;
    int scrambled = 0;
    for (int board = 0; board < 60; ++board) {
        auto b = RandomBoard(rng);
        const TBoardRecord before = *b;
        const bool can = CanScramble(e, *b);
        ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << "board " << board;
        if (!can) continue;
        // Every move of the scramble keeps the tiles, not just the end result.
        const std::array<int, 256> codes = TileCodes(b->Pattern);
        const TScrambleResult r = Scramble(e, *b, rng, [&](const TMoveReport& m) {
            if (m.Moved) {
                EXPECT_EQ(TileCodes(b->Pattern), codes);
            }
        });
        ASSERT_EQ(TileCodes(b->Pattern), TileCodes(before.Pattern)) << "board " << board;
        if (r.Finished) {
            ++scrambled;
            EXPECT_FALSE(SamePattern(b->Pattern, before.Pattern));
        }
    }
    EXPECT_GT(scrambled, 20);
}

// A running FNV-1a digest of everything a move leaves for its caller to see.
struct MoveDigest {
    uint64_t Value = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            Value = (Value ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
    }
    void Ints(std::initializer_list<int> v) {
        for (int n : v)
            Bytes(&n, sizeof n);
    }
    void List(const TCellList& l) {
        Ints({l.Count});
        Bytes(l.Entries, sizeof(TCellEntry) * size_t(std::clamp(l.Count, 0, kCellListSize)));
    }
    // What test play shows of a move with these flags and a sound path of `soundLength` bytes, in
    // its order, one code a step: 1 redraw, 2 invalidation mark, 3 its timer, 4 the marks
    // redrawn, 5 a jump and 6 a turn highlighted, 7 their timer, 8 the sound, 9 the overflow.
    void Shown(const TMoveReport& r, const TBoardRecord& b, bool scrambling, bool highlight,
               bool invalidations, int soundLength) {
        if (r.Refused) {
            if (invalidations && !scrambling) Ints({2, r.InvalidX, r.InvalidY, r.InvalidKind});
            Ints({3});
        }
        if (r.Overflow) {
            Ints({9, r.OverflowX, r.OverflowY, r.OverflowDir});
            const std::string text = OverflowMessage(r.OverflowX, r.OverflowY, r.OverflowDir);
            Bytes(text.data(), text.size());
        }
        if (!r.Moved) return;
        if (r.BatchEnd && !scrambling) Ints({8, soundLength});
        Ints({1, false});
        if (!highlight || scrambling) return;
        Ints({4});
        for (int i = 0; i < r.Jumps->Count; ++i) {
            const TCellEntry& j = r.Jumps->Entries[i];
            Ints({5, j.X, j.Y, j.Code, 2});
        }
        for (int i = 0; i < r.Turns->Count; ++i) {
            const TCellEntry& t = r.Turns->Entries[i];
            if (TurnAt(b, t.X, t.Y, t.Code)) Ints({6, t.X, t.Y, t.Code, 2});
        }
        Ints({7});
    }
};

// Link ends as a damaged file may hold them: off the board, beyond the grid, on blocks and
// spaces, both ends on one cell.
void ThrowLinkEnds(std::mt19937& rng, TBoardRecord& b) {
    const int links = LinkCount(b.Pattern);
    for (int i = 0; i < links; ++i) {
        if (Random(rng, 3)) continue;
        uint8_t* end = &b.Pattern.Links[i].X1 + 2 * Random(rng, 2);
        switch (Random(rng, 4)) {
        case 0:
            end[0] = uint8_t(Pick(rng, 1, 255)), end[1] = uint8_t(Pick(rng, 0, 255));
            break;
        case 1:
            end[0] = uint8_t(Pick(rng, 1, b.Width + 1)), end[1] = uint8_t(Pick(rng, 0, b.Height + 1));
            break;
        case 2:
            end[0] = uint8_t(kGridColumns - 1), end[1] = uint8_t(Pick(rng, 0, kGridRows));
            break;
        default:
            b.Pattern.Links[i].X2 = b.Pattern.Links[i].X1, b.Pattern.Links[i].Y2 = b.Pattern.Links[i].Y1;
        }
    }
}

// Every result of the engine on random boards (links above all) against a digest taken of the
// engine as it has always moved: any change of a pattern, a report, a work list or of what test
// play shows, in any order, shows here. A change in this test's boards or moves needs a new digest.
TEST(EngineProperties, MovesOnRandomBoardsAreTheSameAsEver) {
    std::mt19937 rng(515);
    MoveDigest digest;
    TEngine e;
    const int soundLength = int(std::string("MOVE.WAV").size());
    for (int board = 0; board < 600; ++board) {
        auto b = RandomBoard(rng);
        if (board % 3 == 1) AddManyLinks(rng, *b);
        if (board % 4 == 3) ThrowLinkEnds(rng, *b);
        b->MoveStep = uint8_t(Pick(rng, 1, 3));
        const bool scrambling = board % 5 == 0, highlight = board % 7 != 0, invalidations = board % 2 == 0;
        for (int m = 0; m < 150; ++m) {
            // Mostly a tile, sometimes any cell, one beyond the board included.
            int x = 0, y = 0;
            for (int t = 0; t < 20 && (t == 0 || (m % 4 && !b->Pattern.Tiles.At(x, y))); ++t)
                x = Pick(rng, 0, b->Width + 1), y = Pick(rng, 0, b->Height + 1);
            const int d = Random(rng, 10) ? Pick(rng, 1, 4) : Pick(rng, 0, 5);
            if (m % 10 == 0) e.BatchMoves = 0;
            const bool moved = e.MoveTile(*b, x, y, d);
            digest.Shown(e.Report, *b, scrambling, highlight, invalidations, soundLength);
            digest.Ints({moved, e.BatchMoves});
            digest.Bytes(&b->Pattern, sizeof b->Pattern);
            const TMoveReport& r = e.Report;
            digest.Ints({r.Moved, r.Refused, r.InvalidX, r.InvalidY, r.InvalidKind, r.Overflow, r.OverflowX,
                         r.OverflowY, r.OverflowDir});
            for (const TCellList* l : {&e.MoveList, &e.WalkQueue, &e.UsedJumps, &e.UsedTurns})
                digest.List(*l);
        }
    }
    EXPECT_EQ(digest.Value, 9529388593839570466u);
}

// The moves a search plays from a position against MoveTile called on every tile cell the plain
// way: the same moves, in the same order, with the same successors on the working board and in
// the keys. Random boards with links, with and without jump pairs and turns, move steps 1 and 2,
// from positions a random walk reaches.
TEST(EngineProperties, SearchPlaysTheEnginesMovesOnRandomBoards) {
    std::mt19937 rng(909);
    TEngine e;
    int shared = 0;
    for (int board = 0; board < 400; ++board) {
        auto b = RandomBoard(rng);
        if (board % 2) AddManyLinks(rng, *b);
        if (board % 3) {
            std::memset(b->Jumps, 0, sizeof b->Jumps);
            std::memset(b->Turns, 0, sizeof b->Turns);
        }
        b->MoveStep = uint8_t(board % 5 == 4 ? 2 : 1);
        for (int m = 0; m < 40; ++m)
            e.MoveTile(*b, Pick(rng, 1, b->Width), Pick(rng, 1, b->Height), Pick(rng, 1, 4));
        search_detail::TExplorer x(*b, b->Pattern, nullptr);

        struct Successor {
            uint16_t Move;
            std::vector<uint64_t> Key;
            TPattern Pattern;
        };
        std::vector<Successor> expected, played;
        std::vector<uint64_t> key(size_t(x.Words));
        uint16_t cell = 0;
        for (int cx = 1; cx <= kMaxWidth; ++cx)
            for (int cy = 1; cy <= kMaxHeight; ++cy) {
                if (!InsideBoard(*b, cx, cy) || !IsOpen(*b, cx, cy)) continue;
                for (int d = DirLeft; d <= DirDown && b->Pattern.Tiles.At(cx, cy); ++d) {
                    auto moved = std::make_unique<TBoardRecord>(*b);
                    bool changed = false;
                    for (int k = 0; k < b->MoveStep && e.MoveTile(*moved, cx, cy, d); ++k)
                        changed = true;
                    if (!changed) continue;
                    ASSERT_TRUE(x.Codec.Encode(moved->Pattern, key.data()));
                    if (!x.SameKey(key.data(), x.CurKey.data()))
                        expected.push_back({uint16_t(4 * cell + d - 1), key, moved->Pattern});
                }
                ++cell;
            }
        x.ForEachMove([&](uint16_t move) {
            played.push_back({move, x.Succ, x.Work->Pattern});
            return true;
        });
        ASSERT_EQ(played.size(), expected.size()) << "board " << board;
        for (size_t i = 0; i < played.size(); ++i) {
            ASSERT_EQ(played[i].Move, expected[i].Move) << "board " << board << " move " << i;
            ASSERT_EQ(played[i].Key, expected[i].Key) << "board " << board << " move " << i;
            ASSERT_EQ(std::memcmp(&played[i].Pattern, &expected[i].Pattern, sizeof(TPattern)), 0)
                << "board " << board << " move " << i;
        }
        std::set<std::vector<uint64_t>> keys;
        for (const Successor& m : played)
            shared += !keys.insert(m.Key).second;
    }
    EXPECT_GT(shared, 100) << "successors that more than one move reaches, as linked tiles do";
}

} // namespace
} // namespace quindelo
