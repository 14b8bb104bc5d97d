// SPDX-License-Identifier: MIT
#include "PictureFiles.h"

#include "JpegCodec.h"
#include "PictureError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <string>

namespace quindelo {

namespace {

// No picture file of ours comes near this; a larger one is refused rather than read whole.
constexpr qint64 kMaxPictureFileBytes = 256 * 1024 * 1024;

// Paths in messages use the platform's separators, so on Windows a/b appears as a\b.
std::string Name(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

// Each failure becomes a PictureError naming the path: the file is missing, cannot be opened, is
// larger than kMaxPictureFileBytes, or fails during readAll. The size is checked before reading,
// so a huge file is never loaded.
QByteArray ReadWholeFile(const QString& path) {
    QFile f(path);
    if (!f.exists()) throw PictureError(Name(path) + ": the file does not exist");
    if (!f.open(QIODevice::ReadOnly))
        throw PictureError(Name(path) + ": cannot open the file (" + f.errorString().toStdString() + ")");
    if (f.size() > kMaxPictureFileBytes) throw PictureError(Name(path) + ": the file is too large");
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw PictureError(Name(path) + ": cannot read the file (" + f.errorString().toStdString() + ")");
    return data;
}

void WriteWholeFile(const QString& path, const QByteArray& data) {
    // WriteFileAtomic's FileError is rethrown as PictureError with the same message, so callers
    // catching PictureError also see write failures; other exceptions pass through unchanged.
    try {
        WriteFileAtomic(PathFromUtf8(path.toStdString()), data.constData(), size_t(data.size()));
    } catch (const FileError& e) {
        throw PictureError(e.what());
    }
}


// BMP files are checked before they are decoded, so that a damaged file is refused instead of
// being drawn with made-up pixels: the file must hold every byte its headers promise, and every
// palette index must name a colour of the palette.

constexpr int kBmpFileHeader = 14;
// The five accepted header sizes, from the 12-byte core header to the 124-byte V5 header. The size
// field alone tells the layouts apart.
constexpr uint32_t kBmpCoreHeader = 12, kBmpInfoHeader = 40, kBmpOs2Header = 64, kBmpV4Header = 108,
                   kBmpV5Header = 124;
// These are the compression codes of the info header. The core header has no such field, so with
// it Compression stays kBmpRgb.
constexpr uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3;

// Holds what ParseBmp found and checked. DecodeRle reads the palette and pixels at these offsets,
// relying on ParseBmp having placed them inside the data.
struct TBmpLayout {
    int Width = 0, Height = 0; // height without its sign
    bool TopDown = false;
    int Bits = 0;
    uint32_t Compression = kBmpRgb;
    int Colours = 0;           // palette entries; 0 above 8 bits per pixel
    qsizetype PaletteAt = 0;
    int EntryBytes = 4;        // 3 in the old OS/2 header
    qsizetype PixelsAt = 0;
    qsizetype PixelsEnd = 0;   // the end of the run-length data
    int DotsPerMeterX = 0, DotsPerMeterY = 0;
};

// Byte does no bounds check, so callers rely on ParseBmp's length checks. Le16 and Le32 build
// little-endian values: bytes 0x34 0x12 give 0x1234.
uint8_t Byte(const QByteArray& d, qsizetype at) {
    return uint8_t(d[at]);
}
uint16_t Le16(const QByteArray& d, qsizetype at) {
    return uint16_t(Byte(d, at) | Byte(d, at + 1) << 8);
}
uint32_t Le32(const QByteArray& d, qsizetype at) {
    return uint32_t(Le16(d, at)) | uint32_t(Le16(d, at + 2)) << 16;
}

// Damaged, CutShort and BadIndex never return, so ParseBmp and DecodeRle use them as one-line
// guards.
[[noreturn]] void Damaged(const std::string& name, const std::string& why) {
    throw PictureError(name + ": the BMP picture is damaged (" + why + ")");
}

[[noreturn]] void CutShort(const std::string& name, qint64 promised, qint64 held) {
    Damaged(name, "the file is cut short: it should hold at least " + std::to_string(promised) +
                      " bytes but holds " + std::to_string(held));
}

// The noun is singular for a one-colour palette: "palette index 3 in a palette of 1 colour".
[[noreturn]] void BadIndex(const std::string& name, int index, int colours) {
    Damaged(name, "palette index " + std::to_string(index) + " in a palette of " + std::to_string(colours) +
                      (colours == 1 ? " colour" : " colours"));
}

// Checks follow the bytes each read needs. The first 18 bytes must hold the file header and the
// header size field, then the whole header, then the palette and pixels, so every Le read falls
// inside the data.
TBmpLayout ParseBmp(const QByteArray& d, const std::string& name) {
    const qint64 n = d.size();
    if (n < kBmpFileHeader + 4 || d[0] != 'B' || d[1] != 'M')
        throw PictureError(name + ": not a readable BMP picture (no BMP file header)");
    const qint64 fileSize = Le32(d, 2);
    // A file-size field larger than the data means the file is truncated; a smaller one is
    // accepted.
    if (fileSize > n) CutShort(name, fileSize, n);
    const qint64 pixelsOffset = Le32(d, 10);
    const uint32_t headerSize = Le32(d, 14);
    if (headerSize != kBmpCoreHeader && headerSize != kBmpInfoHeader && headerSize != kBmpOs2Header &&
        headerSize != kBmpV4Header && headerSize != kBmpV5Header)
        throw PictureError(name + ": not a readable BMP picture (unknown header of " + std::to_string(headerSize) +
                           " bytes)");
    if (kBmpFileHeader + qint64(headerSize) > n) CutShort(name, kBmpFileHeader + qint64(headerSize), n);

    TBmpLayout bmp;
    qint64 width, height;
    int planes;
    uint32_t coloursUsed = 0;
    qint64 imageBytes = 0;
    // The core header stores signed 16-bit dimensions and 3-byte palette entries, and has no
    // compression, resolution or colour-count fields. The other headers store signed 32-bit
    // dimensions.
    if (headerSize == kBmpCoreHeader) {
        width = int16_t(Le16(d, 18));
        height = int16_t(Le16(d, 20));
        planes = Le16(d, 22);
        bmp.Bits = Le16(d, 24);
        bmp.EntryBytes = 3;
    } else {
        width = int32_t(Le32(d, 18));
        height = int32_t(Le32(d, 22));
        planes = Le16(d, 26);
        bmp.Bits = Le16(d, 28);
        bmp.Compression = Le32(d, 30);
        imageBytes = Le32(d, 34);
        // The sign bit is cleared, so a negative resolution reads as a large positive value.
        bmp.DotsPerMeterX = int(Le32(d, 38) & 0x7FFFFFFF);
        bmp.DotsPerMeterY = int(Le32(d, 42) & 0x7FFFFFFF);
        coloursUsed = Le32(d, 46);
    }
    if (planes != 1) Damaged(name, std::to_string(planes) + " colour planes instead of 1");
    const int bits = bmp.Bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Damaged(name, std::to_string(bits) + " bits per pixel");
    const uint32_t c = bmp.Compression;
    // The allowed pairs are uncompressed at any depth, RLE8 only with 8 bits, RLE4 only with 4
    // bits, and bit fields only with 16 or 32 bits. Any other pair is reported as unsupported, not
    // as damaged.
    if (!(c == kBmpRgb || (c == kBmpRle8 && bits == 8) || (c == kBmpRle4 && bits == 4) ||
          (c == kBmpBitFields && (bits == 16 || bits == 32))))
        throw PictureError(name + ": not a readable BMP picture (compression " + std::to_string(c) + " with " +
                           std::to_string(bits) + " bits per pixel is not supported)");
    // A negative height marks a top-down picture. INT32_MIN is refused because its magnitude does
    // not fit the int Height, and the pixel limit is checked before either value is narrowed to
    // int.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        Damaged(name, "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    bmp.TopDown = height < 0;
    if (bmp.TopDown) height = -height;
    if (width * height > kMaxPicturePixels) throw PictureError(name + ": the BMP picture is too large");
    if (bmp.TopDown && (c == kBmpRle8 || c == kBmpRle4))
        Damaged(name, "run-length data cannot describe a picture stored top down");
    bmp.Width = int(width);
    bmp.Height = int(height);

    // Bit masks follow the header unless the header holds them.
    qint64 at = kBmpFileHeader + qint64(headerSize);
    // Three 4-byte masks, so the palette starts 12 bytes later.
    if (c == kBmpBitFields && headerSize < kBmpV4Header) at += 12;
    if (bits <= 8) {
        // A colour count of 0 means the full palette for the depth: 256 at 8 bits, 16 at 4 bits, 2
        // at 1 bit. A stated count above 256 is refused.
        const qint64 colours = coloursUsed ? coloursUsed : 1 << bits;
        if (colours > 256) Damaged(name, "a palette of " + std::to_string(colours) + " colours");
        bmp.Colours = int(colours);
    }
    bmp.PaletteAt = at;
    at += qint64(bmp.Colours) * bmp.EntryBytes;
    // The palette must end inside the data and before the pixels. With an info header and 256
    // four-byte entries, at = 14 + 40 + 1024 = 1078, so a pixel offset below 1078 is refused.
    if (at > n) CutShort(name, at, n);
    if (pixelsOffset < at)
        Damaged(name, "the pixels are said to start at byte " + std::to_string(pixelsOffset) +
                          ", inside the headers and the palette");
    bmp.PixelsAt = pixelsOffset;

    if (c == kBmpRle8 || c == kBmpRle4) {
        // Without a size the run-length data runs to the end of the file.
        bmp.PixelsEnd = imageBytes ? pixelsOffset + imageBytes : n;
        if (bmp.PixelsEnd > n) CutShort(name, bmp.PixelsEnd, n);
    } else {
        // Rows are padded to whole 4-byte words: 10 pixels at 24 bits need 30 bytes, and (240 +
        // 31) / 32 * 4 = 32.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        bmp.PixelsEnd = pixelsOffset + stride * height;
        if (bmp.PixelsEnd > n) CutShort(name, bmp.PixelsEnd, n);
        // Only a palette shorter than the depth allows can be indexed past its end, so only then
        // is every pixel scanned. With 4 bits and 10 colours, a nibble of 12 is refused. Padding
        // bits past the width are not checked.
        if (bits <= 8 && bmp.Colours < (1 << bits)) {
            for (qint64 row = 0; row < height; ++row) {
                const qsizetype line = qsizetype(pixelsOffset + row * stride);
                for (qint64 x = 0; x < width; ++x) {
                    int index;
                    // Pixels are packed most significant bits first: at 4 bits an even x is the
                    // high nibble, and at 1 bit pixel 0 is bit 7.
                    if (bits == 8)
                        index = Byte(d, line + x);
                    else if (bits == 4)
                        index = x % 2 ? Byte(d, line + x / 2) & 15 : Byte(d, line + x / 2) >> 4;
                    else
                        index = Byte(d, line + x / 8) >> (7 - x % 8) & 1;
                    if (index >= bmp.Colours) BadIndex(name, index, bmp.Colours);
                }
            }
        }
    }
    return bmp;
}

// Decodes RLE8 / RLE4 data, checking every code: runs stay inside their row, moves inside the
// picture, indices inside the palette, and the data ends with its end-of-picture code (or after
// the last row). Pixels the data skips get colour 0.
QImage DecodeRle(const QByteArray& d, const TBmpLayout& bmp, const std::string& name) {
    // Indexed8 holds one palette index per pixel for both RLE8 and RLE4; a null image means the
    // allocation failed.
    QImage image(bmp.Width, bmp.Height, QImage::Format_Indexed8);
    if (image.isNull()) throw PictureError(name + ": not enough memory for the BMP picture");
    image.setColorCount(bmp.Colours);
    for (int i = 0; i < bmp.Colours; ++i) {
        const qsizetype e = bmp.PaletteAt + qsizetype(i) * bmp.EntryBytes;
        // Entries are stored blue, green, red, plus a pad byte in 4-byte entries, hence the
        // reversed reads.
        image.setColor(i, qRgb(Byte(d, e + 2), Byte(d, e + 1), Byte(d, e)));
    }
    image.fill(0);
    image.setDotsPerMeterX(bmp.DotsPerMeterX);
    image.setDotsPerMeterY(bmp.DotsPerMeterY);

    const bool rle4 = bmp.Compression == kBmpRle4;
    const int w = bmp.Width, h = bmp.Height;
    int x = 0, y = 0; // y counts rows from the bottom
    const auto checkIndex = [&](int index) {
        if (index >= bmp.Colours)
            BadIndex(name, index, bmp.Colours);
    };
    // A run must start on an existing row and end within the width: with w = 10 and x = 8, a count
    // of 3 is refused.
    const auto checkRun = [&](int count) {
        if (y >= h || x + count > w)
            Damaged(name, "the run-length data writes outside the picture, at row " + std::to_string(y + 1) +
                              " from the bottom");
    };
    qsizetype at = bmp.PixelsAt;
    for (;;) {
        // Running out of data is accepted only after every row has been ended; earlier, it is
        // damage.
        if (at + 2 > bmp.PixelsEnd) {
            if (y >= h) break;
            Damaged(name, "the run-length data ends before the picture does");
        }
        const int first = Byte(d, at), second = Byte(d, at + 1);
        at += 2;
        if (first > 0) { // a run of one index, or of two alternating nibbles
            checkRun(first);
            // In RLE4 the byte gives two indices used alternately, so count 5 with byte 0x12
            // writes 1,2,1,2,1. The low index is checked only when a second pixel uses it; in RLE8
            // both equal the byte.
            const int high = rle4 ? second >> 4 : second, low = rle4 ? second & 15 : second;
            checkIndex(high);
            if (first > 1) checkIndex(low);
            // Rows are stored bottom up, so row y from the bottom is scan line h - 1 - y.
            uchar* p = image.scanLine(h - 1 - y) + x;
            for (int i = 0; i < first; ++i)
                p[i] = uchar(i % 2 ? low : high);
            x += first;
        } else if (second == 0) { // end of the row
            x = 0;
            // Letting y reach h allows the last row to close with an end-of-row code; one more is
            // damage.
            if (++y > h) Damaged(name, "the run-length data goes past the last row");
        } else if (second == 1) { // end of the picture
            break;
        } else if (second == 2) { // move right and up
            if (at + 2 > bmp.PixelsEnd) Damaged(name, "the run-length data ends inside a move");
            // The offsets are unsigned bytes, so a move only goes right and up. Landing exactly on
            // w or h passes, but any later run there is refused by checkRun.
            x += Byte(d, at);
            y += Byte(d, at + 1);
            at += 2;
            if (x > w || y > h) Damaged(name, "the run-length data moves outside the picture");
        } else { // `second` indices given one by one, padded to a whole number of 16-bit words
            const int count = second;
            // RLE4 packs two indices per byte, so 5 indices take 3 bytes, and the read position
            // then advances by the even count, 4.
            const qsizetype bytes = rle4 ? (count + 1) / 2 : count;
            if (at + bytes > bmp.PixelsEnd) Damaged(name, "the run-length data ends inside a run");
            checkRun(count);
            uchar* p = image.scanLine(h - 1 - y) + x;
            for (int i = 0; i < count; ++i) {
                const int b = Byte(d, at + (rle4 ? i / 2 : i));
                const int index = rle4 ? (i % 2 ? b & 15 : b >> 4) : b;
                checkIndex(index);
                p[i] = uchar(index);
            }
            x += count;
            at += (bytes + 1) & ~qsizetype(1);
        }
    }
    return image;
}
} // namespace

QImage DecodeBmp(const QByteArray& data, const QString& name) {
    // Every BMP is validated first. Run-length pictures then go to DecodeRle, and all others go to
    // Qt's BMP reader through an in-memory buffer.
    const TBmpLayout bmp = ParseBmp(data, name.toStdString());
    // Qt's run-length decoder neither reports broken data nor fills the pixels it skips.
    if (bmp.Compression == kBmpRle8 || bmp.Compression == kBmpRle4) return DecodeRle(data, bmp, name.toStdString());
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false); // only the BMP reader ever sees the bytes
    QImage image = reader.read();
    // A null result is reported with the reader's own error text.
    if (image.isNull())
        throw PictureError(name.toStdString() + ": not a readable BMP picture (" +
                           reader.errorString().toStdString() + ")");
    return image;
}

QImage ReadBmpFile(const QString& path) {
    // The readers pass the native-separator path as the name, so every error message starts with
    // it.
    return DecodeBmp(ReadWholeFile(path), QString::fromStdString(Name(path)));
}

QImage ReadJpegFile(const QString& path) {
    return DecodeJpeg(ReadWholeFile(path), QString::fromStdString(Name(path)));
}

void WriteBmpFile(const QString& path, const QImage& image) {
    if (image.isNull()) throw PictureError(Name(path) + ": there is no picture to write");
    // The picture is encoded into memory first, so the target is not touched until WriteWholeFile
    // writes the complete bytes.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // RGB888 makes Qt's BMP writer produce 24 bits per pixel.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw PictureError(Name(path) + ": cannot encode the BMP picture");
    WriteWholeFile(path, data);
}

void WriteJpegFile(const QString& path, const QImage& image, int quality) {
    // EncodeJpeg throws before anything is written when the image is null or libjpeg fails; the
    // quality is passed on to libjpeg's quality setting.
    WriteWholeFile(path, EncodeJpeg(image, quality, QString::fromStdString(Name(path))));
}

} // namespace quindelo
