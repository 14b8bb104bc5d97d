// SPDX-License-Identifier: MIT
// The slide engine on small boards drawn as text: plain pushes, links, jumps, turns, refusals,
// the step limit, and what a move reports.
#include "board_picture.h"
#include "engine/UnitEngine.h"
#include "model/elements.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace quindelo {
namespace {

using test::AddJump;
using test::AddLink;
using test::AddTurn;
using test::BoardFromPicture;
using test::PatternPicture;

std::string Nums(std::initializer_list<int> v) {
    std::string s;
    for (int n : v)
        s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
}

// What the last move reported, a fact a word in the order test play shows them: the refusal or
// the overflow message, or the move with the jump ends and the turns it used.
std::string Facts(const TEngine& e, const TBoardRecord& b) {
    const TMoveReport& r = e.Report;
    std::string s;
    auto add = [&](const std::string& fact) { s += (s.empty() ? "" : " ") + fact; };
    if (r.Refused) add("Refused(" + Nums({r.InvalidX, r.InvalidY, r.InvalidKind}) + ")");
    if (r.Overflow) add("Message(" + OverflowMessage(r.OverflowX, r.OverflowY, r.OverflowDir) + ")");
    if (!r.Moved) return s;
    add("Moved");
    for (int i = 0; i < r.Jumps->Count; ++i) {
        const TCellEntry& j = r.Jumps->Entries[i];
        add("Jump(" + Nums({j.X, j.Y, j.Code}) + ")");
    }
    for (int i = 0; i < r.Turns->Count; ++i) {
        const TCellEntry& t = r.Turns->Entries[i];
        if (TurnAt(b, t.X, t.Y, t.Code)) add("Turn(" + Nums({t.X, t.Y, t.Code}) + ")");
    }
    return s;
}

std::string Refusal(const TEngine& e) {
    if (!e.Report.Refused) return "";
    return std::to_string(e.Report.InvalidX) + "," + std::to_string(e.Report.InvalidY) + " kind " +
           std::to_string(e.Report.InvalidKind);
}

TEST(CellList, AddsOnceAndReportsAFullList) {
    TCellList list;
    ClearCellList(list);
    EXPECT_TRUE(AddEntry(list, 3, 4, 1));
    EXPECT_TRUE(AddEntry(list, 3, 4, 1));
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(FindEntry(list, 3, 4, 1), 1);
    EXPECT_EQ(FindEntry(list, 3, 4, 2), 0);
    for (int i = 1; i < kCellListSize; ++i)
        ASSERT_TRUE(AddEntry(list, i, 1, 5));
    EXPECT_EQ(list.Count, kCellListSize);
    EXPECT_TRUE(AddEntry(list, 3, 4, 1)) << "already there";
    EXPECT_FALSE(AddEntry(list, 200, 1, 5)) << "no room";
    // A cell in column 0 is an entry like any other.
    ClearCellList(list);
    AddEntry(list, 0, 5, 2);
    AddEntry(list, 4, 5, 5);
    EXPECT_EQ(FindEntry(list, 0, 5, 2), 1);
    EXPECT_EQ(FindEntry(list, 4, 5, 5), 2);
}

struct MoveCase {
    const char* name;
    const char* before;
    int x, y, d;
    bool result;
    const char* after;   // unchanged when refused
    const char* refusal; // "x,y kind k" or ""
};

// Boards without links, jumps or turns: a block simply refuses.
TEST(MoveTile, PlainPushes) {
    const MoveCase cases[] = {
        {"into a space", "###### #A...# ######", 2, 2, 2, true, "###### #.A..# ######", ""},
        {"row of three from the head", "####### #ABC..# #######", 2, 2, 2, true, "####### #.ABC.# #######",
         ""},
        {"row of three from the middle", "###### #ABC.# ######", 3, 2, 2, true, "###### #A.BC# ######", ""},
        {"up a column", "### #.# #A# #B# ### ", 2, 4, 3, true, "### #A# #B# #.# ###", ""},
        {"against the ring", "##### #.AB# #####", 3, 2, 2, false, "##### #.AB# #####", "5,2 kind 2"},
        {"against an inner block", "###### #A#..# ######", 2, 2, 2, false, "###### #A#..# ######",
         "3,2 kind 2"},
        {"downwards against a block", "#### #A.# #### ", 2, 2, 4, false, "#### #A.# ####", "2,3 kind 4"},
        {"from an empty space", "##### #.A.# #####", 2, 2, 2, false, "##### #.A.# #####", ""},
        {"from a block", "##### #.A.# #####", 1, 2, 2, false, "##### #.A.# #####", ""},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.before);
        const TBoardRecord original = *b;
        TEngine e;
        EXPECT_EQ(e.MoveTile(*b, c.x, c.y, c.d), c.result);
        EXPECT_EQ(PatternPicture(*b), c.after);
        EXPECT_EQ(Refusal(e), c.refusal);
        if (!c.result) {
            EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
        }
    }
}

