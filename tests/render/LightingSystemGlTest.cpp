// LightingSystem on the GPU: the overlay drawn over a white frame and read back. The camera is
// set so that screen row py (from the top) shows world row 8 * py - 38 and the surface lies at row
// 0, so a row's depth below the surface is known: row 10 is 42 deep, row 40 is 282 deep.
#include "render/LightingSystem.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr float kFarAway = 100000.0f;  // where the player stands when its glow must not show


// World x of pixel column px and world y of pixel row py (centres).
float WorldX(int px) { return (static_cast<float>(px) + 0.5f - 32.0f) * 8.0f; }
float WorldY(int py) { return 150.0f + (static_cast<float>(py) + 0.5f - 24.0f) * 8.0f; }

class LightingSystemGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        ASSERT_TRUE(m_Lighting.Initialize());
        m_Camera.m_X = 0.0f;
        m_Camera.m_Y = 150.0f;
        m_Camera.m_Zoom = 0.125f;  // 8 cells a pixel
        m_Camera.m_PixelScale = 1.0f;
    }
    void TearDown() override {
        m_Lighting.Shutdown();
        GlTestContext::TearDown();
    }

    // Everything on screen counts as explored.
    void ExploreView() { m_World.RevealCircle(0.0f, 150.0f, 400.0f); }
    void Begin(float ambient) { m_Lighting.BeginFrame(kFarAway, kFarAway, 0.0f, ambient); }

    // Draws the overlay over white and keeps the frame, top row first.
    void Draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Lighting.Render(m_World, m_Camera, m_Window);
        m_Pixels.assign(kWidth * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    }
    // Channel c of the pixel at column px, row py from the top.
    int At(int px, int py, int c = 0) const {
        return m_Pixels[static_cast<std::size_t>(((kHeight - 1 - py) * kWidth + px) * 4 + c)];
    }

    World m_World;
    Camera m_Camera;
    LightingSystem m_Lighting;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace

TEST_F(LightingSystemGlTest, DaylightFadesWithDepth) {
    ExploreView();
    Begin(1.0f);
    Draw();
    struct Case {
        int row;
        int expected;  // 255 x the light left at that depth
    };
    for (const Case c : {Case{2, 255}, Case{10, 201}, Case{12, 181}, Case{15, 104}, Case{20, 9}, Case{40, 3}}) {
        EXPECT_NEAR(At(10, c.row), c.expected, 3) << "row " << c.row << " depth " << WorldY(c.row);
        EXPECT_EQ(At(10, c.row, 0), At(10, c.row, 2)) << "no tint without lights";
    }
}

TEST_F(LightingSystemGlTest, AmbientPlusFlashIsClampedToFullDaylight) {
    ExploreView();
    struct Case {
        float ambient, flash;
        int expected;  // at depth 42: 0.79 of the daylight
    };
    for (const Case c : {Case{1.0f, 0.0f, 201}, Case{0.5f, 0.8f, 201}, Case{0.3f, 0.2f, 101}, Case{0.0f, 0.0f, 0}}) {
        m_Lighting.m_Flash = c.flash;
        Begin(c.ambient);
        Draw();
        EXPECT_NEAR(At(10, 10), c.expected, 3) << c.ambient << " + " << c.flash;
    }
}

TEST_F(LightingSystemGlTest, UnexploredGroundIsBlackBelowTheOnsetOrAtNight) {
    struct Case {
        float ambient;
        bool explored;
        int row;
        int expected;
    };
    // Onset 100, fade 15: by day unexplored rows above 85 deep show, rows 100 deep and more do not.
    for (const Case c : {Case{1.0f, false, 10, 201}, Case{1.0f, false, 15, 104}, Case{1.0f, false, 18, 0},
                         Case{1.0f, true, 18, 24}, Case{0.2f, false, 2, 0}, Case{0.2f, true, 2, 51}}) {
        m_World.ResetExploration();
        if (c.explored) ExploreView();
        Begin(c.ambient);
        Draw();
        EXPECT_NEAR(At(10, c.row), c.expected, 3) << "ambient " << c.ambient << " explored " << c.explored << " row " << c.row;
    }
}

