// SPDX-License-Identifier: MIT
#include "UnitTiles.h"

#include "ArrowKeys.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cstdlib>

namespace quindelo {

TPickerImage::TPickerImage(int number, QWidget* parent) : QLabel(parent), number_(number) {
    // Zero-padded to two digits; for example, number 7 gives "Image07".
    setObjectName(QStringLiteral("Image%1").arg(number, 2, 10, QLatin1Char('0')));
    setFixedSize(kPickerImageSize, kPickerImageSize);
    // The pixmap is scaled to the fixed square.
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void TPickerImage::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a click; any other button press disarms it.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TPickerImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs an armed press, a left release and the pointer still inside the image.
    // Dragging off before release cancels it. pressed_ is reset first, so each press yields at
    // most one click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) Q_EMIT clicked(number_);
}

// Image numbers by row and column (0: no image there) and the pixel positions of the columns
// and rows. The three sets follow the tile-set picture: Single is the first five codes of row 1
// and the first code of the other rows, Link columns 2..5 of rows 2..5, Picture columns 6..10.
struct TFormTiles::TPageLayout {
    // Numbers[row][column] holds 0 for an empty place. X is indexed by column and Y by row.
    const char* Caption;
    int Numbers[5][5];
    int X[5];
    int Y[5];
};

namespace {

// Bound used by SetActivePage. It equals the number of AddPage calls.
constexpr int kPageCount = 3; // Single, Link, Picture
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75, kButtonHeight = 25;
// The tab widget gets the height minus three margins and the button row: 286 - 24 - 25 = 237.
constexpr int kClientWidth = 234, kClientHeight = 286;

// The three captions carry their own spaces as padding; with the style's wide padding added
// they would not fit side by side in the narrow dialog.
class TTightTabs : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Horizontal padding inside each tab, in pixels.
        if (metric == PM_TabBarTabHSpace) return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The keyboard's focus frame: a ring in the highlight colour just outside an image's bevel,
// leaving the clicks to the images.
class TFocusFrame : public QWidget {
  public:
    explicit TFocusFrame(QWidget* parent) : QWidget(parent) {
        // Clicks fall through to the image beneath. The frame stays hidden until PlaceFrame shows
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The 2-pixel pen is centred on the line, so the rectangle is inset by 1 to keep the
        // stroke inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The frame is kPickerImageSize + 8 on each side, 3 pixels beyond the bevel.
constexpr int kFrameMargin = 4; // from the image's edge: outside the one-pixel bevel

} // namespace

TFormTiles::TFormTiles(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Select Tile .."), host_(host) {
    // The layouts are static because layouts_ keeps pointers to them after the constructor
    // returns. The three pages hold each number 1..52 exactly once (11 + 16 + 25). Numbers[0][0]
    // is non-zero on every page.
    static constexpr TPageLayout kSingle{" Single Set ",
                                         {{1, 2, 3, 4}, {5, 11, 21, 31}, {41}, {0, 0, 51, 52}},
                                         {25, 65, 105, 145},
                                         {25, 65, 105, 145}};
    static constexpr TPageLayout kLink{
        " Link Set ",
        {{12, 13, 14, 15}, {22, 23, 24, 25}, {32, 33, 34, 35}, {42, 43, 44, 45}},
        {17, 81, 121, 161},
        {17, 81, 121, 161}};
    static constexpr TPageLayout kPicture{" Picture Set ",
                                          {{6, 7, 8, 9, 10},
                                           {16, 17, 18, 19, 20},
                                           {26, 27, 28, 29, 30},
                                           {36, 37, 38, 39, 40},
                                           {46, 47, 48, 49, 50}},
                                          {9, 49, 89, 129, 169},
                                          {9, 49, 89, 129, 169}};

    setFixedSize(kClientWidth, kClientHeight);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    auto* tabStyle = new TTightTabs;
    // setStyle does not take ownership, so the style is parented to the tab widget and deleted
    // with it.
    tabStyle->setParent(PageControl);
    PageControl->tabBar()->setStyle(tabStyle);
    // Without scroll buttons or eliding, all three captions show in full.
    PageControl->setUsesScrollButtons(false);
    PageControl->setElideMode(Qt::ElideNone);
    PageControl->setGeometry(kMargin, kMargin, kClientWidth - 2 * kMargin,
                             kClientHeight - 3 * kMargin - kButtonHeight);
    // The order of the AddPage calls fixes the page indexes 0, 1 and 2 that SetActivePage and
    // layouts_ use.
    PageSingle = AddPage(kSingle);
    PageLink = AddPage(kLink);
    PagePicture = AddPage(kPicture);
    // Set after the pages, since AddPage fills Images.
    Images[PenEmptySpace]->setToolTip("Empty Space");
    Images[PenBoardBlock]->setToolTip("Board Block");

    ButtonCancel = new QPushButton("&Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonCancel->setGeometry(kClientWidth - kMargin - kButtonWidth, kClientHeight - kMargin - kButtonHeight,
                              kButtonWidth, kButtonHeight);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        // A visible frame follows to the new page. Number 0 matches nothing, so the frame keeps
        // its row and column if an image lies there. For example, from 50 at (4, 4) on Picture,
        // Single has no image at (4, 4), so the frame lands on 1.
        if (framed_) PlaceFrame(0);
    });

