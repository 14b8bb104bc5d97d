// SPDX-License-Identifier: MIT
#include "components/BmpToJpg.h"
#include "components/JpegCodec.h"
#include "components/JpgToBmp.h"
#include "components/PictureError.h"
#include "components/PictureFiles.h"
#include "test_helpers.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace quindelo;
using namespace quindelo::test;

namespace {

// A smooth picture: JPEG keeps it within a few levels (sharp colour edges would not be).
QImage Gradient(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h)));
    return img;
}

uint16_t Le16(const QByteArray& d, int at) {
    // Reads a little-endian 16-bit field, the byte order of BMP headers. Offset 28 is where the
    // test finds the bits-per-pixel field.
    return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}

class Converters : public ::testing::Test {
  protected:
    // A fresh temporary folder per test, removed with the fixture, so files from one test never
    // reach another.
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(name); }
};

TEST_F(Converters, JpegToBmpGives24BitBmpOfTheSameSize) {
    WriteJpegFile(Path("a.jpg"), Gradient(480, 240));
    TJpegToBmp c;
    c.JpegFile = Path("a.jpg");
    c.BmpFile = Path("a.bmp");
    c.ConvertJpegToBmp();
    const QByteArray bmp = ReadAll(Path("a.bmp"));
    // Anything shorter than 54 bytes cannot hold the header fields read next.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(Le16(bmp, 28), 24); // bits per pixel
    const QImage back = ReadBmpFile(Path("a.bmp"));
    EXPECT_EQ(back.size(), QSize(480, 240));
    // Twelve levels per channel is the allowance for JPEG loss; the BMP step adds none because it
    // is lossless.
    EXPECT_LE(MaxChannelDifference(back, Gradient(480, 240)), 12);
}

TEST_F(Converters, BmpToJpegIsBaselineAndRoundTrips) {
    const QImage src = Gradient(960, 720);
    WriteBmpFile(Path("s.bmp"), src);
    // The filler is longer than the new JPEG. If the target were written in place without
    // truncation, trailing 'x' bytes would remain and the end-marker check would fail.
    WriteAll(Path("s.jpg"), QByteArray(100000, 'x')); // an old, longer target is replaced whole
    TBmpToJpeg c;
    c.BmpFile = Path("s.bmp");
    c.JpegFile = Path("s.jpg");
    c.ConvertBmpToJpeg();
    const QByteArray jpg = ReadAll(Path("s.jpg"));
    // FF D8 and FF D9 are the JPEG start-of-image and end-of-image markers.
    EXPECT_TRUE(jpg.startsWith("\xFF\xD8"));
    EXPECT_TRUE(jpg.endsWith("\xFF\xD9"));
    EXPECT_TRUE(jpg.contains("\xFF\xC0"));  // baseline frame
    EXPECT_FALSE(jpg.contains("\xFF\xC2")); // no progressive frame
    const QImage back = ReadJpegFile(Path("s.jpg"));
    EXPECT_EQ(back.size(), src.size());
    EXPECT_LE(MaxChannelDifference(back, src), 12);

    // Converting the new JPEG back shows that the two converters agree on the picture size.
    TJpegToBmp r;
    r.JpegFile = Path("s.jpg");
    r.BmpFile = Path("t.bmp");
    r.ConvertJpegToBmp();
    EXPECT_EQ(ReadBmpFile(Path("t.bmp")).size(), src.size());
}

TEST_F(Converters, GreyscaleJpegDecodesToColour) {
    const QImage grey = Gradient(64, 32).convertToFormat(QImage::Format_Grayscale8);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    // Qt's writer is used so the file really holds one component; DecodeJpeg must still return
    // three-channel RGB888.
    ASSERT_TRUE(grey.save(&buf, "JPG")); // Qt's own writer keeps one component
    const QImage img = DecodeJpeg(data, "grey");
    EXPECT_EQ(img.size(), QSize(64, 32));
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
}

// Every bad source is an error with a message naming the file, and the old target stays whole.
TEST_F(Converters, BadSourceIsAnErrorAndKeepsTheOldTarget) {
    WriteJpegFile(Path("good.jpg"), Gradient(200, 100));
    const QByteArray good = ReadAll(Path("good.jpg"));
    // It starts with "BM", so it looks like a bitmap rather than a JPEG.
    WriteAll(Path("garbage.jpg"), "BM this is not a JPEG at all");
    WriteAll(Path("cut-header.jpg"), good.left(100));
    // Cut at two thirds, the headers are whole and only the scan data is truncated.
    WriteAll(Path("cut-scan.jpg"), good.left(good.size() * 2 / 3));
    QByteArray flipped = good;
    // Sixty-four bytes in the middle of the scan become 0xFF, which corrupts coded data and keeps
    // the file length.
    for (int i = good.size() / 2; i < good.size() / 2 + 64; ++i)
        flipped[i] = char(0xFF);
    WriteAll(Path("damaged.jpg"), flipped);
    WriteAll(Path("empty.jpg"), "");

    for (const char* source :
         {"missing.jpg", "garbage.jpg", "cut-header.jpg", "cut-scan.jpg", "damaged.jpg", "empty.jpg"}) {
        SCOPED_TRACE(source);
        // The target is rewritten on each pass, so every source is checked against the same known
        // old contents.
        WriteAll(Path("old.bmp"), "old target");
        TJpegToBmp c;
        c.JpegFile = Path(source);
        c.BmpFile = Path("old.bmp");
        try {
            c.ConvertJpegToBmp();
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            // The file name of the source must appear somewhere in the message.
            EXPECT_NE(std::string(e.what()).find(source), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadAll(Path("old.bmp")), "old target");
    }

    WriteAll(Path("bad.bmp"), "BM not really");
    // "good.jpg" is a valid picture but not a bitmap, so a BMP source of the wrong kind must also
    // be refused.
    for (const char* source : {"missing.bmp", "bad.bmp", "good.jpg"}) {
        SCOPED_TRACE(source);
        WriteAll(Path("old.jpg"), "old target");
        TBmpToJpeg c;
        c.BmpFile = Path(source);
        c.JpegFile = Path("old.jpg");
        EXPECT_THROW(c.ConvertBmpToJpeg(), PictureError);
        EXPECT_EQ(ReadAll(Path("old.jpg")), "old target");
    }
}

TEST_F(Converters, UnwritableTargetIsAnError) {
    WriteBmpFile(Path("s.bmp"), Gradient(16, 16));
    TBmpToJpeg c;
    c.BmpFile = Path("s.bmp");
    // The folder does not exist, so the target cannot be created and the failure must surface as
    // PictureError.
    c.JpegFile = Path("no-such-folder/s.jpg");
    EXPECT_THROW(c.ConvertBmpToJpeg(), PictureError);
}

TEST_F(Converters, HugeDeclaredJpegIsRefused) {
    QByteArray data = EncodeJpeg(Gradient(16, 16), 90, "x");
    // Patch the frame header's height and width to 65000 x 65000.
    const int sof = int(data.indexOf("\xFF\xC0"));
    ASSERT_GT(sof, 0);
    data[sof + 5] = char(0xFD), data[sof + 6] = char(0xE8);
    data[sof + 7] = char(0xFD), data[sof + 8] = char(0xE8);
    // The declared size alone must make decoding throw.
    EXPECT_THROW(DecodeJpeg(data, "huge"), PictureError);
}

} // namespace
