// Screenshot requests: file naming and an unusable folder.
#include "core/Screenshot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(ScreenshotTest, PathCarriesTheLocalTimeStamp) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 11;
    time.tm_hour = 14;
    time.tm_min = 5;
    time.tm_sec = 9;
    EXPECT_EQ(Screenshot::PathFor(time), "screenshots/screenshot_20261211_140509.png");
}

TEST(ScreenshotTest, CreatesTheFolderOrDeclinesWithoutThrowing) {
    TempDir dir;
    ScopedWorkingDir in(dir.Path());
    const std::string path = Screenshot::RequestPath();
    EXPECT_EQ(path.rfind("screenshots/screenshot_", 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::is_directory("screenshots"));

    // A file where the folder should be: no request, no exception.
    std::filesystem::remove_all("screenshots");
    WriteTextFile("screenshots", "not a folder");
    EXPECT_EQ(Screenshot::RequestPath(), "");
}
