// SkyRenderer on the GPU: the sky drawn into a 160 x 120 frame and read back, with the ground line
// far below the screen so the sky fills it (horizon at the bottom edge). Noon shows the zenith at the
// top and the sun at the top of its arc; midnight shows the stars where the fixed field puts them
// and the moon; space hides sun and moon under the veil and lights the nebulae.
#include "render/SkyRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/DayNightCycle.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kGroundFarBelow = 10000.0f;


int Byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

class SkyRendererGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        ASSERT_TRUE(m_Sky.Initialize());
        m_Camera.m_X = 0.0f;
        m_Camera.m_Y = 0.0f;
        m_Camera.m_Zoom = 1.0f;
        m_Camera.m_PixelScale = 1.0f;
    }
    void TearDown() override {
        m_Sky.Shutdown();
        GlTestContext::TearDown();
    }

    // Draws the sky over magenta at time t and keeps the frame; no GL error may be left.
    void Draw(float t, float spaceBlend) {
        m_Cycle.SetTime(t);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Sky.Render(m_Camera, m_Window, kGroundFarBelow, m_Cycle, spaceBlend);
        m_Pixels.assign(kWidth * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
        EXPECT_EQ(glGetError(), 0u);  // GL_NO_ERROR
    }
    // Channel c of the pixel at column px, row py counted from the bottom.
    int At(int px, int py, int c) const { return m_Pixels[static_cast<std::size_t>((py * kWidth + px) * 4 + c)]; }
    // The pixel holding a point in device coordinates.
    static int Column(float x) { return static_cast<int>(std::floor((x + 1.0f) * 0.5f * kWidth)); }
    static int Row(float y) { return static_cast<int>(std::floor((y + 1.0f) * 0.5f * kHeight)); }

    // Whether a star lands within two pixels of the pixel (the horizon at the bottom edge).
    bool NearAStar(int px, int py) const {
        for (const SkyStar& star : m_Sky.GetStars()) {
            if (std::abs(Column(star.x) - px) <= 2 && std::abs(Row(-1.0f + 2.0f * star.y) - py) <= 2) return true;
        }
        return false;
    }
    // A top-row pixel with no star near it.
    int DarkTopColumn() const {
        for (int px = 0; px < kWidth; ++px) {
            if (!NearAStar(px, kHeight - 1)) return px;
        }
        return -1;
    }

    Camera m_Camera;
    DayNightCycle m_Cycle;
    SkyRenderer m_Sky;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace

TEST_F(SkyRendererGlTest, NoonShowsTheZenithAboveAndTheSunAtTheTopOfItsArc) {
    Draw(0.5f, 0.0f);
    // The top row is the zenith colour (0.18, 0.5, 0.96), give or take the gradient's first row.
    EXPECT_NEAR(At(0, kHeight - 1, 0), Byte(0.18f), 3);
    EXPECT_NEAR(At(0, kHeight - 1, 1), Byte(0.5f), 3);
    EXPECT_NEAR(At(0, kHeight - 1, 2), Byte(0.96f), 3);
    // The bottom row is the lighter horizon colour (0.27, 0.64, 1.0).
    EXPECT_NEAR(At(0, 0, 0), Byte(0.2724f), 3);
    EXPECT_NEAR(At(0, 0, 1), Byte(0.64f), 3);
    EXPECT_GE(At(0, 0, 2), 250);
    // The sun's disc (1, 1, 0.88) at (0, 0.6): the horizon plus 0.8 of the span.
    const int sx = Column(0.0f);
    const int sy = Row(0.6f);
    EXPECT_GE(At(sx, sy, 0), 250);
    EXPECT_GE(At(sx, sy, 1), 250);
    EXPECT_NEAR(At(sx, sy, 2), Byte(0.88f), 6);
    // No stars by day: the whole top row is one colour.
    for (int px = 0; px < kWidth; ++px) EXPECT_NEAR(At(px, kHeight - 1, 0), Byte(0.18f), 3) << px;
}

TEST_F(SkyRendererGlTest, MidnightShowsTheStarsOfTheFixedFieldAndTheMoon) {
    Draw(0.0f, 0.0f);
    const int dark = DarkTopColumn();
    ASSERT_GE(dark, 0);
    EXPECT_NEAR(At(dark, kHeight - 1, 0), Byte(0.01f), 3);
    EXPECT_NEAR(At(dark, kHeight - 1, 2), Byte(0.06f), 3);
    // Every star brightens the night where the field puts it (all of them, so none is lost).
    int lit = 0;
    for (const SkyStar& star : m_Sky.GetStars()) {
        const int px = std::min(Column(star.x), kWidth - 1);
        const int py = std::min(Row(-1.0f + 2.0f * star.y), kHeight - 1);
        if (At(px, py, 0) >= 30) ++lit;
    }
    EXPECT_EQ(lit, SkyRenderer::kStarCount);
    // The moon's core (0.96, 0.97, 1) high in the middle, no sun anywhere.
    const int mx = Column(0.0f);
    const int my = Row(0.64f);
    EXPECT_GE(At(mx, my, 0), 220);
    EXPECT_GE(At(mx, my, 2), 230);
}

TEST_F(SkyRendererGlTest, SpaceHidesSunAndMoonUnderTheVeilAndShowsNebulae) {
    Draw(0.5f, 1.0f);
    // The veil, 0.88 of (0, 0, 0.04), over the noon zenith.
    const int dark = DarkTopColumn();
    ASSERT_GE(dark, 0);
    EXPECT_NEAR(At(dark, kHeight - 1, 0), Byte(0.18f * 0.12f), 3);
    EXPECT_NEAR(At(dark, kHeight - 1, 1), Byte(0.5f * 0.12f), 3);
    EXPECT_NEAR(At(dark, kHeight - 1, 2), Byte(0.96f * 0.12f + 0.04f * 0.88f), 3);
    // Where the sun stands at noon only the dim middle nebula shows.
    EXPECT_LT(At(Column(0.0f), Row(0.6f), 0), 80);
    EXPECT_LT(At(Column(0.0f), Row(0.6f), 1), 80);
    // The right nebula's top edge, purple at alpha 0.18, against the same row left of it; stars
    // are stepped around.
    const int row = Row(0.84f);
    int inside = -1;
    int outside = -1;
    for (int px = Column(0.35f); px < Column(0.9f) && inside < 0; ++px) {
        if (!NearAStar(px, row)) inside = px;
    }
    for (int px = Column(0.05f); px < Column(0.25f) && outside < 0; ++px) {
        if (!NearAStar(px, row)) outside = px;
    }
    ASSERT_GE(inside, 0);
    ASSERT_GE(outside, 0);
    EXPECT_GE(At(inside, row, 0) - At(outside, row, 0), 10);
    // Stars at full strength even at noon, seen through the veil drawn over them: the big bright ones
    // still stand out from the dark.
    int bright = 0;
    for (const SkyStar& star : m_Sky.GetStars()) {
        if (star.brightness * star.size / 3.2f < 0.8f) continue;
        ++bright;
        const int px = std::min(Column(star.x), kWidth - 1);
        const int py = std::min(Row(-1.0f + 2.0f * star.y), kHeight - 1);
        EXPECT_GE(At(px, py, 0), Byte(0.18f * 0.12f) + 10) << star.x << ", " << star.y;
    }
    EXPECT_GT(bright, 5);
}

TEST_F(SkyRendererGlTest, DrawsNothingWithoutAProgram) {
    m_Sky.Shutdown();  // as after a failed build at world entry
    Draw(0.5f, 0.0f);
    for (const int px : {0, kWidth / 2, kWidth - 1}) {
        EXPECT_EQ(At(px, kHeight / 2, 0), 255);
        EXPECT_EQ(At(px, kHeight / 2, 1), 0);
        EXPECT_EQ(At(px, kHeight / 2, 2), 255);
    }
}

TEST_F(SkyRendererGlTest, InitializingAgainReleasesTheFirstObjectsAndShutdownReleasesAll) {
    const std::array<unsigned, 4> first = {m_Sky.GetProgram(), m_Sky.GetVertexArray(), m_Sky.GetQuadBuffer(),
                                           m_Sky.GetStarBuffer()};
    for (const unsigned name : first) ASSERT_NE(name, 0u);
    const std::vector<SkyStar> stars = m_Sky.GetStars();
    ASSERT_TRUE(m_Sky.Initialize());  // a second world entry
    const std::array<unsigned, 4> second = {m_Sky.GetProgram(), m_Sky.GetVertexArray(), m_Sky.GetQuadBuffer(),
                                            m_Sky.GetStarBuffer()};
    ASSERT_EQ(m_Sky.GetStars().size(), stars.size());
    for (std::size_t i = 0; i < stars.size(); ++i) EXPECT_EQ(m_Sky.GetStars()[i].x, stars[i].x);
    m_Sky.Shutdown();
    EXPECT_EQ(m_Sky.GetProgram(), 0u);
    EXPECT_EQ(m_Sky.GetStarBuffer(), 0u);

    for (const auto& names : {first, second}) {
        ExpectGlObjectsReleased({GlObject::Program, GlObject::VertexArray, GlObject::Buffer, GlObject::Buffer}, names);
    }
    m_Sky.Shutdown();  // a second shutdown finds nothing left
}
