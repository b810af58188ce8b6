// Platform: the services every system offers alike, run on each system the game is built for.
#include "core/platform/Platform.h"
#include "tests/support/ScopedSdlVariable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(PlatformTest, PrefPathIsAPerUserFolderThatExists) {
    // Keeps a Linux run out of the real home; Windows takes the folder from the shell instead.
    TempDir home;
    ScopedSdlVariable dataHome("XDG_DATA_HOME", home.Path().string());

    const std::string path = Platform::PrefPath();
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    ASSERT_GT(path.size(), 15u) << path;
    EXPECT_EQ(path.substr(path.size() - 15), sep + "Orvane" + sep + "Orvane" + sep) << path;
    EXPECT_TRUE(fs::is_directory(path)) << path;
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
}

TEST(PlatformTest, ExplorerSelectsTheAbsolutePathInNativeSeparators) {
    TempDir dir;
    ScopedWorkingDir in(dir.Path());
    const fs::path expected = fs::current_path() / "data" / "sprites" / "player sheet.png";

    EXPECT_EQ(Platform::ExplorerSelectArguments("data/sprites/player sheet.png"),
              "/select,\"" + expected.string() + "\"");
    EXPECT_EQ(Platform::ExplorerSelectArguments(expected.string()), "/select,\"" + expected.string() + "\"");
    EXPECT_EQ(Platform::NativeAbsolutePath("data/sprites/player sheet.png"), expected.string());
}

// A file whose name is outside ASCII (and outside any Windows code page: the name mixes two
// scripts) opens by its UTF-8 path; an empty or missing path gives no file.
TEST(PlatformTest, OpensFilesByTheirUtf8Path) {
    TempDir dir;
    const fs::path file = dir.Path() / fs::path(std::u8string(u8"b\u00e4ume-\u97f3.bin"));
    WriteTextFile(file, "abc");
    const std::u8string wide = file.u8string();
    const std::string utf8(reinterpret_cast<const char*>(wide.data()), wide.size());

    std::FILE* opened = Platform::OpenFileForReading(utf8);
    ASSERT_NE(opened, nullptr) << utf8;
    char bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof(bytes), opened), 3u);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    std::fclose(opened);

    EXPECT_EQ(Platform::OpenFileForReading(""), nullptr);
    EXPECT_EQ(Platform::OpenFileForReading((dir.Path() / "missing.bin").string()), nullptr);
}
