// GlStages: compiling and linking the renderers' own small programs.
//
// Each renderer reports its failures in its own words, so these helpers only hand back the
// driver's message (at most kGlInfoLogLength characters) and leave the logging to the caller.
// The shader objects are always released here, whatever happens. Main thread, GL context.
#pragma once

#include "core/GlApi.h"

#include <string>

constexpr int kGlInfoLogLength = 512;  // characters of a driver's compile or link log that are kept

// True when every entry point that compiling, linking and locating uniforms needs exists.
bool GlProgramEntryPointsLoaded();

// One compiled stage, or 0 (the stage deleted, the driver's message in log when given).
GLuint CompileGlStage(GLenum type, const char* source, std::string* log = nullptr);

// Links the two stages (deleting both, also when either is 0) into a program, or 0 (the program
// deleted, the driver's message in log when given) when a stage is missing or the link fails.
GLuint LinkGlProgram(GLuint vertex, GLuint fragment, std::string* log = nullptr);
