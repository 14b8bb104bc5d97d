// SPDX-License-Identifier: MIT
// The board picture at every zoom: clicks land on the surface pixels shown under them (test mode's
// cells, shifted by eight pixels, included), the view fits a small panel and steps through the
// zooms, and Ctrl+wheel zooms instead of reaching the board. What changed is shown as a fresh
// picture shows it, and a test move repaints its cells alone.
#include "editor_window.h"

#include "editor/BoardImage.h"
#include "editor/BoardView.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace quindelo {
namespace {

constexpr int kCell = 48, kShift = 8;

// Test mode's cell of a surface pixel: the grid shifted up and left by eight pixels.
QPoint TestCell(QPoint surface) {
    return {(surface.x() + kShift) / kCell, (surface.y() + kShift) / kCell};
}

// A 960 x 720 surface whose shifted cells have flat colours of their own.
QImage CellSurface() {
    QImage surface(960, 720, QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const QPoint cell = TestCell({x, y});
            surface.setPixel(
                x, y, qRgb(40 + cell.x() * 9, 40 + cell.y() * 11, (cell.x() + cell.y()) % 2 ? 200 : 60));
        }
    return surface;
}

QPoint PressAt(TBoardImage& image, QPointF at) {
    QPoint reported(-1, -1);
    const auto connection = QObject::connect(&image, &TBoardImage::MouseDown,
                                             [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                                                 reported = {x, y};
                                             });
    QMouseEvent press(QEvent::MouseButtonPress, at, image.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&image, &press);
    QObject::disconnect(connection);
    return reported;
}

TEST(BoardImage, ScaleKeepsWholeDevicePixelsAtOneHundredPercent) {
    const struct {
        qreal Zoom, Ratio, Scale;
    } cases[] = {{1, 1, 1},       {1, 2, 1},         {1, 1.5, 1 / 1.5}, {2, 1.5, 2 / 1.5},
                 {0.75, 1, 0.75}, {1, 2.5, 2 / 2.5}, {3, 2, 3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TBoardImage::ScaleFor(c.Zoom, c.Ratio), c.Scale) << c.Zoom << " " << c.Ratio;
}

// At every zoom, points well inside each test-mode cell (its centre and four pixels in from its
// corners) are reported in that cell, and the picture shows that cell's colour there.
TEST(BoardImage, ClicksLandInTheCellShownAtEveryZoom) {
    const QImage surface = CellSurface();
    QWidget panel;
    panel.resize(4000, 3000);
    TBoardImage image(surface, &panel);
    image.SetBoardArea(960, 720);
    panel.show();
    for (const qreal zoom : {0.5, 2.0 / 3.0, 0.69, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0}) {
        SCOPED_TRACE(zoom);
        image.SetZoom(zoom);
        const qreal s = image.Scale();
        EXPECT_EQ(image.size(), QSize(int(std::ceil(960 * s)), int(std::ceil(720 * s))));
        const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int cy = 0; cy <= 15; ++cy)
            for (int cx = 0; cx <= 20; ++cx) {
                const int left = std::max(0, cx * kCell - kShift), top = std::max(0, cy * kCell - kShift);
                const int right = std::min(959, cx * kCell - kShift + kCell - 1);
                const int bottom = std::min(719, cy * kCell - kShift + kCell - 1);
                if (right < left || bottom < top) continue;
                const QPoint points[] = {{(left + right) / 2, (top + bottom) / 2},
                                         {left + 4, top + 4},
                                         {right - 4, bottom - 4},
                                         {right - 4, top + 4},
                                         {left + 4, bottom - 4}};
                for (const QPoint p : points) {
                    if (p.x() < left || p.y() < top || p.x() > right || p.y() > bottom) continue;
                    const QPointF at((p.x() + 0.5) * s, (p.y() + 0.5) * s);
                    const QPoint reported = PressAt(image, at);
                    ASSERT_EQ(TestCell(reported), QPoint(cx, cy)) << p.x() << "," << p.y();
                    EXPECT_LE(std::abs(reported.x() - p.x()), 1);
                    EXPECT_LE(std::abs(reported.y() - p.y()), 1);
                    // Smoothing blends a screen pixel with its neighbours: only well inside a cell
                    // is its colour the cell's own.
                    const int inside = std::min({p.x() - left, right - p.x(), p.y() - top, bottom - p.y()});
                    if (image.Crisp() || inside >= 3) {
                        EXPECT_EQ(shown.pixel(int(std::floor(at.x())), int(std::floor(at.y()))),
                                  surface.pixel(p))
                            << p.x() << "," << p.y();
                    }
                }
            }
    }
}

// Crisp zooms show each surface pixel as a whole square of screen pixels, and a click anywhere
// in that square reports it.
TEST(BoardImage, WholeZoomsStayPixelForPixel) {
    const QImage surface = CellSurface();
    TBoardImage image(surface, nullptr);
    image.SetBoardArea(240, 192);
    for (const int zoom : {1, 2, 3, 4}) {
        SCOPED_TRACE(zoom);
        image.SetZoom(zoom);
        EXPECT_TRUE(image.Crisp());
        const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, surface.copy(0, 0, 240, 192).scaled(240 * zoom, 192 * zoom));
        for (const int x : {0, 39, 40, 41, 87, 239})
            for (int dx = 0; dx < zoom; ++dx)
                EXPECT_EQ(PressAt(image, QPointF(x * zoom + dx + 0.5, 5.5 * zoom)), QPoint(x, 5));
    }
    image.SetZoom(0.75);
    EXPECT_FALSE(image.Crisp());
}

