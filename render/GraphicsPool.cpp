// SPDX-License-Identifier: MIT
#include "GraphicsPool.h"

#include "components/JpgToBmp.h"
#include "components/PictureError.h"
#include "components/PictureFiles.h"
#include "model/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace quindelo {

namespace {

// A rectangle in the board graphics picture: left, top, width and height in pixels.
struct TSource {
    int X, Y, W, H;
};

// Frame pieces 0..15 by FramePieces index, all inside the 48 x 48 square at the picture's top-left
// corner; piece 4, for example, is the 8 x 32 strip at (0, 8).
constexpr TSource kFrameSource[16] = {{0, 0, 8, 8},  {40, 0, 8, 8},  {40, 40, 8, 8}, {0, 40, 8, 8},
                                      {0, 8, 8, 32}, {40, 8, 8, 32}, {8, 0, 32, 8},  {8, 40, 32, 8},
                                      {8, 16, 8, 8}, {8, 24, 8, 8},  {32, 16, 8, 8}, {32, 24, 8, 8},
                                      {16, 8, 8, 8}, {24, 8, 8, 8},  {16, 32, 8, 8}, {24, 32, 8, 8}};

// Offsets inside the block area at 96, 0.
constexpr TSource kBlockPieceSource[21] = {
    {0, 0, 0, 0},   {0, 0, 8, 8},  {40, 0, 8, 8},  {0, 40, 8, 8},  {40, 40, 8, 8}, {0, 8, 8, 32},
    {40, 8, 8, 32}, {8, 0, 32, 8}, {8, 40, 32, 8}, {16, 16, 8, 8}, {24, 16, 8, 8}, {16, 24, 8, 8},
    {24, 24, 8, 8}, {16, 8, 8, 8}, {24, 8, 8, 8},  {16, 32, 8, 8}, {24, 32, 8, 8}, {8, 16, 8, 8},
    {32, 16, 8, 8}, {8, 24, 8, 8}, {32, 24, 8, 8}};

// [side][style 1..2]: jump marks; the style 2 area lies 48 pixels right of the style 1 area.
constexpr TSource kJumpSource[5] = {
    {0, 0, 0, 0}, {104, 64, 8, 16}, {128, 64, 8, 16}, {112, 56, 16, 8}, {112, 80, 16, 8}};
// Turn marks by corner 1..4, 8 x 8, index 0 unused; as with jump marks, style 2 is read
// kStyle2Shift pixels further right.
constexpr TSource kTurnSource[5] = {
    {0, 0, 0, 0}, {104, 56, 8, 8}, {128, 56, 8, 8}, {128, 80, 8, 8}, {104, 80, 8, 8}};
constexpr int kStyle2Shift = 48;

// [side][style 1..3], 16 x 16 each.
constexpr TPlace kLinkSource[5][4] = {{},
                                      {{0, 0}, {80, 32}, {80, 0}, {80, 16}},
                                      {{0, 0}, {64, 32}, {64, 0}, {64, 16}},
                                      {{0, 0}, {32, 80}, {0, 80}, {16, 80}},
                                      {{0, 0}, {32, 64}, {0, 64}, {16, 64}}};

// Every cut of the board graphics stays inside the 256 x 168 minimum that CutBoardGraphics checks:
// the farthest right and bottom edges are the last glyph's, at 256 and 168.
QImage Cut(const QImage& picture, int x, int y, int w, int h) {
    return picture.copy(x, y, w, h);
}

// The picture with every pixel of the key colour fully transparent, ready for plain
// source-over drawing.
QImage KeyedTransparent(const QImage& picture, QRgb key) {
    // In the premultiplied format a pixel of 0 is fully transparent, so matched pixels are set to
    // 0 rather than only having their alpha cleared.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Alpha is forced on both sides of the comparison so the key matches on RGB alone, whatever
    // alpha the key or a converted pixel carries.
    key |= 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}

// The picture must not be null: with a height of 0 the row would be -1. ComposeTileImages tests
// for null first, and glyph cells are always 8 x 8.
QRgb BottomLeft(const QImage& picture) {
    return picture.pixel(0, picture.height() - 1);
}

QString ToQString(const std::filesystem::path& p) {
    return QString::fromStdString(PathToUtf8(p));
}

// CheckUserFileName gives an empty string for a usable name, otherwise the reason, which goes into
// the PictureError.
void CheckSetName(std::string_view name) {
    const std::string why = CheckUserFileName(name);
    if (!why.empty())
        throw PictureError("the graphics set name \"" + std::string(name) + "\" is not usable: " + why);
}

} // namespace

