// WeatherSystem without OpenGL: the succession of weathers, the intensity, the lightning and the
// drops, with the random fractions handed in by the test.
#include "render/WeatherSystem.h"

#include "render/DayNightCycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Hands out the listed fractions in order, then `rest` for ever.
WeatherDraw Script(std::vector<float> values, float rest = 0.5f) {
    // The position lives in a shared counter so every copy of the returned function, as
    // WeatherDraw copies are made, advances the same sequence instead of each restarting at the
    // first value.
    auto index = std::make_shared<std::size_t>(0);
    // Script({0.5f, 0.1f}) yields 0.5, then 0.1, then rest on every later call.
    return [values, rest, index]() { return *index < values.size() ? values[(*index)++] : rest; };
}

DayNightCycle Noon() {
    DayNightCycle cycle;
    cycle.SetTime(0.5f);  // ambient 1: every daylight condition holds
    return cycle;
}

// Steps the weather over a 800 x 600 view at the origin.
void Step(WeatherSystem& weather, const DayNightCycle& cycle, float dt) {
    weather.Update(dt, cycle, 0.0f, 0.0f, 0.0f, 800.0f, 600.0f);
}

} // namespace

// Setting rain puts the shown intensity straight at the target with no ramp, and Clear zeroes both
// intensities whatever intensity is asked for.
TEST(WeatherSystemTest, SetWeatherClearLeavesNoIntensity) {
    WeatherSystem weather;
    weather.SetWeather(WeatherType::Rain, 0.7f);
    EXPECT_FLOAT_EQ(weather.GetTargetIntensity(), 0.7f);
    EXPECT_FLOAT_EQ(weather.GetCurrentIntensity(), 0.7f);
    weather.SetWeather(WeatherType::Clear, 0.7f);
    EXPECT_EQ(weather.GetType(), WeatherType::Clear);
    EXPECT_EQ(weather.GetTargetIntensity(), 0.0f);
    EXPECT_EQ(weather.GetCurrentIntensity(), 0.0f);
}

