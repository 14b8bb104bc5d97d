// SPDX-License-Identifier: MIT
// The slide engine on small boards drawn as text: plain pushes, links, jumps, turns, refusals,
// the step limit, and what the engine asks of its host.
#include "board_picture.h"
#include "engine/UnitEngine.h"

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

// Writes every host call as one line, in order.
struct RecorderHost : IEngineHost {
    std::vector<std::string> Calls;
    void Add(const std::string& s) { Calls.push_back(s); }
    static std::string Nums(std::initializer_list<int> v) {
        std::string s;
        for (int n : v)
            s += (s.empty() ? "" : ",") + std::to_string(n);
        return s;
    }
    void DrawBoard(bool full) override { Add(full ? "DrawBoard(full)" : "DrawBoard(partial)"); }
    void DrawInvalidation(int x, int y, int kind) override {
        Add("DrawInvalidation(" + Nums({x, y, kind}) + ")");
    }
    void RestartTimerInvalid() override { Add("RestartTimerInvalid"); }
    void RedrawJumpsAndTurns() override { Add("RedrawJumpsAndTurns"); }
    void DrawJumpMark(int x, int y, int s, int style) override {
        Add("DrawJumpMark(" + Nums({x, y, s, style}) + ")");
    }
    void DrawTurnMark(int x, int y, int c, int style) override {
        Add("DrawTurnMark(" + Nums({x, y, c, style}) + ")");
    }
    void RestartTimerJumpsNTurns() override { Add("RestartTimerJumpsNTurns"); }
    void PlayMoveSound(const std::string& path) override { Add("PlayMoveSound(" + path + ")"); }
    void ShowOverflowMessage(int, int, int, const std::string& text) override {
        Add("Message(" + text + ")");
    }
    std::string Joined() const {
        std::string s;
        for (const auto& c : Calls)
            s += (s.empty() ? "" : " ") + c;
        return s;
    }
};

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
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    for (auto [x, y, d] : {std::tuple{-1, 2, 2}, {22, 2, 1}, {2, 17, 2}, {2, 2, 0}, {2, 2, 5}, {2, 2, 255}})
        EXPECT_FALSE(e.MoveTile(*b, x, y, d)) << x << "," << y << "," << d;
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
    EXPECT_TRUE(host.Calls.empty());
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
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(PatternPicture(*b), "##### #CAB# #####");
    EXPECT_EQ(host.Joined(),
              "DrawBoard(partial) RedrawJumpsAndTurns DrawJumpMark(5,2,1,2) DrawJumpMark(1,2,2,2) "
              "RestartTimerJumpsNTurns");
    // Every further call of a batch turns the row one more cell.
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(PatternPicture(*b), "##### #BCA# #####");
}

