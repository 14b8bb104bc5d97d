// SPDX-License-Identifier: MIT
// The area pen and the area commands in the main window: selecting and moving as one undo step,
// copy and paste through the system clipboard (across a New board), mirror and rotation of the
// whole board with their refusals, boards as text, and the clipboard's own MIME type.
#include "editor_window.h"

#include "editor/AreaClipboard.h"
#include "editor/BoardImage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <cstring>
#include <map>
#include <memory>

namespace quindelo {
namespace {

using test::BoardFromPicture;
using test::PatternPicture;

// A window fixture whose helpers work in board cells rather than pixels. A cell is 48 pixels
// square on screen, and cell (1, 1) is the top-left ring cell.
struct Editor : test::TEditorWindow {
    using TEditorWindow::TEditorWindow;
    // Hands out a writable record through test::SetUpBoard, so a test can replace the whole board,
    // as it does after New.
    TBoardRecord& Board() { return test::SetUpBoard(state->Document); }
    // Takes a raw byte copy of the whole record; two equal strings mean nothing in the record
    // changed.
    std::string Bytes() const {
        return std::string(reinterpret_cast<const char*>(&state->Document.Board()), sizeof(TBoardRecord));
    }
    // A drag with the left button from the middle of cell (x1, y1) to the middle of (x2, y2).
    void Drag(int x1, int y1, int x2, int y2) {
        // The middle of cell x is at pixel 48 * (x - 1) + 24, so cell 3 gives 120.
        main->ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 48 * (x1 - 1) + 24, 48 * (y1 - 1) + 24);
        main->ImageMainMouseMove(Qt::LeftButton, Qt::NoModifier, 48 * (x2 - 1) + 24, 48 * (y2 - 1) + 24);
        main->ImageMainMouseUp(Qt::LeftButton, Qt::NoModifier, 48 * (x2 - 1) + 24, 48 * (y2 - 1) + 24);
    }
    void Hover(int x, int y) {
        main->ImageMainMouseMove(Qt::NoButton, Qt::NoModifier, 48 * (x - 1) + 24, 48 * (y - 1) + 24);
    }
    // A click is a drag of zero length: press, move and release all on the same cell.
    void Click(int x, int y) { Drag(x, y, x, y); }
    // The Undo item's text names the last recorded step, which is how the tests tell which step
    // was taken.
    QString Undo() { return main->Menu("MenuUndo")->text(); }
    QString Hint() { return main->StatusText(2); }
};

// The elements hold no comparison of their own: their bytes decide.
template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // Empty vectors are handled on their own because data() may then be null, and memcmp with a
    // null pointer is undefined even for zero bytes.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
bool Same(const TAreaContent& a, const TAreaContent& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Cells == b.Cells && a.Tiles == b.Tiles &&
           a.Text == b.Text && SameBytes(a.Links, b.Links) && SameBytes(a.Jumps, b.Jumps) &&
           SameBytes(a.Turns, b.Turns);
}

// Rows are separated by spaces, '#' is the ring and '.' is an empty cell. The board is 8 x 6, with
// four lettered tiles in the top-left 2 x 2 of the inside; the Cut test reads B back as tile 2 and
// D as tile 4.
constexpr std::string_view kBoard = "######## #AB....# #CD....# #......# #......# ########";

TEST(AreaPen, SelectingThenMovingIsOneUndoStepAndTheSelectionFollows) {
    Editor e(kBoard);
    const std::string before = e.Bytes();
    const QImage surface = e.main->Renderer().Surface().copy();
    e.main->Menu("MenuSelectArea")->trigger();
    EXPECT_EQ(e.Hint(), "Drag over the board to select an Area");
    EXPECT_TRUE(e.main->ToolButton("ToolButtonArea")->isChecked());
    // From the ring into the board: the ring is never selected.
    e.Drag(1, 1, 3, 3);
    // The drag started on ring cell (1, 1) but the selection starts at (2, 2). The frame at pixels
    // 48, 48 with size 96 is the same 2 x 2 cells.
    EXPECT_EQ(e.main->AreaPen().Selection(), (TArea{2, 2, 2, 2}));
    EXPECT_EQ(e.Hint(), "Area 2 \u00D7 2: drag it to move it, Ctrl+C copies, Ctrl+X cuts, Del clears");
    EXPECT_EQ(e.main->ImageMain()->Frame(), QRect(48, 48, 96, 96));
    EXPECT_EQ(e.Bytes(), before) << "selecting changes nothing";
    EXPECT_EQ(e.main->Renderer().Surface(), surface) << "the frame is drawn over the board, not into it";

    // Far to the right and down: it stops at the ring.
    e.main->ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 48 + 24, 48 + 24);
    // The press at (2, 2) lies inside the selection, so it grabs the area. Moving to cell (10, 4)
    // would put its left edge at 10, but columns 2 to 7 are the inside, so the area stops at
    // column 6. The rows move by 2, from 2 to 4.
    e.main->ImageMainMouseMove(Qt::LeftButton, Qt::NoModifier, 48 * 9 + 24, 48 * 3 + 24);
    EXPECT_EQ(e.Bytes(), before) << "the move is only a preview until the release";
    EXPECT_EQ(e.main->ImageMain()->Frame(), QRect(48 * 5, 48 * 3, 96, 96));
    e.main->ImageMainMouseUp(Qt::LeftButton, Qt::NoModifier, 48 * 9 + 24, 48 * 3 + 24);
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #......# #......# #....AB# #....CD# ########");
    EXPECT_EQ(e.Undo(), "&Undo Area Move");
    // The selection follows the moved area to (6, 4), and the whole press-move-release is a single
    // undo step.
    EXPECT_EQ(e.main->AreaPen().Selection(), (TArea{6, 4, 2, 2}));
    e.main->MenuUndoClick();
    EXPECT_EQ(e.Bytes(), before);

