// GlStages on the GPU: BuildGlProgram hands back a working program, and a broken stage gives 0
// with exactly the lines the renderer asked for (the driver's message where it has a {}).
#include "render/FullScreenPass.h"
#include "render/GlStages.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// A minimal fragment stage that compiles and links with the full-screen vertex stage.
constexpr const char* kPlainFragment = "#version 410 core\nout vec4 o_Color;\nvoid main() { o_Color = vec4(1.0); }\n";
// This stage fails at compile time, so only the compile line can appear.
constexpr const char* kBrokenFragment = "#version 410 core\nvoid main() { this is not glsl }\n";

// Declared but never given a body: compiles, then fails to link.
constexpr const char* kUnlinkableFragment =
    "#version 410 core\nout vec4 o_Color;\nvec4 Missing();\nvoid main() { o_Color = Missing(); }\n";

// kDetailed logs at ERROR using the {} lines and leaves the plain compile line null; kPlain logs
// at WARN using only the fixed lines. The tests check that only the configured line is logged.
constexpr GlProgramLog kDetailed{LogLevel::ERROR, "Pass: shader compile error: {}", nullptr, "Pass: link error: {}"};
constexpr GlProgramLog kPlain{LogLevel::WARN, nullptr, "Pass: shader compile failed", "Pass: shader link failed"};

class GlStagesGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(16, 16);
        // The GL program entry points must be loaded before any build, or every test stops here.
        ASSERT_TRUE(GlProgramEntryPointsLoaded());
    }
};

} // namespace

TEST_F(GlStagesGlTest, BuildsAWorkingProgramWithoutLogging) {
    LogCapture log;
    GLuint program = BuildGlProgram(kFullScreenVertexShader, kPlainFragment, kDetailed);
    EXPECT_NE(program, 0u);
    // A successful build logs no ERROR line.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    ReleaseGlProgram(program);
}

TEST_F(GlStagesGlTest, ABrokenStageLogsTheRenderersOwnLines) {
    {
        LogCapture log;
        EXPECT_EQ(BuildGlProgram(kFullScreenVertexShader, kBrokenFragment, kDetailed), 0u);
        const std::vector<std::string> errors = log.Messages(LogLevel::ERROR);
        ASSERT_EQ(errors.size(), 1u);
        // rfind at position 0 checks that the message starts with the prefix; the size check shows
        // the driver's text filled the {}.
        EXPECT_EQ(errors[0].rfind("Pass: shader compile error: ", 0), 0u) << errors[0];
        EXPECT_GT(errors[0].size(), std::string("Pass: shader compile error: ").size()) << "the driver's message";
    }
    {
        LogCapture log;
        EXPECT_EQ(BuildGlProgram(kFullScreenVertexShader, kBrokenFragment, kPlain), 0u);
        // With the plain log there is exactly one WARN line, the fixed text, with no driver
        // message.
        EXPECT_EQ(log.Messages(LogLevel::WARN), std::vector<std::string>{"Pass: shader compile failed"});
    }
}

TEST_F(GlStagesGlTest, AFailedLinkLogsTheLinkLine) {
    {
        LogCapture log;
        // The unlinkable stage compiles, so the only line logged is the link failure.
        EXPECT_EQ(BuildGlProgram(kFullScreenVertexShader, kUnlinkableFragment, kPlain), 0u);
        EXPECT_EQ(log.Messages(LogLevel::WARN), std::vector<std::string>{"Pass: shader link failed"});
    }
    {
        LogCapture log;
        EXPECT_EQ(BuildGlProgram(kFullScreenVertexShader, kUnlinkableFragment, kDetailed), 0u);
        const std::vector<std::string> errors = log.Messages(LogLevel::ERROR);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Pass: link error: ", 0), 0u) << errors[0];
    }
}