TEST(MoveTile, Jumps) {
    // (B1 side 2) - (B2 side 3): in through B1's right side, out above B2 moving up, pushing T.
    auto b = BoardFromPicture("###### #....# ##A..# #..T.# #..#.# ######");
    AddJump(*b, 2, 3, 2, 4, 5, 3);
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    ASSERT_TRUE(e.MoveTile(*b, 3, 3, DirLeft)) << Refusal(e);
    EXPECT_EQ(PatternPicture(*b), "###### #....# ##.T.# #..A.# #..#.# ######");
    EXPECT_EQ(host.Joined(),
              "DrawBoard(partial) RedrawJumpsAndTurns DrawJumpMark(2,3,2,2) DrawJumpMark(4,5,3,2) "
              "RestartTimerJumpsNTurns");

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
        std::vector<std::string> marks; // highlighted turn marks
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
         {"DrawTurnMark(2,4,2,2)"}},
        {"and pushes on upwards",
         "###### #....# #.B..# ##A..# ###..# ######",
         {{2, 5, 2}},
         3,
         4,
         1,
         "###### #.B..# #.A..# ##...# ###..# ######",
         {"DrawTurnMark(2,5,2,2)"}},
        {"left bends down on a falling mark",
         "###### ###..# ##A..# #....# ######",
         {{2, 2, 3}},
         3,
         3,
         1,
         "###### ###..# ##...# #.A..# ######",
         {"DrawTurnMark(2,2,3,2)"}},
        // Both kinds of mark at C: left and right bend up, up and down bend right.
        {"both marks, moving left",
         "####### #.....# #.#A..# #.....# #######",
         {{3, 4, 2}, {3, 2, 3}},
         4,
         3,
         1,
         "####### #..A..# #.#...# #.....# #######",
         {"DrawTurnMark(3,4,2,2)"}},
        {"both marks, moving right",
         "####### #.....# #.A#..# #.....# #######",
         {{2, 4, 2}, {2, 2, 3}},
         3,
         3,
         2,
         "####### #.A...# #..#..# #.....# #######",
         {"DrawTurnMark(2,2,3,2)"}},
        {"both marks, moving up",
         "####### #..#..# #..A..# #.....# #######",
         {{3, 4, 2}, {3, 2, 3}},
         4,
         3,
         3,
         "####### #..#..# #...A.# #.....# #######",
         {"DrawTurnMark(3,2,3,2)"}},
        {"both marks, moving down",
         "####### #.....# #..A..# #..#..# #######",
         {{3, 4, 2}, {3, 2, 3}},
         4,
         3,
         4,
         "####### #.....# #...A.# #..#..# #######",
         {"DrawTurnMark(3,4,2,2)"}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = BoardFromPicture(c.before);
        for (const auto& t : c.turns)
            AddTurn(*b, t[0], t[1], t[2]);
        RecorderHost host;
        TEngine e;
        e.Host = &host;
        ASSERT_TRUE(e.MoveTile(*b, c.x, c.y, c.d)) << Refusal(e);
        EXPECT_EQ(PatternPicture(*b), c.after);
        std::vector<std::string> marks;
        for (const auto& call : host.Calls)
            if (call.rfind("DrawTurnMark", 0) == 0) marks.push_back(call);
        EXPECT_EQ(marks, c.marks);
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
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    EXPECT_FALSE(e.MoveTile(*b, 2, 2, DirLeft));
    EXPECT_EQ(host.Joined(), "Message(Overflow error : 4,4 Dir 2)");
    EXPECT_TRUE(e.Report.Overflow);
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);

    // Hand-made pairs that hand the walk from block to block without a tile are bounded too.
    b = BoardFromPicture("##### ##### #.A.# #####");
    AddJump(*b, 3, 2, 4, 2, 1, 4);
    AddJump(*b, 2, 2, 3, 2, 1, 4);
    host.Calls.clear();
    EXPECT_FALSE(e.MoveTile(*b, 3, 3, DirUp));
    EXPECT_TRUE(e.Report.Overflow);
    EXPECT_EQ(host.Calls.size(), 1u);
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
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    EXPECT_FALSE(e.MoveTile(*b, 2, 2, DirDown));
    EXPECT_EQ(host.Joined(), "DrawInvalidation(2,2,5) RestartTimerInvalid");
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);

    // Eight columns fit: 96 tiles and 8 emptied cells.
    b = BoardFromPicture(picture);
    for (int x = 2; x < 9; ++x)
        AddLink(*b, x, 2, x + 1, 2);
    EXPECT_TRUE(e.MoveTile(*b, 2, 2, DirDown)) << Refusal(e);
}