    // Needs every Images slot from 1 to 52 filled, which the three AddPage calls guarantee.
    RebuildImages();
    WatchKeys();
}

void TFormTiles::Activate() {
    // framed_ 0 makes the next arrow key only show the frame.
    for (QWidget* frame : frames_)
        frame->hide();
    framed_ = 0;
    framedRow_ = framedColumn_ = 0;
}

void TFormTiles::PlaceFrame(int number) {
    const int page = PageControl->currentIndex();
    const TPageLayout& layout = *layouts_[page];
    int row = -1, column = -1;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (number != 0 && layout.Numbers[r][c] == number) {
                row = r;
                column = c;
            }
    // No match, or number 0, falls back to the previous place. If that place is empty on this
    // page, it goes to (0, 0), which always holds an image.
    if (row < 0) {
        row = framedRow_;
        column = framedColumn_;
        if (layout.Numbers[row][column] == 0) row = column = 0;
    }
    framed_ = layout.Numbers[row][column];
    framedRow_ = row;
    framedColumn_ = column;
    // Hides every page's frame, so at most one shows.
    for (QWidget* frame : frames_)
        frame->hide();
    QWidget* frame = frames_[page];
    const int side = kPickerImageSize + 2 * kFrameMargin;
    // Centres the frame on the image, 4 pixels beyond its edge on each side.
    frame->setGeometry(layout.X[column] - kFrameMargin, layout.Y[row] - kFrameMargin, side, side);
    frame->raise();
    frame->show();
}

// Left and Right skip empty places. When none remains, the column is unchanged and the same image
// is framed again. For example, on Single's bottom row, Left from 51 finds only zeros, so 51 stays
// framed. Up and Down take the nearest column in the next row that has images, and the strict <
// keeps the left one on a tie. For example, Down from 41 at column 0 reaches 51 at column 2.
void TFormTiles::MoveFrame(int dRow, int dColumn) {
    const TPageLayout& layout = *layouts_[PageControl->currentIndex()];
    int row = framedRow_, column = framedColumn_;
    if (dColumn != 0) {
        // Along the row, over its gaps; the row's last image stays framed.
        for (int c = column + dColumn; c >= 0 && c < 5; c += dColumn)
            if (layout.Numbers[row][c] != 0) {
                column = c;
                break;
            }
    } else {
        // The next row holding an image, on the image nearest to the column (the left one of two).
        for (int r = row + dRow; r >= 0 && r < 5; r += dRow) {
            int best = -1;
            for (int c = 0; c < 5; ++c)
                if (layout.Numbers[r][c] != 0 && (best < 0 || std::abs(c - column) < std::abs(best - column)))
                    best = c;
            if (best >= 0) {
                row = r;
                column = best;
                break;
            }
        }
    }
    PlaceFrame(layout.Numbers[row][column]);
}

bool TFormTiles::DialogKey(const QEvent* event) {
    // Other events return false and take their normal path.
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const TArrowKey arrow = ArrowKeyOf(event);
    if (arrow == TArrowKey::Up || arrow == TArrowKey::Down || arrow == TArrowKey::Left ||
        arrow == TArrowKey::Right) {
        if (!framed_) {
            // The first arrow frames the current pen when it is on this page, otherwise the page's
            // first image after Activate.
            PlaceFrame(host_.Pen().CurrentPen);
            return true;
        }
        if (arrow == TArrowKey::Up) MoveFrame(-1, 0);
        if (arrow == TArrowKey::Down) MoveFrame(1, 0);
        if (arrow == TArrowKey::Left) MoveFrame(0, -1);
        if (arrow == TArrowKey::Right) MoveFrame(0, 1);
        return true;
    }
    // Checked after the arrows, so Space and the page keys with Ctrl, Alt or Meta are left to
    // others.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // With the frame hidden, Space is not taken.
    if (key->key() == Qt::Key_Space && framed_) {
        Image01Click(framed_);
        return true;
    }
    if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
        // Past either end, SetActivePage ignores the index; for example, Page Up on page 0 gives
        // -1.
        const int page = PageControl->currentIndex() + (key->key() == Qt::Key_PageDown ? 1 : -1);
        SetActivePage(page);
        return true;
    }
    return false;
}