// Noise, so that any difference in smoothing shows.
QImage NoiseSurface(uint32_t seed) {
    QImage surface(960, 720, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < surface.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(surface.scanLine(y));
        for (int x = 0; x < surface.width(); ++x) line[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
    return surface;
}

// What the screen shows of a window: its pixels as last painted, partly or whole.
QImage OnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A whole painting by a widget of its own showing the same.
QImage FreshPicture(const QImage& surface, const TBoardImage& like) {
    TBoardImage fresh(surface, nullptr);
    fresh.setPalette(like.palette());
    fresh.SetBoardArea(like.AreaWidth(), like.AreaHeight());
    fresh.SetZoom(like.Zoom());
    return fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// At a smoothed zoom: the board area scaled smoothly over the panel colour.
QImage Smoothed(const QImage& surface, const TBoardImage& like) {
    QImage picture(like.size(), QImage::Format_RGB32);
    picture.fill(like.palette().color(QPalette::Window));
    QPainter p(&picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(like.Zoom(), like.Zoom());
    p.drawImage(QPointF(0, 0), surface, QRectF(0, 0, like.AreaWidth(), like.AreaHeight()));
    return picture;
}

// Whatever changes, the screen then shows what a fresh whole painting shows: moved cells
// repainted alone, at once or soon, another zoom, a smaller board, another panel colour, a
// whole new board. At a smoothed zoom that is the surface scaled smoothly onto the panel.
TEST(BoardImage, WhatChangedIsShownAsAFreshPictureShowsIt) {
    QImage surface;
    const QImage other = NoiseSurface(2);
    // A moved tile changes two cells.
    auto move = [&](TBoardImage& image, QRect cells, bool now) {
        QPainter(&surface).drawImage(cells.topLeft(), other, cells);
        image.UpdatePixels(cells, now);
    };
    const struct {
        const char* What;
        std::function<void(TBoardImage&)> Change;
    } changes[] = {
        {"a move shown at once", [&](TBoardImage& i) { move(i, QRect(432, 336, 96, 48), true); }},
        {"two moves shown soon",
         [&](TBoardImage& i) {
             move(i, QRect(48, 624, 48, 96), false);
             move(i, QRect(864, 48, 96, 48), false);
         }},
        {"another zoom", [](TBoardImage& i) { i.SetZoom(0.75); }},
        {"a smaller board", [](TBoardImage& i) { i.SetBoardArea(480, 336); }},
        {"another panel colour",
         [](TBoardImage& i) {
             QPalette p = i.palette();
             p.setColor(QPalette::Window, QColor(20, 90, 120));
             i.setPalette(p);
         }},
        {"a whole new board",
         [&](TBoardImage& i) {
             surface = other;
             i.UpdatePixels(QRect(0, 0, 960, 720));
         }},
    };
    for (const qreal zoom : {1.0, 0.3, 0.5, 2.0 / 3.0, 0.69, 1.5, 2.0})
        for (const auto& c : changes) {
            SCOPED_TRACE(testing::Message() << zoom << ", " << c.What);
            surface = NoiseSurface(1);
            TBoardImage image(surface, nullptr);
            image.SetBoardArea(960, 720);
            image.SetZoom(zoom);
            image.show();
            QCoreApplication::processEvents();
            c.Change(image);
            QCoreApplication::processEvents();
            const QImage fresh = FreshPicture(surface, image);
            EXPECT_TRUE(OnScreen(image) == fresh);
            if (image.Scale() != 1 && !image.Crisp()) {
                EXPECT_TRUE(fresh == Smoothed(surface, image));
            }
        }
}

class BoardViewTest : public ::testing::Test {
  protected:
    BoardViewTest() : image(new TBoardImage(surface, nullptr)), view(image, nullptr) {
        image->SetBoardArea(960, 720);
    }
    QImage surface = CellSurface();
    TBoardImage* image;
    TBoardView view;
};

// A panel smaller than the picture fits it, smoothly and without scroll bars; a larger one shows
// it at 100 %, centred as the window always did.
TEST_F(BoardViewTest, FitsASmallPanelAndCentresALargeOne) {
    QStringList changes;
    QObject::connect(&view, &TBoardView::ZoomChanged, [&](const QString& text) { changes << text; });
    view.resize(1200, 900);
    view.show();
    EXPECT_TRUE(view.Fitting());
    EXPECT_EQ(view.ZoomText(), "100 %");
    EXPECT_EQ(image->geometry(), QRect(120, 90, 960, 720));

    view.resize(700, 500);
    EXPECT_EQ(view.ZoomText(), "69 %");
    EXPECT_LE(image->width(), 700);
    EXPECT_LE(image->height(), 500);
    EXPECT_EQ(image->height(), 500);
    EXPECT_FALSE(image->Crisp());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(changes.back(), "69 %");

    // A smaller board fits at 100 % again.
    image->SetBoardArea(480, 336);
    EXPECT_EQ(view.ZoomText(), "100 %");
    EXPECT_EQ(changes.back(), "100 %");
}

TEST_F(BoardViewTest, StepsThroughTheZoomsAndBackToFitting) {
    view.resize(700, 500);
    view.show();
    int changes = 0;
    QObject::connect(&view, &TBoardView::ZoomChanged, [&] { ++changes; });
    QStringList seen;
    for (int i = 0; i < 7; ++i) {
        view.ZoomIn();
        seen << view.ZoomText();
    }
    EXPECT_EQ(seen, (QStringList{"75 %", "100 %", "150 %", "200 %", "300 %", "400 %", "400 %"}));
    EXPECT_EQ(changes, 6) << "no signal at the end of the steps";
    EXPECT_TRUE(image->Crisp());
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);

    // The surface point at the centre of the view stays there.
    const QPointF centre = QPointF(view.viewport()->rect().center());
    const QPoint before = image->SurfacePixel(image->mapFrom(view.viewport(), centre));
    view.ZoomOut();
    EXPECT_EQ(view.ZoomText(), "300 %");
    const QPoint after = image->SurfacePixel(image->mapFrom(view.viewport(), centre));
    EXPECT_LE(std::abs(after.x() - before.x()), 1);
    EXPECT_LE(std::abs(after.y() - before.y()), 1);

    seen.clear();
    for (int i = 0; i < 8; ++i) {
        view.ZoomOut();
        seen << view.ZoomText();
    }
    EXPECT_EQ(seen, (QStringList{"200 %", "150 %", "100 %", "75 %", "67 %", "50 %", "50 %", "50 %"}));
    view.ZoomReset();
    EXPECT_TRUE(view.Fitting());
    EXPECT_EQ(view.ZoomText(), "69 %");
    view.ZoomOut();
    EXPECT_EQ(view.ZoomText(), "67 %");
    view.ZoomReset();
    view.resize(1200, 900);
    view.ZoomOut();
    EXPECT_EQ(view.ZoomText(), "75 %") << "from fitting at 100 %";
}

// A click at 75 % lands in the same test-mode cell as the same place of the picture at 100 %.
TEST_F(BoardViewTest, AClickAtSeventyFivePercentHitsTheCellOfOneHundred) {
    view.resize(1200, 900);
    view.show();
    view.ZoomOut();
    ASSERT_EQ(view.ZoomText(), "75 %");
    for (const QPoint surfacePoint :
         {QPoint(5, 5), QPoint(39, 40), QPoint(40, 41), QPoint(500, 300), QPoint(950, 710)}) {
        const QPointF at = (QPointF(surfacePoint) + QPointF(0.5, 0.5)) * 0.75;
        EXPECT_EQ(TestCell(PressAt(*image, at)), TestCell(surfacePoint)) << surfacePoint.x();
    }
}

// Ctrl+wheel zooms and does not reach the board; the plain wheel is the board's.
TEST_F(BoardViewTest, CtrlWheelZooms) {
    view.resize(1200, 900);
    view.show();
    int reported = 0;
    QObject::connect(image, &TBoardImage::Wheel,
                     [&](int steps, Qt::MouseButtons, int, int) { reported += steps; });
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(100, 100);
        QWheelEvent event(at, image->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(image, &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view.ZoomText(), "150 %");
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(view.ZoomText(), "150 %") << "half a notch";
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(view.ZoomText(), "100 %");
    EXPECT_EQ(reported, 0);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(view.ZoomText(), "100 %");
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The regions the widget is asked to paint.
struct TPaintLog : QObject {
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A tile dragged one cell in a test is repainted at once, and nothing else of the board is
// painted after it: at 100 %, and with a full board fitted into a small window.
TEST(BoardView, ATestMoveRepaintsOnlyItsCells) {
    for (const bool fitted : {false, true}) {
        SCOPED_TRACE(fitted ? "fitted" : "100 %");
        test::TEditorWindow e;
        TEditorState& st = *e.state;
        st.EditorConfig.ScrambleBeforeTest = 0;
        st.EditorConfig.MoveSound.SetRaw("");
        st.EditorConfig.HighlightUsed = 1;
        test::SetUpBoard(st.Document) = fitted ? *test::OpenBoard(20, 15) : *test::OpenBoard(7, 5);
        test::SetUpBoard(st.Document).Pattern.Tiles.Set(4, 2, 1);
        e.main->DrawBoard(true);
        e.main->show();
        if (fitted) e.main->resize(700, 500);
        Wait(300); // the window settles on its size
        e.main->MenuTestClick();
        QCoreApplication::processEvents();
        TBoardImage& image = *e.main->ImageMain();
        const qreal s = image.Scale();
        EXPECT_EQ(s < 1, fitted);

        TPaintLog log;
        image.installEventFilter(&log);
        e.main->ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 3 * 48 + 20, 48 + 20);
        e.main->ImageMainMouseMove(Qt::LeftButton, Qt::NoModifier, 4 * 48 + 20, 48 + 20);
        ASSERT_EQ(st.Document.Board().Pattern.Tiles.At(5, 2), 1);
        EXPECT_FALSE(log.Painted.isEmpty()) << "the moved tile is shown at once";
        QCoreApplication::processEvents();
        QRect cells = QRectF(3 * 48 * s, 48 * s, 96 * s, 48 * s).toAlignedRect();
        if (s != 1) cells.adjust(-1, -1, 1, 1);
        EXPECT_TRUE((log.Painted - cells).isEmpty()) << log.Painted.boundingRect().width();
        e.main->hide();
    }
}

} // namespace
} // namespace quindelo
