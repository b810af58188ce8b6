// TexturedQuad: the vertex stage and vertex layout shared by the textured quads.
#include "render/TexturedQuad.h"

#include "core/GlApi.h"

// Scales and places the unit quad with u_Model, then projects it with u_ViewProj; the texture
// coordinate passes through unchanged.
const char* const kTexturedQuadVertexShader = R"(#version 410 core
layout(location = 0) in vec2 a_Pos;
layout(location = 1) in vec2 a_UV;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
out vec2 v_UV;
void main() {
    v_UV = a_UV;
    gl_Position = u_ViewProj * u_Model * vec4(a_Pos, 0.0, 1.0);
}
)";

// Needs the vertex array and the quad's buffer bound first: each vertex is 16 bytes, with position
// at offset 0 and texture coordinate at offset 8.
void SetTexturedQuadAttributes() {
    constexpr GLsizei kStride = 4 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(2 * sizeof(float)));
}
