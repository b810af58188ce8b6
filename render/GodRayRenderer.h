// GodRayRenderer: light shafts from the sky into caves and water.
//
// The settings are plain members because the editor's god-ray component writes them directly.
// The shafts' program and pass come with the effect itself; until then Render draws nothing.
// Main thread only.
#pragma once

class Camera;
class DayNightCycle;
class LightingSystem;
class Window;
class World;

class GodRayRenderer {
public:
    void Render(const World& world, const Camera& camera, const Window& window, float surfaceY,
                const DayNightCycle& cycle, const LightingSystem& lighting);

    bool m_Enabled = true;          // the shafts are drawn at all
    float m_Intensity = 0.45f;      // brightness of a shaft
    float m_RayLength = 140.0f;     // world cells a shaft reaches
    float m_MarchSteps = 20.0f;     // samples along a shaft
    float m_DepthEnd = 120.0f;      // depth below the surface where shafts have faded out
    float m_VolumeStrength = 0.5f;  // haze in the lit volume
};
