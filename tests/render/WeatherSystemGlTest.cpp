// WeatherSystem on the GPU: rain and snow drawn as points over a cleared frame and read back. The
// camera shows one world unit per pixel, centred on (0, 0), and the weather's view matches it.
#include "render/WeatherSystem.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/DayNightCycle.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 96;


class WeatherSystemGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        ASSERT_TRUE(m_Weather.Initialize());
        m_Weather.m_Automatic = false;
        m_Camera.m_X = 0.0f;
        m_Camera.m_Y = 0.0f;
        m_Camera.m_Zoom = 2.0f;  // rain points of 3.6 pixels, flakes of 7
        m_Camera.m_PixelScale = 1.0f;
        m_Cycle.SetTime(0.5f);
    }
    void TearDown() override {
        m_Weather.Shutdown();
        GlTestContext::TearDown();
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            m_Weather.Update(0.02f, m_Cycle, 0.0f, 0.0f, 0.0f, kWidth / 2.0f, kHeight / 2.0f);
        }
    }
    // Draws the weather over black and keeps the frame.
    void Draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Weather.Render(m_Camera, m_Window);
        EXPECT_EQ(glGetError(), 0u);  // GL_NO_ERROR
        m_Pixels.assign(kWidth * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    }
    // Lit pixels, and how many of them are not in the kind's colour (blue above red for rain,
    // near-grey for snow).
    void CountLit(bool snow, int& lit, int& offColour) const {
        lit = offColour = 0;
        for (std::size_t i = 0; i < m_Pixels.size(); i += 4) {
            const int r = m_Pixels[i], g = m_Pixels[i + 1], b = m_Pixels[i + 2];
            if (b < 8) continue;
            ++lit;
            const bool inColour = snow ? (r >= b * 8 / 10 && g >= b * 9 / 10 && r <= b) : (b > r && b >= g && g >= r);
            if (!inColour) ++offColour;
        }
    }

    Camera m_Camera;
    DayNightCycle m_Cycle;
    WeatherSystem m_Weather;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace

TEST_F(WeatherSystemGlTest, RainFallsAsBluePointsOverTheView) {
    m_Weather.SetWeather(WeatherType::Rain, 1.0f);
    Run(0.5f);
    ASSERT_GT(m_Weather.CountAlive(), 100);
    Draw();
    int lit = 0, offColour = 0;
    CountLit(false, lit, offColour);
    EXPECT_GT(lit, 150);
    EXPECT_EQ(offColour, 0);
    EXPECT_LT(lit, kWidth * kHeight / 2);  // points, not a wash over the frame
}

TEST_F(WeatherSystemGlTest, SnowFallsAsPaleLargerFlakes) {
    m_Weather.SetWeather(WeatherType::Snow, 1.0f);
    Run(1.5f);
    Draw();
    int lit = 0, offColour = 0;
    CountLit(true, lit, offColour);
    EXPECT_GT(lit, 300);
    EXPECT_EQ(offColour, 0);
}

TEST_F(WeatherSystemGlTest, ClearCalmWeatherDrawsNothing) {
    m_Weather.SetWeather(WeatherType::Rain, 1.0f);
    Run(0.3f);
    m_Weather.SetWeather(WeatherType::Clear, 1.0f);  // the drops still fall, but nothing shows
    ASSERT_GT(m_Weather.CountAlive(), 0);
    Draw();
    int lit = 0, offColour = 0;
    CountLit(false, lit, offColour);
    EXPECT_EQ(lit, 0);
}

TEST_F(WeatherSystemGlTest, InitializingAgainReleasesTheFirstObjectsAndEmptiesThePool) {
    m_Weather.SetWeather(WeatherType::Rain, 1.0f);
    Run(0.2f);
    ASSERT_GT(m_Weather.CountAlive(), 0);
    const std::array<unsigned, 3> first = {m_Weather.GetProgram(), m_Weather.GetVertexArray(), m_Weather.GetVertexBuffer()};
    for (const unsigned name : first) ASSERT_NE(name, 0u);
    LogCapture log;
    ASSERT_TRUE(m_Weather.Initialize());  // a second world entry
    EXPECT_EQ(log.Count(LogLevel::INFO, "WeatherSystem initialized (4096 particle pool)."), 1);
    EXPECT_EQ(m_Weather.CountAlive(), 0);
    EXPECT_GE(m_Weather.GetChangeTimer(), 20.0f);
    EXPECT_LE(m_Weather.GetChangeTimer(), 60.0f);
    EXPECT_GE(m_Weather.GetLightningTimer(), 3.0f);
    EXPECT_LE(m_Weather.GetLightningTimer(), 8.0f);
    const std::array<unsigned, 3> second = {m_Weather.GetProgram(), m_Weather.GetVertexArray(), m_Weather.GetVertexBuffer()};
    m_Weather.Shutdown();
    EXPECT_EQ(m_Weather.GetProgram(), 0u);
    for (const auto& names : {first, second}) {
        ExpectGlObjectsReleased({GlObject::Program, GlObject::VertexArray, GlObject::Buffer}, names);
    }
    // Shut down, it still runs its rules but draws nothing.
    Run(0.2f);
    Draw();
    m_Weather.Shutdown();
}
