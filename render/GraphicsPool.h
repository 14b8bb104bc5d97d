// SPDX-License-Identifier: MIT
// The graphics pool: every picture the board is drawn from, cut once from a board graphics
// picture and a tile-set picture.
#pragma once

#include "model/config.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <string_view>

namespace quindelo {

// Layout sizes of the two pictures.
inline constexpr int kBoardGraphicsWidth = 256;
inline constexpr int kBoardGraphicsHeight = 168;
inline constexpr int kTileSheetWidth = 480;
inline constexpr int kTileSheetHeight = 240;
inline constexpr int kHalfTileSheetWidth = 240;
inline constexpr int kCellPixels = 48;

// Where a piece goes inside a 48 x 48 cell.
struct TPlace {
    int X, Y;
};

// Places of the marks inside a cell, by side / corner 1..4 (index 0 unused).
inline constexpr TPlace kJumpMarkPlace[5] = {{0, 0}, {8, 16}, {32, 16}, {16, 8}, {16, 32}};
inline constexpr TPlace kTurnMarkPlace[5] = {{0, 0}, {8, 8}, {32, 8}, {32, 32}, {8, 32}};
inline constexpr TPlace kLinkHalfPlace[5] = {{0, 0}, {0, 16}, {32, 16}, {16, 0}, {16, 32}};
// Places of the block border pieces 1..20 (index 0 unused).
inline constexpr TPlace kBlockPiecePlace[21] = {
    {0, 0},  {0, 0},   {40, 0}, {0, 40},  {40, 40}, {0, 8},  {40, 8}, {8, 0}, {8, 40},  {0, 0}, {40, 0},
    {0, 40}, {40, 40}, {0, 40}, {40, 40}, {0, 0},   {40, 0}, {40, 0}, {0, 0}, {40, 40}, {0, 40}};

// All members are RGB32 (opaque) except the glyphs, which are ARGB32 premultiplied with their
// transparent colour already made transparent, so that drawing them needs no colour test.
// Array indices follow the numbering of the pieces; index 0 of 1-based members is unused.
struct TGraphicsPool {
    QImage BlockImage;       // 48 x 48
    QImage BlockPieces[21];  // 1..20
    QImage EmptySpaceImage;  // 48 x 48
    QImage FramePieces[16];  // 0..15
    QImage JumpMarks[5][3];  // [side 1..4][style 1..2]
    QImage TurnMarks[5][3];  // [corner 1..4][style 1..2]
    QImage LinkHalves[5][4]; // [side 1..4][style 1..3]
    QImage Glyphs[128];      // 32..127
    QImage TileImages[51];   // 1..50, 48 x 48, opaque
    QImage TileSheet;        // the tile-set picture as loaded
    QImage DefaultTileSheet; // "TS - Default.BMP", only after a half-width tile set
    bool Loaded = false;     // false until the first successful load
    // Drawn by the program itself after no set of the Graphics folder would load; the
    // configuration then still names the sets that failed.
    bool BuiltIn = false;
};

// Cuts the board graphics picture into the pool's board members. The picture must be at least
// 256 x 168; throws PictureError (and leaves the pool as it was) otherwise.
void CutBoardGraphics(TGraphicsPool& pool, const QImage& picture, const QString& name = "board graphics");

// Composes the 50 tile images: the sheet drawn over empty spaces with its bottom-left pixel's
// colour transparent. A sheet exactly 240 pixels wide fills columns 1 to 5 only; columns 6 to
// 10 then come opaque from `defaultSheet`, which must not be null in that case. Needs the
// pool's EmptySpaceImage. Throws PictureError for an empty sheet.
void ComposeTileImages(TGraphicsPool& pool, const QImage& sheet, const QImage& defaultSheet = QImage());

// Reads the picture of the graphics set `name` (UTF-8, without extension) from the folder:
// name.JPG when it exists (whatever the case of the name), decoded through "Temp.BMP" in the
// same folder, which is deleted afterwards; otherwise name.BMP. Throws PictureError.
QImage ReadGraphicsSet(const std::filesystem::path& graphicsFolder, std::string_view name);

// Fills every member of the pool from the board graphics set and the tile set of the Graphics
// folder. On any error (missing, unreadable or too small picture) throws PictureError and the
// pool stays as it was. The caller shows the busy cursor and redraws afterwards.
void LoadGraphics(TGraphicsPool& pool, const std::filesystem::path& graphicsFolder,
                  std::string_view boardGraphics, std::string_view tileGraphics);
// The same with the two names of the configuration and AppFolder/Graphics.
void LoadGraphics(TGraphicsPool& pool, const std::filesystem::path& appFolder, const TEditorConfig& config);

} // namespace quindelo
