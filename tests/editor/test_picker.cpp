// SPDX-License-Identifier: MIT
// The tile picker: which pen each image chooses, where the images sit, and the 57 pen pictures
// composed from the graphics pool.
#include "editor/PickerImages.h"
#include "editor/UnitTiles.h"
#include "editor_test_support.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace quindelo {
namespace {

// Folder of the test application's graphics, built from the compile-time define
// QUINDELO_TEST_APPFOLDER; the picker tests load their board and tile sets from here.
const std::filesystem::path kGraphics = QUINDELO_TEST_APPFOLDER "/Graphics";

// Loads the default board and tile sets once, on the first call, through the function-local
// static; every later caller gets the same pool. Tests that need changed graphics copy it first,
// as the fixture and LinkPictureShowsNoBlock do.
const TGraphicsPool& DefaultPool() {
    static const TGraphicsPool pool = [] {
        TGraphicsPool p;
        LoadGraphics(p, kGraphics, "GB - Default", "TS - Default");
        return p;
    }();
    return pool;
}

// Pixel-wise equality regardless of the image formats.
bool SamePixels(const QImage& a, const QImage& b) {
    // The size test comes first, and both sides are converted to one format, so two images that
    // differ only in storage format still compare equal pixel by pixel.
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Reads straight alpha after conversion to ARGB32; an image with no pixels counts as fully
// transparent.
bool FullyTransparent(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0) return false;
    return true;
}

// Sends a left press and then a release at the widget's centre straight to the widget with
// sendEvent, so the click has taken effect when this returns; the release carries no held buttons.
void Click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// Sends only a key press with no release; the picker acts on the press.
void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Each test gets a fresh fake host holding a copy of the default pool, with pen 7 current so the
// tests can tell whether a choice changed it.
class TilePicker : public ::testing::Test {
  protected:
    TilePicker() {
        host.PoolData = DefaultPool();
        host.StateData.CurrentPen = 7;
    }
    // Images are named "Image" plus their number padded to two digits, e.g. 5 gives "Image05";
    // returns null when no child has that name.
    TPickerImage* Image(TFormTiles& form, int number) {
        return form.findChild<TPickerImage*>(QStringLiteral("Image%1").arg(number, 2, 10, QLatin1Char('0')));
    }
    test::TFakeHost host;
};

TEST_F(TilePicker, ClickingAnImageChoosesItsPenAndCloses) {
    // The cases cover all three pages, including the Empty Space (51) and Board Block (52) images
    // on page 0.
    const struct { int Page, Number; } cases[] = {{0, 41}, {1, 12}, {0, 52}, {0, 51}, {2, 50}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        // Reset for each case, since the previous case's click changed the pen and logged
        // ShowPenImage.
        host.StateData.CurrentPen = 7;
        host.Calls.clear();
        TFormTiles form(host);
        form.SetActivePage(c.Page);
        form.show();
        TPickerImage* image = Image(form, c.Number);
        ASSERT_NE(image, nullptr);
        // Guards that the click lands on an image of the page being shown, not on a hidden one.
        ASSERT_EQ(image->parentWidget(), form.PageControl->currentWidget()) << "not on the active page";
        Click(image);
        EXPECT_EQ(host.StateData.CurrentPen, c.Number);
        EXPECT_EQ(host.Calls, std::vector<std::string>{"ShowPenImage"});
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

TEST_F(TilePicker, EnterEscAndCancelLeaveThePen) {
    enum { OnDialog, OnButton, CancelClick };
    const struct {
        int Target, Key;
    } cases[] = {{OnDialog, Qt::Key_Return},
                 {OnDialog, Qt::Key_Escape},
                 {OnButton, Qt::Key_Enter},
                 {OnButton, Qt::Key_Escape},
                 {CancelClick, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Target << " " << c.Key);
        TFormTiles form(host);
        form.show();
        // A fresh dialog's result already equals Rejected, so it is set to -1 first; Rejected must
        // then come from the key or the click.
        form.setResult(-1);
        if (c.Target == OnDialog)
            PressKey(&form, c.Key);
        else if (c.Target == OnButton)
            PressKey(form.ButtonCancel, c.Key);
        else
            form.ButtonCancel->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        // Cancelling leaves the fixture's pen 7 and calls nothing on the host.
        EXPECT_EQ(host.StateData.CurrentPen, 7);
        EXPECT_TRUE(host.Calls.empty());
    }
}

// The first arrow key shows the focus frame on the current pen (or the page's first image); the
// arrows move it over the page's grid and its gaps; Space chooses the framed image.
TEST_F(TilePicker, ArrowKeysMoveAFrameAndSpaceChooses) {
    // Framed is the image expected to carry the frame after the keys. Pen 7 has no image on page
    // 0, so the first key only frames image 1 there; with pen 31, which is on page 0, the frame
    // starts on 31.
    const struct {
        int Page, Pen;
        std::vector<int> Keys;
        int Framed;
    } cases[] = {
        {0, 7, {Qt::Key_Right}, 1}, // shows the frame only
        {0, 7, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, 11},
        {0, 7, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}, 41}, // nearest image of the row
        {0, 7, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}, 52},
        {0, 7, {Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}, 1}, // stops at the edges
        {0, 31, {Qt::Key_Down}, 31},                         // starts on the current pen
        {0, 31, {Qt::Key_Down, Qt::Key_Down}, 41},           // the nearest image of the next row
        {2, 28, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right}, 19},
        {1, 45, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Page << " " << c.Pen << " " << c.Framed);
        host.StateData.CurrentPen = static_cast<uint8_t>(c.Pen);
        host.Calls.clear();
        TFormTiles form(host);
        form.SetActivePage(c.Page);
        form.show();
        // Zero means no frame; a freshly opened form shows none.
        EXPECT_EQ(form.FramedImage(), 0);
        for (const int key : c.Keys)
            PressKey(form.ButtonCancel, key);
        EXPECT_EQ(form.FramedImage(), c.Framed);
        // The frame is a visible widget 4 pixels larger than the image on every side, e.g. image
        // 41 at (25,105,32,32) gives (21,101,40,40); exactly one must match.
        const auto frames = form.PageControl->currentWidget()->findChildren<QWidget*>();
        const QRect around = Image(form, c.Framed)->geometry().adjusted(-4, -4, 4, 4);
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                                [&](QWidget* w) { return w->isVisible() && w->geometry() == around; }),
                  1);
        EXPECT_TRUE(form.isVisible());
        // Space sent to the form chooses the framed image, just as a click does.
        PressKey(&form, Qt::Key_Space);
        EXPECT_EQ(host.StateData.CurrentPen, c.Framed);
        EXPECT_EQ(host.Calls, std::vector<std::string>{"ShowPenImage"});
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