// The size test comes first, so a picture that is too small throws before anything is cut and the
// pool is untouched.
void CutBoardGraphics(TGraphicsPool& pool, const QImage& source, const QString& name) {
    if (source.width() < kBoardGraphicsWidth || source.height() < kBoardGraphicsHeight)
        throw PictureError(name.toStdString() + ": the board graphics picture is " +
                           std::to_string(source.width()) + " x " + std::to_string(source.height()) +
                           " pixels, it must be at least " + std::to_string(kBoardGraphicsWidth) + " x " +
                           std::to_string(kBoardGraphicsHeight));
    // One conversion here gives every cut below the same opaque format, whatever format the file
    // was read in.
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    TGraphicsPool next = pool; // implicitly shared: cheap, and `pool` changes only at the end
    for (int i = 0; i < 16; ++i) {
        const TSource& s = kFrameSource[i];
        next.FramePieces[i] = Cut(picture, s.X, s.Y, s.W, s.H);
    }
    // Index 0 of kBlockPieceSource is an empty rectangle, so the loop starts at 1; the offsets are
    // added to the block area at x = 96, so piece 2 is 8 x 8 at (136, 0).
    for (int i = 1; i <= 20; ++i) {
        const TSource& s = kBlockPieceSource[i];
        next.BlockPieces[i] = Cut(picture, 96 + s.X, s.Y, s.W, s.H);
    }
    // The whole block is the 48 x 48 square at (144, 0), just right of the block area; the empty
    // space is the square at (48, 48).
    next.BlockImage = Cut(picture, 144, 0, 48, 48);
    next.EmptySpaceImage = Cut(picture, 48, 48, 48, 48);
    for (int side = 1; side <= 4; ++side) {
        for (int style = 1; style <= 2; ++style) {
            // Style 2 reuses the style 1 rectangle moved right: side 1's jump mark, 8 x 16 at
            // (104, 64), is read at (152, 64) for style 2.
            const int shift = style == 2 ? kStyle2Shift : 0;
            const TSource& j = kJumpSource[side];
            next.JumpMarks[side][style] = Cut(picture, j.X + shift, j.Y, j.W, j.H);
            const TSource& t = kTurnSource[side];
            next.TurnMarks[side][style] = Cut(picture, t.X + shift, t.Y, t.W, t.H);
        }
        for (int style = 1; style <= 3; ++style)
            next.LinkHalves[side][style] =
                Cut(picture, kLinkSource[side][style].X, kLinkSource[side][style].Y, 16, 16);
    }
    // Glyphs for characters 32..127 lie 32 cells of 8 x 8 to a row, three rows from y = 144:
    // character 65 is cell 33, column 1 of row 1, at (8, 152); character 127 ends at (256, 168).
    for (int c = 32; c < 128; ++c) {
        const QImage glyph = Cut(picture, 8 * ((c - 32) % 32), 144 + 8 * ((c - 32) / 32), 8, 8);
        // Each glyph is keyed on its own bottom-left pixel, so each cell can have a different
        // background colour.
        next.Glyphs[c] = KeyedTransparent(glyph, BottomLeft(glyph));
    }
    pool = std::move(next);
}

void ComposeTileImages(TGraphicsPool& pool, const QImage& sheet, const QImage& defaultSheet) {
    if (sheet.isNull()) throw PictureError("the tile-set picture is empty");
    // Only a width of exactly 240 counts as a half sheet; any other width is drawn as it is, over
    // ten columns of empty spaces.
    const bool half = sheet.width() == kHalfTileSheetWidth;
    if (half && defaultSheet.isNull())
        throw PictureError("a tile set 240 pixels wide needs \"TS - Default.BMP\" to complete it");
    QImage canvas(kTileSheetWidth, kTileSheetHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black); // what a smaller default sheet leaves uncovered
    {
        QPainter p(&canvas);
        // Source mode copies the default sheet and the empty spaces as they are, with no blending
        // against the black fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // The default sheet goes down first; the empty spaces drawn next cover its left five
        // columns, so only columns 6 to 10 show it.
        if (half) p.drawImage(0, 0, defaultSheet.convertToFormat(QImage::Format_RGB32));
        const int columns = half ? 5 : 10;
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < 5; ++row)
                p.drawImage(column * kCellPixels, row * kCellPixels, pool.EmptySpaceImage);
        // Source-over lets the keyed sheet's transparent pixels show the empty spaces beneath; a
        // sheet shorter than 240 leaves plain empty spaces below it.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Only the top-left 480 x 240 can show; the key colour still comes from the whole sheet.
        const QImage shown = sheet.copy(0, 0, std::min(sheet.width(), kTileSheetWidth),
                                        std::min(sheet.height(), kTileSheetHeight));
        p.drawImage(0, 0, KeyedTransparent(shown, BottomLeft(sheet)));
    }
    // Cut into a local array first, so pool.TileImages is written only after the whole canvas is
    // composed.
    QImage tiles[51];
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 10; ++column)
            tiles[row * 10 + column + 1] = Cut(canvas, column * kCellPixels, row * kCellPixels, 48, 48);
    for (int n = 1; n <= 50; ++n)
        pool.TileImages[n] = std::move(tiles[n]);
    // The sheet is kept as loaded, not the composed canvas; the default sheet is kept only for a
    // half sheet and is cleared otherwise.
    pool.TileSheet = sheet;
    pool.DefaultTileSheet = half ? defaultSheet : QImage();
}

