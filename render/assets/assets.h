// SPDX-License-Identifier: MIT
// The built-in graphics: draws the default graphics, cursors, icons and sounds of the editor.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quindelo::assets {

// One 8 x 8 glyph of the text font: Rows[r] bit c (0 = left) is ink. Column 0 of row 7 is never
// ink, so the bottom-left pixel of a drawn glyph is always its transparent background.
using GlyphBits = std::array<uint8_t, 8>;
// Codes 32..127; anything else gives the blank glyph.
const GlyphBits& Glyph(int code);

// Draws text with the font at pixel (x, y), one 8-pixel cell per character, with an optional
// drop shadow one pixel right and down.
void DrawText8(QImage& img, int x, int y, const std::string& text, QColor ink, QColor shadow = QColor());

// The look of a board graphics set.
struct BoardStyle {
    QString name;
    bool bricks;                     // block face: bricks, or a smooth plate
    QColor block;                    // block face base colour
    QColor mortar;                   // brick joints
    QColor outline;                  // the dark line where a block ends
    QColor empty;                    // empty space floor
    QColor emptyLine;                // the fine cell grid of the floor
    QColor frame;                    // frame base colour
    QColor jump, jumpHot;            // jump mouth rim, normal and highlighted
    QColor turn, turnHot;            // turn arc, normal and highlighted
    QColor link, linkHot, linkSpare; // connector plate, styles 2, 3 and 1
    QColor ink, inkShadow;           // text glyphs
};
BoardStyle DefaultBoardStyle();
BoardStyle EditorBoardStyle();
// A 256 x 168 board graphics picture in the fixed layout.
QImage MakeBoardGraphics(const BoardStyle& s);

enum class TileLook { Default, Editor, Marble };
// A 480 x 240 tile-set picture; its bottom-left pixel's colour is the transparent one.
QImage MakeTileSet(TileLook look);

struct CursorPicture {
    const char* name; // resource name, also the PNG file name
    QImage image;     // 32 x 32
    int hotX, hotY;
};
std::vector<CursorPicture> MakeCursors();
// The six tool-button images (25 x 25), in image-list order: Single, Link, Picture, Jump, Turn,
// Link tiles.
std::vector<std::pair<const char*, QImage>> MakeToolButtons();
QImage MakeAboutPicture(); // 33 x 33
QImage MakeAppIcon(int size);

// Plain PCM WAV files.
std::vector<uint8_t> MakeMoveSound();  // DefMove: 16-bit mono 44.1 kHz click
std::vector<uint8_t> MakeSlideSound(); // 16-bit mono 44.1 kHz soft swish
std::vector<uint8_t> MakeKnockSound(); // 8-bit mono 22.05 kHz wood knock

} // namespace quindelo::assets
