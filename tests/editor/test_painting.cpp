// SPDX-License-Identifier: MIT
// Painting by dragging with the tile, empty-space and block pens, and the tool button of the
// active pen shown pressed.
#include "editor_window.h"

#include "editor/UnitTiles.h"

#include <QAction>
#include <QToolButton>

namespace quindelo {
namespace {

using test::PatternPicture;

struct Editor : test::TEditorWindow {
    using TEditorWindow::TEditorWindow;
    // A stroke through the middles of the given cells, one pointer event per cell.
    void Stroke(std::initializer_list<std::pair<int, int>> cells, Qt::MouseButton button = Qt::LeftButton) {
        auto it = cells.begin();
        main->ImageMainMouseDown(button, Qt::NoModifier, 48 * (it->first - 1) + 24, 48 * (it->second - 1) + 24);
        for (++it; it != cells.end(); ++it)
            main->ImageMainMouseMove(button, Qt::NoModifier, 48 * (it->first - 1) + 24, 48 * (it->second - 1) + 24);
        const auto& last = *(cells.end() - 1);
        main->ImageMainMouseUp(button, Qt::NoModifier, 48 * (last.first - 1) + 24, 48 * (last.second - 1) + 24);
    }
    std::string Picture() const { return PatternPicture(state->Document.Board()); }
};

TEST(Painting, AStrokeIsOneUndoStepWithTheClicksRules) {
    Editor e("######## #......# #......# ########");
    const std::string before = e.Picture();
    e.main->MenuBlockClick();
    // A fast stroke: one pointer event from (2,2) to (7,2) paints every cell between.
    e.Stroke({{2, 2}, {7, 2}});
    EXPECT_EQ(e.Picture(), "######## ######## #......# ########");
    EXPECT_EQ(e.main->Menu("MenuUndo")->text(), "&Undo Tile Insertion");
    e.main->MenuUndoClick();
    EXPECT_EQ(e.Picture(), before);

    // A tile pen paints tiles and skips the ring as a click does; the right button paints blocks.
    e.state->CurrentPen = 3; // C
    e.Stroke({{1, 3}, {2, 3}, {3, 3}, {4, 3}});
    EXPECT_EQ(e.Picture(), "######## #......# #CCC...# ########");
    e.Stroke({{5, 2}, {5, 3}}, Qt::RightButton);
    EXPECT_EQ(e.Picture(), "######## #...#..# #CCC#..# ########");
    e.main->MenuUndoClick();
    EXPECT_EQ(e.Picture(), "######## #......# #CCC...# ########");
}

TEST(Painting, MovingWithoutAButtonOrOnlyOnTheRingChangesNothing) {
    Editor e("####### #.....# #######");
    e.main->MenuEmptyClick();
    // No button held: hover only.
    e.main->ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 24, 24);
    e.main->ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 5 * 48, 24);
    // A stroke along the ring paints nothing and takes no undo step.
    e.Stroke({{1, 1}, {7, 1}});
    EXPECT_FALSE(e.main->Menu("MenuUndo")->isEnabled());
    EXPECT_FALSE(e.state->Document.Modified());
}

TEST(ToolColumn, TheActivePensButtonIsPressed) {
    Editor e("##### #...# #####");
    auto pressed = [&] {
        QStringList names;
        for (const char* n : {"ToolButtonSingleTile", "ToolButtonLinkTile", "ToolButtonPicTile", "ToolButtonJump",
                              "ToolButtonTurn", "ToolButtonLink"})
            if (e.main->ToolButton(n)->isChecked()) names << n;
        return names.join(",");
    };
    EXPECT_EQ(pressed(), "ToolButtonSingleTile"); // tile 1 at start
    e.main->MenuJumpClick();
    EXPECT_EQ(pressed(), "ToolButtonJump");
    e.main->ToolButton("ToolButtonTurn")->click();
    EXPECT_EQ(pressed(), "ToolButtonTurn");
    e.main->ToolButton("ToolButtonTurn")->click(); // clicking it again keeps it pressed
    EXPECT_EQ(pressed(), "ToolButtonTurn");
    const struct {
        uint8_t pen;
        const char* button;
    } tiles[] = {{5, "ToolButtonSingleTile"}, {41, "ToolButtonSingleTile"}, {12, "ToolButtonLinkTile"},
                 {45, "ToolButtonLinkTile"},  {6, "ToolButtonPicTile"},     {50, "ToolButtonPicTile"},
                 {PenBoardBlock, "ToolButtonSingleTile"}, {PenLink, "ToolButtonLink"}};
    for (const auto& t : tiles) {
        e.state->CurrentPen = t.pen;
        e.main->ShowPenImage();
        EXPECT_EQ(pressed(), t.button) << int(t.pen);
    }
}

} // namespace
} // namespace quindelo
