// PointSpritePass: the buffer layout and the draw shared by the point-sprite pools.
#include "render/PointSpritePass.h"

#include "core/Camera.h"
#include "core/Window.h"

#ifndef GL_POINTS
// Fallbacks for GL headers that leave these enums undefined.
#define GL_POINTS 0x0000
#endif
#ifndef GL_DYNAMIC_DRAW
#define GL_DYNAMIC_DRAW 0x88E8
#endif

namespace {
using PfnGlPointSize = void(APIENTRYP)(GLfloat size);
}  // namespace

// Positions are two-dimensional and placed at z = 0 before the view-projection; the colour passes
// through unchanged.
const char* const kPointSpriteVertexShader = R"(#version 410 core
layout(location = 0) in vec2 a_Pos;
layout(location = 1) in vec4 a_Color;
uniform mat4 u_VP;
uniform float u_PointSize;
out vec4 v_Color;
void main() {
    gl_Position = u_VP * vec4(a_Pos, 0.0, 1.0);
    // Written here as well as set with glPointSize, so the size holds whether or not another pass
    // left program-controlled point size on.
    gl_PointSize = u_PointSize;
    v_Color = a_Color;
}
)";

// glBufferData with no data only reserves capacityBytes; DrawPointSprites refills it from offset
// 0, so count times 24 bytes must fit. Each attribute pointer records the buffer bound at that
// moment.
void BuildPointSpriteBuffers(GLuint& vertexArray, GLuint& vertexBuffer, std::size_t capacityBytes) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PointSpriteVertex),
                          reinterpret_cast<const void*>(offsetof(PointSpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(PointSpriteVertex),
                          reinterpret_cast<const void*>(offsetof(PointSpriteVertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void DrawPointSprites(GLuint program, GLuint vertexArray, GLuint vertexBuffer, GLint viewProjLocation,
                      GLint pointSizeLocation, const PointSpriteVertex* vertices, int count, float pointSize,
                      const Camera& camera, const Window& window) {
    // Returns before touching any GL state when there is nothing to draw.
    if (count == 0) return;
    // Each use of these entry points below is skipped when its pointer is null.
    ORVANE_GL_PROC(PfnGlPointSize, glPointSize);
    ORVANE_GL_PROC(PfnGlBlendFunc, glBlendFunc);
    ORVANE_GL_PROC(PfnGlDrawArrays, glDrawArrays);
    ORVANE_GL_PROC(PfnGlUniform1f, glUniform1f);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(PointSpriteVertex)), vertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    float viewProjection[16];
    // Rebuilt every call from the current window size, so a resize shows on the next draw.
    camera.BuildViewProjection(viewProjection, window.GetWidth(), window.GetHeight());

    // Blending is on only for this draw and off afterwards, whatever it was before.
    glEnable(GL_BLEND);
    if (glBlendFunc) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (glPointSize) glPointSize(pointSize);
    glUseProgram(program);
    // A location below 0 means the program has no such uniform, and the upload is skipped.
    if (pointSizeLocation >= 0 && glUniform1f) glUniform1f(pointSizeLocation, pointSize);
    if (viewProjLocation >= 0) glUniformMatrix4fv(viewProjLocation, 1, GL_FALSE, viewProjection);
    glBindVertexArray(vertexArray);
    if (glDrawArrays) glDrawArrays(GL_POINTS, 0, count);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}
