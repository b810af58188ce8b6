// Window: size rule, resize bookkeeping, screenshots read back from a real context, and release.
#include "core/GlApi.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "tests/support/GlTestContext.h"

#include <stb_image.h>

#include <gtest/gtest.h>

// Each side is 85% of the desktop, truncated, then capped at 1600x900: 1366x768 gives 1161.1 ->
// 1161 and 652.8 -> 652, and 1920 gives 1632, capped to 1600; a zero desktop side gives 1280x720.
TEST(WindowSizeTest, EightyFivePercentOfTheDesktopCappedAt1600x900) {
    struct Case { int desktopW, desktopH, w, h; };
    const Case cases[] = {
        {2560, 1440, 1600, 900}, {1920, 1080, 1600, 900}, {1600, 900, 1360, 765}, {3840, 2160, 1600, 900},
        {1366, 768, 1161, 652},  {1024, 768, 870, 652},   {0, 0, 1280, 720},      {1920, 0, 1280, 720},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        ComputeWindowSize(c.desktopW, c.desktopH, w, h);
        EXPECT_EQ(w, c.w) << c.desktopW << "x" << c.desktopH;
        EXPECT_EQ(h, c.h) << c.desktopW << "x" << c.desktopH;
    }
}

using WindowTest = GlTestContext;

TEST_F(WindowTest, ResizeKeepsTheInitialHeight) {
    CreateContext(320, 240);
    EXPECT_EQ(m_Window.GetWidth(), 320);
    EXPECT_EQ(m_Window.GetHeight(), 240);
    // OnResize changes the current size, while the initial height stays 240.
    m_Window.OnResize(640, 480);
    EXPECT_EQ(m_Window.GetWidth(), 640);
    EXPECT_EQ(m_Window.GetHeight(), 480);
    EXPECT_EQ(m_Window.GetInitialHeight(), 240);
}

TEST_F(WindowTest, ScreenshotTopRowIsTheFrameTopRow) {
    CreateContext(320, 240);
    // Blue everywhere, red on GL row 1 (the upper row of the 3 x 2 rectangle read at the origin).
    glViewport(0, 0, 320, 240);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits the red clear to x 0 to 2 on GL row 1; GL counts rows up from the bottom,
    // so that is the upper row of the 3x2 read.
    glScissor(0, 1, 3, 1);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const std::string path = "shot.png";
    // The saved PNG's first row must be GL row 1, so the rows are flipped from GL's bottom-up
    // order.
    ASSERT_TRUE(m_Window.SaveScreenshot(path, 3, 2));
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    for (int x = 0; x < 3; ++x) {
        // Row 0 is bytes 0 to 11; row 1 starts at pixel index 3.
        EXPECT_EQ(pixels[x * 4 + 0], 255) << "top row is red";
        EXPECT_EQ(pixels[x * 4 + 2], 0);
        EXPECT_EQ(pixels[(3 + x) * 4 + 0], 0) << "bottom row is blue";
        EXPECT_EQ(pixels[(3 + x) * 4 + 2], 255);
    }
    stbi_image_free(pixels);

    // A zero width is refused.
    EXPECT_FALSE(m_Window.SaveScreenshot("zero.png", 0, 2));
}

TEST_F(WindowTest, FailedScreenshotIsDroppedAndTheFrameStillPresents) {
    CreateContext(64, 64);
    std::vector<std::string> lines;
    const int sink = Logger::AddSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    // The test writes the pending path directly; the later assignment replaces the first, so
    // first.png is never attempted.
    m_Window.m_PendingScreenshotPath = "first.png";
    m_Window.m_PendingScreenshotPath = "missing_folder/second.png";  // a later request replaces the first
    // The first swap attempts the screenshot, fails on the missing folder, logs once and clears
    // the request; the second swap has nothing pending.
    m_Window.SwapBuffers();
    m_Window.SwapBuffers();  // not retried
    Logger::RemoveSink(sink);
    EXPECT_TRUE(m_Window.m_PendingScreenshotPath.empty());
    EXPECT_FALSE(std::filesystem::exists("first.png"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Screenshot failed: missing_folder/second.png");
}

TEST_F(WindowTest, DestroyTwiceReleasesOnceAndLogsTwice) {
    CreateContext(64, 64);
    m_Renderer.Shutdown();
    int destroyedLines = 0;
    const int sink = Logger::AddSink([&](LogLevel, const std::string&, const std::string& m) {
        destroyedLines += m == "Window destroyed" ? 1 : 0;
    });
    // The first Destroy releases the SDL window and GL context and nulls both; the second has
    // nothing left to release but still logs, so the line is counted twice.
    m_Window.Destroy();
    EXPECT_EQ(m_Window.GetSDLWindow(), nullptr);
    EXPECT_EQ(m_Window.GetContext(), nullptr);
    m_Window.Destroy();
    Logger::RemoveSink(sink);
    EXPECT_EQ(destroyedLines, 2);
}