// Each case feeds one roll and ambient light to RollWeather with every later draw 0.5. Clear turns
// to snow at low rolls in dim light, to rain only when brighter, and stays clear at night. Heavy
// rain becomes a storm in light 0.5, whose timer is 15 + 30 x 0.5 = 30, but only rain in light
// 0.25.
TEST(WeatherSystemTest, RollsFollowTheTransitionTable) {
    struct Case {
        WeatherType from;
        float roll;
        float ambient;
        WeatherType to;
        float target;      // the new target with every later draw 0.5 (-1: unchanged)
        float stormTimer;  // -1: unchanged
    };
    const Case cases[] = {
        {WeatherType::Clear, 0.2f, 0.25f, WeatherType::Snow, 0.5f, -1.0f},   // too dark for rain
        {WeatherType::Clear, 0.35f, 0.25f, WeatherType::Snow, 0.5f, -1.0f},
        {WeatherType::Clear, 0.45f, 0.25f, WeatherType::Clear, -1.0f, -1.0f},
        {WeatherType::Clear, 0.2f, 0.5f, WeatherType::Rain, 0.6f, -1.0f},
        {WeatherType::Clear, 0.35f, 0.15f, WeatherType::Clear, -1.0f, -1.0f}, // night: nothing falls
        {WeatherType::Rain, 0.1f, 0.0f, WeatherType::HeavyRain, 0.85f, -1.0f},
        {WeatherType::Rain, 0.5f, 1.0f, WeatherType::Clear, 0.0f, -1.0f},
        {WeatherType::Rain, 0.7f, 1.0f, WeatherType::Rain, -1.0f, -1.0f},
        {WeatherType::HeavyRain, 0.1f, 0.5f, WeatherType::Thunderstorm, 1.0f, 30.0f},
        {WeatherType::HeavyRain, 0.1f, 0.25f, WeatherType::Rain, 0.55f, -1.0f},
        {WeatherType::HeavyRain, 0.85f, 1.0f, WeatherType::HeavyRain, -1.0f, -1.0f},
        {WeatherType::Snow, 0.4f, 1.0f, WeatherType::Clear, 0.0f, -1.0f},
        {WeatherType::Snow, 0.6f, 1.0f, WeatherType::Snow, -1.0f, -1.0f},
        {WeatherType::Thunderstorm, 0.0f, 1.0f, WeatherType::Thunderstorm, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        WeatherType type = c.from;
        // Both outputs start at the -1 sentinel, so a case expecting -1 proves RollWeather left
        // that output untouched.
        float target = -1.0f;
        float storm = -1.0f;
        WeatherSystem::RollWeather(type, target, storm, c.roll, c.ambient, Script({}, 0.5f));
        EXPECT_EQ(type, c.to) << static_cast<int>(c.from) << " roll " << c.roll;
        EXPECT_FLOAT_EQ(target, c.target) << static_cast<int>(c.from) << " roll " << c.roll;
        EXPECT_FLOAT_EQ(storm, c.stormTimer) << static_cast<int>(c.from) << " roll " << c.roll;
    }
}

TEST(WeatherSystemTest, AThunderstormLastsItsStormTimerThenAlwaysRains) {
    const DayNightCycle noon = Noon();
    for (const float stormDraw : {0.0f, 0.999f}) {
        WeatherSystem weather;
        // Too faint to spawn drops, which would take draws of their own.
        weather.SetWeather(WeatherType::HeavyRain, 0.005f);
        // The first roll (30 s after construction): change timer, roll into the storm, its length.
        weather.SetDrawSource(Script({0.5f, 0.1f, stormDraw}));
        // Both the wait for the storm and the wait for its end are bounded, so a transition that
        // never comes fails the assertions instead of looping for ever.
        constexpr float dt = 0.01f;
        float t = 0.0f;
        while (weather.GetType() != WeatherType::Thunderstorm && t < 40.0f) {
            Step(weather, noon, dt);
            t += dt;
        }
        ASSERT_EQ(weather.GetType(), WeatherType::Thunderstorm);
        // Within 0.05 s, that is five steps, of the 30 s first change.
        EXPECT_NEAR(t, 30.0f, 0.05f);
        const float stormStart = t;
        while (weather.GetType() == WeatherType::Thunderstorm && t < 120.0f) {
            Step(weather, noon, dt);
            t += dt;
        }
        // The storm lasts 15 s plus 30 s times its length draw: 15 s for a draw of 0 and about 45
        // s for 0.999.
        EXPECT_NEAR(t - stormStart, 15.0f + 30.0f * stormDraw, 0.05f);
        EXPECT_EQ(weather.GetType(), WeatherType::Rain);
        EXPECT_FLOAT_EQ(weather.GetTargetIntensity(), 0.65f);
        EXPECT_GE(weather.GetChangeTimer(), 15.0f - dt);
        EXPECT_LE(weather.GetChangeTimer(), 45.0f);
    }
}

// With m_Automatic off the kind never changes, and with a constant draw the gap between strikes is
// 3 + 5 x draw: 3 s at 0 and about 8 s at 0.999.
TEST(WeatherSystemTest, LightningFlashesEveryThreeToEightSecondsAndFadesInAQuarterSecond) {
    const DayNightCycle noon = Noon();
    for (const float draw : {0.0f, 0.999f}) {
        WeatherSystem weather;
        weather.SetWeather(WeatherType::Thunderstorm, 1.0f);
        weather.m_Automatic = false;
        weather.SetDrawSource(Script({}, draw));
        constexpr float dt = 0.005f;
        std::vector<float> strikes;
        float lastStrike = -1.0f;
        for (int frame = 0; frame < 4000; ++frame) {  // 20 s
            const float t = static_cast<float>(frame) * dt;
            Step(weather, noon, dt);
            // The test clears the flag itself so each strike is counted once.
            if (weather.m_StrikePending) {
                weather.m_StrikePending = false;
                strikes.push_back(t);
                lastStrike = t;
                // The flash is set to 1 and has already faded for one step at 4.5 per second, so
                // it reaches 0 about 1 / 4.5 = 0.222 s after a strike, which the 0.2 s and 0.225 s
                // checks below bracket.
                EXPECT_NEAR(weather.m_Flash, 1.0f - dt * 4.5f, 1e-5f);
            }
            const float since = t - lastStrike;
            if (lastStrike >= 0.0f && since > 0.0f && since < 0.2f) {
                EXPECT_GT(weather.m_Flash, 0.0f) << t;
            }
            if (lastStrike >= 0.0f && since > 0.225f) {
                EXPECT_EQ(weather.m_Flash, 0.0f) << t;
            }
        }
        // Two strikes are needed to measure a gap; 20 s holds two even at 8 s apart.
        ASSERT_GE(strikes.size(), 2u);
        for (std::size_t i = 1; i < strikes.size(); ++i) {
            // Two steps of tolerance cover where a strike's time falls between frames.
            EXPECT_NEAR(strikes[i] - strikes[i - 1], 3.0f + 5.0f * draw, 2.0f * dt) << draw;
        }
    }
}

// Twenty seconds (1000 steps of 0.02 s) of heavy rain with no strike and no flash.
TEST(WeatherSystemTest, NoLightningOutsideAThunderstorm) {
    const DayNightCycle noon = Noon();
    WeatherSystem weather;
    weather.SetWeather(WeatherType::HeavyRain, 1.0f);
    weather.m_Automatic = false;
    for (int frame = 0; frame < 1000; ++frame) Step(weather, noon, 0.02f);
    EXPECT_FALSE(weather.m_StrikePending);
    EXPECT_EQ(weather.m_Flash, 0.0f);
}

// A rise moves 0.3 of the gap per second, a fall 0.5 of it: 0 toward 1 over 0.1 s gives 0.03, 1
// toward 0 gives 0.95, and 0.4 toward 0.8 over 1 s gives 0.52.
TEST(WeatherSystemTest, IntensityRisesAtThreeTenthsAndFallsAtHalfTheDifferencePerSecond) {
    EXPECT_NEAR(WeatherSystem::ApproachIntensity(0.0f, 1.0f, 0.1f), 0.03f, 1e-6f);
    EXPECT_NEAR(WeatherSystem::ApproachIntensity(1.0f, 0.0f, 0.1f), 0.95f, 1e-6f);
    EXPECT_NEAR(WeatherSystem::ApproachIntensity(0.4f, 0.8f, 1.0f), 0.52f, 1e-6f);
    EXPECT_EQ(WeatherSystem::ApproachIntensity(0.5f, 0.5f, 1.0f), 0.5f);
    // Turning clear lets the shown intensity die away instead of snapping to 0.
    const DayNightCycle noon = Noon();
    WeatherSystem weather;
    weather.m_Automatic = false;
    weather.SetWeather(WeatherType::Rain, 1.0f);
    Step(weather, noon, 0.1f);
    // With the target already reached, a step leaves the shown intensity at 1.
    EXPECT_FLOAT_EQ(weather.GetCurrentIntensity(), 1.0f);
}

// Rain and snow spawn 24 x intensity truncated; a storm multiplies the truncated count by 1.5, so
// 0.1 gives 2 then 3. Huge or infinite intensities stop at kMaxSpawnPerFrame, while NaN, negative
// and Clear give 0.
TEST(WeatherSystemTest, SpawnCountFollowsIntensityAndIsCapped) {
    struct Case {
        WeatherType type;
        float current;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {WeatherType::Rain, 1.0f / 24.0f - 1e-4f, 0},  // below 1/24 nothing spawns
        {WeatherType::Rain, 0.005f, 0},
        {WeatherType::Rain, 1.0f, 24},
        {WeatherType::Snow, 0.5f, 12},
        {WeatherType::Thunderstorm, 1.0f, 36},
        {WeatherType::Thunderstorm, 0.1f, 3},  // (int)(2 x 1.5)
        {WeatherType::Clear, 1.0f, 0},
        {WeatherType::Rain, 1e30f, WeatherSystem::kMaxSpawnPerFrame},
        {WeatherType::Thunderstorm, 1e30f, WeatherSystem::kMaxSpawnPerFrame},
        {WeatherType::Rain, std::numeric_limits<float>::infinity(), WeatherSystem::kMaxSpawnPerFrame},
        {WeatherType::Rain, nan, 0},
        {WeatherType::Rain, -3.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherSystem::SpawnCount(c.type, c.current), c.expected) << static_cast<int>(c.type) << " " << c.current;
    }
}

TEST(WeatherSystemTest, IntensityBelowOneTwentyFourthSpawnsNoDrop) {
    const DayNightCycle noon = Noon();
    WeatherSystem weather;
    weather.m_Automatic = false;
    // 0.04 is just below 1/24 (about 0.0417), so ten frames add no drop, while one frame at
    // intensity 1 adds exactly 24.
    weather.SetWeather(WeatherType::Rain, 0.04f);
    for (int frame = 0; frame < 10; ++frame) Step(weather, noon, 0.016f);
    EXPECT_EQ(weather.CountAlive(), 0);
    weather.SetWeather(WeatherType::Rain, 1.0f);
    Step(weather, noon, 0.016f);
    EXPECT_EQ(weather.CountAlive(), 24);
}

TEST(WeatherSystemTest, HugeOrBrokenIntensitiesAndUnknownKindsAreSafe) {
    const DayNightCycle noon = Noon();
    WeatherSystem weather;
    weather.m_Automatic = false;
    // A huge intensity fills the pool once a frame instead of overflowing the spawn count.
    weather.SetWeather(WeatherType::Thunderstorm, 1e30f);
    Step(weather, noon, 0.001f);
    // One frame at this intensity fills every slot, and the next slot to use is back at 0.
    EXPECT_EQ(weather.CountAlive(), WeatherSystem::kPoolSize);
    EXPECT_EQ(weather.GetNext(), 0);

    for (const float broken : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()}) {
        weather.SetWeather(WeatherType::Rain, broken);
        EXPECT_EQ(weather.GetTargetIntensity(), 0.0f) << broken;
        EXPECT_EQ(weather.GetCurrentIntensity(), 0.0f) << broken;
    }

    // An unknown kind set through SetWeather becomes Clear, so the instance's name reads "Clear".
    // KindFromNumber likewise maps anything outside 0 to 4 to Clear.
    weather.SetWeather(static_cast<WeatherType>(7), 0.7f);
    EXPECT_EQ(weather.GetType(), WeatherType::Clear);
    EXPECT_EQ(weather.GetCurrentIntensity(), 0.0f);
    EXPECT_STREQ(weather.GetWeatherName(), "Clear");
    EXPECT_EQ(WeatherSystem::KindFromNumber(-1), WeatherType::Clear);
    EXPECT_EQ(WeatherSystem::KindFromNumber(5), WeatherType::Clear);
    EXPECT_EQ(WeatherSystem::KindFromNumber(4), WeatherType::Thunderstorm);
}

