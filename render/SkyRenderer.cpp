// SkyRenderer: the sky program, its quads and stars, and the rules of where things sit.
#include "render/SkyRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/DayNightCycle.h"
#include "render/GlStages.h"
#include "render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifndef GL_POINTS
// Fallback values for GL enums the included headers may not define; they match the standard OpenGL
// values, so the draw calls below pass the same numbers either way.
#define GL_POINTS 0x0000
#endif
#ifndef GL_TRIANGLE_STRIP
#define GL_TRIANGLE_STRIP 0x0005
#endif
#ifndef GL_PROGRAM_POINT_SIZE
#define GL_PROGRAM_POINT_SIZE 0x8642
#endif

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSpaceHeight = 1800.0f;  // cells above the ground line where the sky is fully space
// Room for 128 vertices of 24 bytes; every quad writes only its first four, at offset 0.
constexpr int kQuadBufferBytes = 3072;
constexpr int kQuadVertices = 4;
// Six floats of 4 bytes each make 24 bytes, the stride of both vertex attributes.
constexpr int kVertexBytes = SkyRenderer::kFloatsPerVertex * static_cast<int>(sizeof(float));

// The star size rides in the alpha channel, so one attribute carries both.
constexpr const char* kVertexShader = R"(#version 410 core
layout(location = 0) in vec2 a_Pos;
layout(location = 1) in vec4 a_Color;
out vec4 v_Color;
void main() {
    gl_Position = vec4(a_Pos, 0.0, 1.0);
    gl_PointSize = max(1.0, a_Color.a * 3.5);
    v_Color = a_Color;
}
)";

constexpr const char* kFragmentShader = R"(#version 410 core
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = v_Color;
}
)";

