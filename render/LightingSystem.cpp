// LightingSystem: building the darkness program, the per-frame light list and the overlay pass.
#include "render/LightingSystem.h"

#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/FullScreenPass.h"
#include "render/GlStages.h"
#include "render/WorldRenderer.h"
#include "world/World.h"

#include <cmath>
#include <cstdint>

#ifndef GL_RED
// GL_RED and GL_R8 are defined only when the GL header in use lacks them; the explored mask is
// uploaded with them as one 8-bit red channel.
#define GL_RED 0x1903
#endif
#ifndef GL_R8
#define GL_R8 0x8229
#endif

namespace {

// Light reaching each pixel's world position; black blended over by what is missing.
constexpr const char* kFragmentShader = R"(#version 410 core
in vec2 v_UV;
out vec4 o_Color;

uniform mat4 u_InvVP;
uniform vec3 u_LightPos[32];        // x, y, radius
uniform vec3 u_LightCol[32];
uniform float u_LightIntensity[32];
uniform int u_LightCount;
uniform vec2 u_PlayerPos;
uniform float u_SurfaceY;
uniform float u_Ambient;
uniform float u_Flash;
uniform float u_Time;
uniform sampler2D u_ExploredTex;
uniform float u_FogOpacity;
uniform float u_FogOnset;
uniform float u_FogFade;

float Falloff(float d, float radius) {
    float t = clamp(1.0 - d / radius, 0.0, 1.0);
    return t * t;
}

// Daylight by depth below the surface: bright for the first rows, nearly gone past 110.
float DepthLight(float depth) {
    if (depth <= 0.0) return 1.0;
    if (depth < 60.0) return mix(1.0, 0.70, depth / 60.0);
    if (depth < 110.0) return mix(0.70, 0.04, (depth - 60.0) / 50.0);
    if (depth < 200.0) return mix(0.04, 0.01, (depth - 110.0) / 90.0);
    return 0.01;
}

void main() {
    vec2 world = (u_InvVP * vec4(v_UV * 2.0 - 1.0, 0.0, 1.0)).xy;
    float depth = world.y - u_SurfaceY;
    float daylight = DepthLight(depth) * clamp(u_Ambient + u_Flash, 0.0, 1.0);
    float playerLight = Falloff(distance(world, u_PlayerPos), 16.0) * 0.40;

    float extra = 0.0;
    vec3 tintSum = vec3(0.0);
    for (int i = 0; i < 32; ++i) {
        if (i >= u_LightCount) break;
        vec3 colour = u_LightCol[i];
        // Only warm lights (much more red than blue) flicker, each in its own phase.
        float warmth = clamp((colour.r - 1.5 * colour.b) * 2.0, 0.0, 1.0);
        float phase = float(i) * 2.71828;
        float flicker = mix(1.0, 0.88 + 0.12 * sin(u_Time * 11.0 + phase) + 0.05 * sin(u_Time * 17.3 + 1.7 * phase), warmth);
        float light = Falloff(distance(world, u_LightPos[i].xy), u_LightPos[i].z) * u_LightIntensity[i] * flicker;
        extra += light;
        tintSum += colour * light;
    }

    float darkness = 1.0 - clamp(daylight + playerLight + extra, 0.0, 1.0);
    vec3 tint = vec3(0.0);
    if (extra > 0.01) tint = clamp(normalize(tintSum + 0.001) * extra * 0.18, 0.0, 0.12);

    // Fog of war: unexplored ground deep enough, or anything unexplored at night, goes black.
    if (texture(u_ExploredTex, v_UV).r < 0.1) {
        float depthFactor = smoothstep(u_FogOnset - u_FogFade, u_FogOnset, depth);
        float nightFactor = 1.0 - smoothstep(0.20, 0.45, u_Ambient);
        float mask = max(depthFactor, nightFactor);
        darkness = mix(darkness, 1.0, mask);
        tint = mix(tint, vec3(0.0), mask);
    }
    o_Color = vec4(tint, darkness * u_FogOpacity);
}
)";

} // namespace

// A false return after the Shutdown call leaves every GL name at 0, so Render returns at once
// instead of drawing with half-built objects.
bool LightingSystem::Initialize() {
    // Each world entry calls this again: what the last call built goes first.
    Shutdown();
    // Checks the program entry points and the three generators the quad and the explored texture
    // need; nothing is built when any of them is missing.
    if (!GlProgramEntryPointsLoaded() || !glGenVertexArrays || !glGenBuffers || !glGenTextures) return false;
    // Its result is not kept here; Render fetches the entry points again each frame.
    FullScreenPassEntryPoints();
    // On a failed build the quad and texture are never made and m_Program stays 0, so Render skips
    // the pass and never uses uniform locations left from an earlier build.
    if (!BuildProgram()) return false;
    // Locations belong to this program and must be looked up after it links; a uniform the linker
    // dropped gives -1, and Render skips every -1.
    LocateUniforms();
    BuildQuad();
    BuildExploredTexture();
    Logger::Log(LogLevel::INFO, "LightingSystem: initialized.");
    return true;
}

