// SPDX-License-Identifier: MIT
// Shifting the whole board one cell, and writing a line into the text layer.
#include "model/edits.h"
#include "model/elements.h"
#include "tests/core/board_picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace quindelo {
namespace {

using test::OpenBoard;

using Entry = std::vector<int>;
using List = std::vector<Entry>;

List Links(const TBoardRecord& b) {
    List l;
    for (int i = 0; i < LinkCount(b); ++i) {
        const TLink& e = b.Pattern.Links[i];
        l.push_back({e.X1, e.Y1, e.X2, e.Y2});
    }
    return l;
}
List Jumps(const TBoardRecord& b) {
    List l;
    for (int i = 0; i < JumpCount(b); ++i) {
        const TJumpPair& e = b.Jumps[i];
        l.push_back({e.X1, e.Y1, e.Side1, e.X2, e.Y2, e.Side2});
    }
    return l;
}
List Turns(const TBoardRecord& b) {
    List l;
    for (int i = 0; i < TurnCount(b); ++i) l.push_back({b.Turns[i].X, b.Turns[i].Y, b.Turns[i].Corner});
    return l;
}
template <class T, size_t N> bool AllZero(const T (&list)[N], size_t from) {
    for (size_t i = from; i < N; ++i)
        for (size_t k = 0; k < sizeof(T); ++k)
            if (reinterpret_cast<const uint8_t*>(&list[i])[k] != 0) return false;
    return true;
}
void SetLists(TBoardRecord& b, const List& links, const List& jumps, const List& turns) {
    for (size_t i = 0; i < links.size(); ++i)
        b.Pattern.Links[i] = {uint8_t(links[i][0]), uint8_t(links[i][1]), uint8_t(links[i][2]), uint8_t(links[i][3])};
    for (size_t i = 0; i < jumps.size(); ++i)
        b.Jumps[i] = {uint8_t(jumps[i][0]), uint8_t(jumps[i][1]), uint8_t(jumps[i][2]),
                      uint8_t(jumps[i][3]), uint8_t(jumps[i][4]), uint8_t(jumps[i][5])};
    for (size_t i = 0; i < turns.size(); ++i)
        b.Turns[i] = {uint8_t(turns[i][0]), uint8_t(turns[i][1]), uint8_t(turns[i][2])};
}

const uint8_t kDirections[] = {DirLeft, DirRight, DirUp, DirDown};

// Every grid cell moves one cell; the column or row the move leaves behind keeps its bytes.
TEST(DisplaceBoard, GridsMoveOneCellAndTheTrailingEdgeKeepsItsBytes) {
    for (const uint8_t d : kDirections) {
        SCOPED_TRACE(int(d));
        auto b = OpenBoard(8, 8);
        for (int x = 0; x < kGridColumns; ++x)
            for (int y = 0; y < kGridRows; ++y) {
                b->Cells.Bytes[x][y] = uint8_t(x * kGridRows + y + 1);
                b->Pattern.Tiles.Bytes[x][y] = uint8_t(255 - x * kGridRows - y);
            }
        const TBoardRecord before = *b;
        DisplaceBoard(*b, d);
        // Cell (x, y) now holds what lay one cell against the move, where that is on the grid.
        const int sx = -StepX(d), sy = -StepY(d);
        for (int x = 0; x < kGridColumns; ++x)
            for (int y = 0; y < kGridRows; ++y) {
                const bool kept = !OnGrid(x + sx, y + sy);
                const int fx = kept ? x : x + sx, fy = kept ? y : y + sy;
                ASSERT_EQ(b->Cells.Bytes[x][y], before.Cells.Bytes[fx][fy]) << x << "," << y;
                ASSERT_EQ(b->Pattern.Tiles.Bytes[x][y], before.Pattern.Tiles.Bytes[fx][fy]) << x << "," << y;
            }
    }
}

// The text moves six character cells (one board cell); what comes in at the far edge is empty.
TEST(DisplaceBoard, TextMovesSixCharacterCellsAndTheEdgeIsCleared) {
    for (const uint8_t d : kDirections) {
        SCOPED_TRACE(int(d));
        auto b = OpenBoard(8, 8);
        for (int c = 1; c <= kTextColumns; ++c)
            for (int r = 1; r <= kTextRows; ++r) SetText(*b, c, r, uint8_t((c * 7 + r) % 250 + 1));
        const TBoardRecord before = *b;
        DisplaceBoard(*b, d);
        const int sc = -6 * StepX(d), sr = -6 * StepY(d);
        for (int c = 1; c <= kTextColumns; ++c)
            for (int r = 1; r <= kTextRows; ++r)
                ASSERT_EQ(TextAt(*b, c, r), TextAt(before, c + sc, r + sr)) << c << "," << r;
    }
}

// Coordinates move with the grids; an element pushed to column or row 0 is removed, and the
// others stay in order, packed, with the freed slots zeroed.
TEST(DisplaceBoard, ListsMoveAndLoseWhatReachesColumnOrRowZero) {
    const List links = {{1, 2, 2, 2}, {3, 3, 4, 3}, {2, 4, 1, 4}, {5, 1, 5, 2}, {5, 5, 5, 6}};
    const List jumps = {{1, 3, 2, 8, 3, 1}, {4, 1, 4, 4, 8, 3}, {8, 4, 1, 1, 5, 1}, {5, 1, 4, 5, 8, 3}};
    const List turns = {{1, 2, 3}, {3, 3, 1}, {6, 1, 4}};
    const struct {
        uint8_t Direction;
        List Links, Jumps, Turns;
    } cases[] = {
        {DirLeft,
         {{2, 3, 3, 3}, {4, 1, 4, 2}, {4, 5, 4, 6}},
         {{3, 1, 4, 3, 8, 3}, {4, 1, 4, 4, 8, 3}},
         {{2, 3, 1}, {5, 1, 4}}},
        {DirRight,
         {{2, 2, 3, 2}, {4, 3, 5, 3}, {3, 4, 2, 4}, {6, 1, 6, 2}, {6, 5, 6, 6}},
         {{2, 3, 2, 9, 3, 1}, {5, 1, 4, 5, 8, 3}, {9, 4, 1, 2, 5, 1}, {6, 1, 4, 6, 8, 3}},
         {{2, 2, 3}, {4, 3, 1}, {7, 1, 4}}},
        {DirUp,
         {{1, 1, 2, 1}, {3, 2, 4, 2}, {2, 3, 1, 3}, {5, 4, 5, 5}},
         {{1, 2, 2, 8, 2, 1}, {8, 3, 1, 1, 4, 1}},
         {{1, 1, 3}, {3, 2, 1}}},
        {DirDown,
         {{1, 3, 2, 3}, {3, 4, 4, 4}, {2, 5, 1, 5}, {5, 2, 5, 3}, {5, 6, 5, 7}},
         {{1, 4, 2, 8, 4, 1}, {4, 2, 4, 4, 9, 3}, {8, 5, 1, 1, 6, 1}, {5, 2, 4, 5, 9, 3}},
         {{1, 3, 3}, {3, 4, 1}, {6, 2, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Direction));
        auto b = OpenBoard(8, 8);
        SetLists(*b, links, jumps, turns);
        DisplaceBoard(*b, c.Direction);
        EXPECT_EQ(Links(*b), c.Links);
        EXPECT_EQ(Jumps(*b), c.Jumps);
        EXPECT_EQ(Turns(*b), c.Turns);
        EXPECT_TRUE(AllZero(b->Pattern.Links, c.Links.size()));
        EXPECT_TRUE(AllZero(b->Jumps, c.Jumps.size()));
        EXPECT_TRUE(AllZero(b->Turns, c.Turns.size()));
    }
}

// The end on the inner side of the left ring goes with its pair; the pairs after it stay and
// keep working, since their cells moved with them.
TEST(DisplaceBoard, LeftDropsThePairWhoseEndLeavesTheBoardAndKeepsTheLaterOnes) {
    auto b = OpenBoard(10, 8);
    SetLists(*b, {}, {{1, 3, 2, 10, 3, 1}, {4, 1, 4, 4, 8, 3}, {10, 5, 1, 6, 1, 4}}, {});
    NormaliseBoard(*b);
    ASSERT_EQ(JumpCount(*b), 3);
    DisplaceBoard(*b, DirLeft);
    NormaliseBoard(*b);
    EXPECT_EQ(Jumps(*b), (List{{3, 1, 4, 3, 8, 3}, {9, 5, 1, 5, 1, 4}}));
    EXPECT_TRUE(AllZero(b->Jumps, 2));
}

// With the normalisation that follows, a tile next to the left ring is lost into it with its
// link, the column inside the right ring becomes blocks, and text goes with the blocks under it
// unless it leaves the board.
TEST(DisplaceBoard, AfterNormalisingTheRingStaysAndWhatReachesItIsLost) {
    auto b = OpenBoard(8, 6);
    b->Pattern.Tiles.Set(2, 3, 5);
    b->Pattern.Tiles.Set(3, 3, 6);
    b->Pattern.Tiles.Set(4, 4, 7);
    SetLists(*b, {{2, 3, 3, 3}}, {}, {});
    b->Cells.Set(5, 4, 1);    // an inner block
    SetText(*b, 43, 1, 'R');  // over the right ring (8, 1)
    SetText(*b, 26, 19, 'o'); // over the inner block (5, 4)
    SetText(*b, 3, 13, 'L');  // over the left ring (1, 3)
    DisplaceBoard(*b, DirLeft);
    NormaliseBoard(*b);

    EXPECT_EQ(b->Pattern.Tiles.At(1, 3), 0) << "the tile of column 2 went into the ring";
    EXPECT_EQ(b->Pattern.Tiles.At(2, 3), 6);
    EXPECT_EQ(b->Pattern.Tiles.At(3, 4), 7);
    EXPECT_EQ(LinkCount(*b), 0);
    for (int y = 1; y <= 6; ++y) {
        EXPECT_TRUE(IsBlock(*b, 7, y)) << "the former ring column stays blocks, row " << y;
        EXPECT_TRUE(IsBlock(*b, 8, y)) << "the ring, row " << y;
    }
    EXPECT_TRUE(IsBlock(*b, 4, 4));
    EXPECT_EQ(TextAt(*b, 37, 1), 'R');
    EXPECT_EQ(TextAt(*b, 20, 19), 'o');
    SetText(*b, 37, 1, 0);
    SetText(*b, 20, 19, 0);
    for (int c = 1; c <= kTextColumns; ++c)
        for (int r = 1; r <= kTextRows; ++r) ASSERT_EQ(TextAt(*b, c, r), 0) << c << "," << r;
}

// A record from a file may hold anything: no direction or coordinate may lead a write astray,
// and no entry may wrap into the list's end marker.
TEST(DisplaceBoard, HostileRecords) {
    auto b = OpenBoard(8, 8);
    std::memset(b->Cells.Bytes, 0xFF, sizeof b->Cells.Bytes);
    for (int i = 0; i < kMaxElements; ++i) {
        const bool edge = i % 2 == 0;
        b->Pattern.Links[i] = edge ? TLink{255, 0, 254, 255} : TLink{3, 0, 4, 3};
        b->Jumps[i] = edge ? TJumpPair{9, 255, 7, 255, 0, 9} : TJumpPair{9, 254, 7, 1, 0, 9};
        b->Turns[i] = edge ? TTurn{255, 255, 9} : TTurn{3, 0, 1};
    }
    for (const uint8_t d : {uint8_t(0), uint8_t(5), uint8_t(255)}) {
        const TBoardRecord before = *b;
        DisplaceBoard(*b, d);
        EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << "direction " << int(d);
    }

    auto right = std::make_unique<TBoardRecord>(*b);
    DisplaceBoard(*right, DirRight);
    EXPECT_EQ(Links(*right), List(25, Entry{4, 0, 5, 3})) << "255 + 1 would end the list: removed";
    EXPECT_EQ(Jumps(*right), List(25, Entry{10, 254, 7, 2, 0, 9}));
    EXPECT_EQ(Turns(*right), List(25, Entry{4, 0, 1}));
    EXPECT_TRUE(AllZero(right->Pattern.Links, 25));

    auto down = std::make_unique<TBoardRecord>(*b);
    DisplaceBoard(*down, DirDown);
    EXPECT_EQ(Links(*down), List(25, Entry{3, 1, 4, 4}));
    EXPECT_EQ(Jumps(*down), List(25, Entry{9, 255, 7, 1, 1, 9}));
    EXPECT_EQ(Turns(*down), List(25, Entry{3, 1, 1}));

    // Row coordinates 0 do not matter to a sideways move; a list ended by a free entry is
    // not looked at beyond it.
    auto left = OpenBoard(8, 8);
    SetLists(*left, {{3, 0, 4, 0}}, {}, {});
    left->Turns[1] = {1, 1, 1};
    DisplaceBoard(*left, DirLeft);
    EXPECT_EQ(Links(*left), (List{{2, 0, 3, 0}}));
    EXPECT_EQ(left->Turns[1].X, 1);
}

TEST(PlaceText, WritesOneRowFromTheColumnAndStopsAtColumn120) {
    const struct {
        int C, R;
        const char* Text;
        int First, Last; // columns of row R written, or nothing when First > Last
        const char* Stored;
    } cases[] = {
        {115, 5, "ABCDEFGHIJ", 115, 120, "ABCDEF"},
        {1, 1, "Hi", 1, 2, "Hi"},
        {3, 90, " x ", 3, 5, " x "}, // a space overwrites too
        {120, 90, "xyz", 120, 120, "x"},
        {0, 7, "AB", 1, 1, "B"}, // the first character would be left of the layer
        {-3, 7, "ABCDEF", 1, 2, "EF"},
        {121, 7, "A", 1, 0, ""},
        {INT_MIN, 7, "AB", 1, 0, ""},
        {INT_MAX, 7, "AB", 1, 0, ""},
        {5, 0, "AB", 1, 0, ""},
        {5, 91, "AB", 1, 0, ""},
        {5, INT_MIN, "AB", 1, 0, ""},
        {5, 9, "", 1, 0, ""},
        {5, 9, "\xE9\x80\x01", 5, 7, "\xE9\x80\x01"}, // any byte is stored as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.C << "," << c.R << " " << c.Text);
        // Every byte of the record is marked, so a write anywhere else shows.
        auto b = std::make_unique<TBoardRecord>();
        std::memset(b.get(), 0x5A, sizeof *b);
        const TBoardRecord before = *b;
        PlaceText(*b, c.C, c.R, c.Text);
        for (int col = c.First; col <= c.Last; ++col) {
            EXPECT_EQ(TextAt(*b, col, c.R), uint8_t(c.Stored[col - c.First])) << col;
            SetText(*b, col, c.R, 0x5A);
        }
        EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << "written beyond the text";
    }
}

TEST(PlaceText, LongTextsAreCutAtTheEdge) {
    auto b = OpenBoard(20, 15);
    const std::string line(500, 'w');
    PlaceText(*b, 1, 45, line);
    for (int col = 1; col <= kTextColumns; ++col) ASSERT_EQ(TextAt(*b, col, 45), 'w');
    EXPECT_EQ(TextAt(*b, 1, 46), 0);
    EXPECT_EQ(TextAt(*b, 1, 44), 0);
}

} // namespace
} // namespace quindelo