// Smoothstep, 3s² − 2s³: it maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends,
// which softens each fade below.
float Smooth(float s) { return (3.0f - 2.0f * s) * s * s; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Every GL function the sky calls through a pointer must be present; Initialize stops before
// touching GL otherwise.
bool EntryPointsLoaded() {
    return GlProgramEntryPointsLoaded() && glGenVertexArrays && glGenBuffers && glBufferData && glBufferSubData &&
           glVertexAttribPointer && glEnableVertexAttribArray;
}

// Normal blending layers colours by alpha; additive blending (GL_ONE for the destination) only
// adds light, and is used for the stars and the sun's glows.
void SetBlendNormal() { CallGlBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
void SetBlendAdditive() { CallGlBlendFunc(GL_SRC_ALPHA, GL_ONE); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Building and releasing
// ---------------------------------------------------------------------------------------------

bool SkyRenderer::Initialize() {
    // Each world entry calls this again: what the last call built goes first.
    Shutdown();
    if (!EntryPointsLoaded()) return false;
    if (!BuildProgram()) return false;
    BuildBuffers();
    m_Stars = BuildStarField();
    // 220 stars times 6 floats gives 1320 floats, sized once here so DrawStars never allocates.
    m_StarScratch.assign(static_cast<std::size_t>(kStarCount * kFloatsPerVertex), 0.0f);
    // Without this, gl_PointSize from the vertex shader is ignored and every star would draw at
    // the fixed point size.
    glEnable(GL_PROGRAM_POINT_SIZE);
    return true;
}

bool SkyRenderer::BuildProgram() {
    static constexpr GlProgramLog kWords{LogLevel::ERROR, nullptr, "SkyRenderer: shader compile failed",
                                         "SkyRenderer: shader link failed"};
    // BuildGlProgram yields 0 on failure, and Render treats a zero program as no sky to draw.
    m_Program = BuildGlProgram(kVertexShader, kFragmentShader, kWords);
    return m_Program != 0;
}

void SkyRenderer::BuildBuffers() {
    glGenVertexArrays(1, &m_VertexArray);
    // The attribute setup below is recorded in this vertex array, so it must be bound first.
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_QuadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer);
    // Storage only, no data: each quad fills the first 96 bytes with glBufferSubData just before
    // it draws.
    glBufferData(GL_ARRAY_BUFFER, kQuadBufferBytes, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The vertex array starts out pointed at the quad buffer; DrawStars points it at the star
    // buffer and then back.
    PointAttributesAt(m_QuadBuffer);
    glBindVertexArray(0);
    // The star buffer gets no storage here; DrawStars re-specifies it with glBufferData on each
    // frame that shows stars.
    glGenBuffers(1, &m_StarBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SkyRenderer::Shutdown() {
    ReleaseGlProgram(m_Program);
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_QuadBuffer);
    ReleaseGlBuffer(m_StarBuffer);
}

std::vector<SkyStar> SkyRenderer::BuildStarField() {
    // A fixed linear congruential sequence: the same sky in every run and after every rebuild.
    std::uint32_t state = kStarSeed;
    // One linear congruential step per draw; the top 24 bits divided by 2^24 − 1 give a value from
    // 0 to 1 inclusive.
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<double>(state >> 8) / 16777215.0);
    };
    std::vector<SkyStar> stars(static_cast<std::size_t>(kStarCount));
    // Four draws per star, in the order x, y, size, brightness; changing that order or the star
    // count moves every star.
    for (SkyStar& star : stars) {
        star.x = 2.0f * next() - 1.0f;
        star.y = 0.9f * next() + 0.08f;
        star.size = 2.2f * next() + 1.0f;
        star.brightness = 0.45f * next() + 0.55f;
    }
    return stars;
}

// ---------------------------------------------------------------------------------------------
// The rules of the picture
// ---------------------------------------------------------------------------------------------

float SkyRenderer::SpaceBlend(float surfaceY, float playerY) {
    // Positive when the player is above the ground line, since y grows downward: 900 cells up
    // gives 0.5, 1800 or more gives 1, and below ground gives 0.
    return Clamp01((surfaceY - playerY) / kSpaceHeight);
}

float SkyRenderer::HorizonY(float surfaceY, float cameraY, float scale, int height) {
    // The max guards a zero-height window against division by zero.
    const float h = static_cast<float>(std::max(height, 1));
    // Example: height 600, the surface 100 world units below the camera, scale 2 gives 500 px from
    // the top, so f = 0.833 and device y = −0.667; a camera sitting on the line gives 0.
    const float pixelsFromTop = (surfaceY - cameraY) * scale + h / 2.0f;
    const float f = std::clamp(pixelsFromTop, 0.0f, h) / h;
    return std::clamp(1.0f - 2.0f * f, -1.0f, 1.0f);
}

void SkyRenderer::HorizonColor(float t, const float zenith[3], float out[3]) {
    // Sunrise from 0.2 to 0.32 eases from (0.1, 0.04, 0.12) to (0.88, 0.5, 0.18); at t = 0.26, w =
    // 0.5 gives (0.49, 0.27, 0.15). Sunset from 0.68 to 0.8 runs from (0.88, 0.4, 0.12) to (0.06,
    // 0.03, 0.1).
    if (t >= 0.2f && t < 0.32f) {
        const float w = Smooth(Clamp01((t - 0.2f) / 0.12f));
        out[0] = 0.1f + 0.78f * w;
        out[1] = 0.04f + 0.46f * w;
        out[2] = 0.12f + 0.06f * w;
    } else if (t >= 0.68f && t < 0.8f) {
        const float w = Smooth(Clamp01((t - 0.68f) / 0.12f));
        out[0] = 0.88f - 0.82f * w;
        out[1] = 0.4f - 0.37f * w;
        out[2] = 0.12f - 0.02f * w;
    } else if (t >= 0.32f && t < 0.68f) {
        // Daytime uses a brightened zenith with each channel capped at 1; at night the horizon
        // takes the zenith colour itself.
        out[0] = std::min(1.0f, 1.18f * zenith[0] + 0.06f);
        out[1] = std::min(1.0f, 1.12f * zenith[1] + 0.08f);
        out[2] = std::min(1.0f, 1.06f * zenith[2] + 0.1f);
    } else {
        out[0] = zenith[0];
        out[1] = zenith[1];
        out[2] = zenith[2];
    }
}

float SkyRenderer::GlowStrength(float t, float colour[3]) {
    float s = 0.0f;
    if (t >= 0.19f && t < 0.35f) {
        // A tent peaking at 0.27: t = 0.23 gives s = 0.5, which Smooth keeps at 0.5; the falling
        // side reaches 0 at 0.35.
        s = t < 0.27f ? (t - 0.19f) / 0.08f : (t - 0.35f) / -0.08f;
        colour[0] = 1.0f;
        colour[1] = 0.45f;
        colour[2] = 0.1f;
    } else if (t >= 0.64f && t < 0.82f) {
        // The sunset glow peaks at 0.72, rising over 0.08 and fading over 0.1 to reach 0 at 0.82.
        s = t < 0.72f ? (t - 0.64f) / 0.08f : (t - 0.82f) / -0.1f;
        colour[0] = 1.0f;
        colour[1] = 0.3f;
        colour[2] = 0.08f;
    } else {
        return 0.0f;
    }
    return Smooth(Clamp01(s));
}

float SkyRenderer::StarVisibility(float t, float spaceBlend) {
    float v = 0.0f;
    // Full stars before 0.2, a fade starting at 0.2, none from 0.25 to 0.78, then a rise that is
    // full by 0.86.
    if (t < 0.2f) {
        v = 1.0f;
    } else if (t < 0.25f) {
        v = 1.0f - Smooth(Clamp01((t - 0.2f) / 0.06f));
    } else if (t >= 0.78f) {
        v = Smooth(Clamp01((t - 0.78f) / 0.08f));
    }
    // Height can only raise visibility: spaceBlend 0.45 gives at least 0.5, and 0.6 or more shows
    // every star fully at any time of day.
    if (spaceBlend > 0.3f) v = std::max(v, Clamp01((spaceBlend - 0.3f) / 0.3f));
    return v;
}

float SkyRenderer::MoonVisibility(float starVisibility, float spaceBlend) {
    // The moon follows the stars but fades with height and is gone at spaceBlend 1; the min keeps
    // a blend above 1 from making it negative.
    if (spaceBlend > 0.0f) return starVisibility * (1.0f - std::min(1.0f, spaceBlend));
    return starVisibility;
}

float SkyRenderer::SunVisibility(float t, float spaceBlend) {
    float l = 0.0f;
    // The sun rises from 0.22 to 0.3, stays full until 0.7 and sets by 0.78; t = 0.74 gives
    // Smooth(0.5) = 0.5. Height dims it the same way it dims the moon.
    if (t >= 0.22f && t < 0.3f) {
        l = Smooth(Clamp01((t - 0.22f) / 0.08f));
    } else if (t >= 0.3f && t < 0.7f) {
        l = 1.0f;
    } else if (t >= 0.7f && t < 0.78f) {
        l = Smooth(Clamp01((t - 0.78f) / -0.08f));
    }
    if (spaceBlend > 0.0f) l *= 1.0f - std::min(1.0f, spaceBlend);
    return l;
}

SkyPoint SkyRenderer::MoonCentre(float t, float horizon) {
    // Rises at the left edge at dusk, culminates at midnight, sets at the right edge at dawn.
    const float span = std::max(1.0f - horizon, 0.0f);
    // Times before 0.25 are moved past 1 so the night runs as one stretch. t = 0.75 gives a = 0
    // (left edge, on the horizon); t = 0 gives a = π/2 (centre, 0.82 of the span up); t just under
    // 0.25 gives a = π (right edge). From 0.25 to 0.75 the moon sits at the left edge.
    const float a = Clamp01(((t < 0.25f ? t + 1.0f : t) - 0.75f) * 2.0f) * kPi;
    return {-std::cos(a), horizon + std::sin(a) * span * 0.82f};
}

SkyPoint SkyRenderer::SunCentre(float t, float horizon) {
    const float span = std::max(1.0f - horizon, 0.0f);
    // t = 0.25 puts the sun at the left edge on the horizon, 0.5 at the centre 0.8 of the span up,
    // and 0.75 at the right edge; earlier and later times clamp to those ends.
    const float a = Clamp01((t - 0.25f) * 2.0f) * kPi;
    return {-std::cos(a), horizon + std::sin(a) * span * 0.8f};
}

float SkyRenderer::VeilAlpha(float spaceBlend) {
    if (spaceBlend <= 0.0f) return 0.0f;
    // spaceBlend 0.5 gives 0.88 × 0.5 = 0.44; the veil reaches its 0.88 cap at about 0.92.
    return 0.88f * Clamp01(1.2f * spaceBlend - 0.1f);
}

float SkyRenderer::NebulaStrength(float spaceBlend) {
    if (spaceBlend <= 0.0f) return 0.0f;
    // Nebulae appear only above 0.7 and are at full strength at 1.
    return Clamp01((spaceBlend - 0.7f) / 0.3f);
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void SkyRenderer::PointAttributesAt(unsigned buffer) {
    // glVertexAttribPointer stores whichever buffer is bound at that moment into the vertex array,
    // so switching buffers means calling this again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kVertexBytes, nullptr);
    // Position is the first two floats and colour the next four, starting at byte 8, both with a
    // 24-byte stride.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<const void*>(2 * sizeof(float)));
}

void SkyRenderer::DrawGradientQuad(float x0, float y0, float x1, float y1, const float a[4], const float b[4], bool aAtTop) {
    const float* top = aAtTop ? a : b;
    const float* bottom = aAtTop ? b : a;
    // Strip order is top-left, top-right, bottom-left, bottom-right; y1 is the top edge.
    const float vertices[kQuadVertices * kFloatsPerVertex] = {
        x0, y1, top[0],    top[1],    top[2],    top[3],    x1, y1, top[0],    top[1],    top[2],    top[3],
        x0, y0, bottom[0], bottom[1], bottom[2], bottom[3], x1, y0, bottom[0], bottom[1], bottom[2], bottom[3],
    };
    glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer);
    // Each call overwrites the same 96 bytes, so every quad is drawn before the next one is
    // written.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    CallGlDrawArrays(GL_TRIANGLE_STRIP, 0, kQuadVertices);
}

void SkyRenderer::DrawCenteredQuad(float cx, float cy, float halfWidth, float halfHeight, float r, float g, float b, float a) {
    const float colour[4] = {r, g, b, a};
    // The same colour at both ends gives a flat quad.
    DrawGradientQuad(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight, colour, colour, true);
}

void SkyRenderer::DrawStars(float horizon, float span, float visibility) {
    // The min keeps the loop inside the scratch array even if the star list and the scratch array
    // differ in size.
    const std::size_t count = std::min(m_Stars.size(), m_StarScratch.size() / kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        const SkyStar& star = m_Stars[i];
        float* v = &m_StarScratch[i * kFloatsPerVertex];
        v[0] = star.x;
        v[1] = horizon + star.y * span;
        v[2] = 0.92f + 0.08f * star.brightness;
        v[3] = 0.93f + 0.07f * star.brightness;
        v[4] = 0.98f;
        // Alpha carries both opacity and point size, since the shader size is max(1, alpha × 3.5).
        // Visibility 1, brightness 1 and size 3.2 give 1.001 and a 3.5-pixel point; the 0.001
        // keeps alpha above zero.
        v[5] = visibility * star.brightness * (star.size / 3.2f) + 0.001f;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_StarBuffer);
    // Re-specified at the size of this frame's points; nothing is kept from one frame to the next.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * kVertexBytes), m_StarScratch.data(), GL_DYNAMIC_DRAW);
    PointAttributesAt(m_StarBuffer);
    SetBlendAdditive();
    CallGlDrawArrays(GL_POINTS, 0, static_cast<int>(count));
    SetBlendNormal();
    // Later quads write to the quad buffer, so the attributes must point back at it.
    PointAttributesAt(m_QuadBuffer);
}

void SkyRenderer::DrawSpace(float spaceBlend) {
    const float veil[4] = {0.0f, 0.0f, 0.04f, VeilAlpha(spaceBlend)};
    // A full-screen, near-black quad whose alpha grows with height dims everything drawn before
    // it.
    DrawGradientQuad(-1.0f, -1.0f, 1.0f, 1.0f, veil, veil, true);
    const float k = NebulaStrength(spaceBlend);
    if (k <= 0.01f) return;
    struct Nebula {
        float x0, x1, y0, y1;
        float top[4];
        float bottom[3];
    };
    static constexpr Nebula kNebulae[3] = {
        {0.3f, 0.95f, 0.4f, 0.85f, {0.35f, 0.02f, 0.55f, 0.18f}, {0.2f, 0.01f, 0.4f}},
        {-0.9f, -0.2f, 0.55f, 0.95f, {0.0f, 0.45f, 0.55f, 0.15f}, {0.0f, 0.25f, 0.4f}},
        {-0.25f, 0.25f, 0.2f, 0.65f, {0.18f, 0.0f, 0.48f, 0.12f}, {0.05f, 0.0f, 0.25f}},
    };
    for (const Nebula& nebula : kNebulae) {
        // Each patch fades from its top colour, with alpha scaled by the nebula strength, to full
        // transparency at its bottom edge.
        const float top[4] = {nebula.top[0], nebula.top[1], nebula.top[2], nebula.top[3] * k};
        const float bottom[4] = {nebula.bottom[0], nebula.bottom[1], nebula.bottom[2], 0.0f};
        DrawGradientQuad(nebula.x0, nebula.y0, nebula.x1, nebula.y1, top, bottom, true);
    }
}

void SkyRenderer::DrawMoon(float t, float horizon, float aspect, float visibility) {
    const SkyPoint centre = MoonCentre(t, horizon);
    struct Layer {
        float h, r, g, b, alpha;
    };
    static constexpr Layer kLayers[3] = {
        {0.07f, 0.8f, 0.88f, 1.0f, 0.18f}, {0.045f, 0.88f, 0.92f, 1.0f, 0.35f}, {0.022f, 0.96f, 0.97f, 1.0f, 0.95f}};
    for (const Layer& layer : kLayers) {
        // Widths are scaled by height over width so each layer is square in pixels; the three
        // layers run from a faint wide halo to a near-opaque core.
        DrawCenteredQuad(centre.x, centre.y, layer.h * aspect, layer.h, layer.r, layer.g, layer.b, layer.alpha * visibility);
    }
}

void SkyRenderer::DrawSun(float t, float horizon, float aspect, float visibility) {
    const SkyPoint centre = SunCentre(t, horizon);
    // The sine of the arc angle is 0 at the horizon and 1 at noon. A lower sun means less green
    // and blue, so the glows warm toward red; at the horizon, warm = 0.5 and cool = 0.1.
    const float s = std::sin(Clamp01((t - 0.25f) * 2.0f) * kPi);
    const float warm = 0.5f + 0.45f * s;
    const float cool = 0.1f + 0.6f * s;
    // The three glow layers add light; the core is then drawn with normal blending, using the full
    // visibility as its alpha.
    SetBlendAdditive();
    DrawCenteredQuad(centre.x, centre.y, 0.2f * aspect, 0.2f, 1.0f, 0.6f * warm, 0.1f, 0.07f * visibility);
    DrawCenteredQuad(centre.x, centre.y, 0.12f * aspect, 0.12f, 1.0f, 0.8f * warm, 0.3f * cool, 0.18f * visibility);
    DrawCenteredQuad(centre.x, centre.y, 0.07f * aspect, 0.07f, 1.0f, warm, 0.5f * cool, 0.45f * visibility);
    SetBlendNormal();
    DrawCenteredQuad(centre.x, centre.y, 0.03f * aspect, 0.03f, 1.0f, 0.85f + 0.15f * s, 0.35f + 0.53f * s, visibility);
}

void SkyRenderer::Render(const Camera& camera, const Window& window, float surfaceY, const DayNightCycle& cycle,
                         float spaceBlend) {
    // A failed build leaves nothing to draw with; the frame goes on without a sky.
    if (!m_Program || !m_VertexArray) return;
    const float t = cycle.GetTime();
    const int width = window.GetWidth();
    const int height = window.GetHeight();
    // Everything below is placed relative to this horizon; span is the device height from the
    // horizon to the top of the screen.
    const float horizon = HorizonY(surfaceY, camera.m_Y, camera.EffectiveScale(), height);
    const float span = std::max(1.0f - horizon, 0.0f);
    // Height over width: on a 1600x900 window this is 0.5625, so a half-width of 0.07 × 0.5625
    // covers the same 31.5 pixels as a half-height of 0.07.
    const float aspect = static_cast<float>(height) / static_cast<float>(std::max(width, 1));

    float zenith[3];
    cycle.GetSkyColor(zenith[0], zenith[1], zenith[2]);
    float horizonColour[3];
    HorizonColor(t, zenith, horizonColour);

    glUseProgram(m_Program);
    glBindVertexArray(m_VertexArray);
    // The gradient covers the whole screen with alpha 1, so it replaces what was there without any
    // blending.
    glDisable(GL_BLEND);
    const float top[4] = {zenith[0], zenith[1], zenith[2], 1.0f};
    const float middle[4] = {horizonColour[0], horizonColour[1], horizonColour[2], 1.0f};
    const float bottom[4] = {0.01f, 0.01f, 0.04f, 1.0f};
    // Above the horizon the zenith fades to the horizon colour; below it, the horizon colour fades
    // to near black at the bottom.
    DrawGradientQuad(-1.0f, horizon, 1.0f, 1.0f, top, middle, true);
    DrawGradientQuad(-1.0f, -1.0f, 1.0f, horizon, middle, bottom, true);

    glEnable(GL_BLEND);
    SetBlendNormal();
    float glowColour[3] = {0.0f, 0.0f, 0.0f};
    const float glow = GlowStrength(t, glowColour);
    if (glow > 0.01f) {
        const float base[4] = {glowColour[0], glowColour[1], glowColour[2], 0.75f * glow};
        const float fade[4] = {glowColour[0], glowColour[1], glowColour[2], 0.0f};
        // A glow band rising 0.22 of the span from the horizon, strongest at the horizon and
        // transparent at its top.
        DrawGradientQuad(-1.0f, horizon, 1.0f, horizon + 0.22f * span, fade, base, true);
    }

    // Draw order sets the layering: stars sit under the space veil, while the moon and sun go over
    // it.
    const float stars = StarVisibility(t, spaceBlend);
    if (stars > 0.01f) DrawStars(horizon, span, stars);
    if (spaceBlend > 0.0f) DrawSpace(spaceBlend);
    const float moon = MoonVisibility(stars, spaceBlend);
    if (moon > 0.01f) DrawMoon(t, horizon, aspect, moon);
    const float sun = SunVisibility(t, spaceBlend);
    if (sun > 0.01f) DrawSun(t, horizon, aspect, sun);

    // Leaves blending off, with the program, vertex array and array buffer unbound, for whatever
    // draws next.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}
