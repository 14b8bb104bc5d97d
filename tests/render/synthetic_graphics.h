// SPDX-License-Identifier: MIT
// Small synthetic graphics in which every piece has its own colour, so that a test can tell
// which piece landed where.
#pragma once

#include "render/GraphicsPool.h"

#include <QImage>
#include <QPainter>

namespace quindelo::test {

// A distinct opaque colour for every id below 1536.
inline QRgb Colour(int id) {
    return qRgb(id % 256, 10 + 40 * (id / 256), 77);
}

// Colour ids of the pieces.
inline int FrameId(int i) {
    return 1 + i;
} // 0..15
inline int BlockPieceId(int i) {
    return 20 + i;
} // 1..20
inline constexpr int kBlockImageId = 41;
inline constexpr int kEmptySpaceId = 42;
inline constexpr int kBackgroundId = 43;
inline int JumpId(int side, int style) {
    return 50 + side * 2 + style;
}
inline int TurnId(int corner, int style) {
    return 60 + corner * 2 + style;
}
inline int LinkId(int side, int style) {
    return 70 + side * 3 + style;
}
inline int GlyphInkId(int c) {
    return 100 + c;
}
inline int GlyphBackId(int c) {
    return 300 + c;
}
inline int TileId(int n) {
    return 500 + n;
}
inline int DefaultTileId(int n) {
    return 600 + n;
}
inline constexpr int kSheetKeyId = 700;
inline constexpr int kDefaultKeyId = 701;
// The glyph whose bottom-left pixel is ink: its ink becomes transparent, its background stays.
inline constexpr int kInkCornerGlyph = 'Z';

inline void Fill(QImage& img, int x, int y, int w, int h, int id) {
    QPainter p(&img);
    p.fillRect(x, y, w, h, QColor::fromRgb(Colour(id)));
}

// The board graphics picture (256 x 168, or larger).
inline QImage BoardGraphicsPicture(int width = 256, int height = 168) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Colour(kBackgroundId));
    struct R {
        int x, y, w, h;
    };
    const R frame[16] = {{0, 0, 8, 8},  {40, 0, 8, 8},  {40, 40, 8, 8}, {0, 40, 8, 8},
                         {0, 8, 8, 32}, {40, 8, 8, 32}, {8, 0, 32, 8},  {8, 40, 32, 8},
                         {8, 16, 8, 8}, {8, 24, 8, 8},  {32, 16, 8, 8}, {32, 24, 8, 8},
                         {16, 8, 8, 8}, {24, 8, 8, 8},  {16, 32, 8, 8}, {24, 32, 8, 8}};
    for (int i = 0; i < 16; ++i)
        Fill(img, frame[i].x, frame[i].y, frame[i].w, frame[i].h, FrameId(i));
    const R block[21] = {{},
                         {0, 0, 8, 8},
                         {40, 0, 8, 8},
                         {0, 40, 8, 8},
                         {40, 40, 8, 8},
                         {0, 8, 8, 32},
                         {40, 8, 8, 32},
                         {8, 0, 32, 8},
                         {8, 40, 32, 8},
                         {16, 16, 8, 8},
                         {24, 16, 8, 8},
                         {16, 24, 8, 8},
                         {24, 24, 8, 8},
                         {16, 8, 8, 8},
                         {24, 8, 8, 8},
                         {16, 32, 8, 8},
                         {24, 32, 8, 8},
                         {8, 16, 8, 8},
                         {32, 16, 8, 8},
                         {8, 24, 8, 8},
                         {32, 24, 8, 8}};
    for (int i = 1; i <= 20; ++i)
        Fill(img, 96 + block[i].x, block[i].y, block[i].w, block[i].h, BlockPieceId(i));
    Fill(img, 144, 0, 48, 48, kBlockImageId);
    Fill(img, 48, 48, 48, 48, kEmptySpaceId);
    const R jump[5] = {{}, {104, 64, 8, 16}, {128, 64, 8, 16}, {112, 56, 16, 8}, {112, 80, 16, 8}};
    const R turn[5] = {{}, {104, 56, 8, 8}, {128, 56, 8, 8}, {128, 80, 8, 8}, {104, 80, 8, 8}};
    for (int s = 1; s <= 4; ++s)
        for (int style = 1; style <= 2; ++style) {
            const int dx = style == 2 ? 48 : 0;
            Fill(img, jump[s].x + dx, jump[s].y, jump[s].w, jump[s].h, JumpId(s, style));
            Fill(img, turn[s].x + dx, turn[s].y, turn[s].w, turn[s].h, TurnId(s, style));
        }
    const int link[5][4][2] = {{},
                               {{}, {80, 32}, {80, 0}, {80, 16}},
                               {{}, {64, 32}, {64, 0}, {64, 16}},
                               {{}, {32, 80}, {0, 80}, {16, 80}},
                               {{}, {32, 64}, {0, 64}, {16, 64}}};
    for (int s = 1; s <= 4; ++s)
        for (int style = 1; style <= 3; ++style)
            Fill(img, link[s][style][0], link[s][style][1], 16, 16, LinkId(s, style));
    // Glyph c: background in the left column and the bottom row, ink elsewhere.
    for (int c = 32; c < 128; ++c) {
        const int gx = 8 * ((c - 32) % 32), gy = 144 + 8 * ((c - 32) / 32);
        Fill(img, gx, gy, 8, 8, GlyphBackId(c));
        Fill(img, gx + 1, gy, 7, 7, GlyphInkId(c));
        if (c == kInkCornerGlyph) img.setPixel(gx, gy + 7, Colour(GlyphInkId(c)));
    }
    return img;
}

// A tile sheet: tile n filled with `tileId(n)` inside a 4-pixel border of the key colour; the
// sheet's bottom-left pixel has the key colour.
template <class TileIdOf> QImage TileSheetPicture(int width, int height, TileIdOf tileId, int keyId) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Colour(keyId));
    for (int n = 1; n <= 50; ++n)
        Fill(img, ((n - 1) % 10) * 48 + 4, ((n - 1) / 10) * 48 + 4, 40, 40, tileId(n));
    return img;
}
inline QImage TileSheetPicture(int width = 480) {
    return TileSheetPicture(width, 240, TileId, kSheetKeyId);
}
inline QImage DefaultTileSheetPicture() {
    return TileSheetPicture(480, 240, DefaultTileId, kDefaultKeyId);
}

inline TGraphicsPool SyntheticPool() {
    TGraphicsPool pool;
    CutBoardGraphics(pool, BoardGraphicsPicture());
    ComposeTileImages(pool, TileSheetPicture());
    pool.Loaded = true;
    return pool;
}

// The colour id that fills the rectangle uniformly, or -1 when it is not uniform or unknown.
inline int RegionId(const QImage& img, int x, int y, int w, int h) {
    const QRgb first = img.pixel(x, y);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (img.pixel(i, j) != first) return -1;
    for (int id = 0; id < 1536; ++id)
        if (Colour(id) == first) return id;
    return -1;
}

} // namespace quindelo::test
