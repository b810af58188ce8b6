// ShaderProgram: one OpenGL program built from a GLSL 410 vertex and fragment shader.
//
// Compiles and links the two sources each component passes in, makes the program current and sets
// uniforms by name on the current program (callers bind first). Owns its program. Main thread only,
// after Renderer::Initialize has loaded the OpenGL entry points.
#pragma once

#include <string_view>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Builds the program, deleting any earlier one first; false (and no program) on failure.
    bool Create(std::string_view vertexSource, std::string_view fragmentSource);
    // One compiled shader, or 0 after logging its compile errors.
    static unsigned CompileShader(unsigned type, std::string_view source);

    void Bind() const;
    static void Unbind();

    void SetInt(const char* name, int value) const;
    void SetVec4(const char* name, float x, float y, float z, float w) const;
    void SetMat4(const char* name, const float* matrix) const;  // 16 floats, column-major

    void Destroy();
    unsigned GetId() const { return m_Program; }

private:
    // Location of a uniform of this program, or -1 after warning that it is not active.
    int Locate(const char* name) const;

    unsigned m_Program = 0;  // OpenGL program name, 0 when there is none
};
