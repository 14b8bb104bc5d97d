// SPDX-License-Identifier: MIT
#include "Thumbnail.h"

#include "BoardRenderer.h"

namespace quindelo {

// A new renderer is made on every call. A picture that already fits in size x size is returned
// unscaled; otherwise it is fitted in that box: 960 x 480 at 160 gives 160 x 80.
QImage DrawThumbnail(const TGraphicsPool& pool, const TBoardRecord& board, int size) {
    if (board.Width < 1 || board.Width > kMaxWidth || board.Height < 1 || board.Height > kMaxHeight || size < 1)
        return {};
    TBoardRenderer renderer;
    renderer.SetPool(pool);
    renderer.DrawBoard(board, true);
    const QImage full = renderer.BoardPicture(board);
    if (full.width() <= size && full.height() <= size) return full;
    return full.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace quindelo
