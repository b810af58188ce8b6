// WorldRenderer: the shared drawing routines of the procedural drawers — shaded rectangle lists,
// the player's pixel pen, and temporary vertex arrays for rectangles, triangles and lines.
#include "render/WorldRenderer.h"

#include "core/FloatToInt.h"
#include "core/GlApi.h"
#include "world/ShadeJitter.h"

#include <algorithm>
#include <cmath>

namespace {

// The grain of the cell under (x, y): the same hash that colours the world's cells.
float JitterAt(float x, float y) {
    // Both coordinates are floored, so every point inside one unit cell gets the same grain,
    // including negative coordinates: -0.3 floors to cell -1.
    return ShadeJitter(FloorToInt(x), FloorToInt(y));
}

// k = 1 + jitter x grain, computed as grain x jitter + 1 in single precision, and applied to the
// colour channels clamped to 0 .. 1.
void Shade(float x, float y, float jitter, float& r, float& g, float& b) {
    // The colour is scaled by k and each channel is clamped. For example, grain 0.5 with jitter
    // 0.2 gives k = 1.1, so a channel of 0.95 becomes 1.045 and clamps to 1. A jitter of 0 gives k
    // = 1 and leaves the colour as it is.
    const float k = JitterAt(x, y) * jitter + 1.0f;
    r = std::clamp(k * r, 0.0f, 1.0f);
    g = std::clamp(k * g, 0.0f, 1.0f);
    b = std::clamp(k * b, 0.0f, 1.0f);
}

} // namespace

// The shade is sampled at the rect's (x, y) corner only, so the whole rect takes one cell's grain.
// The alpha is scaled by alphaFactor after shading; shading never touches alpha.
void WorldRenderer::AddShadedRectFade(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                      float g, float b, float a, float jitter, float alphaFactor) {
    Shade(x, y, jitter, r, g, b);
    rects.push_back({x, y + h, x + w, y, r, g, b, a * alphaFactor});
}

void WorldRenderer::AddShadedRectJitter(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                        float g, float b, float a, float jitter) {
    Shade(x, y, jitter, r, g, b);
    rects.push_back({x, y + h, x + w, y, r, g, b, a});
}

// This and AddShadedRectInline are the same call with the ordinary kShadeJitter strength.
void WorldRenderer::AddShadedRect(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                  float g, float b, float a) {
    AddShadedRectJitter(rects, x, y, w, h, r, g, b, a, kShadeJitter);
}

void WorldRenderer::AddShadedRectInline(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                        float g, float b, float a) {
    AddShadedRectJitter(rects, x, y, w, h, r, g, b, a, kShadeJitter);
}

// The same as AddShadedRect, but with kShadeJitterStrong as the strength.
void WorldRenderer::AddShadedRectStrong(std::vector<ColoredRect>& rects, float x, float y, float w, float h, float r,
                                        float g, float b, float a) {
    AddShadedRectJitter(rects, x, y, w, h, r, g, b, a, kShadeJitterStrong);
}

// A one-unit square with its corner at (x, y), pushed without any shading.
void WorldRenderer::AddPixelRect(std::vector<ColoredRect>& rects, float x, float y, float r, float g, float b,
                                 float a) {
    rects.push_back({x, y + 1.0f, x + 1.0f, y, r, g, b, a});
}

void WorldRenderer::AddPlayerPixel(const PlayerPixelPen& pen, float lx, float ly, float r, float g, float b,
                                   float jitter, float a) {
    // Mirroring maps column 0 to 3 and 1 to 2. The body stays inside its four columns only for lx
    // in 0 .. 3.
    if (pen.facing < 0) lx = 3.0f - lx;  // the body is mirrored within its four columns
    const float x = lx + pen.originX, y = ly + pen.originY;
    // Shading is sampled at the world position after mirroring, so the grain follows the world
    // cell under the pixel, not the body column. A jitter of 0 or less skips shading.
    if (jitter > 0.0f) Shade(x, y, jitter, r, g, b);
    // The pen's alpha multiplies every pixel's own alpha, so one fade value dims the whole body.
    // pen.rects must point at a live vector.
    pen.rects->push_back({x, y + 1.0f, x + 1.0f, y, r, g, b, a * pen.alpha});
}

