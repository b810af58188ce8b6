// OverlayProjection: world points on the screen for the overlays, and the sleep veil.
#include "app/OverlayProjection.h"

#include "core/Camera.h"

#include <algorithm>
#include <cmath>

ScreenPoint ProjectToScreen(const Camera& camera, float worldX, float worldY, float width, float height) {
    const float zs = camera.m_Zoom * camera.m_PixelScale;
    return {(worldX - camera.m_X) * zs + width / 2.0f, (worldY - camera.m_Y) * zs + height / 2.0f};
}

int SleepFadeAlpha(float fade) {
    if (!(std::fabs(fade) >= 0.0f)) return 0;  // NaN: no veil rather than an undefined cast
    return static_cast<int>(std::min(std::fabs(fade), 1.0f) * 255.0f);
}
