// Health bars (queueing and layout) and the hit-stop timers.
#include "core/Camera.h"
#include "render/HealthBars.h"

#include <gtest/gtest.h>

namespace {

// Hit-stop state lives for the whole process: let any earlier freeze and cooldown run out.
void SettleHitStop() {
    while (HitStop::RemainingFreeze() > 0.0f || HitStop::RemainingCooldown() > 0.0f) HitStop::Tick(1.0f);
}

// Empties the queue without a user-interface frame.
void ClearQueue() {
    const_cast<std::vector<HealthBarEntry>&>(HealthBarQueue::Entries()).clear();
}

} // namespace

TEST(HealthBarQueueTest, OnlyWoundedCreaturesGetABar) {
    ClearQueue();
    HealthBarQueue::Push(0, 0, 100, 100);    // unhurt
    HealthBarQueue::Push(0, 0, 99.95f, 100); // 0.9995: still counts as unhurt
    HealthBarQueue::Push(0, 0, 150, 100);    // over max
    HealthBarQueue::Push(0, 0, 5, 0);        // no max hp
    HealthBarQueue::Push(1, 2, 50, 100);
    HealthBarQueue::Push(3, 4, -10, 100);    // negative hp: an empty bar
    const auto& entries = HealthBarQueue::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0].fraction, 0.5f);
    EXPECT_FLOAT_EQ(entries[0].x, 1.0f);
    EXPECT_FLOAT_EQ(entries[1].fraction, 0.0f);
    ClearQueue();
}

TEST(HealthBarQueueTest, BarSitsAboveThePointWithItsColourBand) {
    Camera camera;  // centre (0, 0), zoom 1
    struct Case { float fraction; std::uint32_t fill; };
    for (const Case c : {Case{0.61f, 0xff5cd668u}, Case{0.6f, 0xff3ebee8u}, Case{0.31f, 0xff3ebee8u},
                         Case{0.3f, 0xff3e4ce2u}, Case{0.0f, 0xff3e4ce2u}}) {
        HealthBarRect bar{};
        ASSERT_TRUE(HealthBarQueue::Layout({10.0f, 20.0f, c.fraction}, camera, 800, 600, bar));
        EXPECT_FLOAT_EQ(bar.minX, 410.0f - 22.0f);
        EXPECT_FLOAT_EQ(bar.maxX, 410.0f + 22.0f);
        EXPECT_FLOAT_EQ(bar.minY, 320.0f - 25.0f);
        EXPECT_FLOAT_EQ(bar.maxY, 320.0f - 16.0f);
        EXPECT_EQ(bar.fill, c.fill) << c.fraction;
    }
}

TEST(HealthBarQueueTest, FarOffscreenBarsAreSkipped) {
    Camera camera;
    HealthBarRect bar{};
    // Screen x = world x + 400 on an 800-pixel screen at zoom 1.
    EXPECT_TRUE(HealthBarQueue::Layout({-800.0f, 0.0f, 0.5f}, camera, 800, 600, bar));   // 400 px left
    EXPECT_TRUE(HealthBarQueue::Layout({-820.0f, 0.0f, 0.5f}, camera, 800, 600, bar));   // 420 px: edge
    EXPECT_FALSE(HealthBarQueue::Layout({-821.0f, 0.0f, 0.5f}, camera, 800, 600, bar));  // 421 px
    EXPECT_FALSE(HealthBarQueue::Layout({0.0f, 721.0f, 0.5f}, camera, 800, 600, bar));   // below
}

TEST(HitStopTest, FreezeIsCappedAndCooldownBlocksChaining) {
    SettleHitStop();
    HitStop::Start(0.5f);
    EXPECT_FLOAT_EQ(HitStop::RemainingFreeze(), 0.09f);
    EXPECT_FLOAT_EQ(HitStop::RemainingCooldown(), 0.33f);
    HitStop::Start(0.05f);  // ignored during the cooldown
    EXPECT_FLOAT_EQ(HitStop::RemainingFreeze(), 0.09f);
}

TEST(HitStopTest, FreezeSlowsTheFrameInWhichItEnds) {
    SettleHitStop();
    HitStop::Start(0.075f);
    std::vector<float> remainingAtCall;
    for (int frame = 0; frame < 5; ++frame) {
        const float before = HitStop::RemainingFreeze();
        if (HitStop::Tick(0.033f)) remainingAtCall.push_back(before);
    }
    ASSERT_EQ(remainingAtCall.size(), 3u);
    EXPECT_NEAR(remainingAtCall[0], 0.075f, 1e-6);
    EXPECT_NEAR(remainingAtCall[1], 0.042f, 1e-6);
    EXPECT_NEAR(remainingAtCall[2], 0.009f, 1e-6);
}

TEST(HitStopTest, NextFreezeMayStartOnceTheCooldownEnds) {
    SettleHitStop();
    HitStop::Start(0.05f);  // freeze 0.05, cooldown 0.29
    for (int i = 0; i < 28; ++i) HitStop::Tick(0.01f);
    HitStop::Start(0.03f);
    EXPECT_FLOAT_EQ(HitStop::RemainingFreeze(), 0.0f) << "still cooling down";
    for (int i = 0; i < 2; ++i) HitStop::Tick(0.01f);
    HitStop::Start(0.03f);
    EXPECT_FLOAT_EQ(HitStop::RemainingFreeze(), 0.03f);
}
