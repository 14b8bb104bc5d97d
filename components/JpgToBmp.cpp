// SPDX-License-Identifier: MIT
#include "JpgToBmp.h"

#include "PictureFiles.h"

namespace quindelo {

void TJpegToBmp::ConvertJpegToBmp() {
    WriteBmpFile(BmpFile, ReadJpegFile(JpegFile));
}

} // namespace quindelo