TEST(MoveTile, OutsideTheGridOrWithABadDirectionDoesNothing) {
    auto b = BoardFromPicture("##### #A..# #####");
    // A stray tile beyond the board: the grid still ends at column 21 and row 16.
    b->Pattern.Tiles.Set(21, 16, 7);
    const TBoardRecord original = *b;
    TEngine e;
    for (auto [x, y, d] : {std::tuple{-1, 2, 2}, {22, 2, 1}, {2, 17, 2}, {2, 2, 0}, {2, 2, 5}, {2, 2, 255}}) {
        EXPECT_FALSE(e.MoveTile(*b, x, y, d)) << x << "," << y << "," << d;
        EXPECT_EQ(Facts(e, *b), "") << x << "," << y << "," << d;
    }
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
}

TEST(MoveTile, LinkedTilesMoveTogetherAndTakeTheirLinks) {
    // Side by side across the move: both move, both old cells empty, both link ends shift.
    auto b = BoardFromPicture("##### #A..# #B..# #####");
    AddLink(*b, 2, 2, 2, 3);
    TEngine e;
    ASSERT_TRUE(e.MoveTile(*b, 2, 3, DirRight));
    EXPECT_EQ(PatternPicture(*b), "##### #.A.# #.B.# #####");
    EXPECT_EQ(b->Pattern.Links[0].X1, 3);
    EXPECT_EQ(b->Pattern.Links[0].Y1, 2);
    EXPECT_EQ(b->Pattern.Links[0].X2, 3);
    EXPECT_EQ(b->Pattern.Links[0].Y2, 3);

    // Along the row: an ordinary push, the link rides along.
    b = BoardFromPicture("##### #AB.# #####");
    AddLink(*b, 3, 2, 2, 2);
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(PatternPicture(*b), "##### #.AB# #####");
    EXPECT_TRUE(LinkExists(b->Pattern, 4, 2, 3, 2));

    // A chain of three, each member pushing its own row.
    b = BoardFromPicture("####### #A....# #BC...# #D....# #######");
    AddLink(*b, 2, 2, 2, 3);
    AddLink(*b, 2, 3, 2, 4);
    ASSERT_TRUE(e.MoveTile(*b, 2, 4, DirRight));
    EXPECT_EQ(PatternPicture(*b), "####### #.A...# #.BC..# #.D...# #######");

    // One member blocked: the whole group stays.
    b = BoardFromPicture("##### #A..# #B#.# #####");
    AddLink(*b, 2, 2, 2, 3);
    const TBoardRecord original = *b;
    EXPECT_FALSE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(Refusal(e), "3,3 kind 2");
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
}

TEST(MoveTile, ClosedLoopThroughAJumpRotates) {
    auto b = BoardFromPicture("##### #ABC# #####");
    AddJump(*b, 1, 2, 2, 5, 2, 1);
    TEngine e;
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(PatternPicture(*b), "##### #CAB# #####");
    EXPECT_EQ(Facts(e, *b), "Moved Jump(5,2,1) Jump(1,2,2)");
    // Every further call of a batch turns the row one more cell.
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(PatternPicture(*b), "##### #BCA# #####");
}

