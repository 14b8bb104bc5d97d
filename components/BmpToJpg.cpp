// SPDX-License-Identifier: MIT
#include "BmpToJpg.h"

#include "PictureFiles.h"

namespace quindelo {

void TBmpToJpeg::ConvertBmpToJpeg() {
    WriteJpegFile(JpegFile, ReadBmpFile(BmpFile), 90);
}

} // namespace quindelo
