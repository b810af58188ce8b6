// ParticleSystem on the GPU: live particles drawn as round points over the cleared frame.
#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/ParticleSystem.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <vector>

using ParticleSystemGlTest = GlTestContext;

TEST_F(ParticleSystemGlTest, ParticlesAreDrawnAsRoundPointsAroundTheirPosition) {
    CreateContext(64, 48);
    LogCapture log;
    ParticleSystem particles;
    ASSERT_TRUE(particles.Initialize());
    EXPECT_EQ(log.Count(LogLevel::INFO, "ParticleSystem initialized (2048 particle pool)."), 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    Camera camera;
    camera.m_Zoom = 8.0f;  // 12 px points, one cell = 8 px
    particles.EmitCone(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 30, 1.0f, 255, 0, 0);  // at rest, within a cell of (0, 0)
    m_Renderer.BeginFrame(m_Window);
    particles.Render(camera, m_Window);
    std::vector<unsigned char> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ImGui::Render();

    int red = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const unsigned char* p = &pixels[static_cast<std::size_t>(y * 64 + x) * 4];
            if (p[0] < 200 || p[1] > 40) continue;
            ++red;
            EXPECT_LE(std::abs(x - 32), 16) << x << "," << y;  // within a cell and a point of the centre
            EXPECT_LE(std::abs(y - 24), 16) << x << "," << y;
        }
    }
    EXPECT_GT(red, 50);

    particles.Shutdown();
    EXPECT_FALSE(particles.IsDrawable());
    ASSERT_TRUE(particles.Initialize());  // world entry does this: the pool starts empty again
    EXPECT_EQ(particles.CountAlive(), 0);
    particles.Shutdown();
}