// With the frame shown, Enter and Esc still cancel; each opening hides the frame again; Page Up
// and Page Down turn the page, the frame keeping its place where the page has an image there.
TEST_F(TilePicker, FrameLeavesEnterEscAndFollowsThePage) {
    // One form is reused across openings to check that each showing starts afresh.
    TFormTiles form(host);
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        form.SetActivePage(0);
        form.show();
        // From pen 7 the first Down frames image 1 at (25,25); the second moves to image 5 at
        // (25,65), right below it.
        PressKey(&form, Qt::Key_Down);
        PressKey(&form, Qt::Key_Down);
        EXPECT_EQ(form.FramedImage(), 5);
        PressKey(form.ButtonCancel, key);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(host.StateData.CurrentPen, 7);
    }
    // Reopening hides the frame again, so Space has nothing to choose and the form stays open.
    form.show();
    EXPECT_EQ(form.FramedImage(), 0);
    PressKey(&form, Qt::Key_Space);
    EXPECT_TRUE(form.isVisible()) << "no frame, nothing chosen";

    form.SetActivePage(0);
    // Traced: Down frames 1, then Downs go 5, 41 and 51, the nearest image of the bottom row;
    // Right then reaches 52.
    for (const int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})
        PressKey(&form, key);
    EXPECT_EQ(form.FramedImage(), 52);
    // Page Down turns to page 1 and moves the frame to 45; the next turn reaches page 2 with the
    // frame on 39.
    PressKey(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.PageControl->currentIndex(), 1);
    EXPECT_EQ(form.FramedImage(), 45);
    PressKey(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.FramedImage(), 39);
    PressKey(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.PageControl->currentIndex(), 2) << "the last page stays";
    // Going back to page 0 puts the frame on 52 again.
    form.SetActivePage(0);
    EXPECT_EQ(form.FramedImage(), 52);
    // Closes the form so it does not outlive the test visible.
    form.ButtonCancelClick();
}

