// SPDX-License-Identifier: MIT
// Damaged BMP files are refused with a clear error instead of being drawn with made-up pixels;
// every kind of BMP the loader reads still loads, with the pixels its data describes.
#include "components/PictureError.h"
#include "components/PictureFiles.h"
#include "render/GraphicsPool.h"
#include "test_helpers.h"

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using namespace quindelo;
using namespace quindelo::test;

namespace {

void Put16(QByteArray& a, int v) {
    a.append(char(v & 255)).append(char(v >> 8 & 255));
}
void Put32(QByteArray& a, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        a.append(char(v >> 8 * i & 255));
}
QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray a;
    for (int b : bytes)
        a.append(char(b));
    return a;
}

// A BMP file put together field by field, so that a test can damage any one of them.
struct TBmp {
    int HeaderSize = 40;
    int Width = 4, Height = 2; // a negative height stores the rows top down
    int Planes = 1, Bits = 8;
    uint32_t Compression = 0;
    std::vector<QRgb> Palette;
    uint32_t ColoursUsed = 0;      // 0: the whole palette of the bit depth
    QByteArray Masks;              // bit masks after a 40-byte header
    QByteArray Pixels;             // rows bottom up (or top down), or run-length data
    int64_t PixelsOffset = -1;     // -1: right after the palette
    int64_t FileSize = -1;         // -1: the real size
    int64_t ImageBytes = -1;       // -1: the size of Pixels

    QByteArray File() const {
        QByteArray header;
        Put32(header, uint32_t(HeaderSize));
        if (HeaderSize == 12) {
            Put16(header, Width), Put16(header, Height), Put16(header, Planes), Put16(header, Bits);
        } else {
            Put32(header, uint32_t(Width)), Put32(header, uint32_t(Height));
            Put16(header, Planes), Put16(header, Bits);
            Put32(header, Compression);
            Put32(header, uint32_t(ImageBytes < 0 ? Pixels.size() : ImageBytes));
            Put32(header, 2835), Put32(header, 2835);
            Put32(header, ColoursUsed), Put32(header, 0);
            header.append(QByteArray(HeaderSize - header.size(), '\0'));
        }
        QByteArray palette;
        for (QRgb c : Palette) {
            palette.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (HeaderSize != 12) palette.append('\0');
        }
        const int64_t offset = PixelsOffset < 0 ? 14 + header.size() + Masks.size() + palette.size() : PixelsOffset;
        QByteArray gap(std::max<int64_t>(0, offset - (14 + header.size() + Masks.size() + palette.size())), '\0');
        const int64_t size = 14 + header.size() + Masks.size() + palette.size() + gap.size() + Pixels.size();
        QByteArray file("BM");
        Put32(file, uint32_t(FileSize < 0 ? size : FileSize));
        Put32(file, 0);
        Put32(file, uint32_t(offset));
        return file + header + Masks + palette + gap + Pixels;
    }
};

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

// 8-bit, 4 x 2, four colours; bottom row 0 1 2 3, top row 3 2 1 0.
TBmp Pal8() {
    TBmp b;
    b.Palette = {kRed, kGreen, kBlue, kWhite};
    b.ColoursUsed = 4;
    b.Pixels = Bytes({0, 1, 2, 3, 3, 2, 1, 0});
    return b;
}

// 8-bit run-length data for a 6 x 3 picture: every code the format has.
TBmp Rle8() {
    TBmp b;
    b.Width = 6, b.Height = 3, b.Compression = 1;
    b.Palette = {kRed, kGreen, kBlue, kWhite};
    b.ColoursUsed = 4;
    b.Pixels = Bytes({4, 0, 1, 1, 1, 2,    // bottom row: runs r r r r, g, b
                      0, 0,                // end of the row
                      0, 2, 2, 1,          // two right and one up: the middle row is skipped
                      0, 3, 3, 1, 3, 0,    // w g w given one by one, padded to a word
                      1, 1,                // g
                      0, 1});              // end of the picture
    return b;
}

std::string Message(const QByteArray& file) {
    try {
        DecodeBmp(file, "pic.bmp");
    } catch (const PictureError& e) {
        return e.what();
    }
    return "no error";
}

// Rows as text from the top, one letter per pixel: r g b w, '?' for any other colour. Channels
// within 15 of full or none count as full or none (Qt widens 5 and 6 bits by shifting alone).
std::string Rows(const QImage& image) {
    const auto level = [](int v) { return v >= 240 ? 255 : v <= 15 ? 0 : v; };
    std::string s;
    for (int y = 0; y < image.height(); ++y) {
        if (y) s += '/';
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const QRgb c = qRgb(level(qRed(p)), level(qGreen(p)), level(qBlue(p)));
            s += c == kRed ? 'r' : c == kGreen ? 'g' : c == kBlue ? 'b' : c == kWhite ? 'w' : '?';
        }
    }
    return s;
}