TEST(MoveTile, HostCallsFollowTheFlags) {
    auto b = BoardFromPicture("###### #A.B## ######");
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    e.MoveSoundPath = "app/Sounds/Click.WAV";

    // A refused move: the mark only with ShowInvalidations on and no scramble; the timer always.
    EXPECT_FALSE(e.MoveTile(*b, 4, 2, DirRight));
    EXPECT_EQ(host.Joined(), "DrawInvalidation(5,2,2) RestartTimerInvalid");
    host.Calls.clear();
    e.ShowInvalidations = false;
    EXPECT_FALSE(e.MoveTile(*b, 4, 2, DirRight));
    EXPECT_EQ(host.Joined(), "RestartTimerInvalid");
    host.Calls.clear();

    // A successful move with move step 1 sounds, redraws the open cells, highlights.
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_EQ(host.Joined(), "PlayMoveSound(app/Sounds/Click.WAV) DrawBoard(partial) RedrawJumpsAndTurns "
                             "RestartTimerJumpsNTurns");
    host.Calls.clear();
    e.HighlightUsed = false;
    e.BatchMoves = 0;
    ASSERT_TRUE(e.MoveTile(*b, 3, 2, DirLeft));
    EXPECT_EQ(host.Joined(), "PlayMoveSound(app/Sounds/Click.WAV) DrawBoard(partial)");
    host.Calls.clear();

    // Scrambling: no sound, no marks, no highlights; redraws and timer restarts stay.
    e.Scrambling = true;
    e.HighlightUsed = true;
    e.ShowInvalidations = true;
    e.BatchMoves = 0;
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    EXPECT_FALSE(e.MoveTile(*b, 4, 2, DirRight));
    EXPECT_EQ(host.Joined(), "DrawBoard(partial) RestartTimerInvalid");
}

TEST(MoveTile, TheSoundPlaysOnTheBatchMoveThatReachesTheMoveStep) {
    // Move step 3; the first two calls of the batch push, the third finds the row at the ring.
    auto b = BoardFromPicture("###### #A..## ######");
    b->MoveStep = 3;
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    e.MoveSoundPath = "s.WAV";
    e.HighlightUsed = false;
    int x = 2;
    for (int i = 0; i < 3; ++i)
        if (e.MoveTile(*b, x, 2, DirRight)) ++x;
    EXPECT_EQ(x, 4);
    EXPECT_EQ(e.BatchMoves, 2);
    for (const auto& c : host.Calls)
        EXPECT_NE(c.rfind("PlayMoveSound", 0), 0u) << c;

    // Three successful calls: the third sounds.
    b = BoardFromPicture("####### #A...## #######");
    b->MoveStep = 3;
    e.BatchMoves = 0;
    host.Calls.clear();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(e.MoveTile(*b, 2 + i, 2, DirRight));
    int sounds = 0;
    for (const auto& c : host.Calls)
        sounds += c == "PlayMoveSound(s.WAV)";
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(host.Calls.back(), "DrawBoard(partial)");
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
        RecorderHost host;
        TEngine e;
        e.Host = &host;
        EXPECT_FALSE(e.MoveTile(*b, c.x, c.y, c.d));
        EXPECT_EQ(Refusal(e), c.refusal);
        EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
        const std::string mark = c.refusal;
        EXPECT_EQ(host.Joined(), "DrawInvalidation(" + mark.substr(0, mark.find(' ')) + "," + mark.back() +
                                     ") RestartTimerInvalid");
    }
}

TEST(MoveTile, AStartCellOutsideTheBoardDoesNothingAtAll) {
    auto b = BoardFromPicture("##### #A..# #####");
    b->Pattern.Tiles.Set(0, 2, 7); // left of the ring
    b->Pattern.Tiles.Set(6, 2, 8); // beyond Width
    RecorderHost host;
    TEngine e;
    e.Host = &host;
    ASSERT_TRUE(e.MoveTile(*b, 2, 2, DirRight));
    const TCellList moves = e.MoveList;
    host.Calls.clear();
    const TBoardRecord original = *b;
    EXPECT_FALSE(e.MoveTile(*b, 0, 2, DirRight));
    EXPECT_FALSE(e.MoveTile(*b, 6, 2, DirLeft));
    EXPECT_EQ(std::memcmp(&original, b.get(), sizeof original), 0);
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_EQ(std::memcmp(&moves, &e.MoveList, sizeof moves), 0) << "no list is cleared";
}

} // namespace
} // namespace quindelo
