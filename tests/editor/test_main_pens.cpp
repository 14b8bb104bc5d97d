// SPDX-License-Identifier: MIT
// The element pens (links, jump pairs, turns) with their hit zones and hover feedback, and test
// play: drags, the wheel, W and Esc with the keep question.
#include "editor_test_support.h"

#include "editor/UnitMain.h"
#include "tests/core/board_picture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

namespace quindelo {
namespace {

using test::BoardFromPicture;
using test::PatternPicture;
using test::TScratchAppFolder;
using test::TScriptedPrompts;

struct Editor {
    TScratchAppFolder app;
    TScriptedPrompts prompts;
    std::unique_ptr<TEditorState> state = std::make_unique<TEditorState>();
    std::unique_ptr<TFormMain> main;

    explicit Editor(std::string_view picture = {}) {
        TStartOptions options;
        options.AppFolder = app.Path();
        main = std::make_unique<TFormMain>(*state, options, &prompts);
        main->CreateDialogs();
        if (!picture.empty()) {
            Board() = *BoardFromPicture(picture);
            main->DrawBoard(true);
        }
    }
    TBoardRecord& Board() { return test::SetUpBoard(state->Document); }
    // A press at pixel (ox, oy) of cell (x, y).
    void Press(int x, int y, int ox, int oy, Qt::MouseButton button = Qt::LeftButton) {
        main->ImageMainMouseDown(button, Qt::NoModifier, 48 * (x - 1) + ox, 48 * (y - 1) + oy);
    }
    // The middle of a side of cell (x, y), where the element pens find a face.
    void PressFace(int x, int y, int side, Qt::MouseButton button = Qt::LeftButton) {
        const int o[5][2] = {{}, {4, 24}, {44, 24}, {24, 4}, {24, 44}};
        Press(x, y, o[side][0], o[side][1], button);
    }
    void PressCorner(int x, int y, int corner, Qt::MouseButton button = Qt::LeftButton) {
        const int o[5][2] = {{}, {4, 4}, {44, 4}, {44, 44}, {4, 44}};
        Press(x, y, o[corner][0], o[corner][1], button);
    }
    QString Undo() { return main->Menu("MenuUndo")->text(); }
};

TEST(ElementPens, HitZones) {
    const struct {
        int ox, oy, face, corner;
    } cases[] = {
        {0, 24, 1, 0},  {15, 17, 1, 1},  {16, 24, 0, 0}, {15, 16, 0, 1},  {15, 32, 0, 4}, {47, 24, 2, 0},
        {33, 31, 2, 3}, {32, 24, 0, 0},  {24, 0, 3, 0},  {24, 15, 3, 0},  {24, 16, 0, 0}, {24, 47, 4, 0},
        {24, 33, 4, 0}, {24, 24, 0, 0},  {0, 0, 0, 1},   {19, 19, 0, 1},  {20, 19, 0, 0}, {29, 0, 3, 2},
        {47, 19, 2, 2}, {29, 29, 0, 3},  {47, 47, 0, 3}, {0, 47, 0, 4},   {28, 28, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFormMain::HitFace(c.ox, c.oy), c.face) << c.ox << "," << c.oy;
        EXPECT_EQ(TFormMain::HitCorner(c.ox, c.oy), c.corner) << c.ox << "," << c.oy;
    }
}

TEST(ElementPens, Links) {
    Editor e("###### #ABCD# #E...# ######");
    e.main->MenuLinkClick();
    const TPattern& p = e.Board().Pattern;
    // Two unlinked tiles: the clicked cell first. The centre of a tile does nothing.
    e.Press(2, 2, 24, 24);
    EXPECT_EQ(LinkCount(p), 0);
    e.PressFace(3, 2, DirLeft);
    ASSERT_EQ(LinkCount(p), 1);
    EXPECT_EQ(p.Links[0].X1, 3);
    EXPECT_EQ(p.Links[0].X2, 2);
    EXPECT_EQ(e.Undo(), "&Undo Link Insertion");
    // B linked already, C unlinked: stored as (C, B) whichever is clicked.
    e.PressFace(3, 2, DirRight);
    ASSERT_EQ(LinkCount(p), 2);
    EXPECT_EQ(p.Links[1].X1, 4);
    EXPECT_EQ(p.Links[1].X2, 3);
    // Both ends linked already: the left button does nothing, the right one unlinks this pair.
    e.PressFace(2, 2, DirRight);
    EXPECT_EQ(LinkCount(p), 2);
    e.PressFace(2, 2, DirRight, Qt::RightButton);
    EXPECT_EQ(LinkCount(p), 1);
    EXPECT_EQ(e.Undo(), "&Undo Link Deletion");
    // A tile without a neighbouring tile on that side, or an empty space: nothing.
    e.PressFace(2, 3, DirRight);
    e.PressFace(2, 3, DirDown);
    EXPECT_EQ(LinkCount(p), 1);
    // A right click where one tile is unlinked inserts.
    e.PressFace(2, 2, DirDown, Qt::RightButton);
    EXPECT_EQ(LinkCount(p), 2);

    // The limit: a 51st link is refused with the message and changes nothing.
    for (int i = LinkCount(p); i < kMaxElements; ++i)
        e.Board().Pattern.Links[i] = {20, 15, 20, 14};
    const TBoardRecord before = e.Board();
    e.PressFace(4, 2, DirRight);
    EXPECT_EQ(std::memcmp(&before, &e.Board(), sizeof before), 0);
    EXPECT_EQ(e.prompts.Log.back(), "Warn: You can't insert more than 50 Links.");
}

TEST(ElementPens, JumpPairsInTwoClicks) {
    Editor e("######## #......# #......# ########");
    TFormMain& m = *e.main;
    m.MenuJumpClick();
    // A face of an open cell or one facing a block: nothing.
    e.PressFace(3, 2, DirLeft);
    e.PressFace(1, 2, DirUp);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 1);
    // The first end: pending and blinking, editing disabled, no undo step.
    e.PressFace(1, 2, DirRight);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 2);
    EXPECT_TRUE(m.JumpPen().TimerJump.isActive());
    EXPECT_FALSE(m.TopMenu("&Edit")->menuAction()->isEnabled());
    EXPECT_FALSE(m.Menu("MenuNew")->isEnabled()) << "shortcuts go with their menus";
    EXPECT_TRUE(m.TopMenu("&Help")->menuAction()->isEnabled());
    EXPECT_FALSE(e.state->Document.Modified());
    // The same face again: nothing, still pending.
    e.PressFace(1, 2, DirRight);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 2);
    // The second end completes the pair, pending end first.
    e.PressFace(8, 3, DirLeft);
    ASSERT_EQ(JumpCount(e.Board()), 1);
    const TJumpPair& j = e.Board().Jumps[0];
    EXPECT_EQ(std::vector<int>({j.X1, j.Y1, j.Side1, j.X2, j.Y2, j.Side2}), std::vector<int>({1, 2, 2, 8, 3, 1}));
    EXPECT_EQ(e.Undo(), "&Undo Jump Insertion");
    EXPECT_FALSE(m.JumpPen().TimerJump.isActive());
    EXPECT_TRUE(m.Menu("MenuNew")->isEnabled());

    // Esc gives up a pending end and leaves the lists as they were.
    e.PressFace(4, 1, DirDown);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 2);
    m.FormKeyPress(Qt::Key_Escape);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 1);
    EXPECT_FALSE(m.JumpPen().TimerJump.isActive());
    EXPECT_TRUE(m.TopMenu("&Edit")->menuAction()->isEnabled());
    EXPECT_EQ(JumpCount(e.Board()), 1);

    // A mouth on the outer side of the ring is accepted.
    e.PressFace(1, 3, DirLeft);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 2);
    m.FormKeyPress(Qt::Key_Escape);

    // Deletion needs the right button and no pending end.
    e.PressFace(8, 3, DirLeft, Qt::RightButton);
    EXPECT_EQ(JumpCount(e.Board()), 0);
    EXPECT_EQ(e.Undo(), "&Undo Jump Deletion");

    // With 50 pairs a first end can be chosen; the second click shows the message and waits.
    for (int i = 0; i < kMaxElements; ++i)
        e.Board().Jumps[i] = {8, 2, 1, 8, 2, 1};
    e.PressFace(1, 2, DirRight);
    e.PressFace(1, 3, DirRight);
    EXPECT_EQ(e.prompts.Log.back(), "Warn: You can't insert more than 50 Jumps.");
    EXPECT_EQ(e.main->JumpPen().JumpStage, 2);
}

