// SPDX-License-Identifier: MIT
#include "components/JpegCodec.h"
#include "components/PictureError.h"
#include "components/PictureFiles.h"
#include "render/GraphicsPool.h"
#include "synthetic_graphics.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quindelo;
using namespace quindelo::test;

namespace {

// A JPEG tile sheet cut off in the middle of its scan data.
QByteArray EncodeJpegPrefix() {
    // Half the bytes keeps the headers and cuts into the scan data.
    const QByteArray whole = EncodeJpeg(TileSheetPicture(), 90, "sheet");
    return whole.left(whole.size() / 2);
}

int Id(const QImage& img) {
    // Asks which single id fills the whole image.
    return RegionId(img, 0, 0, img.width(), img.height());
}

TEST(GraphicsPool, CutsEveryPieceFromItsRectangle) {
    // Each piece is checked by id, so a piece cut from a neighbouring rectangle would show the
    // wrong id.
    const TGraphicsPool pool = SyntheticPool();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Id(pool.FramePieces[i]), FrameId(i)) << "frame piece " << i;
    // Piece 4 is a side run and piece 6 a top run: an 8-pixel border and a 32-pixel middle make up
    // a 48-pixel cell (8 + 32 + 8).
    EXPECT_EQ(pool.FramePieces[4].size(), QSize(8, 32));
    EXPECT_EQ(pool.FramePieces[6].size(), QSize(32, 8));
    // Block pieces are numbered 1..20, not from 0.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(Id(pool.BlockPieces[i]), BlockPieceId(i)) << "block piece " << i;
    EXPECT_EQ(pool.BlockPieces[5].size(), QSize(8, 32));
    EXPECT_EQ(pool.BlockPieces[8].size(), QSize(32, 8));
    EXPECT_EQ(Id(pool.BlockImage), kBlockImageId);
    EXPECT_EQ(Id(pool.EmptySpaceImage), kEmptySpaceId);
    EXPECT_EQ(pool.BlockImage.size(), QSize(48, 48));
    for (int s = 1; s <= 4; ++s) {
        for (int style = 1; style <= 2; ++style) {
            EXPECT_EQ(Id(pool.JumpMarks[s][style]), JumpId(s, style)) << s << "," << style;
            // Sides 1 and 2 give upright 8x16 marks; sides 3 and 4 give flat 16x8 marks.
            EXPECT_EQ(pool.JumpMarks[s][style].size(), s <= 2 ? QSize(8, 16) : QSize(16, 8));
            EXPECT_EQ(Id(pool.TurnMarks[s][style]), TurnId(s, style)) << s << "," << style;
        }
        for (int style = 1; style <= 3; ++style)
            EXPECT_EQ(Id(pool.LinkHalves[s][style]), LinkId(s, style)) << s << "," << style;
    }
}

TEST(GraphicsPool, GlyphsAreTransparentByTheirOwnBottomLeftPixel) {
    const TGraphicsPool pool = SyntheticPool();
    // Glyphs are indexed by character code.
    const QImage& a = pool.Glyphs[int('A')];
    // Each glyph's bottom-left pixel sets its transparent colour, so column 0 and row 7 of 'A'
    // vanish.
    EXPECT_EQ(qAlpha(a.pixel(0, 0)), 0);               // background column
    EXPECT_EQ(qAlpha(a.pixel(4, 7)), 0);               // background row
    EXPECT_EQ(a.pixel(4, 3), Colour(GlyphInkId('A'))); // ink stays opaque
    // The ink of this glyph sits in its bottom-left pixel, so its ink turns transparent and its
    // background stays opaque.
    const QImage& z = pool.Glyphs[kInkCornerGlyph];
    EXPECT_EQ(qAlpha(z.pixel(4, 3)), 0); // its ink is the transparent colour
    EXPECT_EQ(z.pixel(0, 0), Colour(GlyphBackId(kInkCornerGlyph)));
}

