// FullScreenPass: what every full-screen pass over the world image shares.
//
// Lighting, god rays, liquid shimmer and post-processing each draw two triangles over the whole
// view and work out a pixel's world position from the inverse of the camera's view-projection.
// The vertex stage, the quad and that inverse live here once. Main thread, GL context.
#pragma once

#include "core/GlApi.h"

#include <cstdint>

class Camera;
class Window;

using PfnGlUniform3f = void(APIENTRYP)(GLint location, GLfloat x, GLfloat y, GLfloat z);
using PfnGlUniform1fv = void(APIENTRYP)(GLint location, GLsizei count, const GLfloat* value);
using PfnGlUniform2fv = void(APIENTRYP)(GLint location, GLsizei count, const GLfloat* value);
using PfnGlUniform3fv = void(APIENTRYP)(GLint location, GLsizei count, const GLfloat* value);

// The entry points the shared loader table lacks that the passes set their uniforms and draw
// with; each is null where the driver lacks it, so a caller checks the ones it needs.
struct FullScreenEntryPoints {
    PfnGlBlendFunc blendFunc = nullptr;
    PfnGlDrawArrays drawArrays = nullptr;
    PfnGlUniform1f uniform1f = nullptr;
    PfnGlUniform2f uniform2f = nullptr;
    PfnGlUniform3f uniform3f = nullptr;
    PfnGlUniform1fv uniform1fv = nullptr;
    PfnGlUniform2fv uniform2fv = nullptr;
    PfnGlUniform3fv uniform3fv = nullptr;
};

// Fetched on the first call (with a current context) and kept for the process.
const FullScreenEntryPoints& FullScreenPassEntryPoints();

// The shared vertex stage: a_Pos at location 0 in device space, v_UV = a_Pos * 0.5 + 0.5.
extern const char* const kFullScreenVertexShader;

// Creates a vertex array and a 48-byte static buffer of the six corners of two full-screen
// triangles, attribute 0 = two floats; both names are written (0 when the entry points lack).
void BuildFullScreenQuad(GLuint& vertexArray, GLuint& vertexBuffer);

// The camera's orthographic view-projection for the window size, inverted in closed form (only
// scale and translation are set). False, leaving inverse alone, when a scale entry is 0.
bool InvertCameraViewProjection(const Camera& camera, const Window& window, float inverse[16]);

// Creates a 2D texture sampled smoothly (linear, edges clamped) for a per-pass mask the shader
// reads from the world image's position; the mask itself comes with each upload.
void BuildMaskTexture(GLuint& texture);

// Replaces the mask's pixels with a size x size image of tightly packed bytes (format GL_RED or
// GL_RG), leaving the texture bound to unit 0 for the draw that follows.
void UploadMaskTexture(GLuint texture, GLint internalFormat, GLenum format, int size, const std::uint8_t* pixels);