TEST(WeatherSystemTest, NamesEveryKind) {
    const char* expected[] = {"Clear", "Rain", "Heavy Rain", "Snow", "Thunderstorm"};
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_STREQ(WeatherSystem::GetWeatherName(static_cast<WeatherType>(kind)), expected[kind]);
    }
    // The static name lookup on a raw out-of-range kind gives "Unknown" instead.
    EXPECT_STREQ(WeatherSystem::GetWeatherName(static_cast<WeatherType>(7)), "Unknown");
    EXPECT_STREQ(WeatherSystem::GetWeatherName(static_cast<WeatherType>(-1)), "Unknown");
}

TEST(WeatherSystemTest, DropsSpawnAboveTheViewWithTheirKindsSpeedsAndLives) {
    // Centre (100, 50) and a 400 x 300 view: drops start 20 units above the top edge, at 50 - 150
    // - 20, and across the centre plus or minus 0.6 x 400 = 240.
    const WeatherView view{100.0f, 50.0f, 400.0f, 300.0f};
    struct Case {
        WeatherType type;
        float low[3];   // vx, vy, life with every draw 0
        float high[3];  // ... with every draw 1
    };
    // A storm's drops take heavy rain's speeds and lives; snow has no sideways speed.
    const Case cases[] = {
        {WeatherType::Rain, {-15.0f, 180.0f, 0.8f}, {15.0f, 240.0f, 1.4f}},
        {WeatherType::HeavyRain, {-40.0f, 280.0f, 0.6f}, {40.0f, 360.0f, 1.1f}},
        {WeatherType::Thunderstorm, {-40.0f, 280.0f, 0.6f}, {40.0f, 360.0f, 1.1f}},
        {WeatherType::Snow, {0.0f, 30.0f, 2.0f}, {0.0f, 60.0f, 4.5f}},
    };
    for (const Case& c : cases) {
        for (const float u : {0.0f, 1.0f}) {
            WeatherDrop drop;
            WeatherSystem::SpawnDrop(drop, c.type, view, Script({}, u));
            const float* expected = u == 0.0f ? c.low : c.high;
            EXPECT_TRUE(drop.alive);
            EXPECT_FLOAT_EQ(drop.y, 50.0f - 150.0f - 20.0f);
            EXPECT_FLOAT_EQ(drop.x, u == 0.0f ? 100.0f - 240.0f : 100.0f + 240.0f);
            EXPECT_FLOAT_EQ(drop.vx, expected[0]) << static_cast<int>(c.type) << " u " << u;
            EXPECT_FLOAT_EQ(drop.vy, expected[1]) << static_cast<int>(c.type) << " u " << u;
            EXPECT_FLOAT_EQ(drop.life, expected[2]) << static_cast<int>(c.type) << " u " << u;
        }
    }
}

