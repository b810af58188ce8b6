// Camera: zoom limits, conversions, bounds, projection and shake.
#include "core/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Applies a column-major matrix to a world point (z 0, w 1).
void Project(const float m[16], float x, float y, float& clipX, float& clipY) {
    clipX = m[0] * x + m[4] * y + m[12];
    clipY = m[1] * x + m[5] * y + m[13];
}

} // namespace

TEST(CameraTest, ZoomIsClampedToItsRange) {
    struct Case { float requested, expected; };
    for (const Case c : {Case{0.05f, 0.125f}, Case{100.0f, 32.0f}, Case{2.0f, 2.0f}, Case{0.125f, 0.125f}}) {
        Camera camera;
        camera.SetZoom(c.requested);
        EXPECT_FLOAT_EQ(camera.m_Zoom, c.expected) << c.requested;
    }
}

TEST(CameraTest, ScreenToWorldAndVisibleBounds) {
    Camera camera;
    camera.m_X = 100.0f;
    camera.m_Y = 50.0f;
    camera.SetZoom(2.0f);
    float wx = 0, wy = 0;
    camera.ScreenToWorld(400, 300, 800, 600, wx, wy);
    EXPECT_FLOAT_EQ(wx, 100.0f);
    EXPECT_FLOAT_EQ(wy, 50.0f);
    camera.ScreenToWorld(0, 0, 800, 600, wx, wy);
    EXPECT_FLOAT_EQ(wx, -100.0f);
    EXPECT_FLOAT_EQ(wy, -100.0f);

    float left, right, top, bottom;
    camera.GetVisibleBounds(left, right, top, bottom, 800, 600);
    EXPECT_FLOAT_EQ(left, -100.0f);
    EXPECT_FLOAT_EQ(right, 300.0f);
    EXPECT_FLOAT_EQ(top, -100.0f);
    EXPECT_FLOAT_EQ(bottom, 200.0f);
}

TEST(CameraTest, ZoomAtKeepsThePointUnderTheCursor) {
    Camera camera;
    camera.m_X = 10.0f;
    camera.m_Y = 20.0f;
    camera.ZoomAt(2.0f, 400, 300, 800, 600);  // cursor at the centre: centre unchanged
    EXPECT_FLOAT_EQ(camera.m_Zoom, 2.0f);
    EXPECT_FLOAT_EQ(camera.m_X, 10.0f);
    EXPECT_FLOAT_EQ(camera.m_Y, 20.0f);

    float beforeX, beforeY, afterX, afterY;
    camera.ScreenToWorld(100, 50, 800, 600, beforeX, beforeY);
    camera.ZoomAt(1.15f, 100, 50, 800, 600);
    camera.ScreenToWorld(100, 50, 800, 600, afterX, afterY);
    EXPECT_NEAR(afterX, beforeX, 1e-3);
    EXPECT_NEAR(afterY, beforeY, 1e-3);

    camera.SetZoom(32.0f);
    const float x = camera.m_X;
    camera.ZoomAt(2.0f, 0, 0, 800, 600);  // at the limit: nothing moves
    EXPECT_FLOAT_EQ(camera.m_Zoom, 32.0f);
    EXPECT_FLOAT_EQ(camera.m_X, x);
}

TEST(CameraTest, PanMovesAgainstTheDrag) {
    Camera camera;
    camera.SetZoom(2.0f);
    camera.Pan(40.0f, -20.0f);
    EXPECT_FLOAT_EQ(camera.m_X, -20.0f);
    EXPECT_FLOAT_EQ(camera.m_Y, 10.0f);
}

TEST(CameraTest, ViewProjectionPutsLargerYLowerOnScreen) {
    Camera camera;
    float m[16];
    camera.BuildViewProjection(m, 800, 600);
    float cx, cy;
    Project(m, 400, 300, cx, cy);  // world (w/2, h/2) is the bottom right corner
    EXPECT_FLOAT_EQ(cx, 1.0f);
    EXPECT_FLOAT_EQ(cy, -1.0f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);

    camera.m_X = 5.0f;
    camera.m_ShakeX = 1.0f;
    camera.BuildViewProjection(m, 800, 600);
    Project(m, 6.0f, 0.0f, cx, cy);  // the shaken centre is the middle of the screen
    EXPECT_FLOAT_EQ(cx, 0.0f);
    EXPECT_FLOAT_EQ(cy, 0.0f);
}

TEST(CameraTest, ShakeIsCappedAndDecaysPerUpdate) {
    Camera camera;
    camera.AddShake(5.0f);
    camera.AddShake(5.0f);
    EXPECT_FLOAT_EQ(camera.m_Trauma, 8.0f);

    Camera one;
    one.AddShake(1.0f);
    one.UpdateShake();
    EXPECT_FLOAT_EQ(one.m_Trauma, 0.8f);
    EXPECT_FLOAT_EQ(one.m_ShakeTime, 1.0f);
    EXPECT_FLOAT_EQ(one.m_ShakeX, std::sin(7.3f) * 0.8f);
    EXPECT_FLOAT_EQ(one.m_ShakeY, std::cos(13.7f) * 0.8f);

    int updates = 0;
    while (camera.m_Trauma > 0.0f && updates < 100) {
        camera.UpdateShake();
        ++updates;
    }
    EXPECT_EQ(updates, 31);  // 30 decays fall below 0.01, the 31st snaps to rest
    EXPECT_EQ(camera.m_ShakeX, 0.0f);
    EXPECT_EQ(camera.m_ShakeY, 0.0f);
    EXPECT_EQ(camera.m_ShakeTime, 30.0f);  // kept at rest
}

// The overlays' projection scales by zoom and the UI scale together, leaves the shake out and is
// the inverse of ScreenToWorld.
TEST(CameraTest, WorldToScreenUsesZoomAndUiScaleWithoutShake) {
    struct Case {
        float zoom, uiScale, worldX, worldY, screenX, screenY;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 100.0f, 50.0f, 640.0f, 360.0f},     // the centre lands mid-screen
        {2.0f, 1.0f, 110.0f, 45.0f, 660.0f, 350.0f},
        {2.0f, 1.5f, 110.0f, 45.0f, 670.0f, 345.0f},     // a taller window scales the UI too
        {0.5f, 2.0f, 90.0f, 70.0f, 630.0f, 380.0f},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.m_X = 100.0f;
        camera.m_Y = 50.0f;
        camera.SetZoom(c.zoom);
        camera.m_PixelScale = c.uiScale;
        camera.m_ShakeX = 7.0f;
        camera.m_ShakeY = -3.0f;
        float sx = 0.0f, sy = 0.0f;
        camera.WorldToScreen(c.worldX, c.worldY, 1280, 720, sx, sy);
        EXPECT_FLOAT_EQ(sx, c.screenX);
        EXPECT_FLOAT_EQ(sy, c.screenY);
        float wx = 0.0f, wy = 0.0f;
        camera.ScreenToWorld(sx, sy, 1280, 720, wx, wy);
        EXPECT_NEAR(wx, c.worldX, 1e-3f);
        EXPECT_NEAR(wy, c.worldY, 1e-3f);
    }
}
