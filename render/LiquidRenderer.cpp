// LiquidRenderer: building the shimmer program, the per-frame cluster list and the additive pass.
#include "render/LiquidRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/FullScreenPass.h"
#include "render/GlStages.h"

#include <algorithm>
#include <cmath>

namespace {

// Kept in step with ShimmerAt below, which tests hold the program to.
constexpr const char* kFragmentShader = R"(#version 410 core
in vec2 v_UV;
out vec4 o_Color;

uniform mat4 u_InvVP;
uniform float u_Time;
uniform int u_Count;
uniform vec2 u_ClusPos[48];
uniform vec3 u_ClusCol[48];
uniform float u_ClusFreq[48];
uniform float u_ClusSpd[48];
uniform float u_ClusInt[48];

void main() {
    vec2 world = (u_InvVP * vec4(v_UV * 2.0 - 1.0, 0.0, 1.0)).xy;
    vec4 result = vec4(0.0);
    for (int i = 0; i < 48; ++i) {
        if (i >= u_Count) break;
        float proximity = clamp(1.0 - distance(world, u_ClusPos[i]) / 18.0, 0.0, 1.0);
        if (proximity < 0.001) continue;
        float f = u_ClusFreq[i];
        float ts = u_Time * u_ClusSpd[i];
        float wave1 = sin(world.x * f + 0.6 * world.y * f + ts);
        float wave2 = sin(0.7 * world.x * f - world.y * f + 1.3 * ts + 1.57);
        float shimmer = (wave1 + wave2) * 0.25 + 0.5;
        float alpha = shimmer * u_ClusInt[i] * proximity * 0.22;
        result += vec4(u_ClusCol[i] * shimmer * alpha, alpha);
    }
    o_Color = vec4(result.rgb, clamp(result.a, 0.0, 0.18));
}
)";

// The window pixels (x, y from the bottom, width, height) that the clusters' reach covers: every
// pixel outside it gains nothing from the pass, so the pass is cut to it. False when it lies off
// screen.
bool ReachRect(const LiquidCluster* clusters, int count, const float inverse[16], int width, int height, int rect[4]) {
    // Reads the first cluster unconditionally, so count must be at least 1; Render calls this only
    // when it is. The box spans the cluster centres.
    float minX = clusters[0].x, maxX = clusters[0].x, minY = clusters[0].y, maxY = clusters[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, clusters[i].x);
        maxX = std::max(maxX, clusters[i].x);
        minY = std::min(minY, clusters[i].y);
        maxY = std::max(maxY, clusters[i].y);
    }
    // The same 18 world units the shader divides by; beyond it proximity is 0 and a cluster adds
    // nothing.
    const float reach = LiquidRenderer::kRadius;
    // World to window pixels through the inverse's scale and offset (y may flip: take both ends).
    auto toPixelX = [&](float wx) { return ((wx - inverse[12]) / inverse[0] * 0.5f + 0.5f) * static_cast<float>(width); };
    // Undoes world = ndc times scale plus offset and maps NDC to pixels: with width 800, scale 50
    // and offset 100, world x 100 gives pixel 400 and world x 150 gives pixel 800.
    auto toPixelY = [&](float wy) { return ((wy - inverse[13]) / inverse[5] * 0.5f + 0.5f) * static_cast<float>(height); };
    // With a negative scale the lower world end lands on the higher pixel, hence the min and max
    // taken below.
    const float ax = toPixelX(minX - reach), bx = toPixelX(maxX + reach);
    const float ay = toPixelY(minY - reach), by = toPixelY(maxY + reach);
    // A pixel more either side, for the rounding of the rasteriser; clamped in floats, since a far
    // cluster may lie beyond what an int holds.
    const float x0 = std::clamp(std::floor(std::min(ax, bx)) - 1.0f, 0.0f, static_cast<float>(width));
    const float x1 = std::clamp(std::ceil(std::max(ax, bx)) + 1.0f, 0.0f, static_cast<float>(width));
    const float y0 = std::clamp(std::floor(std::min(ay, by)) - 1.0f, 0.0f, static_cast<float>(height));
    const float y1 = std::clamp(std::ceil(std::max(ay, by)) + 1.0f, 0.0f, static_cast<float>(height));
    // A box wholly off screen clamps both ends to the same edge and fails here; the negated tests
    // also reject NaN ends, since every comparison with NaN is false.
    if (!(x1 > x0) || !(y1 > y0)) return false;
    // The clamped ends are whole numbers in 0 .. width or 0 .. height, so the casts are exact.
    rect[0] = static_cast<int>(x0);
    rect[1] = static_cast<int>(y0);
    rect[2] = static_cast<int>(x1) - rect[0];
    rect[3] = static_cast<int>(y1) - rect[1];
    return true;
}

} // namespace