bool LightingSystem::BuildProgram() {
    static constexpr GlProgramLog kWords{LogLevel::ERROR, "LightingSystem: shader compile error: {}", nullptr,
                                         "LightingSystem: link error: {}"};
    // BuildGlProgram returns 0 on failure, which is what makes BuildProgram and Initialize return
    // false.
    m_Program = BuildGlProgram(kFullScreenVertexShader, kFragmentShader, kWords);
    return m_Program != 0;
}

void LightingSystem::LocateUniforms() {
    m_InvVpLocation = glGetUniformLocation(m_Program, "u_InvVP");
    m_LightPosLocation = glGetUniformLocation(m_Program, "u_LightPos");
    m_LightColLocation = glGetUniformLocation(m_Program, "u_LightCol");
    m_LightIntensityLocation = glGetUniformLocation(m_Program, "u_LightIntensity");
    m_LightCountLocation = glGetUniformLocation(m_Program, "u_LightCount");
    m_PlayerPosLocation = glGetUniformLocation(m_Program, "u_PlayerPos");
    m_SurfaceYLocation = glGetUniformLocation(m_Program, "u_SurfaceY");
    m_AmbientLocation = glGetUniformLocation(m_Program, "u_Ambient");
    m_FlashLocation = glGetUniformLocation(m_Program, "u_Flash");
    m_TimeLocation = glGetUniformLocation(m_Program, "u_Time");
    m_ExploredTexLocation = glGetUniformLocation(m_Program, "u_ExploredTex");
    m_FogOpacityLocation = glGetUniformLocation(m_Program, "u_FogOpacity");
    m_FogOnsetLocation = glGetUniformLocation(m_Program, "u_FogOnset");
    m_FogFadeLocation = glGetUniformLocation(m_Program, "u_FogFade");
}

void LightingSystem::BuildQuad() {
    BuildFullScreenQuad(m_VertexArray, m_VertexBuffer);
}

void LightingSystem::BuildExploredTexture() {
    BuildMaskTexture(m_ExploredTexture);
}

// Runs at the start of every Initialize, so it must cope with names that are still 0; the uniform
// locations and the light list are left as they are.
void LightingSystem::Shutdown() {
    ReleaseGlProgram(m_Program);
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    ReleaseGlTexture(m_ExploredTexture);
}

// Only the count is reset: old entries stay in m_Lights, but Render and the shader read just the
// first m_LightCount. The shader scales daylight by ambient plus m_Flash, clamped to 0 .. 1.
void LightingSystem::BeginFrame(float playerX, float playerY, float surfaceY, float ambient) {
    m_PlayerX = playerX;
    m_PlayerY = playerY;
    m_SurfaceY = surfaceY;
    m_Ambient = ambient;
    m_LightCount = 0;
}

void LightingSystem::AddLight(const PointLight& light) {
    if (m_LightCount >= kMaxLights) return;  // first come, first kept
    // The post-increment stores and then advances: with 31 lights the new one lands in slot 31 and
    // the count becomes 32, after which every later call returns at the check above.
    m_Lights[static_cast<std::size_t>(m_LightCount++)] = light;
}

// Only entries 0, 5, 12 and 13 of the column-major inverse are read, so world x depends on the
// column alone and world y on the row alone; a view with rotation or shear would break this.
void LightingSystem::UploadExploredMask(const World& world, const float inverseViewProj[16]) {
    // Each column's world x and the row above which it is always explored are worked out once: the
    // latter asks the generator for the surface, which is far dearer than the explored bit.
    int columnX[kExploredSize];
    std::int64_t skyAbove[kExploredSize];
    for (int column = 0; column < kExploredSize; ++column) {
        // Samples the centre of each of the 128 columns: column 0 gives NDC -0.9921875 and column
        // 127 gives 0.9921875, never the screen edges themselves.
        const float ndcX = (static_cast<float>(column) + 0.5f) / kExploredSize * 2.0f - 1.0f;
        columnX[column] = FloorToInt(ndcX * inverseViewProj[0] + inverseViewProj[12]);
        skyAbove[column] = world.AlwaysExploredAbove(columnX[column]);
    }
    // Row 0 of the texture is the bottom of the screen, as v_UV.y = 0 is.
    std::uint8_t mask[kExploredSize * kExploredSize];
    for (int row = 0; row < kExploredSize; ++row) {
        const float ndcY = (static_cast<float>(row) + 0.5f) / kExploredSize * 2.0f - 1.0f;
        // The world row is worked out once per texture row and shared by every column of it.
        const int y = FloorToInt(ndcY * inverseViewProj[5] + inverseViewProj[13]);
        for (int column = 0; column < kExploredSize; ++column) {
            const int x = columnX[column];
            // The short-circuit skips the explored-bit lookup above the always-explored row: with
            // a column's row at 40, a sample at y 39 counts as explored without a lookup, one at y
            // 40 asks the world.
            const bool explored = y < skyAbove[column] || world.HasExploredBit(x, y);  // World::IsExplored
            // The shader treats a red value below 0.1 as unexplored, so 0 turns on the fog and 255
            // keeps it off.
            mask[row * kExploredSize + column] = explored ? 255 : 0;
        }
    }
    UploadMaskTexture(m_ExploredTexture, GL_R8, GL_RED, kExploredSize, mask);
}

