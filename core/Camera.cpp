// Camera: projection, conversions, zoom, pan and shake.
#include "core/Camera.h"

#include <algorithm>
#include <cmath>

// Out-of-range zooms are clamped rather than rejected: 40 becomes 32 and 0.1 becomes 0.125.
void Camera::SetZoom(float zoom) {
    m_Zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

void Camera::ZoomAt(float factor, float screenX, float screenY, int viewportWidth, int viewportHeight) {
    // Keep the world point under the cursor fixed: at the clamp limits the centre stays put.
    const float oldScale = EffectiveScale();
    m_Zoom = std::clamp(m_Zoom * factor, kMinZoom, kMaxZoom);
    const float newScale = EffectiveScale();
    const float offsetX = screenX - static_cast<float>(viewportWidth) / 2.0f;
    const float offsetY = screenY - static_cast<float>(viewportHeight) / 2.0f;
    // The world point under the cursor sits at centre + offset / scale, so the centre shifts by
    // the difference between the old and new quotients. For example, an offset of 100 px going
    // from scale 1 to scale 2 moves m_X by 100 - 50 = 50 cells.
    m_X = m_X + offsetX / oldScale - offsetX / newScale;
    m_Y = m_Y + offsetY / oldScale - offsetY / newScale;
}

void Camera::Pan(float dx, float dy) {
    // Dragging the view to the right moves the camera left.
    const float scale = EffectiveScale();
    // The drag is in screen pixels, so it is divided by the scale to get cells: 100 px at scale 4
    // moves the camera 25 cells.
    m_X -= dx / scale;
    m_Y -= dy / scale;
}

void Camera::ScreenToWorld(float screenX, float screenY, int viewportWidth, int viewportHeight, float& worldX,
                           float& worldY) const {
    const float scale = EffectiveScale();
    // This is the exact inverse of WorldToScreen, and like it leaves the shake out, so picking
    // matches where overlays are drawn.
    worldX = (screenX - static_cast<float>(viewportWidth) / 2.0f) / scale + m_X;
    worldY = (screenY - static_cast<float>(viewportHeight) / 2.0f) / scale + m_Y;
}

void Camera::WorldToScreen(float worldX, float worldY, int viewportWidth, int viewportHeight, float& screenX,
                           float& screenY) const {
    const float scale = EffectiveScale();
    screenX = (worldX - m_X) * scale + static_cast<float>(viewportWidth) / 2.0f;
    screenY = (worldY - m_Y) * scale + static_cast<float>(viewportHeight) / 2.0f;
}

void Camera::GetVisibleBounds(float& left, float& right, float& top, float& bottom, int viewportWidth,
                              int viewportHeight) const {
    const float scale = EffectiveScale();
    // Half the viewport measured in cells, for example 1280 px at scale 2 gives 320 cells each
    // side of m_X.
    const float halfWidth = (static_cast<float>(viewportWidth) / 2.0f) / scale;
    const float halfHeight = (static_cast<float>(viewportHeight) / 2.0f) / scale;
    left = m_X - halfWidth;
    right = m_X + halfWidth;
    top = m_Y - halfHeight;
    bottom = m_Y + halfHeight;
}

void Camera::BuildViewProjection(float out[16], int viewportWidth, int viewportHeight) const {
    const float scale = EffectiveScale();
    const float sx = 2.0f * scale / static_cast<float>(viewportWidth);
    // The y scale is negated because OpenGL clip space grows upward while world y grows downward.
    const float sy = -2.0f * scale / static_cast<float>(viewportHeight);
    std::fill(out, out + 16, 0.0f);
    out[0] = sx;   // (0, 0)
    out[5] = sy;   // (1, 1): world y down is screen down
    out[10] = 1.0f;
    out[15] = 1.0f;
    // The translation maps the shaken centre to clip 0, so the shake moves the whole world
    // picture.
    out[12] = -(m_X + m_ShakeX) * sx;  // (0, 3)
    out[13] = -(m_Y + m_ShakeY) * sy;  // (1, 3)
}

void Camera::AddShake(float amount) {
    // Repeated hits add up but never exceed kMaxTrauma.
    m_Trauma = std::min(m_Trauma + amount, kMaxTrauma);
}

void Camera::UpdateShake() {
    // Small trauma is snapped to zero so the decay ends. Starting from 8 at 0.8 per call, it falls
    // below 0.01 after 30 calls and is zeroed on the next call.
    if (m_Trauma < 0.01f) {
        m_Trauma = 0.0f;
        m_ShakeX = 0.0f;
        m_ShakeY = 0.0f;
        return;
    }
    m_Trauma *= 0.8f;
    m_ShakeTime += 1.0f;
    // The amplitude equals the trauma in cells, and the unequal frequencies keep x and y out of
    // step.
    m_ShakeX = std::sin(m_ShakeTime * 7.3f) * m_Trauma;
    m_ShakeY = std::cos(m_ShakeTime * 13.7f) * m_Trauma;
}