TEST_F(TilePicker, PagesHoldTheirImagesAtTheirPlaces) {
    TFormTiles form(host);
    EXPECT_EQ(form.windowTitle(), "Select Tile ..");
    // The dialog has a fixed size; images sit at fixed pixel places on each page.
    EXPECT_EQ(form.size(), QSize(234, 286));
    EXPECT_EQ(form.ButtonCancel->text(), "&Cancel");
    ASSERT_EQ(form.PageControl->count(), 3);
    EXPECT_EQ(form.PageControl->tabText(0), " Single Set ");
    EXPECT_EQ(form.PageControl->tabText(1), " Link Set ");
    EXPECT_EQ(form.PageControl->tabText(2), " Picture Set ");

    const struct {
        int Number, Page, X, Y;
    } cases[] = {{1, 0, 25, 25},    {4, 0, 145, 25},   {5, 0, 25, 65},  {31, 0, 145, 65}, {41, 0, 25, 105},
                 {51, 0, 105, 145}, {52, 0, 145, 145}, {12, 1, 17, 17}, {13, 1, 81, 17},  {25, 1, 161, 81},
                 {42, 1, 17, 161},  {45, 1, 161, 161}, {6, 2, 9, 9},    {10, 2, 169, 9},  {28, 2, 89, 89},
                 {46, 2, 9, 169},   {50, 2, 169, 169}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        TPickerImage* image = Image(form, c.Number);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->parentWidget(), form.PageControl->widget(c.Page));
        EXPECT_EQ(image->geometry(), QRect(c.X, c.Y, 32, 32));
        EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
        // Looks for a bevel that is a direct child of the page and has a frame shape, 1 pixel
        // larger than the image on every side, e.g. image 1 at (25,25) needs (24,24,34,34).
        bool framed = false;
        for (const QFrame* bevel : image->parentWidget()->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
            framed |= bevel->frameShape() != QFrame::NoFrame &&
                      bevel->geometry() == QRect(c.X - 1, c.Y - 1, 34, 34);
        EXPECT_TRUE(framed);
    }

    // Every pen 1..52 has exactly one image, 9 + 2, 16 and 25 to the pages.
    std::set<int> seen;
    // 11 + 16 + 25 = 52. A duplicate makes insert return false; 52 distinct numbers with smallest
    // 1 and largest 52 can only be 1 to 52, each once.
    const int perPage[3] = {11, 16, 25};
    for (int page = 0; page < 3; ++page) {
        const auto images = form.PageControl->widget(page)->findChildren<TPickerImage*>();
        EXPECT_EQ(static_cast<int>(images.size()), perPage[page]);
        for (const TPickerImage* image : images)
            EXPECT_TRUE(seen.insert(image->Number()).second) << image->Number();
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 52);

    // Only the two special images carry tooltips; tile images have none.
    EXPECT_EQ(Image(form, 51)->toolTip(), "Empty Space");
    EXPECT_EQ(Image(form, 52)->toolTip(), "Board Block");
    EXPECT_EQ(Image(form, 41)->toolTip(), "");
}

