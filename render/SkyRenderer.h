// SkyRenderer: the sky behind everything else.
//
// A vertex-coloured gradient split at the on-screen horizon, sunrise and sunset glows, 220 fixed
// stars, a moon and a sun travelling in arcs, and, as the player climbs towards space, a darkening
// veil with three nebula patches. Everything is a handful of quads and one batch of points drawn
// with one tiny program; every quad reuses the first 96 bytes of one buffer and the stars go through
// a scratch array sized once, so a frame allocates nothing.
//
// Where things sit and how visible they are is worked out by the static functions below without any
// GL, so the rules can be checked alone; Render only draws what they say.
//
// Built again at each world entry: Initialize releases what an earlier call built first. Render
// draws nothing while there is no program (a failed build). Main thread, GL context.
#pragma once

#include <vector>

class Camera;
class DayNightCycle;
class Window;

struct SkyStar {
    float x;           // normalised device x, -1 .. 1
    float y;           // fraction of the sky span above the horizon, 0.08 .. 0.98
    float size;        // 1.0 .. 3.2
    float brightness;  // 0.55 .. 1.0
};

// A point in normalised device coordinates (y up).
struct SkyPoint {
    float x;
    float y;
};

class SkyRenderer {
public:
    static constexpr int kStarCount = 220;
    static constexpr int kFloatsPerVertex = 6;  // x, y, r, g, b, a
    static constexpr unsigned kStarSeed = 0xDEADBEEFu;

    SkyRenderer() = default;
    ~SkyRenderer() = default;  // the GL objects go in Shutdown, while the context lives
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    // Builds the program, the vertex array, both buffers and the star field (releasing any built
    // before); false after logging a compile or link failure.
    bool Initialize();
    // Deletes the GL objects that exist and zeroes their names.
    void Shutdown();
    // Draws the whole sky into the current framebuffer; nothing without a program.
    void Render(const Camera& camera, const Window& window, float surfaceY, const DayNightCycle& cycle, float spaceBlend);

    const std::vector<SkyStar>& GetStars() const { return m_Stars; }
    unsigned GetProgram() const { return m_Program; }
    unsigned GetVertexArray() const { return m_VertexArray; }
    unsigned GetQuadBuffer() const { return m_QuadBuffer; }
    unsigned GetStarBuffer() const { return m_StarBuffer; }

    // The rules of the picture, free of GL.
    static std::vector<SkyStar> BuildStarField();
    // How far the sky has faded to space: the height above the ground line in units of 1800 cells.
    static float SpaceBlend(float surfaceY, float playerY);
    // Device y of the ground line on screen (-1 when it lies below the screen, 1 above it).
    static float HorizonY(float surfaceY, float cameraY, float scale, int height);
    static void HorizonColor(float t, const float zenith[3], float out[3]);
    // Strength of the sunrise or sunset glow (0 outside both) and its colour.
    static float GlowStrength(float t, float colour[3]);
    static float StarVisibility(float t, float spaceBlend);
    static float MoonVisibility(float starVisibility, float spaceBlend);
    static float SunVisibility(float t, float spaceBlend);
    static SkyPoint MoonCentre(float t, float horizon);
    static SkyPoint SunCentre(float t, float horizon);
    // Alpha of the darkening veil towards space, and the strength of the nebulae.
    static float VeilAlpha(float spaceBlend);
    static float NebulaStrength(float spaceBlend);

private:
    bool BuildProgram();
    void BuildBuffers();
    void DrawGradientQuad(float x0, float y0, float x1, float y1, const float a[4], const float b[4], bool aAtTop);
    void DrawCenteredQuad(float cx, float cy, float halfWidth, float halfHeight, float r, float g, float b, float a);
    void DrawStars(float horizon, float span, float visibility);
    void DrawMoon(float t, float horizon, float aspect, float visibility);
    void DrawSun(float t, float horizon, float aspect, float visibility);
    void DrawSpace(float spaceBlend);
    void PointAttributesAt(unsigned buffer);

    unsigned m_VertexArray = 0;      // one vertex array, its attributes pointed at either buffer
    unsigned m_QuadBuffer = 0;       // 3072 bytes, dynamic; every quad uses its first 96
    unsigned m_StarBuffer = 0;       // the star points, re-specified each frame they show
    unsigned m_Program = 0;          // vertex colours and point sizes, no uniforms
    std::vector<SkyStar> m_Stars;    // 220 after Initialize
    std::vector<float> m_StarScratch;// 220 vertices x 6 floats, reused every frame
};
