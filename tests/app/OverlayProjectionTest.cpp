// The render pass's small rules: where overlays project a world point (zoom times UI scale, shake
// left out), how dark the sleep veil is, and how the sky turns to space with height.
#include "app/OverlayProjection.h"

#include "core/Camera.h"
#include "render/SkyRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(OverlayProjectionTest, ProjectsWithZoomTimesUiScaleAndIgnoresShake) {
    Camera camera;
    camera.m_X = 100.0f;
    camera.m_Y = -20.0f;
    camera.m_Zoom = 2.0f;
    camera.m_PixelScale = 1.5f;  // a window 1.5 times the initial height
    camera.m_ShakeX = 9.0f;
    camera.m_ShakeY = -9.0f;
    struct Case {
        float x, y, screenX, screenY;
    };
    const Case cases[] = {{100.0f, -20.0f, 640.0f, 360.0f},   // the camera centre is the screen centre
                          {110.0f, -16.0f, 670.0f, 372.0f},   // 10 and 4 cells at 3 pixels a cell
                          {90.0f, -30.0f, 610.0f, 330.0f}};
    for (const Case& c : cases) {
        const ScreenPoint p = ProjectToScreen(camera, c.x, c.y, 1280.0f, 720.0f);
        EXPECT_FLOAT_EQ(p.x, c.screenX) << c.x;
        EXPECT_FLOAT_EQ(p.y, c.screenY) << c.y;
    }
}

TEST(OverlayProjectionTest, SleepVeilFollowsTheFadeEitherWay) {
    struct Case {
        float fade;
        int alpha;
    };
    const Case cases[] = {{0.0f, 0},    {0.5f, 127},  {-0.5f, 127}, {1.0f, 255},
                          {-1.0f, 255}, {2.0f, 255},  {0.01f, 2},   {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 255}};
    for (const Case& c : cases) EXPECT_EQ(SleepFadeAlpha(c.fade), c.alpha) << c.fade;
}

TEST(OverlayProjectionTest, SkyTurnsToSpaceOverEighteenHundredCells) {
    struct Case {
        float playerY, blend;
    };
    const float surface = 100.0f;
    const Case cases[] = {{100.0f, 0.0f}, {400.0f, 0.0f}, {-800.0f, 0.5f}, {-1700.0f, 1.0f}, {-5000.0f, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SkyRenderer::SpaceBlend(surface, c.playerY), c.blend) << c.playerY;
}
