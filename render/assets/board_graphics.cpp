// SPDX-License-Identifier: MIT
// Board graphics pictures: blocks and their border pieces, the empty space, the frame, the marks
// of jumps, turns and links, and the text glyphs, each at its fixed place in the picture.
#include "assets.h"
#include "shading.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quindelo::assets {

namespace {

constexpr int kCell = 48;
const QColor kGlyphKey(255, 0, 255); // glyph background; the loader makes it transparent

BoardStyle BaseStyle() {
    BoardStyle s;
    s.ink = QColor(255, 240, 190);
    s.inkShadow = QColor(30, 20, 10);
    s.jump = QColor(255, 150, 40);
    s.jumpHot = QColor(255, 250, 120);
    s.turn = QColor(80, 220, 120);
    s.turnHot = QColor(230, 255, 120);
    s.link = QColor(176, 184, 196);
    s.linkHot = QColor(255, 170, 40);
    s.linkSpare = QColor(120, 120, 128);
    return s;
}

} // namespace

BoardStyle DefaultBoardStyle() {
    BoardStyle s = BaseStyle();
    s.name = "GB - Default";
    s.bricks = true;
    s.block = QColor(178, 132, 88);
    s.mortar = QColor(112, 84, 60);
    s.outline = QColor(38, 24, 14);
    s.empty = QColor(46, 42, 40);
    s.emptyLine = QColor(36, 32, 30);
    s.frame = QColor(120, 82, 46);
    return s;
}

BoardStyle EditorBoardStyle() {
    BoardStyle s = BaseStyle();
    s.name = "GB - Editor";
    s.bricks = false;
    s.block = QColor(92, 112, 140);
    s.mortar = QColor(70, 86, 110);
    s.outline = QColor(16, 22, 34);
    s.empty = QColor(34, 38, 46);
    s.emptyLine = QColor(52, 58, 70);
    s.frame = QColor(64, 74, 92);
    s.ink = QColor(255, 255, 255);
    s.inkShadow = QColor(10, 14, 24);
    s.jump = QColor(255, 120, 60);
    s.turn = QColor(60, 230, 200);
    s.link = QColor(200, 204, 210);
    return s;
}

namespace {

// The face of a block cell, seamless from cell to cell.
QColor BlockFace(const BoardStyle& s, int x, int y) {
    const double grain = (Hash(x, y, 7) - 0.5) * 0.10;
    if (!s.bricks) {
        const double cloud = (ValueNoise(x / 8.0, y / 8.0, 6, 3) - 0.5) * 0.12;
        return Shade(s.block, 1 + grain + cloud);
    }
    const int row = y / 12, ry = y % 12;
    const int off = (row % 2) ? 12 : 0;
    const int bx = (x + off) % 24;
    const int brick = ((x + off) / 24) % 2;
    if (ry == 0 || bx == 0) return Shade(s.mortar, 1 + grain);
    QColor c = Shade(s.block, 0.9 + 0.2 * Hash(brick, row, 11) + grain);
    if (ry == 1 || bx == 1) c = Shade(c, 1.18); // lit upper and left edge of each brick
    if (ry == 11 || bx == 23) c = Shade(c, 0.82);
    return c;
}

// Which neighbours of a block cell differ from it: the eight directions.
struct Around {
    bool l = false, r = false, u = false, d = false;
    bool ul = false, ur = false, dl = false, dr = false;
};

// A whole block cell as the renderer would compose it for this neighbourhood: the face, and a
// bevelled border wherever the block ends. Each pixel depends only on the neighbours next to
// it, so cutting pieces out of such cells gives pieces that join without seams.
QImage BlockCell(const BoardStyle& s, const Around& a) {
    QImage img(kCell, kCell, QImage::Format_RGB32);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double d = 1e9, nx = 0, ny = 0;
            auto edge = [&](bool on, double dist, double ex, double ey) {
                if (on && dist < d) d = dist, nx = ex, ny = ey;
            };
            edge(a.l, px, -1, 0);
            edge(a.r, kCell - px, 1, 0);
            edge(a.u, py, 0, -1);
            edge(a.d, kCell - py, 0, 1);
            auto corner = [&](bool on, double cx, double cy) {
                if (!on) return;
                const double dx = px - cx, dy = py - cy, dist = std::hypot(dx, dy);
                if (dist < d) d = dist, nx = -dx / dist, ny = -dy / dist;
            };
            corner(a.ul && !a.l && !a.u, 0, 0);
            corner(a.ur && !a.r && !a.u, kCell, 0);
            corner(a.dl && !a.l && !a.d, 0, kCell);
            corner(a.dr && !a.r && !a.d, kCell, kCell);
            QColor c = BlockFace(s, x, y);
            if (d < 1)
                c = s.outline;
            else if (d < 2)
                c = Shade(s.block, 1 + 0.55 * LightOn(nx, ny));
            else if (d < 7) {
                const double fade = d < 5 ? 1 : (7 - d) / 2;
                c = Shade(Mix(c, s.block, 0.6), 1 + 0.38 * LightOn(nx, ny) * fade - 0.04);
            }
            img.setPixelColor(x, y, c);
        }
    return img;
}