TEST(BmpChecks, EveryKindTheLoaderReadsStillLoads) {
    TBmp pal8 = Pal8();

    TBmp pal4 = Pal8();
    pal4.Bits = 4;
    pal4.Pixels = Bytes({0x01, 0x23, 0, 0, 0x32, 0x10, 0, 0});

    TBmp pal1;
    pal1.Bits = 1;
    pal1.Palette = {kRed, kWhite};
    pal1.Pixels = Bytes({0x50, 0, 0, 0, 0xA0, 0, 0, 0}); // 0101 / 1010

    TBmp core = Pal8(); // the old OS/2 header: three bytes a colour, the full palette of 8 bits
    core.HeaderSize = 12;
    core.Palette.resize(256, kWhite);

    TBmp topDown = Pal8();
    topDown.Height = -2;

    TBmp rgb24;
    rgb24.Bits = 24, rgb24.Width = 2;
    rgb24.Pixels = Bytes({0, 0, 255, 0, 255, 0, 0, 0, /**/ 255, 0, 0, 255, 255, 255, 0, 0});

    TBmp fields16; // 5-6-5 bit fields
    fields16.Bits = 16, fields16.Width = 2, fields16.Compression = 3;
    Put32(fields16.Masks, 0xF800), Put32(fields16.Masks, 0x07E0), Put32(fields16.Masks, 0x001F);
    fields16.Pixels = Bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF});

    TBmp extra = Pal8(); // bytes beyond the pixels, and a file size field that leaves them out
    extra.Pixels += "trailing bytes";
    extra.FileSize = 14 + 40 + 16 + 8;

    TBmp rle4;
    rle4.Width = 5, rle4.Height = 2, rle4.Bits = 4, rle4.Compression = 2;
    rle4.Palette = {kRed, kGreen, kBlue, kWhite};
    rle4.ColoursUsed = 4;
    rle4.Pixels = Bytes({5, 0x01, 0, 0, // bottom row: r g r g r
                         0, 5, 0x32, 0x10, 0x30, 0, 0, 1}); // top: w b g r w, padded

    const struct {
        const char* Kind;
        QByteArray File;
        const char* Rows;
    } cases[] = {
        {"8 bits", pal8.File(), "wbgr/rgbw"},
        {"4 bits", pal4.File(), "wbgr/rgbw"},
        {"1 bit", pal1.File(), "wrwr/rwrw"},
        {"OS/2 header", core.File(), "wbgr/rgbw"},
        {"top down", topDown.File(), "rgbw/wbgr"},
        {"24 bits", rgb24.File(), "bw/rg"},
        {"16-bit fields", fields16.File(), "bw/rg"},
        {"trailing bytes", extra.File(), "wbgr/rgbw"},
        {"RLE8 with a move", Rle8().File(), "rrwgwg/rrrrrr/rrrrgb"},
        {"RLE4", rle4.File(), "wbgrw/rgrgr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        try {
            EXPECT_EQ(Rows(DecodeBmp(c.File, "pic.bmp")), c.Rows);
        } catch (const PictureError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(BmpChecks, DamagedFilesAreRefusedWithTheReason) {
    const QByteArray good = Pal8().File();

    TBmp sizeField = Pal8();
    sizeField.FileSize = good.size() + 1;
    TBmp paletteCut = Pal8();
    paletteCut.FileSize = 0; // says nothing
    TBmp offsetInside = Pal8();
    offsetInside.PixelsOffset = 14 + 40 + 8;

    TBmp badIndex8 = Pal8();
    badIndex8.Pixels[5] = char(200);
    TBmp badIndex4 = Pal8();
    badIndex4.Bits = 4;
    badIndex4.Pixels = Bytes({0x01, 0x2F, 0, 0, 0x32, 0x10, 0, 0});
    TBmp badIndex1;
    badIndex1.Bits = 1, badIndex1.ColoursUsed = 1;
    badIndex1.Palette = {kRed};
    badIndex1.Pixels = Bytes({0x00, 0, 0, 0, 0x10, 0, 0, 0});

    const auto rle8 = [](std::initializer_list<int> data) {
        TBmp b = Rle8();
        b.Pixels = Bytes(data);
        return b.File();
    };
    TBmp rle4Index = Rle8();
    rle4Index.Bits = 4, rle4Index.Compression = 2;
    rle4Index.Pixels = Bytes({2, 0x09, 0, 1}); // the second pixel of the run is index 9
    TBmp rleSized = Rle8();
    rleSized.ImageBytes = rleSized.Pixels.size() + 2;
    TBmp rleTopDown = Rle8();
    rleTopDown.Height = -3;

    const auto header = [](auto change) {
        TBmp b = Pal8();
        change(b);
        return b.File();
    };

    const struct {
        const char* Kind;
        QByteArray File;
        const char* Reason;
    } cases[] = {
        {"pixels cut short", good.left(good.size() - 3), "cut short"},
        {"file size field", sizeField.File(), "cut short"},
        {"palette cut short", paletteCut.File().left(14 + 40 + 10), "cut short"},
        {"header cut short", good.left(30), "cut short"},
        {"pixels inside the palette", offsetInside.File(), "inside the headers"},
        {"8-bit index", badIndex8.File(), "palette index 200 in a palette of 4 colours"},
        {"4-bit index", badIndex4.File(), "palette index 15 in a palette of 4 colours"},
        {"1-bit index", badIndex1.File(), "palette index 1 in a palette of 1 colour)"},
        {"run past the row", rle8({7, 1, 0, 1}), "outside the picture"},
        {"literal past the row", rle8({0, 0, 0, 0, 0, 7, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}), "outside the picture"},
        {"run above the picture", rle8({0, 0, 0, 0, 0, 0, 1, 1, 0, 1}), "outside the picture"},
        {"rows past the last", rle8({0, 0, 0, 0, 0, 0, 0, 0}), "past the last row"},
        {"move outside", rle8({0, 2, 7, 0, 0, 1}), "moves outside"},
        {"move cut short", rle8({0, 2, 1}), "ends inside a move"},
        {"literal cut short", rle8({0, 4, 1, 1}), "ends inside a run"},
        {"no end of picture", rle8({6, 1, 0, 0, 6, 1}), "ends before the picture does"},
        {"run index", rle8({2, 4, 0, 1}), "palette index 4 in a palette of 4 colours"},
        {"literal index", rle8({0, 3, 1, 2, 9, 0, 0, 1}), "palette index 9"},
        {"RLE4 second nibble", rle4Index.File(), "palette index 9"},
        {"RLE data size", rleSized.File(), "cut short"},
        {"RLE top down", rleTopDown.File(), "top down"},
        {"planes", header([](TBmp& b) { b.Planes = 2; }), "2 colour planes"},
        {"bit count", header([](TBmp& b) { b.Bits = 7; }), "7 bits per pixel"},
        {"width", header([](TBmp& b) { b.Width = -4; }), "-4 x 2 pixels"},
        {"palette size", header([](TBmp& b) { b.ColoursUsed = 300; }), "palette of 300 colours"},
        {"header size", header([](TBmp& b) { b.HeaderSize = 56; }), "unknown header of 56 bytes"},
        {"compression", header([](TBmp& b) { b.Compression = 2; }), "compression 2 with 8 bits"},
        {"no signature", QByteArray("XX") + good.mid(2), "no BMP file header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        const std::string message = Message(c.File);
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        EXPECT_EQ(message.rfind("pic.bmp: ", 0), 0u) << message;
    }
}

// A broken picture never reaches the pool: the graphics in effect stay.
TEST(BmpChecks, DamagedGraphicsSetIsNotLoaded) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    QImage board(kBoardGraphicsWidth, kBoardGraphicsHeight, QImage::Format_RGB32);
    board.fill(Qt::gray);
    QImage sheet(kTileSheetWidth, kTileSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::blue);
    WriteBmpFile(dir.filePath("GB - Good.BMP"), board);
    WriteBmpFile(dir.filePath("TS - Good.BMP"), sheet);
    const QByteArray whole = ReadAll(dir.filePath("TS - Good.BMP"));
    WriteAll(dir.filePath("TS - Cut.BMP"), whole.left(whole.size() / 2));

    TGraphicsPool pool;
    LoadGraphics(pool, folder, "GB - Good", "TS - Good");
    const qint64 tile = pool.TileImages[1].cacheKey();
    try {
        LoadGraphics(pool, folder, "GB - Good", "TS - Cut");
        ADD_FAILURE() << "no error";
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("TS - Cut.BMP: the BMP picture is damaged (the file is cut short"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(pool.TileImages[1].cacheKey(), tile);
}

} // namespace
