// SPDX-License-Identifier: MIT
// Tile-set pictures: ten columns by five rows of 48 x 48 tiles. Codes 1..5 and the first column
// of rows 2..5 are nine single tiles told apart by colour and symbol, columns 2..5 of rows 2..5
// one 4 x 4 picture (the Link set), columns 6..10 one 5 x 5 picture (the Picture set).
#include "assets.h"
#include "shading.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace quindelo::assets {

namespace {

// Tile side in pixels. PutTile turns a code into a sheet cell from it, and TileEdge takes the tile
// centre as half of it. With margin 1 and radius 6, code 12 lands at pixel (48, 48).
constexpr int kTile = 48;
constexpr double kPi = 3.14159265358979;
// Keyed sheets use this colour to mean "clear". PutTile writes it for fully transparent pixels and
// moves any blended pixel that happens to equal it off the key.
const QColor kTileKey(255, 0, 255);   // transparent colour of the BMP sets
// The sheet is RGB32 with no alpha, so PutTile mixes partly transparent edge pixels with this
// colour, weighted by their alpha.
const QColor kFloorGuess(44, 44, 50); // what soft tile edges are blended towards

// Distance from a pixel centre into a rounded square tile (negative outside) and the outward
// normal of the nearest edge.
struct Edge {
    double inside, nx, ny;
};
// This is a signed distance to a rounded box with half-side 24 - margin and corner radius. With
// margin 1 and radius 6, pixel centre (0.5, 24.5) gives qx = 23.5 - 17 = 6.5 and qy = -16.5, so
// outside = 6.5 - 6 = 0.5. Centre (1.5, 24.5) gives outside = -0.5.
Edge TileEdge(double px, double py, double margin, double radius) {
    const double c = kTile / 2.0, half = c - margin;
    const double qx = std::abs(px - c) - (half - radius), qy = std::abs(py - c) - (half - radius);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    const double outside = std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - radius;
    double nx, ny;
    // In a corner region the normal points away from the corner circle's centre. Elsewhere it is
    // the axis of the larger q. Because this branch runs only when ox or oy is positive, len is
    // never zero.
    if (ox > 0 || oy > 0) {
        const double len = std::hypot(ox, oy);
        nx = ox / len, ny = oy / len;
    } else if (qx > qy)
        nx = 1, ny = 0;
    else
        nx = 0, ny = 1;
    // The normal is worked out on |p - c|, in one quadrant, and is mirrored back to the pixel's
    // own side here.
    if (px < c) nx = -nx;
    if (py < c) ny = -ny;
    return {-outside, nx, ny};
}

using Face = std::function<QColor(int x, int y)>; // x, y inside the tile

struct TileShape {
    double margin, radius, bevel;
    QColor outline;
};

// A tile with alpha: face, bevel and soft outer edge.
QImage RenderTile(const Face& face, const TileShape& shape) {
    QImage img(kTile, kTile, QImage::Format_ARGB32);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const Edge e = TileEdge(x + 0.5, y + 0.5, shape.margin, shape.radius);
            // This gives a one-pixel ramp on the edge: inside -0.5 gives alpha 0, inside 0.5 gives
            // alpha 1. The two example pixels in TileEdge come out at 0 and 1.
            const double alpha = std::clamp(e.inside + 0.5, 0.0, 1.0);
            QColor c = face(x, y);
            // The outermost pixel band takes the outline colour mixed with the face at 0.25. The
            // bevel band inside it is shaded by the edge normal.
            if (e.inside < 1.0)
                c = Mix(shape.outline, c, 0.25);
            else if (e.inside < shape.bevel) {
                // t runs from 1 at inside = 1 down to 0 at inside = bevel, so the shading is
                // strongest at the rim. With bevel 5 and inside 3, t = 0.5 and the weight is 0.4 +
                // 0.3 = 0.7.
                const double t = 1 - (e.inside - 1) / (shape.bevel - 1);
                c = Shade(c, 1 + 0.55 * LightOn(e.nx, e.ny) * (0.4 + 0.6 * t));
            }
            c.setAlphaF(alpha);
            img.setPixelColor(x, y, c);
        }
    return img;
}

// Engraved symbol: drawn in light with a dark shadow below right.
void DrawSymbol(QImage& img, const QPainterPath& path, QColor face) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Shade(face, 0.45));
    // The shadow is drawn first and offset 1.2 px down and right. The lit fill drawn next covers
    // it everywhere except along the lower right edge.
    p.drawPath(path.translated(1.2, 1.2));
    p.setBrush(Shade(face, 1.75));
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Shade(face, 0.75), 0.8));
    p.drawPath(path);
}

