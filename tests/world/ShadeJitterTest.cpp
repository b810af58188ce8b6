// ShadeJitter: the cell position hash shared by cell colouring and creature shading.
#include "world/ShadeJitter.h"

#include <gtest/gtest.h>

TEST(ShadeJitterTest, MatchesTheHashAtKnownCells) {
    struct Case {
        int x, y;
        float jitter;
    };
    const Case cases[] = {
        {0, 0, -1.0f},  // every step of the hash keeps 0, which maps to the bottom of the range
        {1, 0, -0.9675021767616272f},
        {-1, -1, -0.3190469741821289f},
        {12, -3, -0.0788937509059906f},
        {255, 5, -0.24506008625030518f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_FLOAT_EQ(ShadeJitter(c.x, c.y), c.jitter);
    }
}

TEST(ShadeJitterTest, StaysWithinMinusOneToOne) {
    float lowest = 1.0f, highest = -1.0f;
    for (int y = -300; y < 300; ++y) {
        for (int x = -300; x < 300; ++x) {
            const float j = ShadeJitter(x, y);
            lowest = std::min(lowest, j);
            highest = std::max(highest, j);
        }
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LT(highest, 1.0f);
    EXPECT_LT(lowest, -0.99f);  // and it spreads over the whole range
    EXPECT_GT(highest, 0.99f);
}
