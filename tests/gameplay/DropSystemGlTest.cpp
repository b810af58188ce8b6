// DropSystem on the GPU: the program builds, a drop is drawn as a shaded square of its item's
// colour where it lies (with its dark rim), nothing is drawn where none lies, and a second world
// entry rebuilds the GL objects with an empty ring.
#include "core/Camera.h"
#include "core/GlApi.h"
#include "gameplay/DropSystem.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <vector>

using DropSystemGlTest = GlTestContext;

TEST_F(DropSystemGlTest, ADropIsDrawnAsAShadedSquareOfItsItemsColour) {
    CreateContext(64, 48);
    LogCapture log;
    DropSystem drops;
    ASSERT_TRUE(drops.Initialize());
    EXPECT_TRUE(drops.IsDrawable());
    EXPECT_EQ(log.Count(LogLevel::INFO, "DropSystem initialized (1024 drop pool)."), 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    Camera camera;
    camera.m_Zoom = 8.0f;                // one cell = 8 px; a drop is at least 2.5 cells wide
    drops.SpawnAt(0.0f, 0.0f, 156, 1);   // Raw Meat: (200, 80, 60)
    m_Renderer.BeginFrame(m_Window);
    drops.Render(camera, 64, 48);
    std::vector<unsigned char> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ImGui::Render();

    int meat = 0, rim = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const unsigned char* p = &pixels[static_cast<std::size_t>(y * 64 + x) * 4];
            // Red well above green and blue: the meat's hue, however the bevel shades it.
            if (p[0] < 60 || p[0] < p[1] * 2 || p[0] < p[2] * 2) continue;
            EXPECT_LE(std::abs(x - 32), 14) << x << "," << y;
            EXPECT_LE(std::abs(y - 24), 14) << x << "," << y;
            ++meat;
            rim += p[0] < 140 ? 1 : 0;  // the rim darkens the colour to about half
        }
    }
    EXPECT_GT(meat, 150) << "a square of about 20 x 20 px";
    EXPECT_GT(rim, 20);

    drops.Shutdown();
    EXPECT_FALSE(drops.IsDrawable());
    ASSERT_TRUE(drops.Initialize());  // the next world entry: a new program, an empty ring
    for (const DropRecord& drop : drops.Drops()) EXPECT_FALSE(drop.active);
    drops.Shutdown();
}