// Runs the same sums as the fragment shader on the CPU. The two sines sum to -2 .. 2, so shimmer
// lies in 0 .. 1: at a centre with intensity 1 and shimmer 0.5 the alpha is 0.11, and two such
// clusters overlapping give 0.22, clamped to 0.18.
void LiquidRenderer::ShimmerAt(const LiquidCluster* clusters, int count, float time, float wx, float wy, float rgba[4]) {
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        const LiquidCluster& c = clusters[i];
        // std::hypot stands in for the shader's distance(); kRadius and the shader's 18.0 must
        // stay equal.
        const float proximity = std::clamp(1.0f - std::hypot(wx - c.x, wy - c.y) / kRadius, 0.0f, 1.0f);
        if (proximity < 0.001f) continue;
        const float f = c.frequency;
        const float ts = time * c.speed;
        const float wave1 = std::sin(wx * f + 0.6f * wy * f + ts);
        const float wave2 = std::sin(0.7f * wx * f - wy * f + 1.3f * ts + 1.57f);
        const float shimmer = (wave1 + wave2) * 0.25f + 0.5f;
        const float alpha = shimmer * c.intensity * proximity * 0.22f;
        sum[0] += c.r * shimmer * alpha;
        sum[1] += c.g * shimmer * alpha;
        sum[2] += c.b * shimmer * alpha;
        sum[3] += alpha;
    }
    rgba[0] = sum[0];
    rgba[1] = sum[1];
    rgba[2] = sum[2];
    // Only the alpha is clamped, as in the shader; the summed colour may exceed what one cluster
    // gives.
    rgba[3] = std::clamp(sum[3], 0.0f, kMaxAlpha);
}

// m_Initialized becomes true only once every step has succeeded, and Render checks it first.
bool LiquidRenderer::Initialize() {
    // Each world entry calls this again: what the last call built goes first.
    Shutdown();
    // No texture generator is checked, since this pass uses none.
    if (!GlProgramEntryPointsLoaded() || !glGenVertexArrays || !glGenBuffers) return false;
    FullScreenPassEntryPoints();
    if (!BuildProgram()) return false;
    LocateUniforms();
    BuildFullScreenQuad(m_VertexArray, m_VertexBuffer);
    m_Initialized = true;
    Logger::Log(LogLevel::INFO, "LiquidRenderer: initialized.");
    return true;
}

bool LiquidRenderer::BuildProgram() {
    static constexpr GlProgramLog kWords{LogLevel::ERROR, "LiquidRenderer: shader compile error: {}", nullptr,
                                         "LiquidRenderer: link error: {}"};
    m_Program = BuildGlProgram(kFullScreenVertexShader, kFragmentShader, kWords);
    return m_Program != 0;
}

void LiquidRenderer::LocateUniforms() {
    m_InvVpLocation = glGetUniformLocation(m_Program, "u_InvVP");
    m_TimeLocation = glGetUniformLocation(m_Program, "u_Time");
    m_CountLocation = glGetUniformLocation(m_Program, "u_Count");
    m_PositionsLocation = glGetUniformLocation(m_Program, "u_ClusPos");
    m_ColoursLocation = glGetUniformLocation(m_Program, "u_ClusCol");
    m_FrequenciesLocation = glGetUniformLocation(m_Program, "u_ClusFreq");
    m_SpeedsLocation = glGetUniformLocation(m_Program, "u_ClusSpd");
    m_IntensitiesLocation = glGetUniformLocation(m_Program, "u_ClusInt");
}

void LiquidRenderer::Shutdown() {
    ReleaseGlProgram(m_Program);
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    m_Initialized = false;
}

