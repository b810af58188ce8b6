// ShaderProgram against a real context: compile and link errors, replacement, uniforms.
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/ShaderProgram.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// u_ViewProj is used by gl_Position, so it stays an active uniform.
constexpr const char* kVertex = R"(#version 410 core
layout(location = 0) in vec2 a_Pos;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * vec4(a_Pos, 0.0, 1.0); }
)";

// u_Unused is declared but never read, so the linker may drop it and its location is then not
// found; the uniform test relies on this.
constexpr const char* kFragment = R"(#version 410 core
uniform vec4 u_Color;
uniform int u_Unused;
out vec4 o_Color;
void main() { o_Color = u_Color; }
)";

// A syntax error, so the failure happens while the vertex stage is compiled.
constexpr const char* kBrokenVertex = R"(#version 410 core
void main() { gl_Position = vec4(0.0) this is not glsl; }
)";

using PfnGlIsShader = GLboolean(APIENTRYP)(GLuint shader);
using PfnGlGetUniformfv = void(APIENTRYP)(GLuint program, GLint location, GLfloat* params);

} // namespace

using ShaderProgramTest = GlTestContext;

TEST_F(ShaderProgramTest, BrokenVertexShaderFailsAndLeavesNothingBehind) {
    CreateContext();
    LogCapture log;
    ShaderProgram program;
    EXPECT_FALSE(program.Create(kBrokenVertex, kFragment));
    EXPECT_EQ(program.GetId(), 0u);
    ASSERT_EQ(log.Messages(LogLevel::ERROR).size(), 1u);
    EXPECT_EQ(log.Messages(LogLevel::ERROR)[0].rfind("vertex shader compile error: ", 0), 0u) << log.Messages(LogLevel::ERROR)[0];

    const auto isShader = GlGetProc<PfnGlIsShader>("glIsShader");
    ASSERT_NE(isShader, nullptr);
    // Names 1 to 15 are probed: none may be a live shader, so the shader objects made during the
    // failed Create were deleted.
    for (GLuint name = 1; name < 16; ++name) EXPECT_FALSE(isShader(name)) << name;
}

TEST_F(ShaderProgramTest, BothBrokenShadersAreReported) {
    CreateContext();
    LogCapture log;
    ShaderProgram program;
    // The fragment shader is still compiled after the vertex shader fails, so two errors are
    // logged, vertex first and fragment second.
    EXPECT_FALSE(program.Create(kBrokenVertex, "#version 410 core\nnot glsl either"));
    ASSERT_EQ(log.Messages(LogLevel::ERROR).size(), 2u);
    EXPECT_EQ(log.Messages(LogLevel::ERROR)[1].rfind("fragment shader compile error: ", 0), 0u);
}

TEST_F(ShaderProgramTest, RecreatingDeletesTheEarlierProgramEvenOnFailure) {
    CreateContext();
    ShaderProgram program;
    ASSERT_TRUE(program.Create(kVertex, kFragment));
    const GLuint first = program.GetId();
    ASSERT_NE(first, 0u);
    EXPECT_FALSE(program.Create(kBrokenVertex, kFragment));
    // The earlier program is deleted before the new build, so it is gone even though that build
    // fails.
    EXPECT_FALSE(glIsProgram(first));
    EXPECT_EQ(program.GetId(), 0u);
    program.Destroy();  // nothing to delete: no effect
}

TEST_F(ShaderProgramTest, LinkErrorIsLogged) {
    CreateContext();
    LogCapture log;
    ShaderProgram program;
    // A fragment shader without main() compiles on its own but cannot link.
    EXPECT_FALSE(program.Create(kVertex, "#version 410 core\nout vec4 o;\nvoid helper() { o = vec4(1.0); }\n"));
    ASSERT_FALSE(log.Messages(LogLevel::ERROR).empty());
    // Only the last error is checked for the link prefix; earlier lines are not constrained.
    EXPECT_EQ(log.Messages(LogLevel::ERROR).back().rfind("Shader link error: ", 0), 0u);
    EXPECT_EQ(program.GetId(), 0u);
}

TEST_F(ShaderProgramTest, UniformsAreSetByNameAndMissingOnesWarnEachTime) {
    CreateContext();
    ShaderProgram program;
    ASSERT_TRUE(program.Create(kVertex, kFragment));
    // glUniform calls act on the program in use, so Bind must come before the setters.
    program.Bind();
    program.SetVec4("u_Color", 0.25f, 0.5f, 0.75f, 1.0f);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    program.SetMat4("u_ViewProj", identity);

    const auto getUniform = GlGetProc<PfnGlGetUniformfv>("glGetUniformfv");
    ASSERT_NE(getUniform, nullptr);
    float colour[4] = {};
    // The values are read back from the driver by location, which proves SetVec4 wrote to the
    // right uniform.
    getUniform(program.GetId(), glGetUniformLocation(program.GetId(), "u_Color"), colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);

    LogCapture log;
    program.SetInt("u_Unused", 3);  // optimised away by the compiler
    program.SetInt("u_Unused", 3);
    // Two calls give two warnings, so a missing name is not remembered and silenced.
    ASSERT_EQ(log.Messages(LogLevel::WARN).size(), 2u);
    EXPECT_EQ(log.Messages(LogLevel::WARN)[0], "Uniform 'u_Unused' not found");
    // Unbinding leaves no program in use for later code.
    ShaderProgram::Unbind();
}
