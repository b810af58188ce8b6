// Platform on Windows: the shell really starts what it is asked to open, and a failure is logged.
#include "core/platform/Platform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PlatformWindowsTest, OpenStartsTheProgramAssociatedWithTheFile) {
    TempDir dir;
    ScopedWorkingDir in(dir.Path());
    // A command script is opened by running it: it leaves a file behind as proof.
    const fs::path proof = fs::current_path() / "opened.txt";
    WriteTextFile("open me.cmd", "@echo opened> \"" + proof.string() + "\"\r\n");

    ASSERT_TRUE(Platform::OpenWithDesktop("open me.cmd"));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(proof) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(proof));
}

TEST(PlatformWindowsTest, OpeningAMissingFileFailsWithOneWarning) {
    TempDir dir;
    ScopedWorkingDir in(dir.Path());
    const LogCapture log;
    EXPECT_FALSE(Platform::OpenWithDesktop("no such file.txt"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::WARN);
    const std::string expected = "Platform: cannot open " + (fs::current_path() / "no such file.txt").string();
    EXPECT_EQ(log.Lines()[0].message.rfind(expected + " (shell error ", 0), 0u) << log.Lines()[0].message;
}
