// SPDX-License-Identifier: MIT
#include "render/BoardOrder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

using namespace quindelo;

// Equal text that differs only in case still sorts in a fixed way, with "Level 2" before "level
// 2", and "Échelle" sorts after every name that starts with a plain letter.
TEST(BoardOrder, NumbersCountAndCaseDoesNotMatter) {
    QStringList names = {"Level 10", "level 2", "Level 1", "Level 02b", "Level", "Échelle", "echelle 3",
                         "Level 2", "B", "a", "Level 007", "Level 7"};
    std::sort(names.begin(), names.end(), BoardNameLess);
    // "Level 02b" reads as number 2 and then "b", so it comes after both spellings of "Level 2".
    // "Level 007" and "Level 7" are both seven, and the padded one comes first.
    const QStringList expected = {"a",       "B",       "echelle 3", "Level",     "Level 1",  "Level 2",
                                  "level 2", "Level 02b", "Level 007", "Level 7", "Level 10", "Échelle"};
    EXPECT_EQ(names, expected);
    // A total order: only the same name compares equal.
    EXPECT_NE(CompareBoardNames("Level 2", "level 2"), 0);
    // Equal numbers do not make names equal; the spelling still separates them, so std::sort never
    // meets a tie between distinct names.
    EXPECT_NE(CompareBoardNames("Level 7", "Level 007"), 0);
    EXPECT_EQ(CompareBoardNames("Level 7", "Level 7"), 0);
}
