// GlApi: how the game reaches OpenGL.
//
// The entry points that Dear ImGui's OpenGL3 back end loads are shared from its table (include this
// header and call them by their usual names). Any other entry point is fetched by name on first use
// through SDL and kept in one pointer per component: ORVANE_GL_PROC declares such a pointer. A call
// whose entry point is missing is skipped by its caller. Nothing here may be used before
// Renderer::Initialize has run, since that fills the shared table.
#pragma once

#include "imgui_impl_opengl3_loader.h"

#include <SDL3/SDL_video.h>

// Constants the shared loader header leaves out.
#ifndef GL_DEPTH_BUFFER_BIT
#define GL_DEPTH_BUFFER_BIT 0x00000100
#endif
#ifndef GL_NEAREST
#define GL_NEAREST 0x2600
#endif
#ifndef GL_RGBA8
#define GL_RGBA8 0x8058
#endif
#ifndef GL_STATIC_DRAW
#define GL_STATIC_DRAW 0x88E4
#endif
#ifndef GL_DYNAMIC_DRAW
#define GL_DYNAMIC_DRAW 0x88E8
#endif
#ifndef GL_LINE_STRIP
#define GL_LINE_STRIP 0x0003
#endif

// Entry points the shared table lacks; each component fetches the ones it uses.
using PfnGlUniform4f = void(APIENTRYP)(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
using PfnGlUniform1f = void(APIENTRYP)(GLint location, GLfloat x);
using PfnGlUniform2f = void(APIENTRYP)(GLint location, GLfloat x, GLfloat y);
using PfnGlBlendFunc = void(APIENTRYP)(GLenum sfactor, GLenum dfactor);
using PfnGlDrawArrays = void(APIENTRYP)(GLenum mode, GLint first, GLsizei count);
using PfnGlReadBuffer = void(APIENTRYP)(GLenum mode);
using PfnGlGetTexImage = void(APIENTRYP)(GLenum target, GLint level, GLenum format, GLenum type, void* pixels);
using PfnGlFinish = void(APIENTRYP)();

template <typename Fn>
Fn GlGetProc(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

// Declares a function-local pointer to an entry point, resolved once on first use.
#define ORVANE_GL_PROC(type, name) static const type name = GlGetProc<type>(#name)

// Releasing a GL object the component owns: its name goes back to 0. Nothing is called for name 0
// or when the entry point is missing (no context was ever made), so a Shutdown is always safe.
inline void ReleaseGlProgram(GLuint& program) {
    if (program != 0 && glDeleteProgram) glDeleteProgram(program);
    program = 0;
}
inline void ReleaseGlVertexArray(GLuint& vertexArray) {
    if (vertexArray != 0 && glDeleteVertexArrays) glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
}
inline void ReleaseGlBuffer(GLuint& buffer) {
    if (buffer != 0 && glDeleteBuffers) glDeleteBuffers(1, &buffer);
    buffer = 0;
}
inline void ReleaseGlTexture(GLuint& texture) {
    if (texture != 0 && glDeleteTextures) glDeleteTextures(1, &texture);
    texture = 0;
}