    // A click outside drops the selection, and so does Esc.
    e.main->AreaPen().Select({3, 3, 2, 2});
    // Cell (6, 5) lies outside the 2 x 2 selection at (3, 3), so the click drops it.
    e.Click(6, 5);
    EXPECT_TRUE(e.main->AreaPen().Selection().Empty());
    EXPECT_TRUE(e.main->ImageMain()->Frame().isEmpty());
    e.main->AreaPen().Select({3, 3, 2, 2});
    e.main->FormKeyPress(Qt::Key_Escape);
    EXPECT_TRUE(e.main->AreaPen().Selection().Empty());
    EXPECT_EQ(e.Hint(), "Drag over the board to select an Area");

    // Another pen: no frame is left behind, and a click paints as always.
    e.main->AreaPen().Select({3, 3, 2, 2});
    // Switching to another pen clears the frame. The next click then paints cell value 1 with the
    // block pen.
    e.main->MenuBlockClick();
    EXPECT_TRUE(e.main->ImageMain()->Frame().isEmpty());
    e.Click(4, 4);
    EXPECT_EQ(e.state->Document.Board().Cells.At(4, 4), 1);
    EXPECT_EQ(e.Undo(), "&Undo Tile Insertion");
}

TEST(AreaPen, CopyThenPasteOnANewBoardFloatsUntilEscAndEachClickIsOneStep) {
    Editor e(kBoard);
    e.main->MenuSelectAreaClick();
    // Selects the AB/CD square.
    e.Drag(2, 2, 3, 3);
    e.main->Menu("MenuCopy")->trigger();
    // Copy puts both the area's own MIME type and plain text on the system clipboard.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(kAreaMimeType));
    EXPECT_TRUE(data->hasText());

    e.main->MenuNewClick(); // unmodified: no question
    EXPECT_TRUE(e.main->AreaPen().Selection().Empty()) << "another board drops the selection";
    EXPECT_TRUE(e.main->ImageMain()->Frame().isEmpty());
    EXPECT_EQ(e.Hint(), "Drag over the board to select an Area");
    // The record is replaced directly and redrawn, giving an open 8 x 6 board. The hover decides
    // where the pasted area will float.
    e.Board() = *test::OpenBoard(8, 6);
    e.main->DrawBoard(true);
    e.Hover(5, 4);
    const QImage surface = e.main->Renderer().Surface().copy();
    e.main->Menu("MenuPaste")->trigger();
    ASSERT_TRUE(e.main->AreaPen().Floating());
    // Hovering on (5, 4) puts the floating area's top-left on that cell, which is pixels 48 * 4
    // and 48 * 3.
    EXPECT_EQ(e.main->ImageMain()->FloatingAt(), QPoint(48 * 4, 48 * 3));
    EXPECT_EQ(e.main->ImageMain()->Floating().size(), QSize(96, 96));
    EXPECT_EQ(e.main->Renderer().Surface(), surface) << "the floating area is drawn over the board";
    // Past the ring, it stays inside.
    e.Hover(8, 6);
    EXPECT_EQ(e.main->ImageMain()->FloatingAt(), QPoint(48 * 5, 48 * 3));
    e.Click(8, 6);
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #......# #......# #....AB# #....CD# ########");
    EXPECT_EQ(e.Undo(), "&Undo Area Paste");
    // The area still floats after each placing, so a second click places another copy as its own
    // step.
    e.Click(2, 2);
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #AB....# #CD....# #....AB# #....CD# ########");
    EXPECT_TRUE(e.main->AreaPen().Floating());
    e.main->FormKeyPress(Qt::Key_Escape);
    EXPECT_FALSE(e.main->AreaPen().Floating());
    EXPECT_TRUE(e.main->ImageMain()->Floating().isNull());
    // Esc ended the floating area first, so this undo removes only the second placing.
    e.main->MenuUndoClick();
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #......# #......# #....AB# #....CD# ########");

    // A floating area turns with Mirror and Rotate and is placed turned; the board waits.
    const std::string before = e.Bytes();
    const QString undo = e.Undo();
    e.main->Menu("MenuPaste")->trigger();
    e.main->Menu("MenuMirrorLeftRight")->trigger();
    e.main->Menu("MenuRotateClockwise")->trigger();
    ASSERT_TRUE(e.main->AreaPen().Floating());
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_EQ(e.Undo(), undo);
    e.Click(2, 2);
    // AB/CD mirrored is BA/DC, turned clockwise DB/CA.
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #DB....# #CA....# #....AB# #....CD# ########");
    e.main->FormKeyPress(Qt::Key_Escape);
}