TEST(ElementPens, TurnsAndTheirExclusionWithJumps) {
    // Inner form at the top-left corner of block (5, 5): (4, 4), (4, 5), (5, 4) open, (3, 4)
    // and (4, 3) blocks.
    Editor e("######## ######## #####..# ###....# #...#..# #......# ########");
    TFormMain& m = *e.main;
    ASSERT_TRUE(TurnShapeValid(e.Board(), 5, 5, CornerTopLeft));
    m.MenuTurnClick();
    e.Press(5, 5, 24, 24); // the middle: no corner
    e.PressCorner(5, 5, CornerTopRight);
    EXPECT_EQ(TurnCount(e.Board()), 0) << "no valid shape there";
    e.PressCorner(5, 5, CornerTopLeft);
    ASSERT_EQ(TurnCount(e.Board()), 1);
    EXPECT_EQ(e.Undo(), "&Undo Turn Insertion");
    e.PressCorner(5, 5, CornerTopLeft);
    EXPECT_EQ(TurnCount(e.Board()), 1);
    e.PressCorner(5, 5, CornerTopLeft, Qt::RightButton);
    EXPECT_EQ(TurnCount(e.Board()), 0);
    EXPECT_EQ(e.Undo(), "&Undo Turn Deletion");

    // A jump mouth facing the bend cell (4, 4) keeps the turn out ...
    e.Board().Jumps[0] = {4, 3, 4, 6, 7, 3};
    e.PressCorner(5, 5, CornerTopLeft);
    EXPECT_EQ(TurnCount(e.Board()), 0);
    // ... and the turn keeps such a mouth out.
    e.Board().Jumps[0] = {};
    e.PressCorner(5, 5, CornerTopLeft);
    ASSERT_EQ(TurnCount(e.Board()), 1);
    m.MenuJumpClick();
    e.PressFace(4, 3, DirDown);
    EXPECT_EQ(e.main->JumpPen().JumpStage, 1);
}

