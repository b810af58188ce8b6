// FullScreenPass: the shared vertex stage, quad and inverse view-projection.
#include "render/FullScreenPass.h"

#include "core/Camera.h"
#include "core/Window.h"

#ifndef GL_LINEAR
// Fallback value for GL headers that do not define the linear filter constant, which
// BuildMaskTexture uses.
#define GL_LINEAR 0x2601
#endif

namespace {

// Two triangles over normalised device space.
constexpr float kQuad[12] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f};

} // namespace

// Each corner of kQuad passes through unchanged, and v_UV remaps device space -1..1 to texture
// space 0..1, so corner (-1, -1) gets UV (0, 0) and corner (1, 1) gets (1, 1).
const char* const kFullScreenVertexShader = R"(#version 410 core
layout(location = 0) in vec2 a_Pos;
out vec2 v_UV;
void main() {
    v_UV = a_Pos * 0.5 + 0.5;
    gl_Position = vec4(a_Pos, 0.0, 1.0);
}
)";

void BuildFullScreenQuad(GLuint& vertexArray, GLuint& vertexBuffer) {
    vertexArray = 0;
    vertexBuffer = 0;
    // Without either generator, both names stay 0 and no GL call is made.
    if (!glGenVertexArrays || !glGenBuffers) return;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    // The vertex array is bound before the attribute setup so that it records it; attribute 0 then
    // reads two packed floats from offset 0 of the buffer bound at that moment.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool InvertCameraViewProjection(const Camera& camera, const Window& window, float inverse[16]) {
    float viewProj[16];
    camera.BuildViewProjection(viewProj, window.GetWidth(), window.GetHeight());
    if (viewProj[0] == 0.0f || viewProj[5] == 0.0f) return false;
    for (int i = 0; i < 16; ++i) inverse[i] = 0.0f;
    // Closed-form inverse of scale at entries 0 and 5 and translation at 12 and 13 (column-major);
    // every other entry of viewProj is ignored. For example, viewProj[0] = 0.01 and viewProj[12] =
    // -0.5 give inverse[0] = 100 and inverse[12] = 50, so device x -1 maps back to world x -50.
    inverse[0] = 1.0f / viewProj[0];
    inverse[5] = 1.0f / viewProj[5];
    inverse[10] = 1.0f;
    inverse[15] = 1.0f;
    inverse[12] = -viewProj[12] / viewProj[0];
    inverse[13] = -viewProj[13] / viewProj[5];
    return true;
}

void BuildMaskTexture(GLuint& texture) {
    // Only sampling state is set here; the texture has no storage until the first
    // UploadMaskTexture.
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UploadMaskTexture(GLuint texture, GLint internalFormat, GLenum format, int size, const std::uint8_t* pixels) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of one or two bytes per pixel are not four-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Each call reallocates the whole size x size image, and the unpack alignment stays at 1
    // afterwards.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
}

const FullScreenEntryPoints& FullScreenPassEntryPoints() {
    // The table is filled once, on the first call, and later calls return the same entries, so an
    // entry fetched as null stays null for the process.
    static const FullScreenEntryPoints points{
        GlGetProc<PfnGlBlendFunc>("glBlendFunc"),   GlGetProc<PfnGlDrawArrays>("glDrawArrays"),
        GlGetProc<PfnGlUniform1f>("glUniform1f"),   GlGetProc<PfnGlUniform2f>("glUniform2f"),
        GlGetProc<PfnGlUniform3f>("glUniform3f"),   GlGetProc<PfnGlUniform1fv>("glUniform1fv"),
        GlGetProc<PfnGlUniform2fv>("glUniform2fv"), GlGetProc<PfnGlUniform3fv>("glUniform3fv")};
    return points;
}