// m_Count is public, so a value written from outside is kept in range for Render: 60 becomes 48
// and -3 becomes 0.
int LiquidRenderer::ClampedCount() const { return std::clamp(m_Count, 0, kMaxClusters); }

void LiquidRenderer::AddCluster(float x, float y, float r, float g, float b, float intensity, float frequency,
                                float speed) {
    // A negative count written from outside is reset before it could be used as an index.
    if (m_Count < 0) m_Count = 0;
    if (m_Count >= kMaxClusters) return;  // first come, first kept
    // Braced in the field order of LiquidCluster: position, tint, intensity, frequency, speed.
    m_Clusters[static_cast<std::size_t>(m_Count++)] = {x, y, r, g, b, intensity, frequency, speed};
}

// The cheap checks and the reach box come before the uniform arrays are built, so an empty or
// off-screen frame does no GL work.
void LiquidRenderer::Render(const Camera& camera, const Window& window) {
    const int count = ClampedCount();
    if (!m_Initialized || m_Program == 0 || m_VertexArray == 0 || count == 0) return;
    if (window.GetWidth() <= 0 || window.GetHeight() <= 0) return;  // minimised: no view to invert
    float inverse[16];
    if (!InvertCameraViewProjection(camera, window, inverse)) return;
    int reach[4];
    if (!ReachRect(m_Clusters.data(), count, inverse, window.GetWidth(), window.GetHeight(), reach)) return;
    const FullScreenEntryPoints& gl = FullScreenPassEntryPoints();

    float positions[kMaxClusters * 2] = {};
    float colours[kMaxClusters * 3] = {};
    float frequencies[kMaxClusters] = {};
    float speeds[kMaxClusters] = {};
    float intensities[kMaxClusters] = {};
    for (int i = 0; i < count; ++i) {
        const LiquidCluster& c = m_Clusters[static_cast<std::size_t>(i)];
        positions[i * 2] = c.x;
        positions[i * 2 + 1] = c.y;
        colours[i * 3] = c.r;
        colours[i * 3 + 1] = c.g;
        colours[i * 3 + 2] = c.b;
        frequencies[i] = c.frequency;
        speeds[i] = c.speed;
        intensities[i] = c.intensity;
    }

    glEnable(GL_BLEND);
    // The shader's colour already carries each cluster's alpha, and the blend multiplies it by the
    // clamped total alpha once more.
    if (gl.blendFunc) gl.blendFunc(GL_SRC_ALPHA, GL_ONE);  // highlights only ever brighten
    glUseProgram(m_Program);
    if (m_InvVpLocation >= 0) glUniformMatrix4fv(m_InvVpLocation, 1, GL_FALSE, inverse);
    if (m_TimeLocation >= 0 && gl.uniform1f) gl.uniform1f(m_TimeLocation, m_Time);
    // The clamped count bounds the shader loop and sizes every array upload below, so the two
    // always agree.
    if (m_CountLocation >= 0) glUniform1i(m_CountLocation, count);
    if (m_PositionsLocation >= 0 && gl.uniform2fv) gl.uniform2fv(m_PositionsLocation, count, positions);
    if (m_ColoursLocation >= 0 && gl.uniform3fv) gl.uniform3fv(m_ColoursLocation, count, colours);
    if (m_FrequenciesLocation >= 0 && gl.uniform1fv) gl.uniform1fv(m_FrequenciesLocation, count, frequencies);
    if (m_SpeedsLocation >= 0 && gl.uniform1fv) gl.uniform1fv(m_SpeedsLocation, count, speeds);
    if (m_IntensitiesLocation >= 0 && gl.uniform1fv) gl.uniform1fv(m_IntensitiesLocation, count, intensities);

    // Each pixel loops over every cluster, which a software rasteriser feels: only the pixels the
    // clusters reach are drawn.
    glEnable(GL_SCISSOR_TEST);
    // The scissor box is in window pixels from the bottom left, the same convention ReachRect
    // converts into.
    glScissor(reach[0], reach[1], reach[2], reach[3]);
    glBindVertexArray(m_VertexArray);
    if (gl.drawArrays) gl.drawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    // Turned off again so later passes draw to the whole window.
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
    glDisable(GL_BLEND);
}