QImage EmptySpace(const BoardStyle& s) {
    QImage img(kCell, kCell, QImage::Format_RGB32);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            QColor c = Shade(s.empty, 1 + (Hash(x, y, 21) - 0.5) * 0.10);
            // a soft hollow towards the middle, and the cell grid along the top and left
            const double cx = (x + 0.5) / kCell - 0.5, cy = (y + 0.5) / kCell - 0.5;
            c = Shade(c, 1.06 - 0.25 * (cx * cx + cy * cy));
            if (x == 0 || y == 0) c = s.emptyLine;
            img.setPixelColor(x, y, c);
        }
    return img;
}

// The frame around a board of w x h cells, at board pixel (x, y): a raised rim 8 pixels wide,
// mitred at the corners, with a small notch where two cells meet.
QColor FramePixel(const BoardStyle& s, int x, int y, int w, int h) {
    const int W = w * kCell, H = h * kCell;
    const int dl = x, dr = W - 1 - x, du = y, dd = H - 1 - y;
    int across = dl;
    double ox = -1, oy = 0; // outward normal of the side this pixel belongs to
    int along = y;
    if (du < across) across = du, ox = 0, oy = -1, along = x;
    if (dr < across) across = dr, ox = 1, oy = 0, along = y;
    if (dd < across) across = dd, ox = 0, oy = 1, along = x;
    if (across >= 8) return QColor();
    static constexpr double kProfile[8] = {-0.2, 1.0, 0.8, 0.45, 0.1, -0.45, -0.75, 0};
    double slope = kProfile[across];
    QColor c;
    if (across == 0)
        c = Shade(s.frame, 0.35);
    else if (across == 7)
        c = s.outline;
    else
        c = Shade(s.frame, 1 + 0.45 * slope * LightOn(ox, oy) + (Hash(x, y, 31) - 0.5) * 0.06);
    const int p = along % kCell;
    const bool nearCorner = along < 8 || along > (ox != 0 ? H : W) - 9;
    if ((p == 0 || p == kCell - 1) && across >= 2 && across <= 5 && !nearCorner) c = Shade(s.frame, 0.55);
    return c;
}

void Blit(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dst.setPixelColor(dx + x, dy + y, src.pixelColor(sx + x, sy + y));
}

