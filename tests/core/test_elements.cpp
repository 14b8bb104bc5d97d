// SPDX-License-Identifier: MIT
// Element lists, the element rules, the purges and normalisation.
#include "model/check.h"
#include "model/elements.h"
#include "board_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace quindelo;

namespace {

using test::OpenBoard;

} // namespace

// A list ends at its first entry whose first coordinate is 0. Filling every slot shows that each
// of the three lists holds 50 entries.
TEST(ElementLists, CountStopsAtTheFirstFreeEntry) {
    auto b = OpenBoard(8, 8);
    EXPECT_EQ(LinkCount(*b), 0);
    b->Pattern.Links[1] = {2, 2, 3, 2}; // behind a free first entry: not part of the list
    EXPECT_EQ(LinkCount(*b), 0);
    EXPECT_FALSE(IsLinkEnd(*b, 2, 2));
    for (auto& l : b->Pattern.Links) l = {2, 2, 3, 2};
    for (auto& j : b->Jumps) j = {1, 3, 2, 8, 3, 1};
    for (auto& t : b->Turns) t = {1, 1, 3};
    EXPECT_EQ(LinkCount(*b), 50);
    EXPECT_EQ(JumpCount(*b), 50);
    EXPECT_EQ(TurnCount(*b), 50);
    // Clearing the eighth turn's X cuts the count to 7, even though entries 8 to 50 are still
    // filled.
    b->Turns[7].X = 0;
    EXPECT_EQ(TurnCount(*b), 7);
}

// LinkExists matches only the stored orientation, but DeleteLink removes entries 0 and 2, which
// are the same link stored both ways. The survivors shift to the front in their old order, and the
// freed tail slots are zeroed.
TEST(ElementLists, DeleteLinkTakesBothOrientationsAndKeepsOrder) {
    auto b = OpenBoard(8, 8);
    b->Pattern.Links[0] = {2, 2, 3, 2};
    b->Pattern.Links[1] = {4, 4, 4, 5};
    b->Pattern.Links[2] = {3, 2, 2, 2};
    b->Pattern.Links[3] = {5, 5, 6, 5};
    EXPECT_TRUE(LinkExists(*b, 2, 2, 3, 2));
    EXPECT_FALSE(LinkExists(*b, 4, 5, 4, 4)); // stored the other way round
    DeleteLink(*b, 2, 2, 3, 2);
    ASSERT_EQ(LinkCount(*b), 2);
    EXPECT_EQ(b->Pattern.Links[0].X1, 4);
    EXPECT_EQ(b->Pattern.Links[1].X1, 5);
    // OR-ing the fields gives 0 only when every field is 0, which is the test that a slot was
    // cleared.
    EXPECT_EQ(b->Pattern.Links[2].X1 | b->Pattern.Links[2].Y2, 0);
    EXPECT_EQ(b->Pattern.Links[3].X1 | b->Pattern.Links[3].X2, 0);
}

TEST(ElementLists, DeletingFromAFullListPacksIt) {
    auto b = OpenBoard(20, 15);
    // Entry i gets X1 = i % 18 + 2 and Y1 = i / 18 + 2, so no two entries have the same first end.
    for (int i = 0; i < 50; ++i) b->Pattern.Links[i] = {uint8_t(i % 18 + 2), uint8_t(i / 18 + 2), 0, 0};
    // The second end (9, 0) is unique to entry 20, so only that entry matches the deletion.
    b->Pattern.Links[20].X2 = 9;
    DeleteLink(*b, b->Pattern.Links[20].X1, b->Pattern.Links[20].Y1, 9, 0);
    EXPECT_EQ(LinkCount(*b), 49);
    // Entry 21 slides into slot 20, so its X1 is 21 % 18 + 2 = 5, and the last slot 49 is cleared.
    EXPECT_EQ(b->Pattern.Links[20].X1, 21 % 18 + 2);
    const TLink last = b->Pattern.Links[49];
    EXPECT_EQ(last.X1 | last.Y1 | last.X2 | last.Y2, 0);
}

