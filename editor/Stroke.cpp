// SPDX-License-Identifier: MIT
#include "Stroke.h"

#include <cstdint>
#include <cstdlib>

namespace quindelo {

namespace {

// Floor division, also for points left of or above pixel 0.
int FloorDiv(int64_t a, int64_t b) {
    return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

} // namespace

std::vector<TStrokeCell> StrokeCells(int fromX, int fromY, int toX, int toY, int cellSize) {
    if (cellSize <= 0) return {};
    // Half-pixel units: pixel centres are odd, cell edges even, so the path never starts or ends
    // on an edge, and all comparisons stay exact.
    const int64_t size = 2 * int64_t(cellSize);
    const int64_t sx = 2 * int64_t(fromX) + 1, sy = 2 * int64_t(fromY) + 1;
    const int64_t ex = 2 * int64_t(toX) + 1, ey = 2 * int64_t(toY) + 1;
    const int64_t dx = std::llabs(ex - sx), dy = std::llabs(ey - sy);
    const int stepX = ex > sx ? 1 : -1, stepY = ey > sy ? 1 : -1;

    int x = FloorDiv(sx, size), y = FloorDiv(sy, size);
    const int lastX = FloorDiv(ex, size), lastY = FloorDiv(ey, size);
    std::vector<TStrokeCell> cells;
    cells.reserve(std::size_t(std::abs(lastX - x) + std::abs(lastY - y) + 1));
    cells.push_back({x, y});
    while (x != lastX || y != lastY) {
        // Distances along each axis to the next edge; the path reaches the column edge first
        // when distX / dx <= distY / dy.
        const int64_t distX = stepX > 0 ? (x + 1) * size - sx : sx - x * size;
        const int64_t distY = stepY > 0 ? (y + 1) * size - sy : sy - y * size;
        const bool columnFirst = y == lastY || (x != lastX && distX * dy <= distY * dx);
        if (columnFirst)
            x += stepX;
        else
            y += stepY;
        cells.push_back({x, y});
    }
    return cells;
}

} // namespace quindelo
