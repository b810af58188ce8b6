// SpriteGl: the OpenGL entry points the destructible sprites fetch by name for themselves.
//
// One table for all sprite instances and the sprite manager. An entry point that cannot be found
// yet (no context so far) is looked up again on the next use, so a process that makes its context
// late still gets them; a call whose entry point is missing is skipped by its caller.
#pragma once

#include "core/GlApi.h"

struct SpriteGl {
    using GenTextures = void(APIENTRYP)(GLsizei n, GLuint* textures);
    using DeleteTextures = void(APIENTRYP)(GLsizei n, const GLuint* textures);
    using BindTexture = void(APIENTRYP)(GLenum target, GLuint texture);
    using TexParameteri = void(APIENTRYP)(GLenum target, GLenum name, GLint value);
    using TexImage2D = void(APIENTRYP)(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                       GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels);
    using TexSubImage2D = void(APIENTRYP)(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                                          GLsizei height, GLenum format, GLenum type, const void* pixels);
    using ActiveTexture = void(APIENTRYP)(GLenum unit);
    using Capability = void(APIENTRYP)(GLenum capability);
    using GetIntegerv = void(APIENTRYP)(GLenum name, GLint* value);
    using GetError = GLenum(APIENTRYP)();

    GenTextures genTextures = nullptr;
    DeleteTextures deleteTextures = nullptr;
    BindTexture bindTexture = nullptr;
    TexParameteri texParameteri = nullptr;
    TexImage2D texImage2D = nullptr;
    TexSubImage2D texSubImage2D = nullptr;
    ActiveTexture activeTexture = nullptr;
    Capability enable = nullptr;
    Capability disable = nullptr;
    PfnGlBlendFunc blendFunc = nullptr;
    PfnGlDrawArrays drawArrays = nullptr;
    GetIntegerv getIntegerv = nullptr;  // the driver's texture size limit
    GetError getError = nullptr;        // a texture the driver refused

    // The table, with any entry point still missing looked up again.
    static const SpriteGl& Get();
};