// A block cell carrying all eight marks of one style, at their places.
QImage MarkedBlock(const BoardStyle& s, const QImage& face, bool hot) {
    QImage img = face.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor rim = hot ? s.jumpHot : s.jump;
    // Jump mouths: a dark slot with a glowing rim just inside each side.
    const QRectF mouths[4] = {QRectF(10, 17.5, 4.5, 13), QRectF(33.5, 17.5, 4.5, 13),
                              QRectF(17.5, 10, 13, 4.5), QRectF(17.5, 33.5, 13, 4.5)};
    for (const QRectF& r : mouths) {
        p.setPen(QPen(Shade(rim, 0.3), 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 2.2, 2.2);
        p.setPen(QPen(rim, 2));
        p.setBrush(hot ? QColor(255, 255, 235) : QColor(16, 8, 24));
        p.drawRoundedRect(r, 2.2, 2.2);
    }
    // Turns: a quarter disc filling the corner, its round edge facing the bend cell.
    const QColor arc = hot ? s.turnHot : s.turn;
    const QPointF centres[4] = {{8, 8}, {40, 8}, {40, 40}, {8, 40}};
    const int start[4] = {270, 180, 90, 0}; // degrees, Qt counts anticlockwise from 3 o'clock
    for (int c = 0; c < 4; ++c) {
        const QRectF box(centres[c].x() - 7.3, centres[c].y() - 7.3, 14.6, 14.6);
        QRadialGradient g(centres[c], 7.3);
        g.setColorAt(0, Shade(arc, hot ? 1.6 : 1.3));
        g.setColorAt(1, Shade(arc, 0.85));
        p.setPen(QPen(Shade(arc, 0.25), 1.2));
        p.setBrush(g);
        p.drawPie(box, start[c] * 16, 90 * 16);
    }
    p.end();
    return img;
}

// A link connector across two tiles side by side (32 x 16) or one above the other (16 x 32): a
// bevelled metal strap with a rivet on each tile.
QImage Connector(const BoardStyle& s, QColor base, bool vertical) {
    QImage img(vertical ? 16 : 32, vertical ? 32 : 16, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int w = img.width() - 1, h = img.height() - 1;
            const int d = std::min({x, y, w - x, h - y});
            double nx = 0, ny = 0;
            if (d == x)
                nx = -1;
            else if (d == y)
                ny = -1;
            else if (d == w - x)
                nx = 1;
            else
                ny = 1;
            const double across = vertical ? x : y; // 0..15 across the strap
            QColor c;
            if (d == 0)
                c = s.outline;
            else if (d <= 2)
                c = Shade(base, 1 + 0.5 * LightOn(nx, ny));
            else
                c = Shade(base, 0.95 + 0.12 * (8 - across) / 8.0 + (Hash(x, y, 41) - 0.5) * 0.05);
            img.setPixelColor(x, y, c);
        }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (double along : {8.0, 24.0}) {
        const QPointF c = vertical ? QPointF(8, along) : QPointF(along, 8);
        p.setPen(QPen(Shade(base, 0.4), 1));
        p.setBrush(Shade(base, 0.75));
        p.drawEllipse(c, 3.2, 3.2);
        p.setPen(Qt::NoPen);
        p.setBrush(Shade(base, 1.5));
        p.drawEllipse(c - QPointF(0.8, 0.8), 1.2, 1.2);
    }
    p.end();
    return img;
}

} // namespace

