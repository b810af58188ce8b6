// Camera: the 2D view onto the world.
//
// A centre in world cells, a zoom (always within 0.125 .. 32 when set through the operations), a
// pixel scale (screen pixels per cell at zoom 1, set from the window height) and a decaying screen
// shake. World y grows downward, as on the screen; screen coordinates are pixels from the top left.
#pragma once

class Camera {
public:
    static constexpr float kMinZoom = 0.125f;
    static constexpr float kMaxZoom = 32.0f;
    static constexpr float kMaxTrauma = 8.0f;

    void SetZoom(float zoom);
    void ZoomAt(float factor, float screenX, float screenY, int viewportWidth, int viewportHeight);
    void Pan(float dx, float dy);
    void ScreenToWorld(float screenX, float screenY, int viewportWidth, int viewportHeight, float& worldX,
                       float& worldY) const;
    // The overlays' projection: (world - centre) x zoom x pixel scale + half the viewport. The shake
    // is left out, so labels and bars hold still while the world shakes under them.
    void WorldToScreen(float worldX, float worldY, int viewportWidth, int viewportHeight, float& screenX,
                       float& screenY) const;
    void GetVisibleBounds(float& left, float& right, float& top, float& bottom, int viewportWidth,
                          int viewportHeight) const;
    // Column-major 4x4 orthographic view-projection, shake included.
    void BuildViewProjection(float out[16], int viewportWidth, int viewportHeight) const;
    void AddShake(float amount);
    void UpdateShake();  // once per game update; the decay is per call, not per second

    // Screen pixels per world cell.
    float EffectiveScale() const { return m_Zoom * m_PixelScale; }

    float m_X = 0.0f;           // world position at the centre of the screen
    float m_Y = 0.0f;
    float m_Zoom = 1.0f;        // magnification
    float m_PixelScale = 1.0f;  // screen pixels per cell at zoom 1
    float m_Trauma = 0.0f;      // shake strength, at most kMaxTrauma
    float m_ShakeX = 0.0f;      // current shake offset in world cells
    float m_ShakeY = 0.0f;
    float m_ShakeTime = 0.0f;   // shake phase, +1 per update
};
