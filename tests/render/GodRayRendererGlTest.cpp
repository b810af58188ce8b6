// GodRayRenderer on the GPU: the rays added to a grey frame and read back. The surface lies at row
// 0 and the ground below it is solid, but for a shaft 48 cells wide around x = 0 that opens to the
// sky. The camera shows 8 cells a pixel: screen row py (from the top) is world row 8 * py - 148, so
// row 19 is 4 deep, row 21 is 20 deep and row 23 is 36 deep; column 32 lies in the shaft, column 10
// in the rock.
#include "render/GodRayRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/DayNightCycle.h"
#include "render/LightingSystem.h"
#include "tests/support/GlTestContext.h"
#include "tests/world/TestTables.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kGrey = 64;         // the frame the rays are added to
constexpr int kShaftColumn = 32;  // world x 4
constexpr int kRockColumn = 10;   // world x -172


// World y of pixel row py (centre).
float WorldY(int py) { return 40.0f + (static_cast<float>(py) + 0.5f - 24.0f) * 8.0f; }

class GodRayRendererGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        TestTables::Load();
        for (int cy = -1; cy <= 0; ++cy) {
            for (int cx = -2; cx <= 1; ++cx) m_World.Chunks().GetOrCreateChunk(cx, cy);
        }
        for (int y = 0; y < 256; ++y) {
            for (int x = -300; x < 300; ++x) {
                if (x < -24 || x > 23) m_World.SetCell(x, y, TestTables::kPlain);
            }
        }
        ASSERT_TRUE(m_Rays.Initialize());
        m_Camera.m_X = 0.0f;
        m_Camera.m_Y = 40.0f;
        m_Camera.m_Zoom = 0.125f;
        m_Camera.m_PixelScale = 1.0f;
        m_Lighting.BeginFrame(0.0f, 0.0f, 0.0f, 1.0f);
    }
    void TearDown() override {
        m_Rays.Shutdown();
        m_World.Chunks().Clear();  // chunk textures go while the context lives
        GlTestContext::TearDown();
    }

    void ExploreView() { m_World.RevealCircle(0.0f, 40.0f, 400.0f); }

    // Draws the rays at time t over grey and keeps the frame, top row first; no GL error may be left.
    void Draw(float t) {
        m_Cycle.SetTime(t);
        glViewport(0, 0, kWidth, kHeight);
        const float grey = static_cast<float>(kGrey) / 255.0f;
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Rays.Render(m_World, m_Camera, m_Window, 0.0f, m_Cycle, m_Lighting);
        m_Pixels.assign(kWidth * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
        EXPECT_EQ(glGetError(), 0u);  // GL_NO_ERROR
    }
    // Channel c of the pixel at column px, row py from the top.
    int At(int px, int py, int c = 0) const {
        return m_Pixels[static_cast<std::size_t>(((kHeight - 1 - py) * kWidth + px) * 4 + c)];
    }
    // Whether every pixel is still the grey it was cleared to.
    bool Untouched() const {
        for (int py = 0; py < kHeight; ++py) {
            for (int px = 0; px < kWidth; ++px) {
                for (int c = 0; c < 3; ++c) {
                    if (At(px, py, c) != kGrey) return false;
                }
            }
        }
        return true;
    }

    World m_World;
    Camera m_Camera;
    DayNightCycle m_Cycle;
    LightingSystem m_Lighting;  // never initialised: only its light list, time and fog settings are read
    GodRayRenderer m_Rays;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace

TEST_F(GodRayRendererGlTest, AtNoonSunlightPoursDownTheShaftAndNotIntoTheRock) {
    ExploreView();
    Draw(0.5f);
    for (const int row : {21, 23}) {
        EXPECT_GE(At(kShaftColumn, row), kGrey + 40) << "depth " << WorldY(row);
        EXPECT_GE(At(kShaftColumn, row, 1), kGrey + 30);
        EXPECT_GE(At(kShaftColumn, row, 0), At(kShaftColumn, row, 2)) << "warm-white sunlight";
        EXPECT_LE(At(kRockColumn, row), kGrey + 4) << "rock above shuts the light out";
        EXPECT_GE(At(kRockColumn, row), kGrey) << "the pass only adds";
    }
    EXPECT_GT(At(kShaftColumn, 21), At(kShaftColumn, 10)) << "thin haze in the open air, thick below the surface";
    EXPECT_GE(At(kShaftColumn, 10), kGrey);
}

TEST_F(GodRayRendererGlTest, NothingIsAddedAtSunriseSunsetOrWhenDisabledAndNoMapIsBuilt) {
    ExploreView();
    for (const float t : {0.25f, 0.75f}) {
        Draw(t);
        EXPECT_TRUE(Untouched()) << t;
    }
    m_Rays.m_Enabled = false;
    Draw(0.5f);
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(m_Rays.GetBuildCount(), 0);
    EXPECT_EQ(m_Rays.GetFrameCounter(), 0);

    m_Rays.m_Enabled = true;  // the editor switches it back: the next frame draws
    Draw(0.5f);
    EXPECT_FALSE(Untouched());
    EXPECT_EQ(m_Rays.GetBuildCount(), 1);
}

TEST_F(GodRayRendererGlTest, TwoFramesShareOneMapBuild) {
    ExploreView();
    const int builds[] = {1, 1, 2, 2};
    for (int frame = 0; frame < 4; ++frame) {
        Draw(0.5f);
        EXPECT_EQ(m_Rays.GetBuildCount(), builds[frame]) << frame;
        EXPECT_GE(At(kShaftColumn, 21), kGrey + 40) << "the reused map draws the same shaft, frame " << frame;
    }
}

TEST_F(GodRayRendererGlTest, UnexploredPlacesGetNoRaysAtNightOrPastTheFogOnset) {
    const PointLight torch{4.0f, WorldY(23), 40.0f, 1.0f, 0.69f, 0.38f, 1.0f};
    m_Lighting.AddLight(torch);
    // Midnight, nothing explored: neither moonlight nor the torch's glow shows anywhere.
    Draw(0.0f);
    EXPECT_TRUE(Untouched());

    // Noon with the fog from 10 rows deep: unexplored ground deeper than that gets nothing, the
    // rows nearer the surface still do.
    m_Lighting.m_FogOnset = 10.0f;
    m_Lighting.m_FogFade = 5.0f;
    Draw(0.5f);
    EXPECT_EQ(At(kShaftColumn, 21), kGrey);
    EXPECT_EQ(At(kShaftColumn, 23), kGrey);
    EXPECT_GE(At(kShaftColumn, 19), kGrey + 8) << "4 deep, above the fog";

    ExploreView();
    Draw(0.5f);
    EXPECT_GE(At(kShaftColumn, 23), kGrey + 40) << "explored, the same place is lit";
}

TEST_F(GodRayRendererGlTest, PointLightsGlowInTheOpen) {
    ExploreView();
    Draw(0.0f);  // midnight: faint moonlight only
    const int moonlit = At(kShaftColumn, 23);
    EXPECT_GE(moonlit, kGrey);

    m_Lighting.AddLight({4.0f, WorldY(23), 40.0f, 1.0f, 0.69f, 0.38f, 1.0f});
    for (int i = 1; i < LightingSystem::kMaxLights; ++i) m_Lighting.AddLight({5000.0f, 5000.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_EQ(m_Lighting.GetLightCount(), 32);
    Draw(0.0f);
    EXPECT_GE(At(kShaftColumn, 23), moonlit + 25) << "the glow around the torch";
    EXPECT_GT(At(kShaftColumn, 23, 0), At(kShaftColumn, 23, 2)) << "in the torch's warm colour";
    EXPECT_LE(At(kShaftColumn, 40), kGrey + 2) << "beyond its radius nothing";
}

TEST_F(GodRayRendererGlTest, InitializingAgainReleasesTheFirstObjectsAndShutdownReleasesAll) {
    ExploreView();
    Draw(0.5f);
    ASSERT_EQ(m_Rays.GetFrameCounter(), 1);
    const std::array<unsigned, 4> first = {m_Rays.GetProgram(), m_Rays.GetVertexArray(), m_Rays.GetVertexBuffer(),
                                           m_Rays.GetOcclusionTexture()};
    for (const unsigned name : first) ASSERT_NE(name, 0u);
    ASSERT_TRUE(m_Rays.Initialize());  // a second world entry
    EXPECT_EQ(m_Rays.GetFrameCounter(), 0);
    EXPECT_FALSE(m_Rays.IsMapBuilt());
    Draw(0.5f);
    EXPECT_EQ(m_Rays.GetBuildCount(), 2) << "the new world's first frame builds its own map";
    EXPECT_GE(At(kShaftColumn, 21), kGrey + 40);

    const std::array<unsigned, 4> second = {m_Rays.GetProgram(), m_Rays.GetVertexArray(), m_Rays.GetVertexBuffer(),
                                            m_Rays.GetOcclusionTexture()};
    m_Rays.Shutdown();
    for (const unsigned name : {m_Rays.GetProgram(), m_Rays.GetVertexArray(), m_Rays.GetVertexBuffer(),
                                m_Rays.GetOcclusionTexture()}) {
        EXPECT_EQ(name, 0u);
    }
    for (const auto& names : {first, second}) {
        ExpectGlObjectsReleased({GlObject::Program, GlObject::VertexArray, GlObject::Buffer, GlObject::Texture}, names);
    }
    m_Rays.Shutdown();  // a second shutdown finds nothing left
}
