// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace quindelo {

// Turns a BMP file into a baseline colour JPEG of quality 90 (how snapshots are written).
class TBmpToJpeg {
  public:
    QString BmpFile;  // the source
    QString JpegFile; // the target, replaced

    // Reads BmpFile and writes JpegFile atomically: when the source is missing or unreadable,
    // or the target cannot be written, throws PictureError and any old JpegFile stays as it was.
    void ConvertBmpToJpeg();
};

} // namespace quindelo
