// SceneLoader::Save: the descriptor merged into the scene file with every other key kept, the
// written text's exact form, a missing or broken file started afresh (the broken one kept as
// "<path>.bak"), and a file that cannot be written reported as a failure with the old file whole.
#include "persistence/SceneLoader.h"

#include "core/platform/Platform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

nlohmann::json ReadJson(const std::string& path) {
    return nlohmann::json::parse(ReadTextFile(path), nullptr, false);
}

SceneDescriptor SceneWithZoom(float zoom) {
    SceneDescriptor scene;
    scene.cameraZoom = zoom;
    return scene;
}

} // namespace

TEST(SceneLoaderTest, SavingMergesTheDescriptorAndKeepsEveryOtherKey) {
    TempDir dir("orvane-scene");
    const std::string path = dir.File("default.scene.json");
    WriteTextFile(path, R"({"name": "Old", "seed": 42, "camera_zoom": 3.0, "background_texture": "bg.png",
                            "ui_elements": [{"id": "kept"}], "spawn": {"x": 1.0, "note": "mine"},
                            "fog": {"colour": "grey"}, "sprites": [{"asset": "gone"}],
                            "world_settings": {"gravity": 9.5}})");
    LogCapture log;
    ASSERT_TRUE(SceneLoader::Save(path, SceneWithZoom(4.5f)));
    const std::string text = ReadTextFile(path);
    const nlohmann::json root = nlohmann::json::parse(text);
    EXPECT_EQ(root["camera_zoom"], 4.5);
    EXPECT_EQ(root["name"], "Default");
    EXPECT_EQ(root["world_settings"]["gravity"], 9.5);  // a key the descriptor does not own
    EXPECT_EQ(root["spawn"]["note"], "mine");            // groups merge key by key
    EXPECT_EQ(root["spawn"]["x"], 0.0);
    EXPECT_EQ(root["fog"]["colour"], "grey");
    EXPECT_EQ(root["fog"]["opacity"], 1.0);
    EXPECT_EQ(root["background_texture"], "bg.png");     // an empty background keeps the file's
    EXPECT_EQ(root["ui_elements"][0]["id"], "kept");     // no elements keep the file's
    EXPECT_EQ(root["sprites"], nlohmann::json::array()); // lists are rewritten, empty ones too
    EXPECT_EQ(root["enemies"], nlohmann::json::array());
    EXPECT_EQ(root["bats"], nlohmann::json::array());
    for (const char* group : {"daynight", "weather", "god_rays"}) EXPECT_TRUE(root[group].is_object()) << group;
    EXPECT_EQ(text, root.dump(2)) << "sorted keys, indented by 2, no newline at the end";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SceneLoader: scene saved to '" + path + "'"), 1);
}

TEST(SceneLoaderTest, AMissingFileStartsAfreshAndABrokenOneIsKeptAsBackup) {
    for (const char* before : {"", "{ broken", "[1, 2, 3]", R"({"seed": "x", "mine": 1})"}) {
        SCOPED_TRACE(before);
        TempDir dir("orvane-scene");
        const std::string path = dir.File("default.scene.json");
        if (*before) WriteTextFile(path, before);
        ASSERT_TRUE(SceneLoader::Save(path, SceneWithZoom(2.0f)));
        const nlohmann::json root = ReadJson(path);
        ASSERT_TRUE(root.is_object());
        EXPECT_EQ(root["camera_zoom"], 2.0);
        EXPECT_FALSE(root.contains("mine")) << "nothing of an unreadable file is merged";
        SceneDescriptor loaded;
        EXPECT_TRUE(SceneLoader::Load(path, loaded));
        if (*before) EXPECT_EQ(ReadTextFile(path + ".bak"), before);
        else EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    }
}

TEST(SceneLoaderTest, AFileThatCannotBeWrittenIsAnErrorAndTheOldFileStays) {
    TempDir dir("orvane-scene");
    LogCapture log;
    // The folder it would go into does not exist.
    const std::string missing = dir.File("missing/default.scene.json");
    EXPECT_FALSE(SceneLoader::Save(missing, SceneWithZoom(2.0f)));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader::Save: cannot write '" + missing + "'"), 1);

    // The write fails half-way: the old scene stays byte for byte, nothing half-written remains.
    const std::string path = dir.File("default.scene.json");
    WriteTextFile(path, R"({"camera_zoom": 3.0})");
    Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::Write);
    EXPECT_FALSE(SceneLoader::Save(path, SceneWithZoom(2.0f)));
    Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::None);
    EXPECT_EQ(ReadTextFile(path), R"({"camera_zoom": 3.0})");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader::Save: cannot write '" + path + "'"), 1);
    EXPECT_EQ(log.Count(LogLevel::INFO, "scene saved"), 0);

    // A folder stands where the file goes: it is neither replaced nor left with a temporary file.
    const std::string taken = dir.File("taken.scene.json");
    std::filesystem::create_directories(std::filesystem::path(taken) / "inside");
    EXPECT_FALSE(SceneLoader::Save(taken, SceneWithZoom(2.0f)));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(taken) / "inside"));
    EXPECT_FALSE(std::filesystem::exists(taken + ".tmp"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader::Save: cannot write '" + taken + "'"), 1);
}
