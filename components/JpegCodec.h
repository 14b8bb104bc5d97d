// SPDX-License-Identifier: MIT
// JPEG decoding and encoding in memory over libjpeg, with errors the caller sees.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quindelo {

// Pictures larger than this many pixels are refused before any pixel memory is taken.
inline constexpr qint64 kMaxPicturePixels = 16 * 1024 * 1024;

// Decodes a whole JPEG file held in memory into an RGB888 image. Corrupt or truncated data
// (libjpeg's warnings included) is an error: throws PictureError whose message starts with
// `name`.
QImage DecodeJpeg(const QByteArray& data, const QString& name);

// Encodes `image` as a baseline colour JPEG (YCbCr, 3 components) of the given quality.
// Throws PictureError (starting with `name`) when the image is empty or libjpeg fails.
QByteArray EncodeJpeg(const QImage& image, int quality, const QString& name);

} // namespace quindelo
