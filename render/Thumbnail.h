// SPDX-License-Identifier: MIT
// A board drawn small, for the board browser and the contact sheet. Safe on any thread: each
// call draws with its own renderer over a copy of the pool (the pool's pictures are shared).
#pragma once

#include "GraphicsPool.h"
#include "model/board.h"

#include <QImage>

namespace quindelo {

// The full drawing of the board with the pool's graphics, scaled down smoothly so that its longer
// side is `size` pixels (never scaled up). A board whose size bytes are out of range gives a null
// image.
QImage DrawThumbnail(const TGraphicsPool& pool, const TBoardRecord& board, int size = 160);

} // namespace quindelo
