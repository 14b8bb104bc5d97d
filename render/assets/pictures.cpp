// SPDX-License-Identifier: MIT
// Cursors, tool-button images, the About picture and the application icon.
#include "assets.h"
#include "shading.h"

#include "resources/Cursors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace quindelo::assets {

namespace {

// ARGB32 filled with transparent, so every pixel a cursor or button does not paint stays
// see-through.
QImage Clear(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Black-edged white shapes read on any background, light or dark.
void Outlined(QPainter& p, const QPainterPath& path, QColor fill = Qt::white, double edge = 1.0) {
    // The pen is twice the edge width and centred on the outline, so half of it lies outside the
    // shape; the fill pass without a pen then covers the inner half, leaving a black rim exactly
    // edge wide, e.g. edge 1 gives a 2-pixel pen and 1 visible pixel.
    p.setPen(QPen(Qt::black, edge * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath ArrowPointer() {
    QPainterPath p;
    p.moveTo(1.5, 1.5);
    p.lineTo(1.5, 19);
    p.lineTo(6, 14.8);
    p.lineTo(9.2, 21.8);
    p.lineTo(12.2, 20.4);
    p.lineTo(9.1, 13.6);
    p.lineTo(15, 13.6);
    p.closeSubpath();
    return p;
}

// An open hand seen from the back, fingers up; closed, the fingers fold into a fist.
QPainterPath Hand(bool closed) {
    QPainterPath p;
    // Winding fill makes the overlapping palm, finger and thumb shapes merge into one solid area;
    // odd-even fill would punch holes where they overlap.
    p.setFillRule(Qt::WindingFill);
    p.addRoundedRect(QRectF(8, 14, 16, 13), 5, 5); // palm
    const double fingerX[4] = {8.5, 12.5, 16.5, 20.5};
    const double fingerTop[4] = {7, 4.5, 5, 7.5};
    for (int i = 0; i < 4; ++i) {
        // Closed, every finger starts at 11 and is 6 tall, ending at 17 inside the palm (which
        // starts at 14); open, e.g. the second finger runs from 4.5 with height 12.5 to the same
        // bottom.
        const double top = closed ? 11 : fingerTop[i];
        p.addRoundedRect(QRectF(fingerX[i], top, 3.6, 17 - top), 1.8, 1.8);
    }
    if (closed)
        p.addRoundedRect(QRectF(4.5, 15, 7, 4), 2, 2); // thumb across
    else {
        QPainterPath thumb;
        // The thumb is built around the origin so the rotation turns it about its own root; after
        // -140 degrees and the move to (7.5, 20) it reaches up and to the left of the palm.
        thumb.addRoundedRect(QRectF(-2, -1.9, 10, 3.8), 1.9, 1.9);
        p.addPath(QTransform().translate(7.5, 20).rotate(-140).map(thumb));
    }
    return p;
}

QPainterPath DoubleArrow(bool vertical) {
    QPainterPath p;
    // Ten points trace a left-right double arrow across the 32-pixel cell, tips at x 2 and 30,
    // with a shaft 5 pixels thick (13.5 to 18.5) centred on y 16.
    const QPointF pts[] = {{2, 16},  {9, 9},   {9, 13.5},  {23, 13.5}, {23, 9},
                           {30, 16}, {23, 23}, {23, 18.5}, {9, 18.5},  {9, 23}};
    p.moveTo(pts[0]);
    for (const QPointF& pt : pts)
        p.lineTo(pt);
    p.closeSubpath();
    // Rotating about the cell centre (16, 16) stands the same arrow upright without moving it out
    // of the 32 x 32 picture.
    if (vertical) p = QTransform().translate(16, 16).rotate(90).translate(-16, -16).map(p);
    return p;
}

void Tile(QPainter& p, QRectF r, QColor c, double radius) {
    // Light top left to dark bottom right, the same light direction as the board graphics; the pen
    // scales with the tile, e.g. width 18 gives about 1.29, while 7-wide tiles fall back to 0.8.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Shade(c, 1.35));
    g.setColorAt(1, Shade(c, 0.75));
    p.setPen(QPen(Shade(c, 0.4), std::max(0.8, r.width() / 14)));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

// The gradient ends in the editor style's mortar colour and the pen is the editor style's outline
// colour.
void Block(QPainter& p, QRectF r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(150, 170, 196));
    g.setColorAt(1, QColor(70, 86, 110));
    p.setPen(QPen(QColor(16, 22, 34), 1));
    p.setBrush(g);
    p.drawRect(r);
}

} // namespace

std::vector<CursorPicture> MakeCursors() {
    std::vector<CursorPicture> out;
    // One picture per cursor resource, in resource order; any name other than the four tested
    // below gets the upright double arrow.
    for (const TCursorResource& c : kCursorResources) {
        const std::string name = c.Name;
        const QPainterPath path = name == "CursorArrow"       ? ArrowPointer()
                                  : name == "CursorFlat"      ? Hand(false)
                                  : name == "CursorGrab"      ? Hand(true)
                                  : name == "CursorLeftRight" ? DoubleArrow(false)
                                                              : DoubleArrow(true);
        QImage img = Clear(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Outlined(p, path);
        // The painter is ended before the image is stored, so no drawing is still pending on it.
        p.end();
        // The name pointer comes from the resource table, not from the local string, which ends
        // with each pass of the loop.
        out.push_back({c.Name, img, c.HotX, c.HotY});
    }
    return out;
}

std::vector<std::pair<const char*, QImage>> MakeToolButtons() {
    std::vector<std::pair<const char*, QImage>> out;
    // Each call appends one 25 x 25 image, so the order of the calls below is the order of the
    // returned list.
    auto button = [&](const char* name, const std::function<void(QPainter&)>& draw) {
        QImage img = Clear(25, 25);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        p.end();
        out.emplace_back(name, img);
    };

    button("ToolSingle", [](QPainter& p) { // Single: one tile
        Tile(p, QRectF(3.5, 3.5, 18, 18), QColor(206, 48, 48), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 200));
        p.drawEllipse(QPointF(12.5, 12.5), 4, 4);
    });

    button("ToolLinkSet", [](QPainter& p) { // Link set: four tiles making one picture
        {
            const QColor sky[4] = {{80, 50, 120}, {200, 90, 120}, {120, 60, 110}, {40, 36, 90}};
            for (int i = 0; i < 4; ++i)
                Tile(p, QRectF(2.5 + (i % 2) * 10.5, 2.5 + (i / 2) * 10.5, 9.5, 9.5), sky[i], 1.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 220, 120));
            p.drawEllipse(QPointF(12.5, 12.5), 3.2, 3.2);
        }
    });

    button("ToolPictureSet", [](QPainter& p) { // Picture set: nine tiles making one picture
        for (int i = 0; i < 9; ++i) {
            // Hues are spread evenly round the wheel, e.g. i = 3 gives hue 1/3.
            const QColor c = QColor::fromHsvF(i / 9.0, 0.65, 0.95);
            // A 3 x 3 grid with step 7.5 and 7-wide tiles; the last tile ends at 1.5 + 15 + 7 =
            // 23.5, inside the 25-pixel button.
            Tile(p, QRectF(1.5 + (i % 3) * 7.5, 1.5 + (i / 3) * 7.5, 7, 7), c, 1);
        }
    });

    button("ToolJump", [](QPainter& p) { // Jump: a block with a glowing mouth, an arrow diving in
        Block(p, QRectF(11.5, 3.5, 11, 18));
        p.setPen(QPen(QColor(255, 150, 40), 1.6));
        p.setBrush(QColor(20, 10, 30));
        p.drawRoundedRect(QRectF(12.5, 7.5, 4, 10), 2, 2);
        QPainterPath arrow;
        // The arrow points right, its tip at (12, 12.5) on the block's left edge, beside the
        // mouth.
        arrow.addPolygon(QPolygonF({QPointF(1.5, 11), QPointF(7, 11), QPointF(7, 8), QPointF(12, 12.5),
                                    QPointF(7, 17), QPointF(7, 14), QPointF(1.5, 14)}));
        arrow.closeSubpath();
        Outlined(p, arrow, QColor(255, 150, 40), 0.8);
    });

    button("ToolTurn", [](QPainter& p) { // Turn: a path bending round the corner of a block
        Block(p, QRectF(13.5, 13.5, 10, 10));
        {
            QPainterPath bend;
            // The path runs in from the right along the top and bends down at (6.5, 6.5), so it
            // wraps the block's upper-left corner.
            bend.moveTo(22, 6.5);
            bend.lineTo(12, 6.5);
            bend.quadTo(6.5, 6.5, 6.5, 12);
            bend.lineTo(6.5, 19);
            p.setBrush(Qt::NoBrush);
            // Drawn twice, wide and dark then narrow and coloured, so the line keeps a dark border
            // on any background.
            p.setPen(QPen(QColor(20, 20, 20), 3.4, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(bend);
            p.setPen(QPen(QColor(60, 230, 200), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(bend);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 230, 200));
            // The arrowhead caps the lower end of the bend, pointing down to (6.5, 23).
            p.drawPolygon(QPolygonF({QPointF(3, 18), QPointF(10, 18), QPointF(6.5, 23)}));
        }
    });

    button("ToolLinkTiles", [](QPainter& p) { // Link tiles: two tiles joined by a strap
        Tile(p, QRectF(1.5, 6.5, 11, 12), QColor(44, 96, 200), 2);
        Tile(p, QRectF(12.5, 6.5, 11, 12), QColor(60, 164, 64), 2);
        p.setPen(QPen(QColor(16, 22, 34), 1));
        p.setBrush(QColor(200, 204, 210));
        // The strap spans 7.5 to 17.5, across the seam at 12.5 where the two tiles meet.
        p.drawRect(QRectF(7.5, 10.5, 10, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 120));
        p.drawEllipse(QPointF(9.5, 12.5), 1, 1);
        p.drawEllipse(QPointF(15.5, 12.5), 1, 1);
    });

    button("ToolArea", [](QPainter& p) { // Select Area: a dashed rectangle round two tiles
        Tile(p, QRectF(6.5, 8.5, 6, 8), QColor(44, 96, 200), 1);
        Tile(p, QRectF(13, 8.5, 6, 8), QColor(60, 164, 64), 1);
        p.setBrush(Qt::NoBrush);
        // A solid white rectangle under a dark dashed one shows white in the gaps, so the border
        // stays visible on light and dark backgrounds.
        p.setPen(QPen(QColor(255, 255, 255), 2));
        p.drawRect(QRectF(2.5, 4.5, 20, 16));
        QPen dash(QColor(20, 20, 20), 2, Qt::CustomDashLine, Qt::FlatCap);
        // Dash lengths are in pen widths: with the 2-pixel pen, 4 pixels of dash and 3 of gap.
        dash.setDashPattern({2, 1.5});
        p.setPen(dash);
        p.drawRect(QRectF(2.5, 4.5, 20, 16));
    });
    return out;
}

// The emblem: a small board of eight tiles, one of them sliding into the empty space.
QImage MakeAppIcon(int size) {
    QImage img = Clear(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn on a 32-unit grid and scaled, e.g. size 64 doubles it.
    p.scale(size / 32.0, size / 32.0);
    QLinearGradient bg(0, 0, 32, 32);
    bg.setColorAt(0, QColor(120, 92, 64));
    bg.setColorAt(1, QColor(60, 40, 26));
    p.setPen(QPen(QColor(30, 20, 12), 1));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 36, 36));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
    const QColor colours[8] = {{206, 48, 48},  {236, 132, 30}, {228, 196, 40}, {60, 164, 64},
                               {36, 168, 176}, {44, 96, 200},  {128, 70, 184}, {214, 80, 156}};
    for (int i = 0; i < 8; ++i) {
        // Eight tiles on a 3 x 3 grid with step 8.5 leave the bottom-right cell empty; i = 7 sits
        // in row 2, column 1 at x 12, moved to 15.
        double x = 3.5 + (i % 3) * 8.5, y = 3.5 + (i / 3) * 8.5;
        if (i == 7) x += 3; // on its way to the empty corner
        Tile(p, QRectF(x, y, 8, 8), colours[i], 1.5);
    }
    // A small right-pointing arrowhead ending at (27, 24.5), in the empty corner the last tile
    // slides towards.
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22.5, 24.5), QPointF(27, 24.5));
    p.drawLine(QPointF(25.3, 22.8), QPointF(27, 24.5));
    p.drawLine(QPointF(25.3, 26.2), QPointF(27, 24.5));
    p.end();
    return img;
}

QImage MakeAboutPicture() {
    // The same emblem at 33 pixels, so the 32-unit drawing is scaled by 33/32.
    return MakeAppIcon(33);
}

} // namespace quindelo::assets