QImage MakeBoardGraphics(const BoardStyle& s) {
    QImage gb(256, 168, QImage::Format_RGB32);
    gb.fill(QColor(60, 60, 60));

    // Frame pieces, cut from the frame of a 3 x 3 board: X0 = 48, RX = BY = 136.
    QImage board(3 * kCell, 3 * kCell, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) {
            const QColor c = FramePixel(s, x, y, 3, 3);
            board.setPixelColor(x, y, c.isValid() ? c : QColor(0, 0, 0));
        }
    struct Piece {
        int sx, sy, w, h, bx, by;
    };
    const Piece frame[16] = {
        {0, 0, 8, 8, 0, 0},   {40, 0, 8, 8, 136, 0},   {40, 40, 8, 8, 136, 136}, {0, 40, 8, 8, 0, 136},
        {0, 8, 8, 32, 0, 56}, {40, 8, 8, 32, 136, 56}, {8, 0, 32, 8, 56, 0},     {8, 40, 32, 8, 56, 136},
        {8, 16, 8, 8, 0, 48}, {8, 24, 8, 8, 0, 88},    {32, 16, 8, 8, 136, 48},  {32, 24, 8, 8, 136, 88},
        {16, 8, 8, 8, 48, 0}, {24, 8, 8, 8, 88, 0},    {16, 32, 8, 8, 48, 136},  {24, 32, 8, 8, 88, 136},
    };
    for (const Piece& f : frame)
        Blit(gb, f.sx, f.sy, board, f.bx, f.by, f.w, f.h);

    // Block pieces: source offset in the area at 96, 0; place in the cell; the neighbourhood that
    // calls for the piece.
    auto around = [](bool l, bool r, bool u, bool d) {
        Around a;
        a.l = l, a.r = r, a.u = u, a.d = d;
        return a;
    };
    auto diagonal = [](int which) {
        Around a;
        (which == 0 ? a.ul : which == 1 ? a.ur : which == 2 ? a.dl : a.dr) = true;
        return a;
    };
    struct BlockPiece {
        int sx, sy, w, h, px, py;
        Around a;
    };
    const BlockPiece pieces[20] = {
        {0, 0, 8, 8, 0, 0, around(1, 0, 1, 0)},    {40, 0, 8, 8, 40, 0, around(0, 1, 1, 0)},
        {0, 40, 8, 8, 0, 40, around(1, 0, 0, 1)},  {40, 40, 8, 8, 40, 40, around(0, 1, 0, 1)},
        {0, 8, 8, 32, 0, 8, around(1, 0, 0, 0)},   {40, 8, 8, 32, 40, 8, around(0, 1, 0, 0)},
        {8, 0, 32, 8, 8, 0, around(0, 0, 1, 0)},   {8, 40, 32, 8, 8, 40, around(0, 0, 0, 1)},
        {16, 16, 8, 8, 0, 0, diagonal(0)},         {24, 16, 8, 8, 40, 0, diagonal(1)},
        {16, 24, 8, 8, 0, 40, diagonal(2)},        {24, 24, 8, 8, 40, 40, diagonal(3)},
        {16, 8, 8, 8, 0, 40, around(1, 0, 0, 0)},  {24, 8, 8, 8, 40, 40, around(0, 1, 0, 0)},
        {16, 32, 8, 8, 0, 0, around(1, 0, 0, 0)},  {24, 32, 8, 8, 40, 0, around(0, 1, 0, 0)},
        {8, 16, 8, 8, 40, 0, around(0, 0, 1, 0)},  {32, 16, 8, 8, 0, 0, around(0, 0, 1, 0)},
        {8, 24, 8, 8, 40, 40, around(0, 0, 0, 1)}, {32, 24, 8, 8, 0, 40, around(0, 0, 0, 1)},
    };
    for (const BlockPiece& bp : pieces)
        Blit(gb, 96 + bp.sx, bp.sy, BlockCell(s, bp.a), bp.px, bp.py, bp.w, bp.h);

    const QImage face = BlockCell(s, Around{});
    Blit(gb, 144, 0, face, 0, 0, kCell, kCell);
    Blit(gb, 48, 48, EmptySpace(s), 0, 0, kCell, kCell);

    // Marks: each style area is the 32 x 32 middle of a marked block cell.
    Blit(gb, 104, 56, MarkedBlock(s, face, false), 8, 8, 32, 32);
    Blit(gb, 152, 56, MarkedBlock(s, face, true), 8, 8, 32, 32);

    // Link connectors in styles 2, 3 and 1.
    const QColor linkColours[3] = {s.link, s.linkHot, s.linkSpare};
    for (int i = 0; i < 3; ++i) {
        Blit(gb, 64, 16 * i, Connector(s, linkColours[i], false), 0, 0, 32, 16);
        Blit(gb, 16 * i, 64, Connector(s, linkColours[i], true), 0, 0, 16, 32);
    }

    // Glyphs for codes 32..127, three rows of 32, on the key colour.
    for (int code = 32; code < 128; ++code) {
        const int gx = 8 * ((code - 32) % 32), gy = 144 + 8 * ((code - 32) / 32);
        QImage cell(8, 8, QImage::Format_RGB32);
        cell.fill(kGlyphKey);
        DrawText8(cell, 0, 0, std::string(1, char(code)), s.ink, s.inkShadow);
        Blit(gb, gx, gy, cell, 0, 0, 8, 8);
    }
    return gb;
}

} // namespace quindelo::assets
