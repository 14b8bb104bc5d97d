// SPDX-License-Identifier: MIT
// The cells a dragged stroke crosses: in order, side by side, and every cell the path touches.
#include "editor/Stroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace quindelo {
namespace {

using TCells = std::vector<TStrokeCell>;

TEST(Stroke, ListsTheCellsInOrder) {
    const struct {
        const char* Name;
        int FromX, FromY, ToX, ToY;
        TCells Cells;
    } cases[] = {
        {"one cell", 10, 10, 40, 30, {{0, 0}}},
        {"a row, fast", 5, 60, 230, 70, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"a row backwards", 230, 70, 5, 60, {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {"a column", 100, 10, 100, 150, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        // Through the corner at (48, 48): the column's neighbour first, no diagonal jump.
        {"through a corner", 23, 23, 72, 72, {{0, 0}, {1, 0}, {1, 1}}},
        {"up and left through a corner", 72, 72, 23, 23, {{1, 1}, {0, 1}, {0, 0}}},
        {"shallow", 0, 40, 143, 60, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
        {"steep", 40, 0, 60, 143, {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
        {"left of pixel 0", -10, 5, 10, 5, {{-1, 0}, {0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrokeCells(c.FromX, c.FromY, c.ToX, c.ToY, 48), c.Cells) << c.Name;
    EXPECT_TRUE(StrokeCells(0, 0, 100, 100, 0).empty());
}

// Random strokes: from the first cell to the last, each step to a side neighbour, no cell twice,
// and every point of the path lies in a listed cell.
TEST(Stroke, RandomStrokesLeaveNoGaps) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> coordinate(0, 959);
    for (int i = 0; i < 2000; ++i) {
        const int fx = coordinate(random), fy = coordinate(random) % 720;
        const int tx = coordinate(random), ty = coordinate(random) % 720;
        SCOPED_TRACE(testing::Message() << fx << "," << fy << " -> " << tx << "," << ty);
        const TCells cells = StrokeCells(fx, fy, tx, ty, 48);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), (TStrokeCell{fx / 48, fy / 48}));
        EXPECT_EQ(cells.back(), (TStrokeCell{tx / 48, ty / 48}));
        for (std::size_t k = 1; k < cells.size(); ++k)
            ASSERT_EQ(std::abs(cells[k].X - cells[k - 1].X) + std::abs(cells[k].Y - cells[k - 1].Y), 1);
        EXPECT_EQ(cells.size(), std::size_t(std::abs(tx / 48 - fx / 48) + std::abs(ty / 48 - fy / 48) + 1));
        for (int s = 0; s <= 400; ++s) {
            const double t = s / 400.0;
            const double x = fx + 0.5 + (tx - fx) * t, y = fy + 0.5 + (ty - fy) * t;
            const TStrokeCell at{int(std::floor(x / 48)), int(std::floor(y / 48))};
            // A point exactly on an edge belongs to either side.
            const bool onEdge = std::fmod(x, 48) == 0 || std::fmod(y, 48) == 0;
            if (!onEdge) {
                ASSERT_NE(std::find(cells.begin(), cells.end(), at), cells.end()) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace quindelo