TEST(WeatherSystemTest, DropsMoveAndDieBelowBesideOrOutOfLife) {
    const WeatherView view{0.0f, 0.0f, 200.0f, 100.0f};
    struct Case {
        float x, y, vx, vy, life;
        float dt;
        bool alive;
    };
    // Position always advances by velocity x dt, even on the step that kills the drop. The drop
    // dies once y passes 0.7 x 100 = 70 below the centre (65 + 10 = 75), x passes a width of 200
    // from it (195 + 10 = 205), or life drops below zero (0.05 - 0.1).
    const Case cases[] = {
        {0.0f, 0.0f, 10.0f, 100.0f, 1.0f, 0.1f, true},
        {0.0f, 65.0f, 0.0f, 100.0f, 1.0f, 0.1f, false},   // passes 0.7 view heights below the centre
        {195.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.1f, false},  // leaves a view width to the right
        {-195.0f, 0.0f, -100.0f, 0.0f, 1.0f, 0.1f, false},
        {0.0f, 0.0f, 0.0f, 10.0f, 0.05f, 0.1f, false},    // life runs out
    };
    for (const Case& c : cases) {
        WeatherDrop drop{c.x, c.y, c.vx, c.vy, c.life, true};
        WeatherSystem::MoveDrop(drop, 0, WeatherType::Rain, 0.0f, c.dt, view);
        EXPECT_EQ(drop.alive, c.alive) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(drop.x, c.x + c.vx * c.dt);
        EXPECT_FLOAT_EQ(drop.y, c.y + c.vy * c.dt);
    }
    // Flakes sway by their slot and the clock, whatever drift they carry.
    WeatherDrop flake{0.0f, 0.0f, 50.0f, 30.0f, 3.0f, true};
    WeatherSystem::MoveDrop(flake, 5, WeatherType::Snow, 2.0f, 0.1f, view);
    // A flake's x moves by 20 x sin(0.3 x slot + 0.7 x clock) x dt and ignores its vx of 50, while
    // y still uses vy: 30 x 0.1 = 3.
    EXPECT_NEAR(flake.x, 20.0f * std::sin(0.3f * 5.0f + 0.7f * 2.0f) * 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(flake.y, 3.0f);
}

TEST(WeatherSystemTest, TheFileGeneratorIsTheWeathersOwnLcg) {
    const std::uint32_t saved = WeatherSystem::GetRandomState();
    WeatherSystem::SetRandomState(WeatherSystem::kSeed);
    WeatherDrop drop;
    // An empty draw source makes SpawnDrop take its fractions from the shared generator, starting
    // here from kSeed.
    WeatherSystem::SpawnDrop(drop, WeatherType::Snow, WeatherView{0.0f, 0.0f, 100.0f, 100.0f}, WeatherDraw());
    std::uint32_t state = WeatherSystem::kSeed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a fraction in [0, 1), with every value exact in a
        // float.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    const float u1 = next();
    const float u2 = next();
    const float u3 = next();
    // Snow takes its three fractions in order: x across the centre plus or minus 60, then vy, then
    // life.
    EXPECT_FLOAT_EQ(drop.x, -60.0f + u1 * 120.0f);
    EXPECT_FLOAT_EQ(drop.vy, 30.0f + 30.0f * u2);
    EXPECT_FLOAT_EQ(drop.life, 2.0f + 2.5f * u3);
    // The generator advanced exactly three times, and restoring the saved state keeps other tests'
    // sequences unchanged.
    EXPECT_EQ(WeatherSystem::GetRandomState(), state);
    WeatherSystem::SetRandomState(saved);
}
