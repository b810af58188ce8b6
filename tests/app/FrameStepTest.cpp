// The frame-step rule of the main loop.
#include "app/FrameStep.h"

#include <gtest/gtest.h>

TEST(FrameStepTest, ClampsStallsAndSlowsDuringHitStop) {
    struct Case { float measured; bool hitStop; float expected; };
    const Case cases[] = {
        {2.0f, false, 0.033f},           // a 2 s stall: time is lost, not caught up
        {2.0f, true, 0.033f * 0.06f},    // at most 0.00198 s during a hit-stop
        {0.016f, false, 0.016f},
        {0.016f, true, 0.016f * 0.06f},
        {0.033f, false, 0.033f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FrameStep::Compute(c.measured, c.hitStop), c.expected) << c.measured << " " << c.hitStop;
    }
}