TEST(ElementLists, JumpsSharingAnEnd) {
    auto b = OpenBoard(10, 10);
    b->Jumps[0] = {1, 3, 2, 10, 3, 1};
    b->Jumps[1] = {1, 5, 2, 10, 5, 1};
    b->Jumps[2] = {4, 1, 4, 10, 3, 1}; // shares (10, 3, 1) with the first pair
    // FindJump returns a 1-based pair index, or 0 when the end is absent. Pairs 1 and 3 both hold
    // (10, 3, 1), and the result is 3, the later pair.
    EXPECT_EQ(FindJump(*b, 10, 3, 1), 3);
    EXPECT_EQ(FindJump(*b, 1, 3, 2), 1);
    EXPECT_EQ(FindJump(*b, 1, 3, 1), 0);
    // Every pair holding the end is removed, not just one. Pair 2 is the only one left and moves
    // to slot 0.
    DeleteJump(*b, 10, 3, 1);
    ASSERT_EQ(JumpCount(*b), 1);
    EXPECT_EQ(b->Jumps[0].Y1, 5);
}

// On a 20 x 15 board these calls decide from the coordinates which entries they will look at.
TEST(ElementLists, RangeGuards) {
    auto b = OpenBoard(20, 15);
    b->Turns[0] = {21, 5, 1};
    b->Jumps[0] = {0, 5, 2, 3, 3, 1}; // first coordinate 0: the list is empty anyway
    b->Pattern.Links[0] = {0, 0, 1, 0};
    b->Pattern.Links[1] = {21, 3, 20, 3};
    EXPECT_FALSE(TurnAt(*b, 21, 5, 1));
    EXPECT_FALSE(JumpEndAt(*b, 0, 5, 2));
    // (0, 0) is inside the link range, so the lists are looked at: the first entry ends the list.
    EXPECT_FALSE(IsLinkEndInRange(b->Pattern, 0, 0));
    b->Pattern.Links[0] = {1, 0, 0, 0};
    EXPECT_TRUE(IsLinkEndInRange(b->Pattern, 0, 0));
    // IsLinkEnd finds the stored end (21, 3), but the ranged variant turns down column 21 while
    // still taking 20 and 0.
    EXPECT_FALSE(IsLinkEndInRange(b->Pattern, 21, 3));
    EXPECT_TRUE(IsLinkEnd(b->Pattern, 21, 3));
    EXPECT_TRUE(IsLinkEndInRange(b->Pattern, 20, 3));
}

