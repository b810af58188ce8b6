// PointSpritePass: the buffer layout and the draw shared by the point-sprite pools.
//
// Particles and weather drops both stream one vertex per live point (position, then colour) into a
// dynamic buffer each frame and draw them as alpha-blended GL points; only what fills the vertices
// and how large a point is differ. Main thread, GL context.
#pragma once

#include "core/GlApi.h"

#include <cstddef>

class Camera;
class Window;

// One point: world position, then straight RGBA colour. Both pools use exactly this layout.
struct PointSpriteVertex {
    float x, y;
    float r, g, b, a;
};
static_assert(sizeof(PointSpriteVertex) == 24, "the vertex layout of the point programs");

// The shared vertex stage: a_Pos at location 0, a_Color at 1; uniforms u_VP and u_PointSize;
// out v_Color. Each pool brings its own fragment stage for the point's shape.
extern const char* const kPointSpriteVertexShader;

// Generates the vertex array and a dynamic buffer of capacityBytes, attribute 0 = position and
// attribute 1 = colour. Leaves nothing bound.
void BuildPointSpriteBuffers(GLuint& vertexArray, GLuint& vertexBuffer, std::size_t capacityBytes);

// Uploads count vertices and draws them as blended points of pointSize pixels with the camera's
// view-projection in u_VP and the size in u_PointSize. Does nothing when count is 0.
void DrawPointSprites(GLuint program, GLuint vertexArray, GLuint vertexBuffer, GLint viewProjLocation,
                      GLint pointSizeLocation, const PointSpriteVertex* vertices, int count, float pointSize,
                      const Camera& camera, const Window& window);