TEST(AreaPen, CutAndDeleteAreOneStepEachAndWithoutASelectionDoNothing) {
    Editor e(kBoard);
    const std::string before = e.Bytes();
    e.main->MenuSelectAreaClick();
    // With no selection, Cut and Delete change nothing and record no undo step.
    e.main->MenuCutClick();
    e.main->MenuDeleteClick();
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_FALSE(e.main->Menu("MenuUndo")->isEnabled());
    // A one-column area holding A and C.
    e.main->AreaPen().Select({2, 2, 1, 2});
    e.main->Menu("MenuDelete")->trigger();
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #.B....# #.D....# #......# #......# ########");
    EXPECT_EQ(e.Undo(), "&Undo Area Delete");
    // Column 3 holds B and D. The clipboard then holds a 1-wide area with tiles 2 and 4 from top
    // to bottom.
    e.main->AreaPen().Select({3, 2, 1, 2});
    e.main->Menu("MenuCut")->trigger();
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #......# #......# #......# #......# ########");
    EXPECT_EQ(e.Undo(), "&Undo Area Cut");
    TAreaContent cut;
    ASSERT_TRUE(AreaFromClipboard(cut));
    EXPECT_EQ(cut.Width, 1);
    EXPECT_EQ(cut.TileAt(1, 1), 2);
    EXPECT_EQ(cut.TileAt(1, 2), 4);
}

TEST(AreaCommands, MirrorOfTheWholeBoardIsOneStepThatUndoes) {
    const struct {
        const char* menu;
        const char* undo;
        TTransform t;
    } cases[] = {{"MenuMirrorLeftRight", "&Undo Mirror Left-Right", TTransform::MirrorLeftRight},
                 {"MenuMirrorTopBottom", "&Undo Mirror Top-Bottom", TTransform::MirrorTopBottom},
                 {"MenuRotateClockwise", "&Undo Rotate Clockwise", TTransform::RotateClockwise},
                 {"MenuRotateAnticlockwise", "&Undo Rotate Anticlockwise", TTransform::RotateAnticlockwise}};
    for (const auto& c : cases) {
        Editor e(kBoard);
        const std::string before = e.Bytes();
        // The expected board is built by TransformBoard on a copy; its empty return means the
        // transform is allowed. The menu result must then match that copy byte for byte.
        auto expected = std::make_unique<TBoardRecord>(e.state->Document.Board());
        ASSERT_EQ(TransformBoard(*expected, c.t), "");
        e.main->Menu(c.menu)->trigger();
        EXPECT_EQ(e.Bytes(), std::string(reinterpret_cast<const char*>(expected.get()), sizeof(TBoardRecord)))
            << c.menu;
        EXPECT_EQ(e.Undo(), c.undo);
        e.main->MenuUndoClick();
        EXPECT_EQ(e.Bytes(), before) << c.menu;
    }
    // With a selection, only the selection turns.
    Editor e(kBoard);
    e.main->MenuSelectAreaClick();
    // With a 2 x 2 selection, Mirror swaps only A with B and C with D, and the selection keeps its
    // place.
    e.main->AreaPen().Select({2, 2, 2, 2});
    e.main->MenuMirrorLeftRightClick();
    EXPECT_EQ(PatternPicture(e.state->Document.Board()),
              "######## #BA....# #DC....# #......# #......# ########");
    EXPECT_EQ(e.main->AreaPen().Selection(), (TArea{2, 2, 2, 2}));
}

