// Platform on Linux: the preference-path fallback and the desktop opener, run through a stand-in
// "xdg-open" on PATH that writes down the arguments it was given.
#include "core/platform/Platform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedSdlVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PlatformLinuxTest, PrefPathFallsBackToSavesWithoutAHome) {
    ScopedSdlVariable home("HOME", std::nullopt);
    ScopedSdlVariable dataHome("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(Platform::PrefPath(), "saves/");
}

class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        m_PreviousPath = path ? path : "";
        m_Args = m_Bin.Path() / "args.txt";
        // Written to a temporary name and renamed, so the test never reads half a list.
        WriteTextFile(m_Bin.Path() / "xdg-open",
                      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + m_Args.string() +
                          ".tmp'\n/bin/mv '" + m_Args.string() + ".tmp' '" + m_Args.string() + "'\n");
        chmod((m_Bin.Path() / "xdg-open").c_str(), 0755);
        m_InWorkDir = std::make_unique<ScopedWorkingDir>(m_WorkDir.Path());
    }

    void TearDown() override {
        setenv("PATH", m_PreviousPath.c_str(), 1);
        m_InWorkDir.reset();
    }

    void UseOpenerFolder(const fs::path& folder) { setenv("PATH", folder.c_str(), 1); }

    // The arguments the stand-in received, one per line; empty when it did not run in time.
    std::vector<std::string> WaitForArguments() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(m_Args) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
        std::vector<std::string> lines;
        std::istringstream in(ReadTextFile(m_Args));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempDir m_Bin{"orvane-bin"};
    TempDir m_WorkDir{"orvane-work"};
    std::unique_ptr<ScopedWorkingDir> m_InWorkDir;
    fs::path m_Args;
    std::string m_PreviousPath;
};

TEST_F(DesktopOpenerTest, OpenPassesTheAbsolutePathAsOneUninterpretedArgument) {
    UseOpenerFolder(m_Bin.Path());
    // An option of the opener, then everything a shell would act on.
    const std::string name = "--help odd name; touch pwned $(touch pwned) `touch pwned` 'q\" *.txt";
    ASSERT_TRUE(Platform::OpenWithDesktop(name));
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{(fs::current_path() / name).string()});
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(DesktopOpenerTest, ShowInFileManagerOpensTheFolderHoldingTheFile) {
    UseOpenerFolder(m_Bin.Path());
    ASSERT_TRUE(Platform::ShowInFileManager("data/sprites/player_sheet.png"));
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{(fs::current_path() / "data" / "sprites").string()});
}

TEST_F(DesktopOpenerTest, WithoutAnOpenerNothingStartsAndOneWarningIsLogged) {
    UseOpenerFolder(m_WorkDir.Path());  // no xdg-open there
    const LogCapture log;
    EXPECT_FALSE(Platform::OpenWithDesktop("notes.txt"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::WARN);
    EXPECT_EQ(log.Lines()[0].message,
              "Platform: cannot open " + (fs::current_path() / "notes.txt").string() + ": xdg-open not found");
}
