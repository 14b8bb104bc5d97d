// SPDX-License-Identifier: MIT
#include "UnitTiles.h"

#include <QFrame>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace quindelo {

TPickerImage::TPickerImage(int number, QWidget* parent) : QLabel(parent), number_(number) {
    setObjectName(QStringLiteral("Image%1").arg(number, 2, 10, QLatin1Char('0')));
    setFixedSize(kPickerImageSize, kPickerImageSize);
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void TPickerImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TPickerImage::mouseReleaseEvent(QMouseEvent* event) {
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
    const char* Caption;
    int Numbers[5][5];
    int X[5];
    int Y[5];
};

namespace {

constexpr int kPageCount = 3; // Single, Link, Picture
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75, kButtonHeight = 25;
constexpr int kClientWidth = 234, kClientHeight = 286;

// The three captions carry their own spaces as padding; with the style's wide padding added
// they would not fit side by side in the narrow dialog.
class TTightTabs : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TFormTiles::TFormTiles(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Select Tile .."), host_(host) {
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
    tabStyle->setParent(PageControl);
    PageControl->tabBar()->setStyle(tabStyle);
    PageControl->setUsesScrollButtons(false);
    PageControl->setElideMode(Qt::ElideNone);
    PageControl->setGeometry(kMargin, kMargin, kClientWidth - 2 * kMargin,
                             kClientHeight - 3 * kMargin - kButtonHeight);
    PageSingle = AddPage(kSingle);
    PageLink = AddPage(kLink);
    PagePicture = AddPage(kPicture);
    Images[PenEmptySpace]->setToolTip("Empty Space");
    Images[PenBoardBlock]->setToolTip("Board Block");

    ButtonCancel = new QPushButton("&Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonCancel->setGeometry(kClientWidth - kMargin - kButtonWidth, kClientHeight - kMargin - kButtonHeight,
                              kButtonWidth, kButtonHeight);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });

    RebuildImages();
    WatchKeys();
}

QWidget* TFormTiles::AddPage(const TPageLayout& layout) {
    auto* page = new QWidget;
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
    PageControl->addTab(page, layout.Caption);
    return page;
}

void TFormTiles::Image01Click(int number) {
    if (number < 1 || number > PenBoardBlock) return;
    host_.State().CurrentPen = static_cast<uint8_t>(number);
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
    pictures_ = BuildPickerImages(host_.Pool());
    for (int n = 1; n <= PenBoardBlock; ++n)
        Images[n]->setPixmap(QPixmap::fromImage(pictures_[n]));
}

const QImage& TFormTiles::PenImage(int pen) const {
    static const QImage none;
    return pen >= 1 && pen <= kPenCount ? pictures_[pen] : none;
}

} // namespace quindelo