QWidget* TFormTiles::AddPage(const TPageLayout& layout) {
    auto* page = new QWidget;
    // Images are created only where Numbers is non-zero. Each gets a sunken bevel 1 pixel wider on
    // every side.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            const int number = layout.Numbers[row][column];
            if (number == 0) continue;
            const int x = layout.X[column], y = layout.Y[row];
            // The bevel first, so that the image lies on top of it.
            auto* bevel = new QFrame(page);
            bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            bevel->setLineWidth(1);
            bevel->setGeometry(x - 1, y - 1, kPickerImageSize + 2, kPickerImageSize + 2);
            auto* image = new TPickerImage(number, page);
            image->move(x, y);
            connect(image, &TPickerImage::clicked, this, [this](int n) { Image01Click(n); });
            Images[number] = image;
        }
    // Read before addTab, so it equals the new tab's index.
    const int index = PageControl->count();
    layouts_[index] = &layout;
    // Created after the images, so it stacks above them.
    frames_[index] = new TFocusFrame(page);
    PageControl->addTab(page, layout.Caption);
    return page;
}

void TFormTiles::Image01Click(int number) {
    // Numbers outside 1..PenBoardBlock are ignored. accept() closes with the dialog accepted.
    if (number < 1 || number > PenBoardBlock) return;
    host_.Pen().CurrentPen = static_cast<uint8_t>(number);
    host_.ShowPenImage();
    accept();
}

void TFormTiles::ButtonCancelClick() {
    reject();
}

void TFormTiles::SetActivePage(int index) {
    if (index >= 0 && index < kPageCount) PageControl->setCurrentIndex(index);
}

void TFormTiles::RebuildImages() {
    // pictures_ is indexed by pen and covers pens up to kPenCount, beyond the 52 shown here.
    pictures_ = BuildPickerImages(host_.Pool());
    for (int n = 1; n <= PenBoardBlock; ++n)
        Images[n]->setPixmap(QPixmap::fromImage(pictures_[n]));
}

const QImage& TFormTiles::PenImage(int pen) const {
    // A static empty image, so the returned reference stays valid for any pen.
    static const QImage none;
    return pen >= 1 && pen <= kPenCount ? pictures_[pen] : none;
}

} // namespace quindelo