TEST(MoveTile, Jumps) {
    // (B1 side 2) - (B2 side 3): in through B1's right side, out above B2 moving up, pushing T.
    auto b = BoardFromPicture("###### #....# ##A..# #..T.# #..#.# ######");
    AddJump(*b, 2, 3, 2, 4, 5, 3);
    TEngine e;
    ASSERT_TRUE(e.MoveTile(*b, 3, 3, DirLeft)) << Refusal(e);
    EXPECT_EQ(PatternPicture(*b), "###### #....# ##.T.# #..A.# #..#.# ######");
    EXPECT_EQ(Facts(e, *b), "Moved Jump(2,3,2) Jump(4,5,3)");

    // Two pairs share the end (1,2,2): the later one decides.
    b = BoardFromPicture("###### #A...# #....# #....# ######");
    AddJump(*b, 1, 2, 2, 6, 3, 1);
    AddJump(*b, 1, 2, 2, 6, 4, 1);
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirLeft));
    EXPECT_EQ(PatternPicture(*b), "###### #....# #....# #...A# ######");

    // A linked tile never jumps: refused on the block even with a mouth there.
    b = BoardFromPicture("###### #AB..# ######");
    AddJump(*b, 1, 2, 2, 6, 2, 1);
    AddLink(*b, 2, 2, 3, 2);
    ASSERT_FALSE(e.MoveTile(*b, 2, 2, DirLeft));
    EXPECT_EQ(Refusal(e), "1,2 kind 1");
}

TEST(MoveTile, JumpIntoTheRowOfAnotherWalkCollides) {
    // A falls into (3,3); B, linked to A, pushes C through the jump, which also ends in (3,3).
    auto b = BoardFromPicture("####### #.A...# #..#..# #.B...# #.C...# #######");
    AddLink(*b, 3, 2, 3, 4);
    AddJump(*b, 3, 6, 3, 4, 3, 1);
    const TBoardRecord original = *b;
    TEngine e;
    EXPECT_FALSE(e.MoveTile(*b, 3, 2, DirDown));
    EXPECT_EQ(Refusal(e), "3,3 kind 5");
    EXPECT_EQ(e.BatchMoves, 1) << "a collision comes after the apply phase began";
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
}

TEST(MoveTile, CrossingPathsAreRefusedOutsideBendCells) {
    // A pushes B and C through the jump, which comes down onto X and back into B's cell.
    auto b = BoardFromPicture("##### #.X.# #ABC# #...# #####");
    AddJump(*b, 5, 3, 1, 3, 1, 4);
    TEngine e;
    EXPECT_FALSE(e.MoveTile(*b, 2, 3, DirRight));
    EXPECT_EQ(Refusal(e), "3,3 kind 6");
}

// Turns: the walk runs into block B from C and is bent at C.
TEST(MoveTile, TurnsBend) {
    struct TurnCase {
        const char* name;
        const char* before;
        std::vector<std::array<int, 3>> turns;
        int x, y, d;
        const char* after;
        std::vector<std::string> marks; // turns used that are on the board
    };
    const TurnCase cases[] = {
        // Turn (2,4) corner 2 touches (3,3) at its bottom-left: a rising mark.
        {"left bends up on a rising mark",
         "###### #....# ##A..# ###..# ######",
         {{2, 4, 2}},
         3,
         3,
         1,
         "###### #.A..# ##...# ###..# ######",
         {"Turn(2,4,2)"}},
        {"and pushes on upwards",
         "###### #....# #.B..# ##A..# ###..# ######",
         {{2, 5, 2}},
         3,
         4,
         1,
         "###### #.B..# #.A..# ##...# ###..# ######",
         {"Turn(2,5,2)"}},
        {"left bends down on a falling mark",
         "###### ###..# ##A..# #....# ######",
         {{2, 2, 3}},
         3,
         3,
         1,
         "###### ###..# ##...# #.A..# ######",
         {"Turn(2,2,3)"}},
        // Both kinds of mark at C: left and right bend up, up and down bend right.
        {"both marks, moving left",
         "####### #.....# #.#A..# #.....# #######",
         {{3, 4, 2}, {3, 2, 3}},
         4,
         3,
         1,
         "####### #..A..# #.#...# #.....# #######",
         {"Turn(3,4,2)"}},
        {"both marks, moving right",
         "####### #.....# #.A#..# #.....# #######",
         {{2, 4, 2}, {2, 2, 3}},
         3,
         3,
         2,
         "####### #.A...# #..#..# #.....# #######",
         {"Turn(2,2,3)"}},
        {"both marks, moving up",
         "####### #..#..# #..A..# #.....# #######",
         {{3, 4, 2}, {3, 2, 3}},
         4,
         3,
         3,
         "####### #..#..# #...A.# #.....# #######",
         {"Turn(3,2,3)"}},
        {"both marks, moving down",
         "####### #.....# #..A..# #..#..# #######",
         {{3, 4, 2}, {3, 2, 3}},
         4,
         3,
         4,
         "####### #.....# #...A.# #..#..# #######",
         {"Turn(3,4,2)"}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.before);
        for (const auto& t : c.turns)
            AddTurn(*b, t[0], t[1], t[2]);
        TEngine e;
        ASSERT_TRUE(e.MoveTile(*b, c.x, c.y, c.d)) << Refusal(e);
        EXPECT_EQ(PatternPicture(*b), c.after);
        std::string facts = "Moved";
        for (const std::string& m : c.marks)
            facts += " " + m;
        EXPECT_EQ(Facts(e, *b), facts);
        EXPECT_EQ(e.UsedTurns.Count, 2) << "both records of the mark kind are noted";
    }
}

