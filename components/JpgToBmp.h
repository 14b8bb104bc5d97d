// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace quindelo {

// Turns a JPEG file into a 24-bit BMP file, so that graphics may be stored as JPEGs.
class TJpegToBmp {
  public:
    QString JpegFile; // the source
    QString BmpFile;  // the target, replaced

    // Decodes JpegFile and writes BmpFile atomically: when the source is missing, corrupt or
    // truncated, or the target cannot be written, throws PictureError and any old BmpFile
    // stays as it was.
    void ConvertJpegToBmp();
};

} // namespace quindelo