TEST_F(TilePicker, ToolButtonsChooseThePage) {
    TFormTiles form(host);
    for (const int page : {2, 1, 0}) {
        form.SetActivePage(page);
        EXPECT_EQ(form.PageControl->currentIndex(), page);
    }
    // A page index past the last falls back to page 0.
    form.SetActivePage(3);
    EXPECT_EQ(form.PageControl->currentIndex(), 0);
}

TEST_F(TilePicker, ShowsThePenPicturesAndFollowsNewGraphics) {
    TFormTiles form(host);
    // Pens run from 1 to 57; out-of-range numbers give null images.
    EXPECT_TRUE(form.PenImage(0).isNull());
    EXPECT_TRUE(form.PenImage(58).isNull());
    const TPickerImages built = BuildPickerImages(DefaultPool());
    for (const int pen : {1, 14, 41, 51, 52, 53, 57})
        EXPECT_TRUE(SamePixels(form.PenImage(pen), built[pen])) << pen;
    EXPECT_TRUE(SamePixels(Image(form, 41)->pixmap().toImage(), built[41]));

    // Swaps the host's pool for another tile set; RebuildImages must read it anew, and the last
    // check makes sure image 41 really changed.
    TGraphicsPool other;
    LoadGraphics(other, kGraphics, "GB - Default", "TS - Editor");
    host.PoolData = other;
    form.RebuildImages();
    const TPickerImages rebuilt = BuildPickerImages(other);
    EXPECT_TRUE(SamePixels(form.PenImage(53), rebuilt[53]));
    EXPECT_TRUE(SamePixels(Image(form, 41)->pixmap().toImage(), rebuilt[41]));
    EXPECT_FALSE(SamePixels(Image(form, 41)->pixmap().toImage(), built[41]));
}

// The recipe of each composed picture: what is drawn where on the 48 x 48 cell, over the
// picture of a single block or over nothing, before it is stretched.
struct TPiece {
    // Drawn with its top-left at X, Y on the 48 x 48 cell; a negative X leaves part of the image
    // off the cell.
    QImage Image;
    int X, Y;
};