TEST(GraphicsPool, TilesShowTheEmptySpaceThroughTheSheetsKeyColour) {
    const TGraphicsPool pool = SyntheticPool();
    // Tiles 1, 10, 41 and 50 are the corners of the sheet's 10 by 5 grid of 48-pixel tiles.
    for (int n : {1, 10, 41, 50}) {
        const QImage& t = pool.TileImages[n];
        EXPECT_EQ(t.size(), QSize(48, 48));
        // Each tile's own picture fills the inner 40x40. The 4-pixel margin holds the sheet's key
        // colour, which shows the empty-space picture instead.
        EXPECT_EQ(RegionId(t, 4, 4, 40, 40), TileId(n)) << n;
        EXPECT_EQ(RegionId(t, 0, 0, 48, 4), kEmptySpaceId) << n;
        // Composed tiles are opaque, because the key colour is replaced by the empty space rather
        // than made transparent.
        EXPECT_EQ(qAlpha(t.pixel(0, 0)), 255);
    }
    // Other board graphics: the same tile shows the new empty space.
    TGraphicsPool other = pool;
    // Filling the 48x48 square at (48, 48) with id 999 changes the empty-space picture, as the
    // check on tile 7 shows.
    QImage picture = BoardGraphicsPicture();
    Fill(picture, 48, 48, 48, 48, 999);
    CutBoardGraphics(other, picture);
    // Tiles must be composed again after new board graphics are cut, so that they pick up the new
    // empty space.
    ComposeTileImages(other, pool.TileSheet);
    EXPECT_EQ(RegionId(other.TileImages[7], 0, 0, 48, 4), 999);
}

TEST(GraphicsPool, HalfWidthSheetIsCompletedFromTheDefaultSheet) {
    TGraphicsPool pool = SyntheticPool();
    // A 240-pixel sheet holds columns 0..4 only; the default sheet supplies columns 5..9.
    ComposeTileImages(pool, TileSheetPicture(240), DefaultTileSheetPicture());
    for (int n = 1; n <= 50; ++n) {
        const QImage& t = pool.TileImages[n];
        // (n - 1) % 10 is the tile's column. For example, tile 16 is in column 5, so it comes from
        // the default sheet.
        if ((n - 1) % 10 < 5) {
            EXPECT_EQ(RegionId(t, 4, 4, 40, 40), TileId(n)) << n;
            EXPECT_EQ(RegionId(t, 0, 0, 48, 4), kEmptySpaceId) << n;
        } else { // as it is and opaque: the default sheet's key colour stays
            EXPECT_EQ(RegionId(t, 4, 4, 40, 40), DefaultTileId(n)) << n;
            EXPECT_EQ(RegionId(t, 0, 0, 48, 4), kDefaultKeyId) << n;
        }
    }
    // Without a default sheet, a half-width sheet is an error.
    EXPECT_THROW(ComposeTileImages(pool, TileSheetPicture(240)), PictureError);
}

TEST(GraphicsPool, NarrowSheetLeavesEmptySpacesUncovered) {
    TGraphicsPool pool = SyntheticPool();
    // A 400-pixel sheet covers eight full columns (384 pixels) and 16 pixels of the ninth; tile 9
    // is column 8, at x 384..431.
    ComposeTileImages(pool, TileSheetPicture(400));
    // The 16 sheet pixels cover tile x 0..15. The tile's picture starts at x 4, so 4..15 is 12
    // wide.
    EXPECT_EQ(RegionId(pool.TileImages[9], 4, 4, 12, 40), TileId(9)); // 384..399 from the sheet
    EXPECT_EQ(RegionId(pool.TileImages[9], 16, 0, 32, 48), kEmptySpaceId);
    // Tile 10, like the rest of that column, lies wholly beyond the sheet and shows only empty
    // space.
    EXPECT_EQ(RegionId(pool.TileImages[10], 0, 0, 48, 48), kEmptySpaceId);
    EXPECT_EQ(RegionId(pool.TileImages[50], 0, 0, 48, 48), kEmptySpaceId);
}

class GraphicsFolder : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::filesystem::path Folder() const { return PathFromUtf8(dir.path().toStdString()); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void SetUp() override {
        WriteBmpFile(Path("GB - Test.BMP"), BoardGraphicsPicture());
        WriteBmpFile(Path("TS - Test.BMP"), TileSheetPicture());
    }
};

TEST_F(GraphicsFolder, LoadsBmpSets) {
    TGraphicsPool pool;
    LoadGraphics(pool, Folder(), "GB - Test", "TS - Test");
    EXPECT_TRUE(pool.Loaded);
    EXPECT_EQ(Id(pool.BlockImage), kBlockImageId);
    EXPECT_EQ(RegionId(pool.TileImages[23], 4, 4, 40, 40), TileId(23));
    // A full-width set reads no default sheet.
    EXPECT_EQ(pool.TileSheet.size(), QSize(480, 240));
    EXPECT_TRUE(pool.DefaultTileSheet.isNull());
}

