// GodRayRenderer: the god-ray program, the occlusion map and the additive pass.
#include "render/GodRayRenderer.h"

#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/DayNightCycle.h"
#include "render/FullScreenPass.h"
#include "render/GlStages.h"
#include "render/LightingSystem.h"
#include "render/WorldRenderer.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <SDL3/SDL_timer.h>

#include <algorithm>
#include <climits>
#include <cmath>

#ifndef GL_RG
// Fallback values for GL headers that lack the two-channel texture constants that
// UploadOcclusionMap uses.
#define GL_RG 0x8227
#endif
#ifndef GL_RG8
#define GL_RG8 0x822B
#endif

namespace {

constexpr float kPi = 3.14159265358979f;
// With 0.015, the light reaches full strength once the time is 0.015 of a day away from the
// horizon at 0.25 or 0.75.
constexpr float kFadeWidth = 0.015f;      // fraction of a day over which the light leaves the horizon
constexpr float kNightStrength = 0.15f;   // moonlight
constexpr int kMinSteps = 8;
// The shader's march loop stops at 32 whatever u_Steps says, so raising this alone changes
// nothing.
constexpr int kMaxSteps = 32;             // the shader's loop bound



// Light marched through the occlusion map towards the sun, dust motes in the shafts, and glowing
// volumes with embers around the point lights; all added to the image.
constexpr const char* kFragmentShader = R"(#version 410 core
in vec2 v_UV;
out vec4 o_Color;

uniform mat4 u_InvVP;
uniform sampler2D u_OccTex;      // red = occluder, green = explored
uniform vec2 u_OccOrigin;
uniform float u_OccSpan;
uniform vec2 u_SunDir;           // towards the light, y down
uniform vec3 u_SunColor;         // colour x strength
uniform float u_SurfaceY;
uniform float u_RayLength;
uniform int u_Steps;
uniform float u_DepthEnd;
uniform float u_Intensity;
uniform float u_Ambient;
uniform float u_FogOnset;
uniform float u_FogFade;
uniform int u_LightCount;
uniform vec3 u_LightPos[32];     // x, y, radius
uniform vec3 u_LightCol[32];
uniform float u_LightInt[32];
uniform float u_VolumeStrength;
uniform float u_Time;

vec2 OccUV(vec2 p) { return (p - u_OccOrigin) / u_OccSpan; }
float Occluder(vec2 p) { return texture(u_OccTex, OccUV(p)).r; }

float Hash(vec2 gc, vec2 k) { return fract(sin(dot(gc, k)) * 43758.5453); }

// Two layers of drifting, twinkling dust.
float Motes(vec2 w, float t) {
    float sum = 0.0;
    for (int k = 0; k < 2; ++k) {
        float fk = float(k);
        float cell = k == 0 ? 9.0 : 14.0;
        vec2 gw = w + vec2(t * (1.2 + 0.8 * fk), -t * (2.2 - 0.9 * fk));
        vec2 gc = floor(gw / cell);
        vec2 f = fract(gw / cell);
        float h1 = Hash(gc, vec2(127.1, 311.7));
        float h2 = Hash(gc, vec2(269.5, 183.3));
        if (h1 < 0.5) {
            vec2 mp = vec2(0.25 + 0.5 * (2.0 * h1), 0.25 + 0.5 * h2)
                    + 0.10 * vec2(sin(0.7 * t + 6.28 * h2), cos(0.5 * t + 6.28 * h1));
            float d = length(f - mp) * cell;
            float twinkle = 0.55 + 0.45 * sin(t * (1.0 + 1.5 * h2) + 6.28 * h1);
            sum += (1.0 - smoothstep(0.0, 1.4, d)) * twinkle;
        }
    }
    return sum;
}

// Sparks rising through the warm light volumes.
float Embers(vec2 w, float t) {
    const float cell = 11.0;
    vec2 gw = w + vec2(2.0 * sin(0.6 * t), 5.0 * t);
    vec2 gc = floor(gw / cell);
    vec2 f = fract(gw / cell);
    float h1 = Hash(gc, vec2(157.3, 269.1));
    float h2 = Hash(gc, vec2(311.7, 127.1));
    if (h1 > 0.35) return 0.0;
    vec2 mp = vec2(0.25 + 0.5 * h1 / 0.35, 0.25 + 0.5 * h2);
    mp.x += 0.12 * sin(1.3 * t + 6.28 * h2);
    float d = length(f - mp) * cell;
    float twinkle = 0.5 + 0.5 * sin(t * (2.0 + 2.0 * h2) + 6.28 * h1);
    return (1.0 - smoothstep(0.0, 1.1, d)) * twinkle;
}

void main() {
    vec2 w = (u_InvVP * vec4(v_UV * 2.0 - 1.0, 0.0, 1.0)).xy;
    float depth = w.y - u_SurfaceY;

    // Thin haze in the open air, thickest just below the surface, gone by the cutoff depth.
    float density;
    if (depth <= 0.0) density = 0.06;
    else if (depth < 30.0) density = mix(0.06, 0.85, depth / 30.0);
    else density = 0.85 * (1.0 - smoothstep(30.0, u_DepthEnd, depth));

    // The map is only as wide as it is: fade out at its border instead of stopping hard.
    vec2 q = OccUV(w);
    vec2 e = smoothstep(vec2(0.0), vec2(0.06), q) * (1.0 - smoothstep(vec2(0.94), vec2(1.0), q));
    float edge = e.x * e.y;

    // Fog of war, as the darkness pass draws it: no light in unexplored places deep down or at night.
    float gate = 1.0;
    if (texture(u_OccTex, q).g < 0.1) {
        gate = 1.0 - max(smoothstep(u_FogOnset - u_FogFade, u_FogOnset, depth),
                         1.0 - smoothstep(0.20, 0.45, u_Ambient));
    }
    density *= gate;
    density *= 0.88 + 0.12 * sin(u_Time * 0.15 + w.x * 0.004);

    float stepLength = u_RayLength / float(u_Steps);
    float trans = 1.0;
    float scatter = 0.0;
    vec2 pos = w;
    for (int i = 0; i < 32; ++i) {
        if (i >= u_Steps) break;
        pos += u_SunDir * stepLength;
        trans *= 1.0 - 0.55 * Occluder(pos);
        scatter += trans;
    }
    scatter = pow(scatter / float(u_Steps), 2.2);

    vec3 col = u_SunColor * scatter * density * u_Intensity
             + u_SunColor * Motes(w, u_Time) * scatter * density * u_Intensity * 1.6;

    vec3 vol = vec3(0.0);
    float embers = Embers(w, u_Time);
    for (int i = 0; i < 32; ++i) {
        if (i >= u_LightCount) break;
        vec2 lightPos = u_LightPos[i].xy;
        float radius = u_LightPos[i].z;
        float dist = distance(w, lightPos);
        if (radius <= 0.0 || dist > radius) continue;
        float lt = 1.0;
        vec2 towards = (lightPos - w) / 8.0;
        for (int j = 1; j <= 8; ++j) lt *= 1.0 - 0.6 * Occluder(w + towards * float(j));
        float fall = (1.0 - dist / radius) * (1.0 - dist / radius);
        vec3 colour = u_LightCol[i];
        float warmth = clamp((colour.r - 1.5 * colour.b) * 2.0, 0.0, 1.0);
        float flicker = mix(1.0, 0.88 + 0.12 * sin(11.0 * u_Time + 2.71828 * float(i)), warmth);
        vol += colour * lt * fall * u_LightInt[i] * flicker
             + colour * embers * lt * fall * u_LightInt[i] * warmth * 2.2;
    }
    col += vol * u_VolumeStrength * 0.35 * gate;
    o_Color = vec4(col * edge, 1.0);
}
)";

