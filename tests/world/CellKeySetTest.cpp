// CellKeySet: membership of cell positions, negative ones and (-1, -1) included, across growth.
#include "world/CellKeySet.h"

#include <gtest/gtest.h>

// The cells cover zero, -1 on each axis and both int extremes; a second Insert of each must return
// false while Contains stays true.
TEST(CellKeySetTest, HoldsEachPositionOnce) {
    CellKeySet set(4);
    const std::pair<int, int> cells[] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}, {2147483647, -2147483647 - 1}, {5, 7}};
    for (const auto& [x, y] : cells) EXPECT_TRUE(set.Insert(CellKeySet::Key(x, y))) << x << "," << y;
    for (const auto& [x, y] : cells) {
        EXPECT_FALSE(set.Insert(CellKeySet::Key(x, y))) << x << "," << y;
        EXPECT_TRUE(set.Contains(CellKeySet::Key(x, y))) << x << "," << y;
    }
    EXPECT_EQ(set.Size(), 6u);
    EXPECT_FALSE(set.Contains(CellKeySet::Key(7, 5)));
    EXPECT_NE(CellKeySet::Key(1, 0), CellKeySet::Key(0, 1));
}

// Capacity 8 against 30000 inserts forces repeated growth: x steps by 3 from -150, giving 100
// columns in each of 300 rows.
TEST(CellKeySetTest, GrowsWithoutLosingKeysAndClearsToEmpty) {
    CellKeySet set(8);
    int inserted = 0;
    for (int y = -150; y < 150; ++y) {
        for (int x = -150; x < 150; x += 3) inserted += set.Insert(CellKeySet::Key(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(inserted, 300 * 100);
    EXPECT_EQ(set.Size(), 30000u);
    for (int y = -150; y < 150; ++y) {
        // Present exactly when (x + 150) % 3 == 0: x = -147 yes, x = -149 no, so the gaps between
        // keys are checked too.
        for (int x = -150; x < 150; ++x) ASSERT_EQ(set.Contains(CellKeySet::Key(x, y)), (x + 150) % 3 == 0) << x << "," << y;
    }
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(CellKeySet::Key(-150, -150)));
    EXPECT_TRUE(set.Insert(CellKeySet::Key(-150, -150)));
}