TEST_F(LightingSystemGlTest, TheExploredMaskFollowsTheWorldNotTheScreen) {
    // Fog everywhere unexplored (onset far above), and only a patch around world (0, 0) explored:
    // the patch shows near the top of the screen, where that world position is drawn.
    m_Lighting.m_FogOnset = -1000.0f;
    m_World.RevealCircle(0.0f, 0.0f, 48.0f);
    Begin(1.0f);
    Draw();
    EXPECT_EQ(At(32, 4), 255);  // world (4, -6): explored, above the surface
    EXPECT_EQ(At(32, 43), 0);   // its mirror image on the screen: unexplored
    EXPECT_EQ(At(2, 4), 0);     // far left in the same row: unexplored
}

TEST_F(LightingSystemGlTest, AFogOpacityOfZeroLeavesTheImageAsItWas) {
    m_Lighting.m_FogOpacity = 0.0f;
    Begin(0.0f);  // night, deep and unexplored: the darkest the overlay can be
    m_Lighting.AddLight({WorldX(32), WorldY(40), 80.0f, 1.0f, 0.69f, 0.38f, 1.0f});
    Draw();
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            for (int c = 0; c < 3; ++c) ASSERT_EQ(At(px, py, c), 255) << px << "," << py;
        }
    }
}

TEST_F(LightingSystemGlTest, AWarmLightTintsAndAWhiteOneDoesNot) {
    ExploreView();
    struct Case {
        float r, g, b;
        bool tinted;
    };
    for (const Case c : {Case{1.0f, 0.69f, 0.38f, true}, Case{1.0f, 1.0f, 1.0f, false}}) {
        Begin(1.0f);
        m_Lighting.AddLight({WorldX(32), WorldY(40), 80.0f, c.r, c.g, c.b, 1.0f});
        Draw();
        // Three pixels (24 cells) out, 282 deep: lit, but far from full light.
        const int red = At(35, 40, 0);
        const int blue = At(35, 40, 2);
        EXPECT_GT(blue, 30);
        EXPECT_LT(red, 200);
        if (c.tinted) {
            EXPECT_GE(red - blue, 3);
        } else {
            EXPECT_LE(std::abs(red - blue), 1);
        }
        EXPECT_LE(At(50, 40, 0), 3);  // beyond its radius the depth is dark as ever
    }
}

TEST_F(LightingSystemGlTest, The33rdLightOfAFrameIsIgnored) {
    ExploreView();
    for (const int before : {31, 32}) {
        Begin(1.0f);
        for (int i = 0; i < before; ++i) m_Lighting.AddLight({kFarAway, kFarAway, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f});
        m_Lighting.AddLight({WorldX(32), WorldY(40), 80.0f, 1.0f, 1.0f, 1.0f, 1.0f});
        Draw();
        if (before == 31) {
            EXPECT_GE(At(32, 40), 250) << "the 32nd light shines";
        } else {
            EXPECT_LE(At(32, 40), 3) << "the 33rd is dropped";
        }
    }
}

TEST_F(LightingSystemGlTest, InitializingAgainReleasesTheFirstObjectsAndShutdownReleasesAll) {
    const std::array<unsigned, 4> first = {m_Lighting.GetProgram(), m_Lighting.GetVertexArray(),
                                           m_Lighting.GetVertexBuffer(), m_Lighting.GetExploredTexture()};
    for (const unsigned name : first) ASSERT_NE(name, 0u);
    LogCapture log;
    ASSERT_TRUE(m_Lighting.Initialize());  // a second world entry
    EXPECT_EQ(log.Count(LogLevel::INFO, "LightingSystem: initialized."), 1);
    const std::array<unsigned, 4> second = {m_Lighting.GetProgram(), m_Lighting.GetVertexArray(),
                                            m_Lighting.GetVertexBuffer(), m_Lighting.GetExploredTexture()};
    m_Lighting.Shutdown();
    EXPECT_EQ(m_Lighting.GetProgram(), 0u);
    EXPECT_EQ(m_Lighting.GetExploredTexture(), 0u);

    for (const auto& names : {first, second}) {
        ExpectGlObjectsReleased({GlObject::Program, GlObject::VertexArray, GlObject::Buffer, GlObject::Texture}, names);
    }
    m_Lighting.Shutdown();  // a second shutdown finds nothing left
}