void WorldRenderer::AddPlayerPixelAt(const PlayerPixelPen& pen, int lx, int ly, float r, float g, float b,
                                     float jitter, float a) {
    AddPlayerPixel(pen, static_cast<float>(lx), static_cast<float>(ly), r, g, b, jitter, a);
}

template <typename Draw>
void WorldRenderer::DrawTemporaryVertices(const float* vertices, std::size_t floatCount, Draw&& draw) {
    // Each call creates its own VAO and VBO, uploads the floats, and describes attribute 0 as
    // tightly packed 2D positions. It runs draw with both still bound, then unbinds and deletes
    // them. The caller must already have bound a program, since no program is bound here.
    unsigned vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floatCount * sizeof(float)), vertices, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    draw();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
}

void WorldRenderer::SetLineColor(float r, float g, float b, float a) {
    // The entry point is looked up on each call. The colour is silently not set when the function
    // is unavailable or the u_Color-style location is negative.
    ORVANE_GL_PROC(PfnGlUniform4f, glUniform4f);
    if (m_LineColorLocation >= 0 && glUniform4f) glUniform4f(m_LineColorLocation, r, g, b, a);
}

void WorldRenderer::DrawColoredRects(const std::vector<ColoredRect>& rects) {
    std::vector<float> vertices;
    // Each rect needs 12 floats: two triangles of three 2D corners.
    vertices.reserve(rects.size() * 12);
    for (const ColoredRect& q : rects) {
        // The corners form the triangles (x0,y1)(x1,y1)(x1,y0) and (x1,y0)(x0,y0)(x0,y1), which
        // share the diagonal from (x1,y0) to (x0,y1).
        const float corners[12] = {q.x0, q.y1, q.x1, q.y1, q.x1, q.y0, q.x1, q.y0, q.x0, q.y0, q.x0, q.y1};
        vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    }
    DrawTemporaryVertices(vertices.data(), vertices.size(), [&] {
        // The colour is a uniform, so each rect is its own six-vertex draw from offset i × 6 in
        // the shared buffer. m_PlayerDrawCalls rises once per rect, even when this is called from
        // the overlay drawers.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const ColoredRect& q = rects[i];
            SetLineColor(q.r, q.g, q.b, q.a);
            CallGlDrawArrays(GL_TRIANGLES, static_cast<int>(i * 6), 6);
            ++m_PlayerDrawCalls;
        }
    });
}

void WorldRenderer::FlushColoredRects(std::vector<ColoredRect>& rects) {
    if (rects.empty()) return;
    DrawColoredRects(rects);
    // clear keeps the capacity, so the next frame's push_backs do not reallocate.
    rects.clear();  // the storage stays for the next frame
}

void WorldRenderer::DrawSolidTriangles(const std::vector<float>& vertices, float r, float g, float b, float a) {
    if (vertices.empty()) return;
    SetLineColor(r, g, b, a);
    DrawTriangleList(vertices);
}

void WorldRenderer::DrawTriangleList(const std::vector<float>& vertices) {
    if (vertices.empty()) return;
    DrawTemporaryVertices(vertices.data(), vertices.size(), [&] {
        // The vertex count is the float count divided by 2. The whole list is drawn in the colour
        // last set by SetLineColor.
        CallGlDrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices.size() / 2));
        ++m_PlayerDrawCalls;
    });
}

void WorldRenderer::DrawShape(unsigned mode, const float* points, int pointCount, float r, float g, float b, float a) {
    // points must hold 2 × pointCount floats. A count of 0 or less draws nothing and leaves the
    // colour unset.
    if (pointCount <= 0) return;
    SetLineColor(r, g, b, a);
    DrawTemporaryVertices(points, static_cast<std::size_t>(pointCount) * 2, [&] {
        CallGlDrawArrays(mode, 0, pointCount);
        ++m_PlayerDrawCalls;
    });
}

void WorldRenderer::DrawLineSegment(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    const float points[4] = {x0, y0, x1, y1};
    // A two-point line strip draws a single segment.
    DrawShape(GL_LINE_STRIP, points, 2, r, g, b, a);
}
