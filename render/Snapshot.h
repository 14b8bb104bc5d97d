// SPDX-License-Identifier: MIT
// Snapshots: a half-size JPEG picture of the board, without its link connectors, in the
// Snapshots folder of the application folder, named after the board file.
#pragma once

#include "BoardRenderer.h"
#include "model/board.h"

#include <QImage>

#include <filesystem>
#include <functional>
#include <string>

namespace quindelo {

// AppFolder/Snapshots/<boardFileName>.JPG; "New Board.JPG" for a board without a file name.
// The name is UTF-8.
std::filesystem::path SnapshotFile(const std::filesystem::path& appFolder, const std::string& boardFileName);

// The picture scaled to half its size in both directions, smoothly.
QImage HalfSizePicture(const QImage& picture);

// Writes `picture` to `jpegFile` as a baseline JPEG of quality 90 through TBmpToJpeg, creating
// the folder. The intermediate BMP goes beside the target under a name of its own and is always
// removed; the target is replaced only by a complete new file, so a failure keeps an old one
// whole. Throws FileError (the folder) or PictureError (the pictures), naming the file.
void WriteSnapshot(const std::filesystem::path& jpegFile, const QImage& picture);

// Repaints the playing field (a partial redraw) with the given TestModeActive, which it must put
// wherever the drawing reads it. The default sets the renderer's flag and redraws the renderer.
using TPartialRedraw = std::function<void(bool testModeActive)>;

// The board area of the surface with the playing field repainted as in test mode, that is
// without link connectors; then the flag is put back and the field repainted again, so the
// surface looks as before. Everything else on the surface goes into the picture as it is.
QImage BoardPictureWithoutLinks(TBoardRenderer& renderer, const TBoardRecord& board,
                                const TPartialRedraw& redraw = {});

// The snapshot command: the board without links at half size, 24 Width x 24 Height, written to
// SnapshotFile. Returns the file written; throws as WriteSnapshot. Changes nothing in the board.
std::filesystem::path TakeSnapshot(TBoardRenderer& renderer, const TBoardRecord& board,
                                   const std::filesystem::path& appFolder, const std::string& boardFileName,
                                   const TPartialRedraw& redraw = {});

} // namespace quindelo