TEST(MoveTile, ALinkedPusherIsNotBent) {
    auto b = BoardFromPicture("###### #....# ##AB.# ###..# ######");
    AddTurn(*b, 2, 4, 2);
    AddLink(*b, 3, 3, 4, 3);
    TEngine e;
    EXPECT_FALSE(e.MoveTile(*b, 4, 3, DirLeft));
    EXPECT_EQ(Refusal(e), "2,3 kind 1");
}

TEST(MoveTile, StepLimitStopsAWalkThatCirclesForEver) {
    // S jumps into a row that closes on itself through a second pair and never comes back.
    auto b = BoardFromPicture("##### #S..# #...# #ABC# #####");
    AddJump(*b, 1, 2, 2, 1, 4, 2);
    AddJump(*b, 5, 4, 1, 1, 4, 2);
    const TBoardRecord original = *b;
    TEngine e;
    EXPECT_FALSE(e.MoveTile(*b, 2, 2, DirLeft));
    EXPECT_EQ(Facts(e, *b), "Message(Overflow error : 4,4 Dir 2)");
    EXPECT_TRUE(e.Report.Overflow);
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);

    // Hand-made pairs that hand the walk from block to block without a tile are bounded too.
    b = BoardFromPicture("##### ##### #.A.# #####");
    AddJump(*b, 3, 2, 4, 2, 1, 4);
    AddJump(*b, 2, 2, 3, 2, 1, 4);
    EXPECT_FALSE(e.MoveTile(*b, 3, 3, DirUp));
    EXPECT_TRUE(e.Report.Overflow);
    const TMoveReport& r = e.Report;
    EXPECT_EQ(Facts(e, *b), "Message(" + OverflowMessage(r.OverflowX, r.OverflowY, r.OverflowDir) + ")");
}

TEST(MoveTile, AMoveTooBigForTheWorkListsIsRefusedWhole) {
    // Eighteen linked tiles each push a column of twelve: 216 moving tiles, more than 120 entries.
    std::string picture = "####################";
    for (int y = 2; y <= 13; ++y)
        picture += " #" + std::string(18, 'A') + "#";
    picture += " #" + std::string(18, '.') + "# ####################";
    auto b = BoardFromPicture(picture);
    for (int x = 2; x < 19; ++x)
        AddLink(*b, x, 2, x + 1, 2);
    const TBoardRecord original = *b;
    TEngine e;
    EXPECT_FALSE(e.MoveTile(*b, 2, 2, DirDown));
    EXPECT_EQ(Facts(e, *b), "Refused(2,2,5)");
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);

    // Eight columns fit: 96 tiles and 8 emptied cells.
    b = BoardFromPicture(picture);
    for (int x = 2; x < 9; ++x)
        AddLink(*b, x, 2, x + 1, 2);
    EXPECT_TRUE(e.MoveTile(*b, 2, 2, DirDown)) << Refusal(e);
}

TEST(MoveTile, TheReportSaysWhatTheMoveDid) {
    auto b = BoardFromPicture("###### #A.B## ######");
    TEngine e;

    // A refused move: its cell and mark kind, and no batch's end.
    EXPECT_FALSE(e.MoveTile(*b, 4, 2, DirRight));
    EXPECT_EQ(Facts(e, *b), "Refused(5,2,2)");
    EXPECT_FALSE(e.Report.BatchEnd);

    // A successful move with move step 1 ends its batch: the sound's move.
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(Facts(e, *b), "Moved");
    EXPECT_TRUE(e.Report.BatchEnd);
    EXPECT_EQ(e.Report.Cells->Count, 2) << "the tile and the cell it left";
    ASSERT_TRUE(e.MoveTile(*b, 3, 2, DirLeft));
    EXPECT_FALSE(e.Report.BatchEnd) << "a second move without a new batch";
}

