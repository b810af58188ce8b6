// DayNightCycle: the clock, its wrap and day counter, the two curves, the period names and the
// clock text, and what becomes of unusable day lengths and times.
#include "render/DayNightCycle.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Non-finite inputs for checking that SetTime, Initialize and Update turn them away instead of
// storing them.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds a default cycle and moves it to t through SetTime, so the returned cycle carries whatever
// wrapping or rejection SetTime applies.
DayNightCycle At(float t) {
    DayNightCycle cycle;
    cycle.SetTime(t);
    return cycle;
}

// The buffer is zero-filled, so a FormatClock that writes nothing yields an empty string, and one
// that writes a short buffer still stops at the first terminator.
std::string Clock(const DayNightCycle& cycle) {
    char text[16] = {};
    cycle.FormatClock(text, sizeof(text));
    return text;
}

} // namespace

// Noon is time 0.5 of a day, the default day is 240 seconds, and the day count starts at 1 rather
// than 0.
TEST(DayNightCycleTest, StartsAtNoonOfDayOneWithAFourMinuteDay) {
    const DayNightCycle cycle;
    EXPECT_FLOAT_EQ(cycle.GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(cycle.GetDuration(), 240.0f);
    EXPECT_EQ(cycle.GetDay(), 1);
}

TEST(DayNightCycleTest, AmbientFollowsItsKeysWithSmoothSteps) {
    struct Case {
        float t;
        float ambient;
    };
    // At 0.225, midway between keys 0.2 (0.12) and 0.25 (0.35), the smooth step of one half gives
    // 0.12 + 0.23 x 0.5 = 0.235. At 0.21, s = 0.01 / 0.05 = 0.2, and 3s² - 2s³ = 0.12 - 0.016 =
    // 0.104.
    const Case cases[] = {
        {0.0f, 0.05f},   {0.2f, 0.12f}, {0.25f, 0.35f}, {0.5f, 1.0f},
        {0.62f, 1.0f},   // the segment starting at 0.62
        {0.7f, 0.7f},    {0.8f, 0.05f}, {0.999f, 0.05f},
        {0.225f, 0.235f},  // half-way: the smooth step is one half there
        {0.21f, 0.12f + 0.23f * 0.104f},  // s = 0.2 smooths to 0.104
    };
    for (const Case& c : cases) {
        // The static curve and the instance getter must agree, so GetAmbientLight reads the same
        // curve at the stored time.
        EXPECT_NEAR(DayNightCycle::AmbientAt(c.t), c.ambient, 1e-4f) << c.t;
        EXPECT_NEAR(At(c.t).GetAmbientLight(), c.ambient, 1e-4f) << c.t;
    }
    // Outside the day no segment holds the time: the night level.
    for (const float t : {1.0f, 1.5f, -0.1f, kNaN}) EXPECT_FLOAT_EQ(DayNightCycle::AmbientAt(t), 0.05f) << t;
}

TEST(DayNightCycleTest, SkyColourFollowsItsKeys) {
    struct Case {
        float t;
        float r, g, b;
    };
    // At 0.41, the midpoint of the 0.32 to 0.5 segment, each channel is expected to be the mean of
    // its two keys. Times 1.0 and -3.0 lie outside the day and read the midnight colour.
    const Case cases[] = {
        {0.0f, 0.01f, 0.01f, 0.06f},  {0.27f, 0.72f, 0.28f, 0.06f}, {0.5f, 0.18f, 0.50f, 0.96f},
        {0.73f, 0.85f, 0.28f, 0.04f}, {0.41f, 0.28f, 0.56f, 0.92f},  // half-way from 0.32 to 0.5
        {1.0f, 0.01f, 0.01f, 0.06f},  {-3.0f, 0.01f, 0.01f, 0.06f},
    };
    for (const Case& c : cases) {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        DayNightCycle::SkyColorAt(c.t, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-4f) << c.t;
        EXPECT_NEAR(g, c.g, 1e-4f) << c.t;
        EXPECT_NEAR(b, c.b, 1e-4f) << c.t;
    }
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // The instance getter at noon gives the same blue as the static curve.
    At(0.5f).GetSkyColor(r, g, b);
    EXPECT_FLOAT_EQ(b, 0.96f);
}

TEST(DayNightCycleTest, NamesThePeriodOfTheDay) {
    struct Case {
        float t;
        const char* name;
    };
    // Each boundary is tested from both sides (0.19 and 0.2, 0.61 and 0.62, 0.75 and 0.8), so a
    // period begins exactly at its start time.
    const Case cases[] = {
        {0.0f, "Night"},     {0.19f, "Night"},  {0.2f, "Dawn"},   {0.3f, "Morning"}, {0.38f, "Day"},  {0.61f, "Day"},
        {0.62f, "Afternoon"}, {0.7f, "Dusk"},   {0.75f, "Evening"}, {0.8f, "Night"},  {0.99f, "Night"},
    };
    for (const Case& c : cases) EXPECT_STREQ(At(c.t).GetPeriodName(), c.name) << c.t;
}

TEST(DayNightCycleTest, ClockTextTruncatesToTheMinute) {
    struct Case {
        float t;
        const char* text;
    };
    // The clock truncates instead of rounding: 0.999 x 1440 minutes = 1438.56, which drops to
    // minute 1438, shown as 23:58 and not 23:59.
    const Case cases[] = {{0.0f, "00:00"}, {0.25f, "06:00"}, {0.5f, "12:00"}, {0.75f, "18:00"}, {0.999f, "23:58"}};
    for (const Case& c : cases) EXPECT_EQ(Clock(At(c.t)), c.text) << c.t;

    // A short buffer gets what fits, terminated.
    char small[3] = {'x', 'x', 'x'};
    // The 'x' fill shows that two characters and a terminator were written into the three bytes.
    At(0.5f).FormatClock(small, sizeof(small));
    EXPECT_STREQ(small, "12");
}

TEST(DayNightCycleTest, SetTimeWrapsIntoTheDayAndIgnoresNonFiniteTimes) {
    struct Case {
        float t;
        float stored;
    };
    // Wrapping keeps only the fraction in [0, 1). So -0.25 becomes 0.75 and 3.0 becomes 0.0. For
    // -1e-9, 1 - 1e-9 rounds to exactly 1.0f in float, yet the stored value must still be 0.0 and
    // pass the below-one check.
    const Case cases[] = {{1.25f, 0.25f}, {-0.25f, 0.75f}, {3.0f, 0.0f}, {0.4f, 0.4f}, {-1e-9f, 0.0f}};
    for (const Case& c : cases) {
        const DayNightCycle cycle = At(c.t);
        EXPECT_NEAR(cycle.GetTime(), c.stored, 1e-6f) << c.t;
        EXPECT_GE(cycle.GetTime(), 0.0f);
        EXPECT_LT(cycle.GetTime(), 1.0f);
    }
    for (const float t : {kNaN, kInf, -kInf}) {
        // Starting from 0.3 rather than noon shows that a non-finite time leaves the clock where
        // it was instead of resetting it.
        DayNightCycle cycle = At(0.3f);
        cycle.SetTime(t);
        EXPECT_FLOAT_EQ(cycle.GetTime(), 0.3f) << t;
    }
}

TEST(DayNightCycleTest, PassingMidnightCountsExactlyOneDay) {
    DayNightCycle cycle;
    // With a 100 s day each second is a hundredth of a day. So 0.99 + 0.02 = 1.01, which wraps to
    // 0.01 and raises the day count once.
    cycle.Initialize(100.0f);
    cycle.SetTime(0.99f);
    cycle.Update(2.0f);  // two hundredths of a day
    EXPECT_EQ(cycle.GetDay(), 2);
    EXPECT_NEAR(cycle.GetTime(), 0.01f, 1e-5f);
    // Fifty seconds moves 0.01 to 0.51 without crossing midnight, so the day stays at 2.
    cycle.Update(50.0f);
    EXPECT_EQ(cycle.GetDay(), 2);
    EXPECT_NEAR(cycle.GetTime(), 0.51f, 1e-5f);
}

TEST(DayNightCycleTest, InitializeSetsTheLengthAndNoonButKeepsTheDayCount) {
    DayNightCycle cycle;
    cycle.SetTime(0.9f);
    cycle.Update(60.0f);  // a quarter of the default day carries past midnight
    ASSERT_EQ(cycle.GetDay(), 2);
    cycle.Initialize(120.0f);
    EXPECT_FLOAT_EQ(cycle.GetDuration(), 120.0f);
    EXPECT_FLOAT_EQ(cycle.GetTime(), 0.5f);
    EXPECT_EQ(cycle.GetDay(), 2);
}

TEST(DayNightCycleTest, UnusableDayLengthKeepsTheOldOneAndTheClockInTheDay) {
    // Each unusable length follows a valid 90 s one, and a fresh LogCapture per pass means exactly
    // one warning is counted per rejected call.
    for (const float length : {0.0f, -30.0f, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(length);
        LogCapture log;
        DayNightCycle cycle;
        cycle.Initialize(90.0f);
        cycle.Initialize(length);
        EXPECT_FLOAT_EQ(cycle.GetDuration(), 90.0f);
        EXPECT_EQ(log.Count(LogLevel::WARN, "DayNightCycle: day length"), 1);
        // A zero or infinite length would have sent the clock to infinity or NaN here.
        for (int frame = 0; frame < 100; ++frame) cycle.Update(1.0f / 60.0f);
        EXPECT_GE(cycle.GetTime(), 0.0f);
        EXPECT_LT(cycle.GetTime(), 1.0f);
        // Five characters (HH:MM) show that the time still formats as an ordinary clock after 100
        // frames.
        EXPECT_EQ(Clock(cycle).size(), 5u);
    }
}

TEST(DayNightCycleTest, NonFiniteFrameStepLeavesTheClock) {
    for (const float dt : {kNaN, kInf, -kInf}) {
        DayNightCycle cycle;
        // A non-finite step neither moves the clock from noon nor counts a day.
        cycle.Update(dt);
        EXPECT_FLOAT_EQ(cycle.GetTime(), 0.5f) << dt;
        EXPECT_EQ(cycle.GetDay(), 1);
    }
}
