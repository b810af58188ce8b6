// GlStages: compile and link with the driver's message handed back.
#include "render/GlStages.h"

#include "core/LogFormat.h"

// CompileGlStage, LinkGlProgram and BuildGlProgram call these pointers without testing them, so a
// caller checks this first.
bool GlProgramEntryPointsLoaded() {
    return glCreateShader && glShaderSource && glCompileShader && glGetShaderiv && glGetShaderInfoLog && glDeleteShader &&
           glCreateProgram && glAttachShader && glLinkProgram && glGetProgramiv && glGetProgramInfoLog && glDeleteProgram &&
           glGetUniformLocation;
}

GLuint CompileGlStage(GLenum type, const char* source, std::string* log) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // A compiled stage is returned as is; log is written only when the compile fails.
    if (ok) return shader;
    if (log) {
        // Zero-filled so the text is terminated even when the driver writes nothing; the driver
        // writes at most kGlInfoLogLength characters, counting the terminator.
        char text[kGlInfoLogLength] = {};
        glGetShaderInfoLog(shader, kGlInfoLogLength, nullptr, text);
        *log = text;
    }
    glDeleteShader(shader);
    return 0;
}

GLuint LinkGlProgram(GLuint vertex, GLuint fragment, std::string* log) {
    // A missing stage leaves log untouched and frees the other stage, so the caller never has to.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);  // stays attached until the program goes
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    if (log) {
        char text[kGlInfoLogLength] = {};
        glGetProgramInfoLog(program, kGlInfoLogLength, nullptr, text);
        *log = text;
    }
    glDeleteProgram(program);
    return 0;
}

GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, const GlProgramLog& words) {
    std::string log;
    // Every step writes into the one log string, so each report is made right after its failing
    // step, before the next step overwrites the message.
    auto report = [&](const char* line) {
        if (line) Logger::Log(words.level, LogFormat(line, log));
    };
    const GLuint vertex = CompileGlStage(GL_VERTEX_SHADER, vertexSource, &log);
    if (!vertex) report(words.stageError);
    const GLuint fragment = CompileGlStage(GL_FRAGMENT_SHADER, fragmentSource, &log);
    if (!fragment) report(words.stageError);
    if (!vertex || !fragment) {
        // Called without log so that compileFailed is formatted with the failed stage's message
        // rather than an empty one.
        LinkGlProgram(vertex, fragment);  // releases the stage that did compile
        report(words.compileFailed);
        return 0;
    }
    const GLuint program = LinkGlProgram(vertex, fragment, &log);
    if (!program) report(words.linkError);
    return program;
}
