// LiquidRenderer on the GPU: the shimmer added over a black frame and read back, against the
// formula the program must follow. The camera shows one world unit per pixel, centred on (0, 0).
#include "render/LiquidRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;


float WorldX(int px) { return static_cast<float>(px) + 0.5f - kWidth / 2.0f; }
float WorldY(int py) { return static_cast<float>(py) + 0.5f - kHeight / 2.0f; }

class LiquidRendererGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        ASSERT_TRUE(m_Liquids.Initialize());
        m_Camera.m_X = 0.0f;
        m_Camera.m_Y = 0.0f;
        m_Camera.m_Zoom = 1.0f;
        m_Camera.m_PixelScale = 1.0f;
    }
    void TearDown() override {
        m_Liquids.Shutdown();
        GlTestContext::TearDown();
    }

    // Draws the shimmer over a cleared frame and keeps it, top row first.
    void Draw(float grey) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Liquids.Render(m_Camera, m_Window);
        EXPECT_EQ(glGetError(), 0u);  // GL_NO_ERROR
        m_Pixels.assign(kWidth * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    }
    int At(int px, int py, int c) const {
        return m_Pixels[static_cast<std::size_t>(((kHeight - 1 - py) * kWidth + px) * 4 + c)];
    }

    Camera m_Camera;
    LiquidRenderer m_Liquids;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace

TEST_F(LiquidRendererGlTest, WithoutClustersNothingIsDrawn) {
    m_Liquids.m_Time = 2.0f;
    Draw(0.25f);
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) ASSERT_EQ(At(px, py, 0), 64) << px << "," << py;
    }
}

TEST_F(LiquidRendererGlTest, AddsTheCappedShimmerNearClustersAndNothingFarFromThem) {
    // A strong white cluster (its alpha alone would pass the cap) and a weak blue one overlapping it.
    m_Liquids.m_Time = 1.7f;
    m_Liquids.AddCluster(-12.0f, 0.0f, 1.0f, 1.0f, 1.0f, 4.0f, 0.6f, 2.0f);
    m_Liquids.AddCluster(6.0f, 4.0f, 0.2f, 0.5f, 1.0f, 0.8f, 0.35f, 1.2f);
    std::array<LiquidCluster, 2> clusters = {m_Liquids.GetCluster(0), m_Liquids.GetCluster(1)};
    Draw(0.0f);
    int lit = 0;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            const float x = WorldX(px), y = WorldY(py);
            float rgba[4];
            LiquidRenderer::ShimmerAt(clusters.data(), 2, 1.7f, x, y, rgba);
            // Additive blending by the pass's own alpha: the frame gains rgb x alpha.
            for (int c = 0; c < 3; ++c) {
                const int expected = static_cast<int>(std::lround(std::min(rgba[c] * rgba[3], 1.0f) * 255.0f));
                ASSERT_LE(std::abs(At(px, py, c) - expected), 4) << px << "," << py << " channel " << c;
            }
            if (At(px, py, 0) > 0) ++lit;
            // A pixel whose every point lies 18 or more units from both centres stays black.
            bool outOfReach = true;
            for (const LiquidCluster& cl : clusters) outOfReach = outOfReach && std::hypot(x - cl.x, y - cl.y) >= 18.0f + 0.75f;
            if (outOfReach) {
                for (int c = 0; c < 3; ++c) ASSERT_EQ(At(px, py, c), 0) << px << "," << py;
            }
        }
    }
    EXPECT_GT(lit, 300);
    // The brightest a white highlight can get is shimmer (at most 1) x the capped alpha.
    int brightest = 0;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) brightest = std::max(brightest, At(px, py, 0));
    }
    EXPECT_LE(brightest, static_cast<int>(std::ceil(4.0f * 0.22f * 0.18f * 255.0f)) + 2);
}

TEST_F(LiquidRendererGlTest, FortyEightOverlappingClustersAddNoMoreThanTheCap) {
    // Sixty faint clusters on one spot: 48 are kept, and their summed alpha (some 10 at the centre)
    // is held at the cap, so the frame gains a few levels where the uncapped sum would saturate it.
    for (int i = 0; i < 60; ++i) m_Liquids.AddCluster(0.0f, 0.0f, 0.02f, 0.02f, 0.02f, 1.0f, 0.5f, 1.0f);
    const std::vector<LiquidCluster> kept(LiquidRenderer::kMaxClusters, m_Liquids.GetCluster(0));
    Draw(0.0f);
    int brightest = 0;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            float rgba[4];
            LiquidRenderer::ShimmerAt(kept.data(), LiquidRenderer::kMaxClusters, 0.0f, WorldX(px), WorldY(py), rgba);
            const int expected = static_cast<int>(std::lround(std::min(rgba[0] * rgba[3], 1.0f) * 255.0f));
            ASSERT_LE(std::abs(At(px, py, 0) - expected), 3) << px << "," << py;
            brightest = std::max(brightest, At(px, py, 0));
        }
    }
    EXPECT_GT(brightest, 2);
    EXPECT_LE(brightest, 12);
}

TEST_F(LiquidRendererGlTest, InitializingAgainReleasesTheFirstObjectsAndShutdownReleasesAll) {
    const std::array<unsigned, 3> first = {m_Liquids.GetProgram(), m_Liquids.GetVertexArray(), m_Liquids.GetVertexBuffer()};
    for (const unsigned name : first) ASSERT_NE(name, 0u);
    LogCapture log;
    ASSERT_TRUE(m_Liquids.Initialize());  // a second world entry
    EXPECT_EQ(log.Count(LogLevel::INFO, "LiquidRenderer: initialized."), 1);
    const std::array<unsigned, 3> second = {m_Liquids.GetProgram(), m_Liquids.GetVertexArray(), m_Liquids.GetVertexBuffer()};
    m_Liquids.Shutdown();
    EXPECT_FALSE(m_Liquids.IsInitialized());
    EXPECT_EQ(m_Liquids.GetProgram(), 0u);
    for (const auto& names : {first, second}) {
        ExpectGlObjectsReleased({GlObject::Program, GlObject::VertexArray, GlObject::Buffer}, names);
    }
    // After shutdown a frame's clusters draw nothing and touch no GL object.
    m_Liquids.AddCluster(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    Draw(0.0f);
    EXPECT_EQ(At(kWidth / 2, kHeight / 2, 0), 0);
    m_Liquids.Shutdown();
}