// Builds the expected picture independently of BuildPickerImages: a transparent cell, optionally
// the block with its eight border pieces, then the pieces in order so later ones lie on top, all
// scaled smoothly to 32 x 32.
QImage Composed(bool overBlock, const std::vector<TPiece>& pieces) {
    const TGraphicsPool& g = DefaultPool();
    QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    if (overBlock) {
        p.drawImage(0, 0, g.BlockImage);
        // Index 0 is unused so places[i] lines up with BlockPieces[i]; entries 1 to 4 are the
        // corners and 5 to 8 the edges.
        const QPoint places[9] = {{}, {0, 0}, {40, 0}, {0, 40}, {40, 40}, {0, 8}, {40, 8}, {8, 0}, {8, 40}};
        for (int i = 1; i <= 8; ++i)
            p.drawImage(places[i], g.BlockPieces[i]);
    }
    for (const TPiece& piece : pieces)
        p.drawImage(piece.X, piece.Y, piece.Image);
    // Painting must end before the canvas is scaled, or the scaled copy could miss the last draws.
    p.end();
    return canvas.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

TEST(PickerImages, ComposedPicturesFollowTheirRecipes) {
    const TGraphicsPool& g = DefaultPool();
    const TPickerImages images = BuildPickerImages(g);
    // Pen 0 has no picture; every real pen's picture is 32 x 32.
    EXPECT_TRUE(images[0].isNull());
    for (int pen = 1; pen <= kPenCount; ++pen)
        EXPECT_EQ(images[pen].size(), QSize(32, 32)) << pen;

    const struct {
        int Pen;
        bool OverBlock;
        std::vector<TPiece> Pieces;
    } cases[] = {
        {17, false, {{g.TileImages[17], 0, 0}}},
        {51, false, {{g.EmptySpaceImage, 0, 0}}},
        {52, true, {}},
        {53,
         false,
         {{g.TileImages[14], -24, 0},
          {g.TileImages[14], 24, 0},
          {g.LinkHalves[2][2], 8, 16},
          {g.LinkHalves[1][2], 24, 16}}},
        {54, false, {{g.TileImages[1], 0, 0}}},
        {55, true, {{g.JumpMarks[1][1], 8, 16}, {g.JumpMarks[2][1], 32, 16}}},
        {56, true, {{g.TurnMarks[1][1], 8, 8}, {g.TurnMarks[3][1], 32, 32}}},
        {57,
         true,
         {{g.Glyphs[int('T')], 8, 20}, {g.Glyphs[int('E')], 16, 20}, {g.Glyphs[int('X')], 24, 20}, {g.Glyphs[int('T')], 32, 20}}},
    };
    // Pen 53, for instance, shows the right half of tile 14 at the left and the left half at the
    // right, with two link halves on top and no block under them.
    for (const auto& c : cases)
        EXPECT_TRUE(SamePixels(images[c.Pen], Composed(c.OverBlock, c.Pieces))) << c.Pen;

    // The marks and glyphs show on the block.
    for (const int pen : {55, 56, 57})
        EXPECT_FALSE(SamePixels(images[pen], images[52])) << pen;
}

TEST(PickerImages, LinkPictureShowsNoBlock) {
    // Fills the block and its pieces, more of them than Composed draws, with magenta, so any
    // picture drawn over the block must change.
    TGraphicsPool loud = DefaultPool();
    loud.BlockImage.fill(Qt::magenta);
    for (int i = 1; i <= 20; ++i)
        loud.BlockPieces[i].fill(Qt::magenta);
    const TPickerImages normal = BuildPickerImages(DefaultPool()), withLoudBlock = BuildPickerImages(loud);
    // The link picture (53) stays equal, so it draws no block; the jump picture (55) changes,
    // which shows the magenta does reach pictures drawn over the block.
    EXPECT_TRUE(SamePixels(withLoudBlock[53], normal[53]));
    EXPECT_FALSE(SamePixels(withLoudBlock[55], normal[55]));
}

TEST(PickerImages, AnotherTileSetChangesOnlyTheTilePictures) {
    TGraphicsPool editorTiles;
    LoadGraphics(editorTiles, kGraphics, "GB - Default", "TS - Editor");
    const TPickerImages before = BuildPickerImages(DefaultPool()), after = BuildPickerImages(editorTiles);
    for (int pen = 1; pen <= kPenCount; ++pen) {
        // Pictures made from tiles must change with the tile set and all others must stay the
        // same; pens up to 50, PenLink and PenReserved are the tile-made ones.
        const bool fromTiles = pen <= 50 || pen == PenLink || pen == PenReserved;
        EXPECT_EQ(SamePixels(before[pen], after[pen]), !fromTiles) << pen;
    }
}

TEST(PickerImages, UnloadedPoolGivesBlankPictures) {
    // A default-constructed pool has no images loaded, yet every picture is still 32 x 32, only
    // fully transparent.
    const TPickerImages images = BuildPickerImages(TGraphicsPool{});
    for (int pen = 1; pen <= kPenCount; ++pen) {
        EXPECT_EQ(images[pen].size(), QSize(32, 32)) << pen;
        EXPECT_TRUE(FullyTransparent(images[pen])) << pen;
    }
    test::TFakeHost host;
    // This host never gets a pool assigned, so the form builds from an empty one.
    TFormTiles form(host); // builds its pictures from the host's empty pool
    EXPECT_TRUE(FullyTransparent(form.PenImage(PenText)));
}

} // namespace
} // namespace quindelo
