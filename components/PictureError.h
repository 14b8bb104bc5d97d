// SPDX-License-Identifier: MIT
#pragma once

#include "model/files.h"

namespace quindelo {

// A picture file that cannot be read, decoded, encoded or written; the message names the file
// and says what went wrong. A kind of FileError, so a command that reports file errors reports
// these too.
class PictureError : public FileError {
  public:
    using FileError::FileError;
};

} // namespace quindelo