QImage ReadGraphicsSet(const std::filesystem::path& folder, std::string_view name) {
    // The name is checked before any lookup, so an unusable name throws without the folder being
    // read.
    CheckSetName(name);
    const std::string base(name);
    // FindFileNoCase gives an empty path when nothing matches; a JPEG wins over a BMP of the same
    // set.
    const std::filesystem::path jpeg = FindFileNoCase(folder, base + ".JPG");
    if (!jpeg.empty()) {
        // Through Temp.BMP as the converters are meant to be used; a folder we may not write
        // to (an installed, read-only one) is decoded in memory instead.
        if (!QFileInfo(ToQString(folder)).isWritable()) return ReadJpegFile(ToQString(jpeg));
        const QString temp = ToQString(folder / "Temp.BMP");
        // Its destructor removes Temp.BMP on every way out of this block, including an exception
        // from the converter or from ReadBmpFile.
        struct RemoveTemp {
            QString path;
            ~RemoveTemp() { QFile::remove(path); }
        } removeTemp{temp};
        TJpegToBmp convert;
        convert.JpegFile = ToQString(jpeg);
        convert.BmpFile = temp;
        convert.ConvertJpegToBmp();
        // The picture is read back into memory before removeTemp is destroyed, so deleting the
        // file afterwards loses nothing.
        return ReadBmpFile(temp);
    }
    const std::filesystem::path bmp = FindFileNoCase(folder, base + ".BMP");
    if (bmp.empty())
        throw PictureError("the graphics set \"" + base + "\" is missing: neither " + base + ".JPG nor " +
                           base + ".BMP is in " + QDir::toNativeSeparators(ToQString(folder)).toStdString());
    return ReadBmpFile(ToQString(bmp));
}

void LoadGraphics(TGraphicsPool& pool, const std::filesystem::path& folder, std::string_view boardGraphics,
                  std::string_view tileGraphics) {
    // All work is done on a copy, so a throw from any read or cut leaves `pool` as it was. The
    // board graphics come first because ComposeTileImages draws the EmptySpaceImage that
    // CutBoardGraphics cuts.
    TGraphicsPool next = pool;
    CutBoardGraphics(next, ReadGraphicsSet(folder, boardGraphics),
                     QString::fromUtf8(boardGraphics.data(), qsizetype(boardGraphics.size())));
    const QImage sheet = ReadGraphicsSet(folder, tileGraphics);
    QImage defaultSheet;
    // The default sheet is looked for only for a half sheet, so its absence is reported with the
    // tile set's name before ComposeTileImages runs.
    if (sheet.width() == kHalfTileSheetWidth) {
        const std::filesystem::path def = FindFileNoCase(folder, "TS - Default.BMP");
        if (def.empty())
            throw PictureError(
                "the tile set \"" + std::string(tileGraphics) +
                "\" is 240 pixels wide and needs \"TS - Default.BMP\" to complete it, which is missing");
        defaultSheet = ReadBmpFile(ToQString(def));
    }
    ComposeTileImages(next, sheet, defaultSheet);
    // Set only once every step has succeeded; a pool loaded from files is never marked built-in.
    next.Loaded = true;
    next.BuiltIn = false;
    pool = std::move(next);
}

// The configuration stores the names in Windows-1252; they are converted to UTF-8 here and looked
// for in appFolder/Graphics.
void LoadGraphics(TGraphicsPool& pool, const std::filesystem::path& appFolder, const TEditorConfig& config) {
    LoadGraphics(pool, appFolder / "Graphics", Cp1252ToUtf8(config.BoardGraphics.Raw()),
                 Cp1252ToUtf8(config.TileGraphics.Raw()));
}

} // namespace quindelo
