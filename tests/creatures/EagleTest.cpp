// Eagle reset: a new world starts with a wild eagle that has not yet been seen.
#include "creatures/Eagle.h"

#include <gtest/gtest.h>

// Every field is moved off its reset value first, and a snare is placed, so each check shows that
// Reset wrote the value.
TEST(EagleTest, ResetLeavesAWildEagleAwayWithNoSnare) {
    Eagle eagle;
    eagle.m_State = EagleState::Ridden;
    eagle.m_Owned = true;
    eagle.m_CallCooldown = 12.0f;
    eagle.m_Stamina = 3.0f;
    eagle.m_SightingTimer = 1.0f;
    eagle.m_SightingPending = true;
    eagle.m_CaughtPending = true;
    eagle.SetSnare(40.0f, 50.0f, true);

    eagle.Reset();

    EXPECT_EQ(eagle.m_State, EagleState::Away);
    EXPECT_FALSE(eagle.m_Owned);
    EXPECT_FLOAT_EQ(eagle.m_CallCooldown, 0.0f);
    EXPECT_FLOAT_EQ(eagle.m_Stamina, 100.0f);
    EXPECT_FLOAT_EQ(eagle.m_SightingTimer, 45.0f);
    EXPECT_FALSE(eagle.m_SightingPending);
    EXPECT_FALSE(eagle.m_CaughtPending);
    EXPECT_FALSE(eagle.GetSnareInfo().placed);
    // After Reset leaves the eagle Away, its render info reports it as not visible.
    EXPECT_FALSE(eagle.BuildRenderInfo().visible);
}
