// SPDX-License-Identifier: MIT
#include "PictureFiles.h"

#include "JpegCodec.h"
#include "PictureError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace quindelo {

namespace {

// No picture file of ours comes near this; a larger one is refused rather than read whole.
constexpr qint64 kMaxPictureFileBytes = 256 * 1024 * 1024;

std::string Name(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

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
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw PictureError(Name(path) + ": cannot create the file (" + f.errorString().toStdString() + ")");
    if (f.write(data) != data.size() || !f.commit())
        throw PictureError(Name(path) + ": cannot write the file (" + f.errorString().toStdString() + ")");
}

} // namespace

QImage DecodeBmp(const QByteArray& data, const QString& name) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false); // only the BMP reader ever sees the bytes
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        throw PictureError(name.toStdString() + ": the BMP picture is too large");
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(name.toStdString() + ": not a readable BMP picture (" +
                           reader.errorString().toStdString() + ")");
    return image;
}

QImage ReadBmpFile(const QString& path) {
    return DecodeBmp(ReadWholeFile(path), QString::fromStdString(Name(path)));
}

QImage ReadJpegFile(const QString& path) {
    return DecodeJpeg(ReadWholeFile(path), QString::fromStdString(Name(path)));
}

void WriteBmpFile(const QString& path, const QImage& image) {
    if (image.isNull()) throw PictureError(Name(path) + ": there is no picture to write");
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // RGB888 makes Qt's BMP writer produce 24 bits per pixel.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw PictureError(Name(path) + ": cannot encode the BMP picture");
    WriteWholeFile(path, data);
}

void WriteJpegFile(const QString& path, const QImage& image, int quality) {
    WriteWholeFile(path, EncodeJpeg(image, quality, QString::fromStdString(Name(path))));
}

} // namespace quindelo