// Of the five cells next to corner 1, only two patterns count as valid. The inner form has D, H
// and V open and FH and FV blocked. The outer form has D, FH and FV open and H and V blocked.
TEST(TurnShape, InnerAndOuterForms) {
    // Corner 1 of block (5, 5): D = (4,4), H = (4,5), V = (5,4), FH = (3,4), FV = (4,3).
    struct Case {
        const char* name;
        bool d, h, v, fh, fv; // true = open
        bool valid;
    } cases[] = {
        {"inner", true, true, true, false, false, true},
        {"outer", true, false, false, true, true, true},
        {"bend cell closed", false, true, true, false, false, false},
        {"inner with open far cell", true, true, true, true, false, false},
        {"mixed", true, true, false, true, false, false},
        {"all open", true, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        auto b = OpenBoard(12, 12);
        // Blocking the whole interior means only the five cells set below decide the shape.
        for (int x = 2; x <= 11; ++x)
            for (int y = 2; y <= 11; ++y) b->Cells.Set(x, y, 1);
        auto put = [&](int x, int y, bool open) { b->Cells.Set(x, y, open ? 0 : 1); };
        put(4, 4, c.d);
        put(4, 5, c.h);
        put(5, 4, c.v);
        put(3, 4, c.fh);
        put(4, 3, c.fv);
        EXPECT_EQ(TurnShapeValid(*b, 5, 5, 1), c.valid) << c.name;
        b->Turns[0] = {5, 5, 1};
        // PurgeTurns keeps a turn exactly when TurnShapeValid accepts it, so the count is 1 for
        // valid shapes and 0 otherwise.
        PurgeTurns(*b);
        EXPECT_EQ(TurnCount(*b), c.valid ? 1 : 0) << c.name;
    }
}

TEST(TurnShape, LookBeyondTheGridReadsOpen) {
    auto b = OpenBoard(20, 15);
    // Ring cell (1, 8), corner 1, in a record whose column 0 holds a block at H = (0, 8):
    // V = (1, 7) is a block, D = (0, 7) and FV = (0, 6) are open, and FH = (-1, 7) lies off the
    // grid and reads as open, so the outer form holds.
    b->Cells.Set(0, 8, 1);
    EXPECT_TRUE(TurnShapeValid(*b, 1, 8, 1));
    auto hostile = OpenBoard(20, 15);
    // The turn sits at the board's far corner, so its shape check reaches cells beyond the last
    // row and column. The purge must drop it without reading outside the arrays.
    hostile->Turns[0] = {20, 15, 3}; // looks at (22, 16) and (21, 17)
    PurgeTurns(*hostile);
    EXPECT_EQ(TurnCount(*hostile), 0);
}

TEST(Purges, JumpEndsAndLinks) {
    auto b = OpenBoard(8, 8);
    b->Pattern.Tiles.Set(3, 3, 1);
    b->Pattern.Tiles.Set(4, 3, 2);
    b->Pattern.Links[0] = {3, 3, 4, 3};
    b->Pattern.Links[1] = {4, 3, 5, 3}; // (5, 3) holds no tile
    b->Jumps[0] = {1, 4, 2, 8, 4, 1};   // both mouths face open cells
    b->Jumps[1] = {1, 4, 1, 8, 5, 1};   // left side of a ring cell faces outside: open
    b->Jumps[2] = {1, 1, 4, 8, 4, 1};   // (1, 1) bottom faces the ring cell (1, 2)
    b->Jumps[3] = {3, 3, 1, 8, 4, 1};   // (3, 3) is open
    // Link 2 is purged because one of its ends has no tile. Jump pairs 3 and 4 are purged because
    // of the ends noted above. Pairs 1 and 2 keep their slots.
    PurgeLinks(*b);
    PurgeJumps(*b);
    ASSERT_EQ(LinkCount(*b), 1);
    EXPECT_EQ(b->Pattern.Links[0].X2, 4);
    ASSERT_EQ(JumpCount(*b), 2);
    EXPECT_EQ(b->Jumps[1].Side1, 1);
    // Closing a front cell removes the whole pair.
    b->Cells.Set(2, 4, 1);
    PurgeJumps(*b);
    EXPECT_EQ(JumpCount(*b), 1);
}

TEST(NormaliseBoard, RingOutsideAndPurges) {
    auto b = OpenBoard(6, 6);
    b->Cells.Set(1, 3, 0);                    // a hole in the ring
    b->Pattern.Tiles.Set(6, 3, 5);            // a tile on the ring
    b->Pattern.Tiles.Set(5, 3, 4);
    b->Pattern.Links[0] = {5, 3, 6, 3};
    b->Cells.Set(9, 9, 1);                    // beyond the board
    b->Pattern.Tiles.Set(9, 2, 3);
    b->Pattern.Tiles.Set(0, 3, 3);
    for (auto [x, y] : {std::pair{0, 0}, {0, 7}, {0, 16}, {9, 0}, {21, 0}, {21, 16}}) { // the margin's corners
        b->Pattern.Tiles.Set(x, y, 3);
        b->Cells.Set(x, y, 1);
    }
    SetText(*b, 1, 1, 'A');                   // over the ring cell (1, 1): stays
    SetText(*b, 13, 13, 'B');                 // over the open cell (3, 3): erased
    SetText(*b, 120, 90, 'C');                // beyond the board: erased
    // Normalising puts the ring back, clears tiles on the ring, clears cells and tiles beyond the
    // board and in column 0 and the margin, and drops the link whose ring tile went away. It also
    // erases text except over blocks on the board. The result then passes CheckBoard with no
    // problems.
    NormaliseBoard(*b);
    EXPECT_EQ(b->Cells.At(1, 3), 1);
    EXPECT_EQ(b->Pattern.Tiles.At(6, 3), 0);
    EXPECT_EQ(b->Pattern.Tiles.At(5, 3), 4);
    EXPECT_EQ(LinkCount(*b), 0);
    EXPECT_EQ(b->Cells.At(9, 9), 0);
    EXPECT_EQ(b->Pattern.Tiles.At(9, 2), 0);
    EXPECT_EQ(b->Pattern.Tiles.At(0, 3), 0);
    for (auto [x, y] : {std::pair{0, 0}, {0, 7}, {0, 16}, {9, 0}, {21, 0}, {21, 16}})
        EXPECT_EQ(b->Pattern.Tiles.At(x, y) | b->Cells.At(x, y), 0) << x << "," << y;
    EXPECT_EQ(TextAt(*b, 1, 1), 'A');
    EXPECT_EQ(TextAt(*b, 13, 13), 0);
    EXPECT_EQ(TextAt(*b, 120, 90), 0);
    EXPECT_TRUE(CheckBoard(*b).empty());
}

// For each fill byte the whole record is garbage, and the first entries point far outside the
// board. Every call below must stay inside the arrays.
TEST(HostileRecords, NothingLeavesTheArrays) {
    // Every byte of every field at its worst; the sanitizer run shows any stray access.
    for (uint8_t fill : {uint8_t(0), uint8_t(200), uint8_t(255)}) {
        auto b = std::make_unique<TBoardRecord>();
        std::memset(b.get(), fill, sizeof *b);
        b->Pattern.Links[0] = {255, 255, 21, 16};
        b->Jumps[0] = {255, 3, 9, 22, 17, 4};
        b->Turns[0] = {1, 16, 4};
        EXPECT_FALSE(IsLinkEndInRange(b->Pattern, 255, 255));
        // Even inside a garbage record, the first pair holds this end, so it is found at index 1.
        EXPECT_EQ(FindJump(*b, 255, 3, 9), 1);
        (void)CheckBoard(*b);
        // Widths 0, 1, 21 and 255, with height 255 minus the width, try sizes both below and above
        // the allowed range.
        for (uint8_t w : {uint8_t(0), uint8_t(1), uint8_t(21), uint8_t(255)}) {
            b->Width = w;
            b->Height = uint8_t(255 - w);
            NormaliseBoard(*b);
            (void)CheckBoard(*b);
            DeleteLink(*b, 255, 255, 21, 16);
            DeleteJump(*b, 255, 3, 9);
            DeleteTurn(*b, 1, 16, 4);
        }
    }
}

// Each case spoils one copy of a sound 8 x 6 board in one way. The test only asks that the
// expected line is somewhere in the report, since a single spoil can cause more problems.
TEST(CheckBoard, NamesEachFault) {
    auto b = OpenBoard(8, 6);
    b->Pattern.Tiles.Set(3, 3, 1);
    b->Pattern.Tiles.Set(5, 3, 2);
    EXPECT_TRUE(CheckBoard(*b).empty());
    struct Case {
        const char* expect; // one whole line of the report
        void (*spoil)(TBoardRecord&);
    } cases[] = {
        {"board size 21 x 6 is outside 5..20 x 5..15", [](TBoardRecord& r) { r.Width = 21; }},
        {"move step 0 is outside 1..13", [](TBoardRecord& r) { r.MoveStep = 0; }},
        {"tile 4 at (1,3) is on the ring", [](TBoardRecord& r) { r.Pattern.Tiles.Set(1, 3, 4); }},
        {"tile 1 at (3,3) is on a block", [](TBoardRecord& r) { r.Cells.Set(3, 3, 1); }},
        {"tile 4 at (12,3) is off the board", [](TBoardRecord& r) { r.Pattern.Tiles.Set(12, 3, 4); }},
        {"cell (12,3) off the board is a block", [](TBoardRecord& r) { r.Cells.Set(12, 3, 1); }},
        {"tile 200 at (3,3) has a code above 50", [](TBoardRecord& r) { r.Pattern.Tiles.Set(3, 3, 200); }},
        {"link 1 (3,3)-(5,3) does not join neighbouring cells",
         [](TBoardRecord& r) { r.Pattern.Links[0] = {3, 3, 5, 3}; }},
        {"link 1 (3,3)-(4,3) does not join two tiles", [](TBoardRecord& r) { r.Pattern.Links[0] = {3, 3, 4, 3}; }},
        {"jump pair 1: end (1,2) side 4 (bottom) faces a block",
         [](TBoardRecord& r) { r.Jumps[0] = {1, 3, 1, 1, 2, 4}; }},
        {"jump pair 1: end (4,4) side 1 (left) is not on a block",
         [](TBoardRecord& r) { r.Jumps[0] = {1, 3, 2, 4, 4, 1}; }},
        {"jump pair 1: end (1,4) side 1 faces outside the board: tiles cannot pass through it",
         [](TBoardRecord& r) { r.Jumps[0] = {1, 3, 2, 1, 4, 1}; }},
        {"jump pair 1: end (9,3) side 1 (left) is off the board",
         [](TBoardRecord& r) { r.Jumps[0] = {1, 3, 2, 9, 3, 1}; }},
        {"jump pair 1: end (1,4) side 7 (?) has no valid side",
         [](TBoardRecord& r) { r.Jumps[0] = {1, 3, 2, 1, 4, 7}; }},
        {"jump pair 1 joins an end to itself", [](TBoardRecord& r) { r.Jumps[0] = {1, 3, 2, 1, 3, 2}; }},
        {"turn 1 at (1,3) corner 2 (top-right) does not have a valid shape",
         [](TBoardRecord& r) { r.Turns[0] = {1, 3, 2}; }},
        {"turn 1 at (3,3) corner 5 (?) has no valid corner", [](TBoardRecord& r) { r.Turns[0] = {3, 3, 5}; }},
        {"turn 1 at (9,3) corner 1 (top-left) is off the board", [](TBoardRecord& r) { r.Turns[0] = {9, 3, 1}; }},
        {"ring cell (8,4) is not a block", [](TBoardRecord& r) { r.Cells.Set(8, 4, 0); }},
    };
    for (const Case& c : cases) {
        // A copy, so each case starts from the sound board and not from the last case's spoilt
        // one.
        auto spoilt = std::make_unique<TBoardRecord>(*b);
        c.spoil(*spoilt);
        const auto problems = CheckBoard(*spoilt);
        EXPECT_TRUE(std::find(problems.begin(), problems.end(), c.expect) != problems.end())
            << c.expect << " not in: " << (problems.empty() ? "(nothing)" : ::testing::PrintToString(problems));
    }
}

// The warning on opening a faulty board: one line per problem up to five, then the rest counted.
TEST(CheckBoard, OpenWarningShowsTheFirstFiveAndCountsTheRest) {
    auto b = OpenBoard(8, 6);
    // A board with no problems gives an empty warning.
    EXPECT_EQ(OpenBoardWarning(*b, "Sound"), "");

    b->MoveStep = 0;
    EXPECT_EQ(OpenBoardWarning(*b, "One"),
              "The board \"One\" has 1 problem; it opens as it is, but may not play as the game expects:\n"
              "- move step 0 is outside 1..13");

    // Four ring tiles plus the bad move step make exactly five problems. That equals the listing
    // limit, so no "... and N more" line is added.
    for (int y = 2; y <= 5; ++y) b->Pattern.Tiles.Set(1, y, uint8_t(y)); // four tiles on the ring
    const std::vector<std::string> problems = CheckBoard(*b);
    ASSERT_EQ(problems.size(), 5u);
    std::string five = "The board \"Five\" has 5 problems; it opens as it is, but may not play as the game expects:";
    for (const std::string& p : problems) five += "\n- " + p;
    EXPECT_EQ(OpenBoardWarning(*b, "Five"), five) << "no count of more when there are none";

    auto noise = std::make_unique<TBoardRecord>();
    // A fixed byte pattern makes a garbage record with more problems than the limit, so the
    // counted remainder line shows up.
    for (size_t i = 0; i < sizeof *noise; ++i) reinterpret_cast<uint8_t*>(noise.get())[i] = uint8_t(i * 131 + 7);
    const std::vector<std::string> many = CheckBoard(*noise);
    ASSERT_GT(many.size(), kWarnedProblems);
    const std::string warning = OpenBoardWarning(*noise, "Noise");
    std::string expected = "The board \"Noise\" has " + std::to_string(many.size()) +
                           " problems; it opens as it is, but may not play as the game expects:";
    for (size_t i = 0; i < kWarnedProblems; ++i) expected += "\n- " + many[i];
    // For example, with 12 problems the warning lists the first five and ends with "... and 7
    // more."
    expected += "\n... and " + std::to_string(many.size() - kWarnedProblems) + " more.";
    EXPECT_EQ(warning, expected);
}

TEST(CheckBoard, TurnBendingIntoAJumpMouth) {
    auto b = OpenBoard(8, 8);
    // Blocking row 5 from column 2 to 7 makes walls. The lines below then reopen (3, 5) and (4, 5)
    // to shape the turn.
    for (int x = 2; x <= 7; ++x) b->Cells.Set(x, 5, 1); // a wall across row 5
    // Turn at (4, 4), corner 4 (bottom-left), inner form: D (3, 5), H (3, 4), V (4, 5) open,
    // FH (2, 5) and FV (3, 6) blocks.
    b->Cells.Set(4, 4, 1);
    b->Cells.Set(3, 5, 0);
    b->Cells.Set(3, 6, 1);
    b->Cells.Set(4, 5, 0);
    ASSERT_TRUE(TurnShapeValid(*b, 4, 4, 4));
    b->Turns[0] = {4, 4, 4};
    EXPECT_TRUE(CheckBoard(*b).empty());
    // The mouth at (2, 5) side 2 faces (3, 5), which is the turn's diagonal bend cell. This is the
    // one problem CheckBoard must now report.
    b->Jumps[0] = {2, 5, 2, 8, 3, 1}; // its mouth faces (3, 5), the turn's bend cell
    const auto problems = CheckBoard(*b);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "turn 1 at (4,4) corner 4 (bottom-left) bends into the jump mouth (2,5) side 2 (right)");
}