TEST(AreaCommands, ARefusedRotationSaysWhyAndChangesNothing) {
    // The board is 20 wide and 4 high. A clockwise turn would make it 20 high, which is over the
    // 15-row limit the message gives.
    Editor e("####################"
             " #AB................#"
             " #..................#"
             " ####################");
    const std::string before = e.Bytes();
    e.main->MenuRotateClockwiseClick();
    ASSERT_EQ(e.prompts.Log.size(), 1u);
    EXPECT_EQ(e.prompts.Log[0],
              "Warn: The board cannot be rotated: it is 20 cells wide, and a board is at most "
              "15 cells high.");
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_FALSE(e.main->Menu("MenuUndo")->isEnabled());
    // A refusal leaves the board unmodified and records no undo step.
    EXPECT_FALSE(e.state->Document.Modified());

    // A rotated area that would cross the ring.
    e.prompts.Log.clear();
    e.main->MenuSelectAreaClick();
    // A 4 x 2 area becomes 2 x 4 when turned, but the board has only two inside rows, so the
    // turned area would reach the ring.
    e.main->AreaPen().Select({2, 2, 4, 2});
    e.main->MenuRotateAnticlockwiseClick();
    ASSERT_EQ(e.prompts.Log.size(), 1u);
    EXPECT_EQ(e.prompts.Log[0],
              "Warn: The rotated area would be 2 x 4 cells and would cross the board's ring; "
              "move it away from the edge first.");
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_EQ(e.main->AreaPen().Selection(), (TArea{2, 2, 4, 2}));
}

TEST(AreaCommands, BoardsAsTextThroughTheClipboard) {
    Editor e(kBoard);
    e.main->MenuCopyBoardTextClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), BoardToText(e.state->Document.Board()));
    // What the text holds exactly.
    auto expected = std::make_unique<TBoardRecord>(e.state->Document.Board());
    // The text keeps only what NormaliseBoardForText leaves, so a board pasted from text equals
    // the normalised record, not the original.
    NormaliseBoardForText(*expected);
    const std::string board(reinterpret_cast<const char*>(expected.get()), sizeof(TBoardRecord));

    // Pasted on a modified board: New's question first; Cancel keeps everything.
    e.main->MenuNewClick();
    test::SetUpNameModified(e.state->Document, "", true);
    // Cancel on New's save question stops the paste. No discards the board and pastes, leaving an
    // unnamed, unmodified board with no undo step.
    e.prompts.Answers = {TAnswer::Cancel};
    e.main->MenuPasteBoardTextClick();
    EXPECT_TRUE(e.state->Document.Modified());
    e.prompts.Answers = {TAnswer::No};
    e.main->MenuPasteBoardTextClick();
    EXPECT_EQ(e.Bytes(), board);
    EXPECT_EQ(e.state->Document.FileName(), "");
    EXPECT_FALSE(e.state->Document.Modified());
    EXPECT_FALSE(e.main->Menu("MenuUndo")->isEnabled());
    EXPECT_EQ(e.prompts.Log, (std::vector<std::string>{"YesNoCancel: Do you want to save this Board?",
                                                       "YesNoCancel: Do you want to save this Board?"}));

    // Not a board: the reader's place and reason; an area: said so. Paste then finds no area in
    // the text that is no board.
    e.prompts.Log.clear();
    QGuiApplication::clipboard()->setText("no board here");
    e.main->MenuPasteBoardTextClick();
    ASSERT_EQ(e.prompts.Log.size(), 1u);
    // rfind with position 0 tests for a prefix, because the column number that follows depends on
    // the reader.
    EXPECT_EQ(e.prompts.Log[0].rfind("Error: The clipboard holds no board: line 1, column ", 0), 0u)
        << e.prompts.Log[0];
    e.main->MenuPasteClick();
    EXPECT_EQ(e.prompts.Log.back(), "Message: The clipboard holds no board area.");
    EXPECT_EQ(e.Bytes(), board);
    // With an area on the clipboard, pasting a whole board is refused with a pointer to Paste.
    PutAreaOnClipboard(CopyArea(e.state->Document.Board(), {2, 2, 2, 2}));
    e.main->MenuPasteBoardTextClick();
    EXPECT_EQ(e.prompts.Log.back(),
              "Message: The clipboard holds a board area, not a whole board: Edit \u203A Paste places it.");
}