TEST(ElementPens, HoverHighlightsTheElementUnderThePointer) {
    Editor e("###### #AB..# #....# ######");
    TFormMain& m = *e.main;
    e.Board().Pattern.Links[0] = {2, 2, 3, 2};
    e.Board().Turns[0] = {1, 1, CornerBottomRight};
    m.DrawBoard(true);
    const QImage plain = m.Renderer().Surface().copy();
    auto cellChanged = [&](int x, int y) {
        const QRect r(48 * (x - 1), 48 * (y - 1), 48, 48);
        return m.Renderer().Surface().copy(r) != plain.copy(r);
    };
    m.MenuLinkClick();
    m.ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 48 + 44, 48 + 24); // right face of (2, 2)
    EXPECT_TRUE(cellChanged(2, 2));
    EXPECT_TRUE(cellChanged(3, 2));
    m.ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 48 + 24, 48 + 24); // its middle
    EXPECT_EQ(m.Renderer().Surface(), plain);

    m.MenuTurnClick();
    m.ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 44, 44); // corner 3 of (1, 1)
    EXPECT_TRUE(cellChanged(1, 1));
    m.ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 4, 4);
    EXPECT_EQ(m.Renderer().Surface(), plain);
}

// ---- Test play ----

struct TestPlay : Editor {
    explicit TestPlay(std::string_view picture) : Editor(picture) {
        // Most cases want the board as drawn, not scrambled.
        state->EditorConfig.ScrambleBeforeTest = 0;
        state->EditorConfig.MoveSound.SetRaw("");
    }
    void Move(int px, int py, Qt::MouseButtons b = Qt::LeftButton) {
        main->ImageMainMouseMove(b, Qt::NoModifier, px, py);
    }
};

TEST(TestMode, DragsPushTilesAtShiftedCellBoundaries) {
    TestPlay t("####### #..A..# #.B...# #######");
    TFormMain& m = *t.main;
    m.SetStatusText(2, "before");
    m.Menu("MenuTest")->trigger();
    EXPECT_TRUE(t.main->Renderer().Flags.TestModeActive);
    EXPECT_FALSE(m.Menu("MenuTest")->isEnabled());
    EXPECT_TRUE(m.ImagePen()->pixmap().isNull());
    // Grab tile A in cell (4, 2); the boundary to (3, 2) lies 8 pixels inside (3, 2).
    m.ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 3 * 48 + 20, 48 + 20);
    t.Move(3 * 48 - 7, 60);
    EXPECT_EQ(PatternPicture(t.Board()), "####### #..A..# #.B...# #######");
    t.Move(3 * 48 - 9, 60);
    EXPECT_EQ(PatternPicture(t.Board()), "####### #.A...# #.B...# #######");
    QCoreApplication::processEvents(); // the position text follows the moved tiles
    EXPECT_EQ(m.StatusText(0), "3,2");
    // A diagonal step to (2, 3) counts as horizontal: the tile beside the new cell, B, goes left.
    t.Move(2 * 48 - 9, 2 * 48 - 5);
    EXPECT_EQ(PatternPicture(t.Board()), "####### #.A...# #B....# #######");
    m.ImageMainMouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0);
    EXPECT_FALSE(t.main->TestPlay().DragActive());

    // Esc, No: the pattern from before the test comes back, no undo step, the hint returns.
    t.prompts.Answers = {TAnswer::No};
    m.FormKeyPress(Qt::Key_Escape);
    EXPECT_EQ(t.prompts.Log.back(), "YesNo: Do you want to keep this modified pattern as O.P.?");
    EXPECT_FALSE(t.main->Renderer().Flags.TestModeActive);
    EXPECT_EQ(PatternPicture(t.Board()), "####### #..A..# #.B...# #######");
    EXPECT_FALSE(m.Menu("MenuUndo")->isEnabled());
    EXPECT_EQ(m.StatusText(2), "before");
    EXPECT_TRUE(m.Menu("MenuTest")->isEnabled());
}