TEST_F(GraphicsFolder, FindsNamesWhateverTheirCase) {
    // The set is renamed to lower case, and loading must still find it by the mixed-case name.
    QFile::rename(Path("GB - Test.BMP"), Path("gb - test.bmp"));
    TGraphicsPool pool;
    LoadGraphics(pool, Folder(), "GB - Test", "TS - Test");
    EXPECT_EQ(Id(pool.BlockImage), kBlockImageId);
}

TEST_F(GraphicsFolder, JpegWinsOverBmpThroughTempBmp) {
    QImage picture = BoardGraphicsPicture();
    // The square at (144, 0) becomes the block picture, so the JPEG set's block shows 999.
    Fill(picture, 144, 0, 48, 48, 999); // the JPEG's block looks different
    WriteJpegFile(Path("GB - Test.JPG"), picture);
    const QByteArray bmpBefore = ReadAll(Path("GB - Test.BMP"));
    // A stale temporary file; after loading it must be gone, and the set's own BMP must be
    // unchanged.
    WriteAll(Path("Temp.BMP"), "an old temporary file");
    TGraphicsPool pool;
    LoadGraphics(pool, Folder(), "GB - Test", "TS - Test");
    // Only the inner 32x32 is compared, because JPEG smears colour across the block's edges.
    QImage expected(32, 32, QImage::Format_RGB32); // the middle: JPEG blurs the edges
    expected.fill(Colour(999));
    EXPECT_LE(MaxChannelDifference(pool.BlockImage.copy(8, 8, 32, 32), expected), 8);
    EXPECT_FALSE(QFile::exists(Path("Temp.BMP")));
    EXPECT_EQ(ReadAll(Path("GB - Test.BMP")), bmpBefore);
}

TEST_F(GraphicsFolder, HalfWidthSetNeedsTheDefaultSheet) {
    WriteBmpFile(Path("TS - Half.BMP"), TileSheetPicture(240));
    TGraphicsPool pool;
    // Loading fails with no default sheet in the folder, and Loaded stays false.
    EXPECT_THROW(LoadGraphics(pool, Folder(), "GB - Test", "TS - Half"), PictureError);
    EXPECT_FALSE(pool.Loaded);
    // Once "TS - Default" exists in the same folder, the same call succeeds.
    WriteBmpFile(Path("TS - Default.BMP"), DefaultTileSheetPicture());
    LoadGraphics(pool, Folder(), "GB - Test", "TS - Half");
    EXPECT_EQ(RegionId(pool.TileImages[16], 4, 4, 40, 40), DefaultTileId(16));
    EXPECT_FALSE(pool.DefaultTileSheet.isNull());
}

// Every failure is a PictureError with a message, and the pool stays as it was.
TEST_F(GraphicsFolder, FailuresLeaveThePoolAsItWas) {
    // One pixel narrower, then one pixel lower, than 256 by 168.
    WriteBmpFile(Path("GB - Small.BMP"), BoardGraphicsPicture(255, 168));
    WriteBmpFile(Path("GB - Low.BMP"), BoardGraphicsPicture(256, 167));
    WriteAll(Path("GB - Broken.JPG"), "\xFF\xD8\xFF\xE0 broken");
    WriteAll(Path("GB - Junk.BMP"), "BM junk");
    WriteAll(Path("TS - Cut.JPG"), EncodeJpegPrefix());
    TGraphicsPool pool;
    LoadGraphics(pool, Folder(), "GB - Test", "TS - Test");
    // cacheKey changes when an image's data is replaced, so equal keys after a failed load show
    // the pool kept the same images.
    const qint64 block = pool.BlockImage.cacheKey(), tile = pool.TileImages[1].cacheKey();
    const char* cases[][2] = {
        {"GB - Missing", "TS - Test"}, {"GB - Test", "TS - Missing"}, {"GB - Small", "TS - Test"},
        {"GB - Low", "TS - Test"},     {"GB - Broken", "TS - Test"},  {"GB - Junk", "TS - Test"},
        {"GB - Test", "TS - Cut"},     {"../GB - Test", "TS - Test"}, {"", "TS - Test"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " / " + c[1]);
        try {
            LoadGraphics(pool, Folder(), c[0], c[1]);
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            // Requires a message longer than ten characters.
            EXPECT_GT(std::strlen(e.what()), 10u);
        }
        EXPECT_EQ(pool.BlockImage.cacheKey(), block);
        EXPECT_EQ(pool.TileImages[1].cacheKey(), tile);
        // The temporary bitmap must also be removed when loading fails.
        EXPECT_FALSE(QFile::exists(Path("Temp.BMP")));
    }
}

} // namespace
