// SPDX-License-Identifier: MIT
// Painting by dragging: the cells a pointer crossed between two mouse events, so that a fast
// stroke leaves no gaps. Plain C++.
#pragma once

#include <vector>

namespace quindelo {

struct TStrokeCell {
    int X, Y; // cell column and row, counted from 0 at pixel 0
    bool operator==(const TStrokeCell&) const = default;
};

// The cells of `cellSize` pixels that the straight path from the centre of pixel (fromX, fromY)
// to the centre of pixel (toX, toY) passes through, in order, from the cell of the first to the
// cell of the second. Successive cells share a side; where the path runs exactly through a
// corner, the cell beside it in the column direction comes first.
std::vector<TStrokeCell> StrokeCells(int fromX, int fromY, int toX, int toY, int cellSize);

} // namespace quindelo