// Angles are measured clockwise from straight up around (24, 24), so i = 0 with rotate 0 is the
// top point (24, 24 - r). When inner > 0, 2n points alternate between radius r and radius inner,
// which makes a star.
QPainterPath Polygon(int n, double r, double rotate, double inner = 0) {
    QPainterPath path;
    const int points = inner > 0 ? 2 * n : n;
    for (int i = 0; i < points; ++i) {
        const double a = rotate + i * 2 * kPi / points;
        const double rr = (inner > 0 && i % 2) ? inner : r;
        const QPointF pt(24 + rr * std::sin(a), 24 - rr * std::cos(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Indexes 0..7 each pick a shape, and any other index, such as 8 from MakeTileSet's loop, gets a
// hexagon turned by pi/6.
QPainterPath SingleSymbol(int index) {
    QPainterPath p;
    switch (index) {
    case 0:
        p.addEllipse(QPointF(24, 24), 9, 9);
        break;
    case 1:
        p.addRoundedRect(QRectF(15, 15, 18, 18), 2, 2);
        break;
    case 2:
        p = Polygon(3, 12, 0);
        // The triangle's points sit at y = 12, 30 and 30, so its middle is at 21. Moving it 2 px
        // down brings that middle to 23, near the tile centre.
        p.translate(0, 2);
        break;
    case 3:
        p = Polygon(4, 12, 0);
        break;
    case 4:
        p.addRect(QRectF(21, 13, 6, 22));
        p.addRect(QRectF(13, 21, 22, 6));
        // Under QPainterPath's default odd-even fill, the square where the two bars overlap would
        // be a hole. Winding fill makes the cross solid.
        p.setFillRule(Qt::WindingFill);
        break;
    case 5:
        p = Polygon(5, 12, 0, 5);
        p.translate(0, 1);
        break;
    case 6:
        p.addEllipse(QPointF(24, 24), 11, 11);
        // Two concentric circles under the default odd-even fill make a ring with an empty middle.
        p.addEllipse(QPointF(24, 24), 5.5, 5.5);
        break;
    case 7: {
        QPainterPath bar;
        bar.addRect(QRectF(-3, -12, 6, 24));
        QTransform t1, t2;
        t1.translate(24, 24).rotate(45);
        t2.translate(24, 24).rotate(-45);
        // Each bar is rotated about the tile centre, and the union gives one X outline with no
        // inner edges.
        p = t1.map(bar).united(t2.map(bar));
        break;
    }
    default:
        p = Polygon(6, 11, kPi / 6);
        break;
    }
    return p;
}

// Codes of the nine single tiles, in picker order, and their colours.
constexpr int kSingleCodes[9] = {1, 2, 3, 4, 5, 11, 21, 31, 41};
// Each entry matches kSingleCodes at the same index. Entry 8 gets a grey marble vein instead of a
// lighter copy of itself.
const QColor kSingleColours[9] = {{206, 48, 48},  {236, 132, 30}, {228, 196, 40},
                                  {60, 164, 64},  {36, 168, 176}, {44, 96, 200},
                                  {128, 70, 184}, {214, 80, 156}, {200, 200, 196}};

// The Link set picture, 192 x 192: the sun going down over the sea behind two ridges.
QColor SunsetPicture(double x, double y) {
    const double horizon = 120;
    const double sunX = 100, sunY = 108, sunR = 30;
    if (y < horizon) {
        const double t = y / horizon;
        // The sky is two gradients that meet at t = 0.55. At y = 66, t is 0.55 and the colour is
        // exactly the middle stop.
        QColor c = t < 0.55 ? Mix(QColor(30, 26, 90), QColor(190, 70, 120), t / 0.55)
                            : Mix(QColor(190, 70, 120), QColor(255, 170, 80), (t - 0.55) / 0.45);
        // Stars appear only in the top 50 rows, on the few pixels whose Hash exceeds 0.993.
        if (y < 50 && Hash(int(x), int(y), 5) > 0.993) c = QColor(255, 255, 230);
        const double ds = std::hypot(x - sunX, y - sunY);
        if (ds < sunR)
            c = Mix(QColor(255, 244, 170), QColor(255, 190, 80), ds / sunR);
        else
            c = Mix(c, QColor(255, 214, 140), 0.55 * std::exp(-(ds - sunR) / 22));
        // The ridges are tested after the sun so they cover it. The near ridge is tested first
        // because it stands in front.
        const double far = 100 + 8 * std::sin(x / 21.0) + 5 * std::sin(x / 8.0 + 1);
        const double nearRidge = 112 + 10 * std::sin(x / 29.0 + 2.2) + 3 * std::sin(x / 6.0);
        if (y > nearRidge) return Mix(QColor(48, 26, 60), QColor(80, 40, 80), (y - nearRidge) / 12);
        if (y > far) return Mix(QColor(110, 60, 110), c, 0.25);
        return c;
    }
    const double t = (y - horizon) / (192 - horizon);
    QColor c = Mix(QColor(130, 64, 110), QColor(20, 22, 70), t);
    const double wave = std::sin(y * 0.8 + std::sin(x * 0.12 + y * 0.05) * 2.5);
    // The sun's reflection is a Gaussian band across x, centred on sunX. Its width grows from 12
    // at the horizon to 46 at the bottom edge.
    const double path = std::exp(-std::pow((x - sunX) / (12 + 34 * t), 2));
    // Only wave crests above 0.35 catch the reflection, which breaks it into streaks.
    if (wave > 0.35) c = Mix(c, QColor(255, 214, 130), path * (0.5 + 0.5 * wave));
    return c;
}

// The Picture set picture, 240 x 240: a flower of twelve rainbow petals on a sky of rings.
QColor FlowerPicture(double x, double y) {
    const double dx = x - 120, dy = y - 120, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    if (r < 24) {
        // the seeded heart, a spiral of dots
        const double seed = 0.5 + 0.5 * std::sin(r * 1.6 - 5 * a);
        return Mix(QColor(110, 56, 10), QColor(250, 204, 60), 0.3 + 0.7 * seed * (1 - r / 34));
    }
    // The angle is scaled so one turn covers 12 petals. Adding 12.5 keeps the fmod argument
    // positive (a * 12 / 2pi is never below -6) and puts each petal centre at 0, every 30 degrees.
    const double petalAngle = std::fmod(a * 12 / (2 * kPi) + 12.5, 1.0) - 0.5; // -0.5..0.5 across a petal
    // width is a half ellipse across the petal: 1 at its centre line and 0 at the seams, where
    // petalAngle is plus or minus 0.5.
    const double width = std::sqrt(std::max(0.0, 1 - 4 * petalAngle * petalAngle));
    // A petal reaches r = 110 along its centre line and r = 30 at the seams.
    const double edge = 30 + 80 * width;
    if (r < edge) {
        const QColor hue = QColor::fromHsvF(std::fmod((a + kPi) / (2 * kPi), 1.0), 0.8, 0.97);
        // The petal darkens by up to 12 percent along a thin line down its middle.
        const double rib = 1 - 0.12 * std::exp(-std::pow(petalAngle * 14, 2));
        // rim goes from 0 at the petal edge to 1 at 4 px inside it, so petal edges come out
        // darker.
        const double rim = std::clamp((edge - r) / 4, 0.0, 1.0);
        return Shade(Mix(QColor(255, 250, 235), hue, std::min(1.0, (r - 20) / 45)), (0.75 + 0.3 * rim) * rib);
    }
    const double ring = 0.5 + 0.5 * std::cos(r / 7);
    return Mix(QColor(70, 120, 190), QColor(150, 196, 230), 0.35 + 0.3 * ring - 0.3 * std::min(1.0, r / 190));
}

QColor Marble(double x, double y, QColor base, QColor vein, int seed) {
    const double t = Turbulence(x / 56.0, y / 56.0, 64, seed);
    const double v = std::sin((x * 0.03 + y * 0.018 + 3.2 * t) * kPi);
    // line is 1 where the sine crosses zero and falls off steeply on either side, which makes thin
    // veins.
    const double line = std::pow(1 - std::abs(v), 3);
    const double cloud = Turbulence(x / 20.0, y / 20.0, 64, seed + 50);
    return Shade(Mix(base, vein, line * 0.7), 0.88 + 0.24 * cloud);
}

// Puts a tile with alpha onto the sheet: clear pixels become the key, soft edges are blended
// towards a typical floor colour.
void PutTile(QImage& sheet, const QImage& tile, int code, bool keyed) {
    // Code n goes to column (n - 1) % 10 and row (n - 1) / 10. Code 5 lands at x 192, y 0, and
    // code 11 lands at x 0, y 48.
    const int ox = ((code - 1) % 10) * kTile, oy = ((code - 1) / 10) * kTile;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const QColor c = tile.pixelColor(x, y);
            QColor out;
            if (keyed && c.alpha() == 0)
                out = kTileKey;
            else {
                out = Mix(kFloorGuess, QColor(c.red(), c.green(), c.blue()), c.alphaF());
                // A blended pixel equal to the key would read as clear, so its blue is moved to
                // 254.
                if (keyed && out == kTileKey) out.setBlue(254);
            }
            sheet.setPixelColor(ox + x, oy + y, out);
        }
}

} // namespace

QImage MakeTileSet(TileLook look) {
    QImage sheet(480, 240, QImage::Format_RGB32);
    const bool marble = look == TileLook::Marble;
    const bool numbered = look == TileLook::Editor;
    // Marble sheets are not keyed and start dark. Other sheets start as the key, so any cell no
    // tile fills reads as clear.
    sheet.fill(marble ? QColor(20, 20, 20) : kTileKey);

    // Marble tiles use margin 0 and radius 0, so they are squares that fill their whole cell.
    const TileShape single =
        marble ? TileShape{0, 0, 5, QColor(20, 16, 12)} : TileShape{1, 6, 5, QColor(16, 12, 10)};
    const TileShape picture =
        marble ? TileShape{0, 0, 4, QColor(20, 16, 12)} : TileShape{1, 4, 4, QColor(16, 12, 10)};

    // The number is drawn on a clear layer first, and that layer is then painted over the tile.
    // Without the Editor look this does nothing.
    auto number = [&](QImage& tile, int code) {
        if (!numbered) return;
        QImage plain(tile.size(), QImage::Format_ARGB32);
        plain.fill(Qt::transparent);
        DrawText8(plain, 5, 4, std::to_string(code), QColor(255, 255, 255), QColor(0, 0, 0));
        QPainter p(&tile);
        p.drawImage(0, 0, plain);
    };

    for (int i = 0; i < 9; ++i) {
        const QColor base = kSingleColours[i];
        const QColor vein = i == 8 ? QColor(90, 90, 100) : Shade(base, 1.6);
        Face face = [&](int x, int y) {
            // Shifting x by 48 * i and using seed 100 + i gives each single tile its own stretch
            // of marble.
            if (marble) return Marble(x + 48 * i, y, base, vein, 100 + i);
            // a soft sheen from the top left
            const double t = (x + y) / 96.0;
            return Shade(base, 1.18 - 0.3 * t + (Hash(x, y, i) - 0.5) * 0.03);
        };
        QImage tile = RenderTile(face, single);
        const QColor symbolColour = marble ? QColor(200, 160, 60) : base;
        DrawSymbol(tile, SingleSymbol(i), symbolColour);
        number(tile, kSingleCodes[i]);
        // Keying is off for marble, so its clear tile corners are blended with the floor colour,
        // not set to the key.
        PutTile(sheet, tile, kSingleCodes[i], !marble);
    }

    // One count serves as both the rows and the columns, so each block is square. The Link call
    // gives codes 12 to 45, and the Picture call gives codes 6 to 50.
    auto pictureTiles = [&](int firstColumn, int columns, int firstRow,
                            const std::function<QColor(double, double)>& pictureAt, int seed) {
        for (int row = 0; row < columns; ++row)
            for (int col = 0; col < columns; ++col) {
                const int code = (firstRow + row - 1) * 10 + firstColumn + col;
                // face captures row and col by reference. This holds only because RenderTile calls
                // it before the loop moves on.
                Face face = [&](int x, int y) {
                    // Coordinates carry on across tiles, so the tiles together show one picture.
                    // Each tile's own rounded edge still cuts into it.
                    const double px = col * kTile + x + 0.5, py = row * kTile + y + 0.5;
                    QColor c = pictureAt(px, py);
                    if (marble)
                        c = Mix(c, Marble(px, py, QColor(236, 232, 224), QColor(120, 116, 110), seed), 0.2);
                    return c;
                };
                QImage tile = RenderTile(face, picture);
                number(tile, code);
                PutTile(sheet, tile, code, !marble);
            }
    };
    pictureTiles(2, 4, 2, SunsetPicture, 7);
    pictureTiles(6, 5, 1, FlowerPicture, 8);
    return sheet;
}

} // namespace quindelo::assets