TEST(AreaClipboard, ContentRoundTripsThroughOurTypeAndPlainText) {
    auto board = BoardFromPicture(kBoard);
    test::AddLink(*board, 2, 2, 3, 2);
    const TAreaContent content = CopyArea(*board, {2, 2, 3, 2});
    ASSERT_FALSE(content.Empty());
    // The MIME data carries the same text under the area's own type and as plain text.
    std::unique_ptr<QMimeData> data(AreaMimeData(content));
    EXPECT_EQ(data->data(kAreaMimeType).toStdString(), AreaToText(content));
    EXPECT_EQ(data->text().toStdString(), AreaToText(content));
    TAreaContent back;
    ASSERT_TRUE(AreaFromMimeData(data.get(), back));
    EXPECT_TRUE(Same(back, content));

    // Plain text alone: an area's, or a whole board's, whose inside becomes the area.
    QMimeData text;
    text.setText(QString::fromStdString(AreaToText(content)));
    back = {};
    ASSERT_TRUE(AreaFromMimeData(&text, back));
    EXPECT_TRUE(Same(back, content));
    text.setText(QString::fromStdString(BoardToText(*board)));
    ASSERT_TRUE(AreaFromMimeData(&text, back));
    EXPECT_TRUE(Same(back, CopyArea(*board, InteriorArea(*board))));
    // Text that is neither an area nor a board is refused, and so is null MIME data.
    text.setText("ABCD");
    EXPECT_FALSE(AreaFromMimeData(&text, back));
    EXPECT_FALSE(AreaFromMimeData(nullptr, back));
}

TEST(AreaCommands, NewItemsFollowTheOldOnesAndNoShortcutIsTakenTwice) {
    Editor e;
    QStringList edit, tools;
    // Separators show as "-", so the joined strings record both the order of the items and where
    // the groups break.
    for (QAction* a : e.main->TopMenu("&Edit")->actions())
        edit << (a->isSeparator() ? "-" : a->text());
    for (QAction* a : e.main->TopMenu("&Tools")->actions())
        tools << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(edit.join("|"),
              "&Undo|-|&Board Size ..|Board &Info ..|&Move Step ..|-|I&nsert|-|Select &Area|&Copy|"
              "Cu&t|&Paste|&Delete|Copy Board as Te&xt|Paste Board &from Text");
    EXPECT_EQ(tools.join("|"), "&Displace ..|S&napshot|-|&Test ..|Analyse ..|-|&Mirror Left-Right|"
                               "Mirror T&op-Bottom|&Rotate Clockwise|Rotate &Anticlockwise");
    const std::map<QString, QString> keys = {{"MenuSelectArea", "Ctrl+R"},
                                             {"MenuCopy", "Ctrl+C"},
                                             {"MenuCut", "Ctrl+X"},
                                             {"MenuPaste", "Ctrl+V"},
                                             {"MenuDelete", "Del"}};
    for (const auto& [name, key] : keys)
        EXPECT_EQ(e.main->Menu(name)->shortcut().toString(QKeySequence::PortableText), key)
            << name.toStdString();
    // Every shortcut of the window, its actions and its submenus' included, is used once.
    std::map<QString, QString> seen;
    // Every QAction under the window is checked, including those of submenus. Each key sequence
    // may belong to one action only, and the map keeps the first owner for the failure message.
    for (QAction* a : e.main->findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) {
            const QString key = k.toString(QKeySequence::PortableText);
            EXPECT_FALSE(seen.count(key)) << key.toStdString() << ": " << a->objectName().toStdString()
                                          << " and " << seen[key].toStdString();
            seen[key] = a->objectName();
        }
}

} // namespace
} // namespace quindelo
