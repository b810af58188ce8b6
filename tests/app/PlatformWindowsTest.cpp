// Platform on Windows: the shell really starts what it is asked to open, and a failure is logged.
#include "app/Logger.h"
#include "app/platform/Platform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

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
    std::vector<std::string> warnings;
    const int sink = Logger::AddSink([&](LogLevel level, const std::string&, const std::string& message) {
        if (level == LogLevel::WARN) warnings.push_back(message);
    });
    EXPECT_FALSE(Platform::OpenWithDesktop("no such file.txt"));
    Logger::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Platform: cannot open " + (fs::current_path() / "no such file.txt").string() +
                                    " (shell error ", 0),
              0u)
        << warnings[0];
}