// The mask is refilled every frame before the uniforms are set, from the same inverse the shader
// gets, so texture and world positions stay in step.
void LightingSystem::Render(const World& world, const Camera& camera, const Window& window) {
    if (m_Program == 0 || m_VertexArray == 0) return;
    if (window.GetWidth() <= 0 || window.GetHeight() <= 0) return;  // minimised: no view to invert
    const FullScreenEntryPoints& gl = FullScreenPassEntryPoints();

    float inverse[16];
    // When the view cannot be inverted, neither the mask nor the overlay is updated this frame.
    if (!InvertCameraViewProjection(camera, window, inverse)) return;
    UploadExploredMask(world, inverse);

    // Full-size zeroed arrays; only the first m_LightCount entries are uploaded.
    float positions[kMaxLights * 3] = {};
    float colours[kMaxLights * 3] = {};
    float intensities[kMaxLights] = {};
    for (int i = 0; i < m_LightCount; ++i) {
        const PointLight& light = m_Lights[static_cast<std::size_t>(i)];
        positions[i * 3] = light.x;
        positions[i * 3 + 1] = light.y;
        positions[i * 3 + 2] = light.radius;
        colours[i * 3] = light.r;
        colours[i * 3 + 1] = light.g;
        colours[i * 3 + 2] = light.b;
        intensities[i] = light.intensity;
    }

    // With source-alpha blending the image keeps 1 minus darkness times fog opacity of itself:
    // darkness 0.75 at opacity 1 keeps 25 % of the image and adds 0.75 times the tint, and opacity
    // 0 leaves it untouched.
    glEnable(GL_BLEND);
    CallGlBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program);
    // Skips uniforms the program lacks and a missing float entry point alike.
    auto set1f = [&](int location, float value) {
        if (location >= 0 && gl.uniform1f) gl.uniform1f(location, value);
    };
    // Sent untransposed, so the inverse must be column-major, as UploadExploredMask also assumes
    // by taking entries 12 and 13 as offsets.
    if (m_InvVpLocation >= 0) glUniformMatrix4fv(m_InvVpLocation, 1, GL_FALSE, inverse);
    if (m_PlayerPosLocation >= 0 && gl.uniform2f) gl.uniform2f(m_PlayerPosLocation, m_PlayerX, m_PlayerY);
    set1f(m_SurfaceYLocation, m_SurfaceY);
    set1f(m_AmbientLocation, m_Ambient);
    set1f(m_FlashLocation, m_Flash);
    set1f(m_TimeLocation, m_Time);
    // The shader loop stops at this count, so the arrays are left unset when it is 0 without stale
    // entries being read.
    if (m_LightCountLocation >= 0) glUniform1i(m_LightCountLocation, m_LightCount);
    // The sampler reads texture unit 0; no texture is bound in this method before the draw, and
    // the 2D binding is cleared after it.
    if (m_ExploredTexLocation >= 0) glUniform1i(m_ExploredTexLocation, 0);
    set1f(m_FogOpacityLocation, m_FogOpacity);
    set1f(m_FogOnsetLocation, m_FogOnset);
    set1f(m_FogFadeLocation, m_FogFade);
    if (m_LightCount > 0) {
        if (m_LightPosLocation >= 0 && gl.uniform3fv) gl.uniform3fv(m_LightPosLocation, m_LightCount, positions);
        if (m_LightColLocation >= 0 && gl.uniform3fv) gl.uniform3fv(m_LightColLocation, m_LightCount, colours);
        if (m_LightIntensityLocation >= 0 && gl.uniform1fv) gl.uniform1fv(m_LightIntensityLocation, m_LightCount, intensities);
    }

    glBindVertexArray(m_VertexArray);
    // Six vertices, two triangles covering the whole screen.
    CallGlDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // Blending is switched off again, so the next pass must set up its own blend state.
    glDisable(GL_BLEND);
}