TEST(MoveTile, TheSoundPlaysOnTheBatchMoveThatReachesTheMoveStep) {
    // Move step 3; the first two calls of the batch push, the third finds the row at the ring.
    auto b = BoardFromPicture("###### #A..## ######");
    b->MoveStep = 3;
    TEngine e;
    int x = 2, sounds = 0;
    for (int i = 0; i < 3; ++i) {
        if (e.MoveTile(*b, x, 2, DirRight)) ++x;
        sounds += e.Report.BatchEnd;
    }
    EXPECT_EQ(x, 4);
    EXPECT_EQ(e.BatchMoves, 2);
    EXPECT_EQ(sounds, 0);

    // Three successful calls: the third sounds.
    b = BoardFromPicture("####### #A...## #######");
    b->MoveStep = 3;
    e.BatchMoves = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(e.MoveTile(*b, 2 + i, 2, DirRight));
        sounds += e.Report.BatchEnd;
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(e.Report.BatchEnd);
    EXPECT_EQ(Facts(e, *b), "Moved");
}

// No move may put a tile outside the board, whatever the elements or a hand-made record say.
TEST(MoveTile, NothingLeavesTheBoard) {
    struct Case {
        const char* name;
        const char* picture;
        void (*elements)(TBoardRecord&);
        int x, y, d;
        const char* refusal;
    };
    const Case cases[] = {
        {"a jump whose partner's mouth faces down out of the board",
         "###### #..B.# #....# #....# #.A..# ######",
         [](TBoardRecord& b) { AddJump(b, 3, 6, 3, 5, 6, 4); }, 3, 5, DirDown, "3,6 kind 4"},
        {"a jump whose partner's mouth faces column 0", "##### #...# #A..# #####",
         [](TBoardRecord& b) { AddJump(b, 1, 2, 1, 1, 3, 2); }, 2, 3, DirLeft, "1,3 kind 1"},
        {"a tile step off a board without its ring", "..... A.... .....", [](TBoardRecord&) {}, 1, 2,
         DirLeft, "1,2 kind 1"},
        {"a bend that would lead off the board", "##### ##... A.... .....",
         [](TBoardRecord& b) { AddTurn(b, 2, 2, CornerBottomLeft); }, 1, 3, DirUp, "1,2 kind 3"},
        {"a queued walk from a linked tile off the board", "##### #A..# #####",
         [](TBoardRecord& b) {
             b.Pattern.Tiles.Set(0, 2, 9);
             AddLink(b, 2, 2, 0, 2);
         },
         2, 2, DirRight, "0,2 kind 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.picture);
        c.elements(*b);
        const TBoardRecord original = *b;
        TEngine e;
        EXPECT_FALSE(e.MoveTile(*b, c.x, c.y, c.d));
        EXPECT_EQ(Refusal(e), c.refusal);
        EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
        const std::string mark = c.refusal;
        EXPECT_EQ(Facts(e, *b), "Refused(" + mark.substr(0, mark.find(' ')) + "," + mark.back() + ")");
    }
}

TEST(MoveTile, AStartCellOutsideTheBoardDoesNothingAtAll) {
    auto b = BoardFromPicture("##### #A..# #####");
    b->Pattern.Tiles.Set(0, 2, 7); // left of the ring
    b->Pattern.Tiles.Set(6, 2, 8); // beyond Width
    TEngine e;
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    const TCellList moves = e.MoveList;
    const TBoardRecord original = *b;
    EXPECT_FALSE(e.MoveTile(*b, 0, 2, DirRight));
    EXPECT_EQ(Facts(e, *b), "");
    EXPECT_FALSE(e.MoveTile(*b, 6, 2, DirLeft));
    EXPECT_EQ(Facts(e, *b), "");
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
    EXPECT_EQ(std::memcmp(&moves, &e.MoveList, sizeof moves), 0) << "no list is cleared";
}

} // namespace
} // namespace quindelo
