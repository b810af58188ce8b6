// SceneLoader::Save: the zoom merged into the scene file, every other key kept, a missing or
// broken file started afresh, and a file that cannot be written reported as a failure.
#include "persistence/SceneLoader.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

SceneDescriptor SceneWithZoom(float zoom) {
    SceneDescriptor scene;
    scene.cameraZoom = zoom;
    return scene;
}

} // namespace

TEST(SceneLoaderTest, SavingMergesTheZoomAndKeepsEveryOtherKey) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("default.scene.json");
    WriteTextFile(path, R"({"name": "Default", "seed": 42, "camera_zoom": 3.0,
                            "sprites": [{"id": 1}], "world_settings": {"gravity": 9.5}})");
    ASSERT_TRUE(SceneLoader::Save(path, SceneWithZoom(4.5f)));
    const std::string text = ReadText(path);
    const nlohmann::json root = nlohmann::json::parse(text);
    EXPECT_FLOAT_EQ(root["camera_zoom"].get<float>(), 4.5f);
    EXPECT_EQ(root["name"], "Default");
    EXPECT_EQ(root["seed"], 42);
    EXPECT_EQ(root["sprites"][0]["id"], 1);
    EXPECT_EQ(root["world_settings"]["gravity"], 9.5);
    EXPECT_EQ(text, root.dump(2) + "\n") << "indented by 2";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SceneLoaderTest, AMissingOrBrokenFileCountsAsEmpty) {
    for (const char* before : {"", "{ broken", "[1, 2, 3]"}) {
        TempDir dir("orvane-scene");
        const std::string path = dir.File("default.scene.json");
        if (*before) WriteTextFile(path, before);
        ASSERT_TRUE(SceneLoader::Save(path, SceneWithZoom(2.0f))) << before;
        const nlohmann::json root = nlohmann::json::parse(ReadText(path));
        EXPECT_EQ(root, nlohmann::json({{"camera_zoom", 2.0}})) << before;
    }
}

TEST(SceneLoaderTest, AFileThatCannotBeWrittenIsAnErrorAndTheOldFileStays) {
    TempDir dir("orvane-scene");
    LogCapture log;
    // The folder it would go into does not exist.
    EXPECT_FALSE(SceneLoader::Save(dir.File("missing/default.scene.json"), SceneWithZoom(2.0f)));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader: cannot write scene file "), 1);

    // A folder stands where the file goes: the rename fails, nothing half-written is left behind.
    const std::string path = dir.File("taken.scene.json");
    std::filesystem::create_directories(std::filesystem::path(path) / "inside");
    EXPECT_FALSE(SceneLoader::Save(path, SceneWithZoom(2.0f)));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader: cannot write scene file "), 2);
}
