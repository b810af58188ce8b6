// ShaderProgram: compile, link, bind and uniforms.
#include "core/ShaderProgram.h"

#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"

#include <string>

namespace {

// Reads a shader's or program's info log, without the trailing zero some drivers include.
template <typename GetIv, typename GetLog>
std::string ReadInfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    // The string is sized from the reported length and filled in place: a reported 6 for "ERROR"
    // plus its zero leaves 5 characters after the pop, and a length of 0 gives an empty string.
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) getLog(object, length, nullptr, text.data());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    Destroy();
}

unsigned ShaderProgram::CompileShader(unsigned type, std::string_view source) {
    const GLuint shader = glCreateShader(type);
    const GLchar* text = source.data();
    // The explicit length lets GL read the view without a terminating zero.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;

    const std::string log = ReadInfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    // Any type other than the vertex shader is named "fragment" in the message.
    Logger::Log(LogLevel::ERROR,
                LogFormat("{} shader compile error: {}", type == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    glDeleteShader(shader);
    return 0;
}

bool ShaderProgram::Create(std::string_view vertexSource, std::string_view fragmentSource) {
    Destroy();
    // Both are compiled so that both shaders' errors are reported at once.
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    // When either compile fails, the other shader is deleted, so no GL object is left and
    // m_Program stays 0 from Destroy.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }

    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    glDeleteShader(vertex);  // stays attached until the program goes
    glDeleteShader(fragment);

    GLint linked = GL_FALSE;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        Logger::Log(LogLevel::INFO, LogFormat("ShaderProgram linked (id={})", m_Program));
        return true;
    }
    // On link failure the program is deleted and m_Program reset, so GetId returns 0 and a later
    // Destroy does nothing.
    Logger::Log(LogLevel::ERROR, LogFormat("Shader link error: {}", ReadInfoLog(m_Program, glGetProgramiv, glGetProgramInfoLog)));
    glDeleteProgram(m_Program);
    m_Program = 0;
    return false;
}

void ShaderProgram::Bind() const {
    glUseProgram(m_Program);
}

// Clears the current program for every caller, not only this one.
void ShaderProgram::Unbind() {
    glUseProgram(0);
}

// Looked up on every Set call, so a uniform the linker dropped or a misspelled name gives -1 and a
// warning each time.
int ShaderProgram::Locate(const char* name) const {
    const GLint location = glGetUniformLocation(m_Program, name);
    if (location == -1) Logger::Log(LogLevel::WARN, LogFormat("Uniform '{}' not found", name));
    return location;
}

void ShaderProgram::SetInt(const char* name, int value) const {
    const int location = Locate(name);
    // glUniform acts on whichever program is current, so this one must be bound first.
    if (location != -1) glUniform1i(location, value);
}

void ShaderProgram::SetVec4(const char* name, float x, float y, float z, float w) const {
    const int location = Locate(name);
    if (location == -1) return;
    ORVANE_GL_PROC(PfnGlUniform4f, glUniform4f);
    // Skipped without a message when the glUniform4f entry point is not available.
    if (glUniform4f) glUniform4f(location, x, y, z, w);
}

void ShaderProgram::SetMat4(const char* name, const float* matrix) const {
    const int location = Locate(name);
    // GL_FALSE means no transpose: the 16 floats are read column by column.
    if (location != -1) glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

void ShaderProgram::Destroy() {
    // Repeated calls after the first do nothing, which Create and the destructor rely on.
    if (m_Program == 0) return;
    glDeleteProgram(m_Program);
    m_Program = 0;
}
