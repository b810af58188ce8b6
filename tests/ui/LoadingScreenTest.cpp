// The loading screen's picture as numbers: the hourglass's sand at any progress, the stage line's
// dots and the percentage; and one whole frame drawn by a headless Dear ImGui.
#include "tests/support/HeadlessImGui.h"
#include "ui/LoadingScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(LoadingScreenTest, SandFollowsProgressHeldWithinZeroAndOne) {
    // u scales the picture, and the bulb's height is 62 units times u, 93 here; the expected
    // heights in the table below are fractions of that.
    const float u = 1.5f;
    const float bulb = 62.0f * u;
    struct Case {
        float progress;
        float filled;
        bool upper, pile, stream;
        float upperHeight, pileHeight;
        const char* percent;
    } const cases[] = {
        {-1.0f, 0.0f, true, false, true, bulb, 0.0f, "0%"},
        {0.0f, 0.0f, true, false, true, bulb, 0.0f, "0%"},
        {0.5f, 0.5f, true, true, true, std::sqrt(0.5f) * bulb, (1.0f - std::sqrt(0.5f)) * bulb, "50%"},
        {1.0f, 1.0f, false, true, false, 0.0f, bulb, "100%"},
        {2.0f, 1.0f, false, true, false, 0.0f, bulb, "100%"},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, true, false, true, bulb, 0.0f, "0%"},
    };
    // Each row checks ComputeSand and PercentText against one progress value. Progress is held
    // within 0 and 1, so -1 and NaN behave like 0 and 2 like 1. At 0.5 the upper sand's height is
    // sqrt(0.5) * 93 ≈ 65.76 and the pile takes the other ≈ 27.24.
    for (const Case& c : cases) {
        const HourglassSand sand = LoadingScreen::ComputeSand(c.progress, u);
        EXPECT_FLOAT_EQ(sand.filled, c.filled) << c.progress;
        EXPECT_EQ(sand.upperShown, c.upper) << c.progress;
        EXPECT_EQ(sand.pileShown, c.pile) << c.progress;
        EXPECT_EQ(sand.streamShown, c.stream) << c.progress;
        EXPECT_NEAR(sand.upperHeight, c.upperHeight, 1e-3f) << c.progress;
        EXPECT_NEAR(sand.pileHeight, c.pileHeight, 1e-3f) << c.progress;
        EXPECT_EQ(LoadingScreen::PercentText(c.progress), c.percent) << c.progress;
        if (c.upper) {
            // The upper sand keeps the bulb's 44:62 width-to-height ratio, so it narrows to a
            // point as it drains.
            EXPECT_NEAR(sand.upperHalfWidth, sand.upperHeight * 44.0f / 62.0f, 1e-3f) << c.progress;
        }
    }
    // Full: the pile fills the lower bulb to a point, so its top edge has no width.
    EXPECT_FLOAT_EQ(LoadingScreen::ComputeSand(1.0f, u).pileHalfWidth, 0.0f);
    // Half done by area: the two sands' areas (triangle and trapezoid) are equal.
    const HourglassSand half = LoadingScreen::ComputeSand(0.5f, 1.0f);
    // With u = 1 the upper triangle's area is height * halfWidth ≈ 43.84 * 31.11 ≈ 1364, and the
    // trapezoid's is height * (44 + halfWidth) ≈ 18.16 * 75.11 ≈ 1364; the tolerance of 1 absorbs
    // float rounding.
    const float upperArea = half.upperHeight * half.upperHalfWidth;
    const float pileArea = half.pileHeight * (44.0f + half.pileHalfWidth);
    EXPECT_NEAR(upperArea, pileArea, 1.0f);
}

// The dot count is ticksMs / 400 taken modulo 4: 1250 gives 3 dots and 1600 gives 4, which wraps
// to none. An empty stage falls back to "Generating World" (800 gives 2 dots), and a stage that
// looks like a format string is copied unchanged.
TEST(LoadingScreenTest, StageLineGainsADotEveryFourTenthsOfASecond) {
    EXPECT_EQ(LoadingScreen::StageLine("Carving caves", 0), "Carving caves");
    EXPECT_EQ(LoadingScreen::StageLine("Carving caves", 399), "Carving caves");
    EXPECT_EQ(LoadingScreen::StageLine("Carving caves", 400), "Carving caves.");
    EXPECT_EQ(LoadingScreen::StageLine("Carving caves", 1250), "Carving caves...");
    EXPECT_EQ(LoadingScreen::StageLine("Carving caves", 1600), "Carving caves");
    EXPECT_EQ(LoadingScreen::StageLine("", 800), "Generating World..");
    EXPECT_EQ(LoadingScreen::StageLine("50% %s", 400), "50% %s.");  // taken as it is
}

TEST(LoadingScreenTest, AFrameShowsStageTipAndSeedAsText) {
    HeadlessImGui imgui(1280.0f, 720.0f);
    for (const bool withTip : {true, false}) {
        imgui.NewFrame();
        imgui.StartTextCapture();
        LoadingScreenState state;
        state.stage = "Shaping the land";
        state.progress = 0.25f;
        // With an empty tip no "TIP:" line may appear, which the check below compares against
        // withTip.
        state.tip = withTip ? "Dig deeper to find rare ores..." : "";
        // The largest 64-bit value checks that the seed is printed in full as an unsigned number.
        state.seed = 18446744073709551615ull;
        // 800 ms gives two dots, hence "Shaping the land.." below.
        state.ticksMs = 800;
        LoadingScreen::Draw(state);
        const std::string text = imgui.TakeText();
        imgui.EndFrame();
        EXPECT_NE(text.find("Shaping the land.."), std::string::npos) << text;
        EXPECT_EQ(text.find("TIP: Dig deeper to find rare ores...") != std::string::npos, withTip) << text;
        EXPECT_NE(text.find("Seed: 18446744073709551615"), std::string::npos) << text;
    }
}
