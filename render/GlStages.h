// GlStages: compiling and linking the renderers' own small programs.
//
// Each renderer reports its failures in its own words: the stage helpers only hand back the
// driver's message (at most kGlInfoLogLength characters), and BuildGlProgram logs the lines a
// renderer hands it.
// The shader objects are always released here, whatever happens. Main thread, GL context.
#pragma once

#include "core/GlApi.h"
#include "core/Logger.h"

#include <string>

constexpr int kGlInfoLogLength = 512;  // characters of a driver's compile or link log that are kept

// True when every entry point that compiling, linking and locating uniforms needs exists.
bool GlProgramEntryPointsLoaded();

// One compiled stage, or 0 (the stage deleted, the driver's message in log when given).
GLuint CompileGlStage(GLenum type, const char* source, std::string* log = nullptr);

// Links the two stages (deleting both, also when either is 0) into a program, or 0 (the program
// deleted, the driver's message in log when given) when a stage is missing or the link fails.
GLuint LinkGlProgram(GLuint vertex, GLuint fragment, std::string* log = nullptr);

// What one renderer logs when its program does not build, each line at level with the renderer's
// own words; a null line is not logged. stageError and linkError may hold one {} for the driver's
// message.
struct GlProgramLog {
    LogLevel level;             // how serious a missing program is for this renderer
    const char* stageError;     // once for each stage that did not compile
    const char* compileFailed;  // once when either stage did not compile
    const char* linkError;      // when both compiled but the link failed
};

// Compiles both stages and links them (releasing every stage whatever happens), logging the
// failures as words says: the program, or 0.
GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, const GlProgramLog& words);
