// GodRayRenderer: volumetric light added on top of the lit world image.
//
// Shafts of sun or moon light march through a coarse occlusion map of the cells around the camera
// (strongest in the band just below the surface, where cave mouths and overhangs cut the light into
// beams), dust motes drift inside the shafts, and the frame's point lights glow with rising embers.
// One additive full-screen pass, drawn after the lighting overlay, whose light list, time and fog
// settings it reads.
//
// The occlusion map (192 x 192 texels, red = occluder, green = explored) is the costly part: it is
// rebuilt only every second frame, over a span capped at 2048 world units, into a buffer the object
// owns. The rules (light source, horizon fade, step clamp, rebuild cadence, the map itself) are
// static or GL-free so they can be checked alone; Render only draws what they say.
//
// Built again at each world entry: Initialize releases what an earlier call built first. The
// settings are public so the editor can change them live. Main thread, GL context.
#pragma once

#include <array>
#include <cstdint>

class Camera;
class DayNightCycle;
class LightingSystem;
class Window;
class World;

// Where the sun or moon shines from and how strongly, at one time of day.
struct GodRaySource {
    float angle = 0.0f;         // radians along the arc across the sky
    float dirX = 0.0f;          // unit direction towards the light (y down)
    float dirY = 0.0f;
    float r = 0.0f;             // colour before the strength
    float g = 0.0f;
    float b = 0.0f;
    float baseStrength = 0.0f;  // daylight by day, 0.15 by night
    float strength = 0.0f;      // after the fade at sunrise and sunset
};

class GodRayRenderer {
public:
    static constexpr int kMapSize = 192;                     // occlusion texels per side
    static constexpr int kMapBytes = kMapSize * kMapSize * 2;  // two channels a texel
    static constexpr float kMaxMapSpan = 2048.0f;            // keeps the map's resolution bounded at low zoom
    static constexpr int kTimingBuilds = 120;                // builds averaged in the one timing report
    static constexpr float kMinStrength = 0.01f;             // at or below this nothing is drawn

    GodRayRenderer() = default;
    ~GodRayRenderer() = default;  // the GL objects go in Shutdown, while the context lives
    GodRayRenderer(const GodRayRenderer&) = delete;
    GodRayRenderer& operator=(const GodRayRenderer&) = delete;

    // Builds the program, the quad and the occlusion texture (releasing any built before, and
    // forgetting the last map); false after logging a compile or link failure.
    bool Initialize();
    // Deletes the GL objects that exist, zeroes their names and forgets the last map.
    void Shutdown();
    // Adds the rays and light volumes to the current framebuffer; nothing without a program, when
    // disabled, or while the sun or moon sits on the horizon.
    void Render(const World& world, const Camera& camera, const Window& window, float surfaceY,
                const DayNightCycle& cycle, const LightingSystem& lighting);

    // Counts the frame and rebuilds the map when it is due (every second frame, or when there is
    // none); true when it was rebuilt. Render calls it; it needs no GL.
    bool UpdateOcclusionMap(const World& world, const Camera& camera, int width, int height);

    const std::array<std::uint8_t, kMapBytes>& GetOcclusionMap() const { return m_Occlusion; }
    float GetMapOriginX() const { return m_MapOriginX; }
    float GetMapOriginY() const { return m_MapOriginY; }
    float GetMapSpan() const { return m_MapSpan; }
    bool IsMapBuilt() const { return m_MapBuilt; }
    int GetFrameCounter() const { return m_FrameCounter; }
    int GetBuildCount() const { return m_BuildCount; }
    unsigned GetProgram() const { return m_Program; }
    unsigned GetVertexArray() const { return m_VertexArray; }
    unsigned GetVertexBuffer() const { return m_VertexBuffer; }
    unsigned GetOcclusionTexture() const { return m_OcclusionTexture; }

    // The rules, free of GL.
    // The sun by day (0.25 <= t < 0.75), the moon by night; ambient is the cycle's daylight.
    static GodRaySource LightSourceAt(float t, float ambient);
    // 0 at sunrise and sunset, rising to 1 within 0.015 of a day either side.
    static float HorizonFade(float t);
    // The march steps the shader takes for a setting: rounded, 8 .. 32.
    static int MarchStepsFor(float setting);
    // Whether a frame reuses the last map: every odd frame, once a map exists.
    static bool ReusesMap(int frameCounterBefore, bool mapBuilt);
    // World units the map covers: the larger side of the view plus a ray length either side, capped.
    static float MapSpanFor(float visibleWidth, float visibleHeight, float rayLength);
    // The map's top-left corner for a view centre, snapped to whole texels.
    static float SnapMapOrigin(float centre, float span);
    // Fills texels (kMapBytes, row-major from originY down) from the world: red 255 where the cell
    // at a texel's centre is solid or powder, green 255 where it is explored.
    static void BuildOcclusionMap(const World& world, float originX, float originY, float span, std::uint8_t* texels);

    // Settings, edited live by the editor.
    bool m_Enabled = true;           // "Enabled"
    float m_Intensity = 0.45f;       // "Intensity", 0 .. 2
    float m_RayLength = 140.0f;      // "Ray Length", world units, 40 .. 400
    float m_MarchSteps = 20.0f;      // "March Steps", 8 .. 32
    float m_DepthEnd = 120.0f;       // "Depth Cutoff": rays fade out by this depth, 40 .. 300
    float m_VolumeStrength = 0.5f;   // "Volume Strength" of the point-light glow, 0 .. 2

private:
    bool BuildProgram();
    void LocateUniforms();
    void BuildOcclusionTexture();
    void UploadOcclusionMap();
    void SetUniforms(const float inverseViewProj[16], const GodRaySource& source, float surfaceY,
                     const DayNightCycle& cycle, const LightingSystem& lighting);
    void RecordBuildTime(std::uint64_t ticks);

    unsigned m_VertexArray = 0;      // the full-screen quad
    unsigned m_VertexBuffer = 0;     // its six corners
    unsigned m_Program = 0;          // the god-ray program
    unsigned m_OcclusionTexture = 0; // 192 x 192, two channels, linear, clamped

    // Uniform locations, -1 until found.
    int m_InvVpLocation = -1;
    int m_OccTexLocation = -1;
    int m_OccOriginLocation = -1;
    int m_OccSpanLocation = -1;
    int m_SunDirLocation = -1;
    int m_SunColorLocation = -1;
    int m_SurfaceYLocation = -1;
    int m_RayLengthLocation = -1;
    int m_StepsLocation = -1;
    int m_DepthEndLocation = -1;
    int m_IntensityLocation = -1;
    int m_AmbientLocation = -1;
    int m_FogOnsetLocation = -1;
    int m_FogFadeLocation = -1;
    int m_LightCountLocation = -1;
    int m_LightPosLocation = -1;
    int m_LightColLocation = -1;
    int m_LightIntLocation = -1;
    int m_VolumeStrengthLocation = -1;
    int m_TimeLocation = -1;

    std::array<std::uint8_t, kMapBytes> m_Occlusion{};  // red = occluder, green = explored, row-major
    int m_FrameCounter = 0;          // frames that got as far as the map
    float m_MapOriginX = 0.0f;       // world position of the last map's top-left corner
    float m_MapOriginY = 0.0f;
    float m_MapSpan = 0.0f;          // world units the last map covers per side
    bool m_MapBuilt = false;         // the map above is valid

    std::uint64_t m_BuildTicks = 0;  // performance-counter ticks of the timed builds, never reset
    int m_BuildCount = 0;            // builds so far, never reset
};
