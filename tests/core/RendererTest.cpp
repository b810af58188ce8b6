// Renderer: the cleared frame, the font choice and the user-interface settings file.
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/Renderer.h"
#include "tests/support/GlTestContext.h"

#include <imgui.h>

#include <gtest/gtest.h>

using RendererTest = GlTestContext;

// BeginFrame clears the back buffer; the expected colour is checked as the bytes 13, 13, 20, 255.
TEST_F(RendererTest, EmptyFrameClearsToDarkBlueGrey) {
    CreateContext(64, 48);
    m_Renderer.BeginFrame(m_Window);
    ImGui::Render();  // close the user-interface frame without presenting, then read the back buffer
    unsigned char pixel[4] = {};
    // Any pixel would do, since the whole frame is cleared; (10,10) lies inside the 64x48 context.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 13);
    EXPECT_EQ(pixel[1], 13);
    EXPECT_EQ(pixel[2], 20);
    EXPECT_EQ(pixel[3], 255);
}

TEST_F(RendererTest, ShutdownWritesSettingsOnceAndOnlyOnce) {
    CreateContext(64, 48);
    m_Renderer.BeginFrame(m_Window);
    m_Renderer.EndFrame(m_Window);
    // The first Shutdown writes imgui.ini into the working folder and leaves the renderer
    // uninitialised.
    m_Renderer.Shutdown();
    EXPECT_TRUE(std::filesystem::exists("imgui.ini"));
    EXPECT_FALSE(m_Renderer.IsInitialized());

    // The file is removed so that any write by a second Shutdown would show; the sink counts every
    // log line.
    std::filesystem::remove("imgui.ini");
    int lines = 0;
    const int sink = Logger::AddSink([&](LogLevel, const std::string&, const std::string&) { ++lines; });
    // A second Shutdown must do nothing: no file and no log line.
    m_Renderer.Shutdown();
    Logger::RemoveSink(sink);
    EXPECT_FALSE(std::filesystem::exists("imgui.ini"));
    EXPECT_EQ(lines, 0);
}

TEST(RendererFontTest, PrefersThePixelFontThenTheFallbacks) {
    TempDir dir;
    ScopedWorkingDir in(dir.Path());
    TempDir install;
    const std::string installFolder = install.Path().string() + "/";

    // The search order is kPixelFontPath, then kFallbackFontFile in the working folder, then
    // kFallbackFontFile in the install folder, and "" when none exists; each step below adds a
    // file that ranks higher.
    EXPECT_EQ(Renderer::ChooseFontPath(installFolder), "");
    WriteTextFile(install.Path() / Renderer::kFallbackFontFile, "font");
    // Written in the system's own separators: "C:\Orvane\..." on Windows.
    EXPECT_EQ(Renderer::ChooseFontPath(installFolder), (install.Path() / Renderer::kFallbackFontFile).string());
    WriteTextFile(Renderer::kFallbackFontFile, "font");
    // A copy in the working folder beats the installed one and is returned as the bare relative
    // name.
    EXPECT_EQ(Renderer::ChooseFontPath(installFolder), Renderer::kFallbackFontFile);
    WriteTextFile(Renderer::kPixelFontPath, "font");
    EXPECT_EQ(Renderer::ChooseFontPath(installFolder), Renderer::kPixelFontPath);
}

TEST_F(RendererTest, MissingFontsFallBackToTheBuiltInFontWithAWarning) {
    std::vector<std::string> warnings;
    // The sink is added before CreateContext so it catches the warning logged while the renderer
    // is set up; only WARN lines are kept.
    const int sink = Logger::AddSink([&](LogLevel level, const std::string&, const std::string& m) {
        if (level == LogLevel::WARN) warnings.push_back(m);
    });
    CreateContext(64, 48);  // the fixture's working folder has no fonts
    Logger::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Could not load custom font, using default ImGui font.");
}