// Solid and powder cells block the rays; a cell of any other category reads as clear in the
// occlusion map.
bool IsOccluder(std::uint8_t material) {
    const MaterialCategory category = MaterialDatabase::Get(material).category;
    return category == MaterialCategory::Solid || category == MaterialCategory::Powder;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The rules
// ---------------------------------------------------------------------------------------------

GodRaySource GodRayRenderer::LightSourceAt(float t, float ambient) {
    // The day half, t from 0.25 up to 0.75, moves the angle from 0 to pi. At t = 0.5 the angle is
    // pi/2, below is 0 and the colour is (1, 0.95, 0.82); at t = 0.25 below is 1, giving (1, 0.62,
    // 0.30).
    GodRaySource source;
    if (t >= 0.25f && t < 0.75f) {
        source.angle = (t - 0.25f) * 2.0f * kPi;
        const float below = 1.0f - std::sin(source.angle);  // warmer the lower the sun
        source.r = 1.0f;
        source.g = 0.95f - 0.33f * below;
        source.b = 0.82f - 0.52f * below;
        source.baseStrength = ambient;
    } else {
        // The night half is shifted so it also runs 0 to pi: t = 0.75 gives 0, t = 0 gives pi/2,
        // and t just under 0.25 gives nearly pi.
        source.angle = 2.0f * (t >= 0.75f ? t - 0.75f : t + 0.25f) * kPi;
        source.r = 0.55f;
        source.g = 0.65f;
        source.b = 0.9f;
        source.baseStrength = kNightStrength;
    }
    // For an angle in 0..pi the sine is not negative, so dy lies in -1..-0.25 and the light always
    // points upwards (y down). Angle 0 gives (-0.8, -0.25) before normalising, pi/2 gives straight
    // up, and pi gives (0.8, -0.25).
    const float dx = -0.8f * std::cos(source.angle);
    const float dy = -(0.75f * std::sin(source.angle) + 0.25f);
    const float length = std::sqrt(dx * dx + dy * dy);  // never 0: |dy| >= 0.25 when cos is 0
    source.dirX = dx / length;
    source.dirY = dy / length;
    source.strength = source.baseStrength * HorizonFade(t);
    return source;
}

// Distance from the nearer horizon time, scaled by kFadeWidth and capped at 1. For example, t =
// 0.2575 is 0.0075 from 0.25, giving 0.5; exactly 0.25 or 0.75 gives 0, which Render treats as no
// light.
float GodRayRenderer::HorizonFade(float t) {
    const float fromHorizon = std::min(std::fabs(t - 0.75f), std::fabs(t - 0.25f));
    return std::min(fromHorizon / kFadeWidth, 1.0f);
}

int GodRayRenderer::MarchStepsFor(float setting) {
    // fmax/fmin rather than std::clamp: a NaN setting lands on the lower bound instead of
    // reaching the int conversion.
    const float clamped = std::fmin(std::fmax(setting, static_cast<float>(kMinSteps)), static_cast<float>(kMaxSteps));
    // Rounded to the nearest whole step after the clamp, so 12.6 becomes 13 and 40 becomes 32.
    return static_cast<int>(std::round(clamped));
}

bool GodRayRenderer::ReusesMap(int frameCounterBefore, bool mapBuilt) {
    // An odd count before the increment reuses the built map, so frames alternate build, reuse,
    // build (counts 0, 1, 2). With no map built, every frame builds.
    return mapBuilt && (frameCounterBefore % 2) != 0;
}

float GodRayRenderer::MapSpanFor(float visibleWidth, float visibleHeight, float rayLength) {
    // The square map covers the larger side of the view plus a ray length on each side, so marches
    // from the view's edge still land inside it. For example, 320 x 180 with a ray length of 60
    // gives 440, unless kMaxMapSpan is smaller.
    return std::min(kMaxMapSpan, std::max(visibleHeight, visibleWidth) + 2.0f * rayLength);
}

float GodRayRenderer::SnapMapOrigin(float centre, float span) {
    const float texel = span / static_cast<float>(kMapSize);
    // Floors the lower corner to a whole number of texels, so texel boundaries stay at the same
    // world positions while the span is unchanged. For example, with a texel of 2 cells, a corner
    // at 101.3 becomes 100.
    return std::floor((centre - span / 2.0f) / texel) * texel;
}

void GodRayRenderer::BuildOcclusionMap(const World& world, float originX, float originY, float span,
                                       std::uint8_t* texels) {
    // texels must hold kMapSize x kMapSize pairs of bytes, row by row, with row r at world y
    // increasing from originY. Red is 255 for an occluder and green is 255 when explored, and each
    // texel samples the cell under its centre.
    const float texel = span / static_cast<float>(kMapSize);
    // Every row samples the same columns: work them out once, with the generator's explored-sky
    // rule, which costs a surface lookup and would otherwise dominate the build.
    int columns[kMapSize];
    // Holds AlwaysExploredAbove's result per column; any y above it counts as explored without
    // reading the per-cell bit.
    std::int64_t skyAbove[kMapSize];
    for (int c = 0; c < kMapSize; ++c) {
        columns[c] = FloorToInt(originX + (static_cast<float>(c) + 0.5f) * texel);
        skyAbove[c] = world.AlwaysExploredAbove(columns[c]);
    }
    for (int r = 0; r < kMapSize; ++r) {
        const int y = FloorToInt(originY + (static_cast<float>(r) + 0.5f) * texel);
        // r is widened before multiplying, so the row offset is computed in ptrdiff_t rather than
        // int.
        std::uint8_t* out = texels + static_cast<std::ptrdiff_t>(r) * kMapSize * 2;
        for (int c = 0; c < kMapSize; ++c) {
            const int x = columns[c];
            const bool explored = y < skyAbove[c] || world.HasExploredBit(x, y);  // World::IsExplored
            out[c * 2] = IsOccluder(world.GetCell(x, y).material) ? 255 : 0;
            out[c * 2 + 1] = explored ? 255 : 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Building and releasing
// ---------------------------------------------------------------------------------------------

bool GodRayRenderer::Initialize() {
    // Each world entry calls this again: what the last call built goes first.
    Shutdown();
    // glGenTextures is tested here because BuildMaskTexture calls it without a check.
    if (!GlProgramEntryPointsLoaded() || !glGenVertexArrays || !glGenBuffers || !glGenTextures) return false;
    // Fetches the uniform and draw entry points while the context is current, so SetUniforms gets
    // filled entries.
    FullScreenPassEntryPoints();
    // A failed build returns with everything already released by the Shutdown above.
    if (!BuildProgram()) return false;
    LocateUniforms();
    BuildFullScreenQuad(m_VertexArray, m_VertexBuffer);
    BuildOcclusionTexture();
    return true;
}

bool GodRayRenderer::BuildProgram() {
    static constexpr GlProgramLog kWords{LogLevel::WARN, "GodRayRenderer: shader compile error: {}",
                                         "GodRayRenderer: shader compile failed \xE2\x80\x94 god rays disabled",
                                         "GodRayRenderer: shader link failed \xE2\x80\x94 god rays disabled"};
    m_Program = BuildGlProgram(kFullScreenVertexShader, kFragmentShader, kWords);
    return m_Program != 0;
}

// A uniform the linker dropped gets location -1, which every setter in SetUniforms skips.
void GodRayRenderer::LocateUniforms() {
    struct Uniform {
        int* location;
        const char* name;
    };
    const Uniform uniforms[] = {
        {&m_InvVpLocation, "u_InvVP"},         {&m_OccTexLocation, "u_OccTex"},
        {&m_OccOriginLocation, "u_OccOrigin"}, {&m_OccSpanLocation, "u_OccSpan"},
        {&m_SunDirLocation, "u_SunDir"},       {&m_SunColorLocation, "u_SunColor"},
        {&m_SurfaceYLocation, "u_SurfaceY"},   {&m_RayLengthLocation, "u_RayLength"},
        {&m_StepsLocation, "u_Steps"},         {&m_DepthEndLocation, "u_DepthEnd"},
        {&m_IntensityLocation, "u_Intensity"}, {&m_AmbientLocation, "u_Ambient"},
        {&m_FogOnsetLocation, "u_FogOnset"},   {&m_FogFadeLocation, "u_FogFade"},
        {&m_LightCountLocation, "u_LightCount"}, {&m_LightPosLocation, "u_LightPos"},
        {&m_LightColLocation, "u_LightCol"},   {&m_LightIntLocation, "u_LightInt"},
        {&m_VolumeStrengthLocation, "u_VolumeStrength"}, {&m_TimeLocation, "u_Time"},
    };
    for (const Uniform& uniform : uniforms) *uniform.location = glGetUniformLocation(m_Program, uniform.name);
}

void GodRayRenderer::BuildOcclusionTexture() {
    BuildMaskTexture(m_OcclusionTexture);
}

void GodRayRenderer::Shutdown() {
    ReleaseGlProgram(m_Program);
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    ReleaseGlTexture(m_OcclusionTexture);
    // Clearing the counter and the built flag makes the next Render build a fresh map;
    // m_BuildCount is left as is, so the timing report goes out once per renderer object.
    m_FrameCounter = 0;
    m_MapBuilt = false;
}

// ---------------------------------------------------------------------------------------------
// The occlusion map
// ---------------------------------------------------------------------------------------------

bool GodRayRenderer::UpdateOcclusionMap(const World& world, const Camera& camera, int width, int height) {
    const int before = m_FrameCounter;
    m_FrameCounter = before == INT_MAX ? 0 : before + 1;  // wraps to an even count: the next frame rebuilds
    if (ReusesMap(before, m_MapBuilt)) return false;

    // Only the CPU build is timed; the texture upload in Render falls outside the measured span.
    const std::uint64_t start = SDL_GetPerformanceCounter();
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    camera.GetVisibleBounds(left, right, top, bottom, width, height);
    const float span = MapSpanFor(right - left, bottom - top, m_RayLength);
    // Both axes use the same span, so the map stays square in world cells and OccUV divides both
    // axes by u_OccSpan.
    const float originX = SnapMapOrigin(camera.m_X, span);
    const float originY = SnapMapOrigin(camera.m_Y, span);
    // The origin and span are stored only after the build, so they always describe the bytes now
    // in m_Occlusion.
    BuildOcclusionMap(world, originX, originY, span, m_Occlusion.data());
    m_MapOriginX = originX;
    m_MapOriginY = originY;
    m_MapSpan = span;
    m_MapBuilt = true;
    RecordBuildTime(SDL_GetPerformanceCounter() - start);
    return true;
}

void GodRayRenderer::RecordBuildTime(std::uint64_t ticks) {
    // Only the first builds are timed: the report goes out once, and the count cannot overflow.
    if (m_BuildCount >= kTimingBuilds) {
        if (m_BuildCount < INT_MAX) ++m_BuildCount;
        return;
    }
    // Sums the ticks of the first kTimingBuilds builds, then logs their average in microseconds.
    // For example, 2,400,000 ticks at a frequency of 10^9 over 120 builds gives 20 us.
    m_BuildTicks += ticks;
    if (++m_BuildCount != kTimingBuilds) return;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    // A zero frequency would divide by zero, so no report is made.
    if (frequency == 0) return;
    const double micros = static_cast<double>(m_BuildTicks) * 1000000.0 / static_cast<double>(frequency) / kTimingBuilds;
    Logger::Log(LogLevel::INFO, LogFormat("GodRayRenderer: occlusion build avg {} us over 120 builds", static_cast<int>(micros)));
}

void GodRayRenderer::UploadOcclusionMap() {
    // Two bytes per texel, red and green, matching the pairs BuildOcclusionMap writes.
    UploadMaskTexture(m_OcclusionTexture, GL_RG8, GL_RG, kMapSize, m_Occlusion.data());
}

// ---------------------------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------------------------

void GodRayRenderer::Render(const World& world, const Camera& camera, const Window& window, float surfaceY,
                            const DayNightCycle& cycle, const LightingSystem& lighting) {
    // Without a program or with the pass switched off, nothing is drawn and no map is built.
    if (m_Program == 0 || !m_Enabled) return;
    if (window.GetWidth() <= 0 || window.GetHeight() <= 0) return;  // minimised: no view to invert

    const GodRaySource source = LightSourceAt(cycle.GetTime(), cycle.GetAmbientLight());
    // Returning here also skips the map update, so the frame counter only advances on frames that
    // draw.
    if (source.strength <= kMinStrength) return;  // the light sits on the horizon

    // A freshly built map is uploaded, which leaves it bound to unit 0. A reused map still has to
    // be bound there, because the sampler reads unit 0.
    if (UpdateOcclusionMap(world, camera, window.GetWidth(), window.GetHeight())) {
        UploadOcclusionMap();
    } else {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_OcclusionTexture);
    }

    float inverse[16];
    // When the camera's scale is 0 there is no inverse; the texture is unbound and blending was
    // never enabled.
    if (!InvertCameraViewProjection(camera, window, inverse)) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }

    // Blending one to one adds the rays and light volumes onto the image already drawn, instead of
    // covering it with the shader's opaque alpha.
    glEnable(GL_BLEND);
    CallGlBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(m_Program);
    SetUniforms(inverse, source, surfaceY, cycle, lighting);
    glBindVertexArray(m_VertexArray);
    // Six vertices are the two triangles of the full-screen quad.
    CallGlDrawArrays(GL_TRIANGLES, 0, 6);
    // Unbinds the vertex array, texture and program and turns blending off again, so later passes
    // start from a neutral state.
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

void GodRayRenderer::SetUniforms(const float inverseViewProj[16], const GodRaySource& source, float surfaceY,
                                 const DayNightCycle& cycle, const LightingSystem& lighting) {
    // Every setter skips a location below 0 and an entry point the driver lacks, so a missing
    // uniform never reaches GL.
    const FullScreenEntryPoints& gl = FullScreenPassEntryPoints();
    auto set1f = [&](int location, float value) {
        if (location >= 0 && gl.uniform1f) gl.uniform1f(location, value);
    };
    auto set2f = [&](int location, float x, float y) {
        if (location >= 0 && gl.uniform2f) gl.uniform2f(location, x, y);
    };
    auto set1i = [&](int location, int value) {
        if (location >= 0 && glUniform1i) glUniform1i(location, value);
    };

    if (m_InvVpLocation >= 0 && glUniformMatrix4fv) glUniformMatrix4fv(m_InvVpLocation, 1, GL_FALSE, inverseViewProj);
    // The sampler reads texture unit 0, where Render bound the occlusion map.
    set1i(m_OccTexLocation, 0);
    // On reuse frames these are still the values from the last build, so the shader's map
    // coordinates match the texture's contents.
    set2f(m_OccOriginLocation, m_MapOriginX, m_MapOriginY);
    set1f(m_OccSpanLocation, m_MapSpan);
    set2f(m_SunDirLocation, source.dirX, source.dirY);
    if (m_SunColorLocation >= 0 && gl.uniform3f) {
        // The colour is premultiplied by the horizon-faded strength, so a sun near the horizon
        // gives fainter rays.
        gl.uniform3f(m_SunColorLocation, source.r * source.strength, source.g * source.strength, source.b * source.strength);
    }
    set1f(m_SurfaceYLocation, surfaceY);
    set1f(m_RayLengthLocation, m_RayLength);
    // Clamped to 8..32, which keeps the shader's step length and scatter average from dividing by
    // 0.
    set1i(m_StepsLocation, MarchStepsFor(m_MarchSteps));
    set1f(m_DepthEndLocation, m_DepthEnd);
    set1f(m_IntensityLocation, m_Intensity);
    set1f(m_AmbientLocation, cycle.GetAmbientLight());
    set1f(m_FogOnsetLocation, lighting.m_FogOnset);
    set1f(m_FogFadeLocation, lighting.m_FogFade);
    // Clamped so the count stays within the arrays below and never goes negative.
    const int count = std::clamp(lighting.GetLightCount(), 0, LightingSystem::kMaxLights);
    set1i(m_LightCountLocation, count);
    set1f(m_VolumeStrengthLocation, m_VolumeStrength);
    set1f(m_TimeLocation, lighting.m_Time);
    // With no lights the arrays are not uploaded; the shader's volume loop reads none of them when
    // u_LightCount is 0.
    if (count == 0) return;

    // Flat arrays of three floats per light, matching the shader's vec3 entries: x, y and radius,
    // then r, g and b.
    float positions[LightingSystem::kMaxLights * 3] = {};
    float colours[LightingSystem::kMaxLights * 3] = {};
    float intensities[LightingSystem::kMaxLights] = {};
    for (int i = 0; i < count; ++i) {
        const PointLight& light = lighting.GetLight(i);
        positions[i * 3] = light.x;
        positions[i * 3 + 1] = light.y;
        positions[i * 3 + 2] = light.radius;
        colours[i * 3] = light.r;
        colours[i * 3 + 1] = light.g;
        colours[i * 3 + 2] = light.b;
        intensities[i] = light.intensity;
    }
    // Only count entries are uploaded; entries past them keep older values, which the shader does
    // not read.
    if (m_LightPosLocation >= 0 && gl.uniform3fv) gl.uniform3fv(m_LightPosLocation, count, positions);
    if (m_LightColLocation >= 0 && gl.uniform3fv) gl.uniform3fv(m_LightColLocation, count, colours);
    if (m_LightIntLocation >= 0 && gl.uniform1fv) gl.uniform1fv(m_LightIntLocation, count, intensities);
}