TEST(TestMode, KeepingTheResultIsOneUndoStep) {
    TestPlay t("####### #..A..# #######");
    TFormMain& m = *t.main;
    m.MenuTestClick();
    m.ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 3 * 48 + 20, 60);
    t.Move(4 * 48 + 20, 60);
    EXPECT_EQ(PatternPicture(t.Board()), "####### #...A.# #######");
    t.prompts.Answers = {TAnswer::Yes};
    m.FormKeyPress(Qt::Key_Escape);
    EXPECT_EQ(PatternPicture(t.Board()), "####### #...A.# #######");
    EXPECT_TRUE(t.state->Document.Modified());
    EXPECT_EQ(t.Undo(), "&Undo O.P. Modification");
    m.MenuUndoClick();
    EXPECT_EQ(PatternPicture(t.Board()), "####### #..A..# #######");
}

TEST(TestMode, MoveStepWheelAndW) {
    // Move step 2: one drag step moves an ordinary tile one cell (the start cell is then empty).
    TestPlay t("######## #...A..# #..B...# ########");
    TFormMain& m = *t.main;
    t.Board().MoveStep = 2;
    m.MenuTestClick();
    m.ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 4 * 48 + 20, 60);
    t.Move(5 * 48 + 20, 60);
    EXPECT_EQ(PatternPicture(t.Board()), "######## #....A.# #..B...# ########");
    m.ImageMainMouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0);

    // W turns the wheel on (menu check follows); then a press starts no drag and the wheel
    // moves the tile under the pointer: up, or sideways while a button is held.
    m.FormKeyPress(Qt::Key_W);
    EXPECT_TRUE(m.Menu("MenuWheel")->isChecked());
    EXPECT_EQ(t.state->EditorConfig.UseMouseWheel, 1);
    m.ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 3 * 48 + 20, 2 * 48 + 20);
    EXPECT_FALSE(t.main->TestPlay().DragActive());
    m.FormMouseWheel(1, Qt::NoButton, 3 * 48 + 20, 2 * 48 + 20);
    EXPECT_EQ(PatternPicture(t.Board()), "######## #..B.A.# #......# ########");
    m.FormMouseWheel(-1, Qt::LeftButton, 3 * 48 + 20, 48 + 20);
    EXPECT_EQ(PatternPicture(t.Board()), "######## #...BA.# #......# ########");
    t.prompts.Answers = {TAnswer::No};
    m.FormKeyPress(Qt::Key_Escape);
    EXPECT_TRUE(m.Menu("MenuWheel")->isChecked()) << "the option stays as toggled";
}

TEST(TestMode, ABoardThatCannotBeScrambledIsPlayedAsItIs) {
    TestPlay t("###### #....# ######");
    t.state->EditorConfig.ScrambleBeforeTest = 1;
    t.main->MenuTestClick();
    EXPECT_EQ(t.prompts.Log.back(), "Warn: Unable to scramble the board.");
    EXPECT_TRUE(t.main->Renderer().Flags.TestModeActive);
    EXPECT_FALSE(t.main->TestPlay().Scrambling());

    // A board that can be scrambled starts elsewhere; No brings the arrangement back.
    TestPlay s("######## #ABC...# #DE....# ########");
    s.state->EditorConfig.ScrambleBeforeTest = 1;
    const std::string before = PatternPicture(s.Board());
    s.main->MenuTestClick();
    EXPECT_NE(PatternPicture(s.Board()), before);
    s.prompts.Answers = {TAnswer::No};
    s.main->FormKeyPress(Qt::Key_Escape);
    EXPECT_EQ(PatternPicture(s.Board()), before);
}

} // namespace
} // namespace quindelo
