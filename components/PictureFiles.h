// SPDX-License-Identifier: MIT
// Reading and writing whole picture files. Writes are atomic: a failure leaves any old file whole.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quindelo {

// Reads a BMP file (by content, whatever its name). Throws PictureError naming the file.
QImage ReadBmpFile(const QString& path);
// Decodes BMP data held in memory; `name` starts the error message. Damaged data is refused,
// never drawn with made-up pixels: a file shorter than its headers promise, broken run-length
// data, palette indices outside the palette. Pixels that run-length data skips get colour 0.
QImage DecodeBmp(const QByteArray& data, const QString& name);
// Reads and decodes a JPEG file. Throws PictureError naming the file.
QImage ReadJpegFile(const QString& path);

// Writes an uncompressed 24-bit BMP. Throws PictureError naming the file.
void WriteBmpFile(const QString& path, const QImage& image);
// Writes a baseline colour JPEG of the given quality. Throws PictureError naming the file.
void WriteJpegFile(const QString& path, const QImage& image, int quality = 90);

} // namespace quindelo
