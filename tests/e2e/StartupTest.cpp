// End to end: the real game starts under X, loads its data tables, enters its world, takes a
// screenshot from the key and shuts down cleanly on SIGTERM; a broken video driver or a missing
// required data table ends it with exit code 1, a missing plant table only disables planting.
#include "tests/support/GameProcess.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace {

// A game whose working folder holds a copy of the shipped data folder (which the test may change).
std::filesystem::path CopyData(GameProcess& game) {
    const std::filesystem::path data = game.WorkDir() / "data";
    std::filesystem::remove(data);  // the link to the repository's data folder
    std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data", data,
                          std::filesystem::copy_options::recursive);
    return data;
}

// Index of the first message at or after `from` that contains text, or -1.
int FindMessage(const std::vector<std::string>& messages, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(messages.size()); ++i) {
        if (messages[i].find(text) != std::string::npos) return i;
    }
    return -1;
}

// Checks that every text appears, in this order.
void ExpectInOrder(const std::vector<std::string>& messages, const std::vector<std::string>& texts) {
    int at = 0;
    for (const std::string& text : texts) {
        const int found = FindMessage(messages, text, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << text;
        at = found + 1;
    }
}

} // namespace

TEST(StartupTest, StartsDrawsScreenshotsAndQuitsCleanly) {
    GameProcess game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine("Entering main loop...")) << game.Log();
    ExpectInOrder(game.LogMessages(), {"Logging system initialized", "=== Orvane Engine v0.1.0 ===", "ZERIVAN",
                                       "Demo build: Steam integration compiled out.", "SDL3 initialized",
                                       "Creating window: 1600x900 \"ZERIVAN Demo\"", "Window created successfully",
                                       "Initializing renderer...",
                                       "Successfully loaded custom font from: data/fonts/pixel.ttf",
                                       "Renderer initialized (OpenGL + Dear ImGui)",
                                       "MaterialDatabase: Loaded ", "MaterialTextureAtlas: loaded ",
                                       "ToolDatabase: Loaded 17 tools from data/tools.json",
                                       "StructureDatabase: loaded ", "PlantDatabase: loaded ",
                                       "[ItemIconAtlas] Loaded ", "[LurrinUI] Loaded tilesheet ",
                                       "[RadarIcons] Loaded 6/6 radar icons", "CaveWorldGenerator: ",
                                       "Using CaveWorldGenerator (seed 42)", "EditorLayout initialized.",
                                       "CreatureSpriteSheet: ",
                                       "WorldRenderer initialized", "Entering main loop..."});
    {
        const auto messages = game.LogMessages();
        // Every shipped tile is the placeholder its manifest records, and every looked-up name exists.
        const int atlas = FindMessage(messages, "MaterialTextureAtlas: loaded ");
        ASSERT_GE(atlas, 0);
        EXPECT_NE(messages[atlas].find("(0 custom)"), std::string::npos) << messages[atlas];
        EXPECT_NE(FindMessage(messages, "materials from data/materials.json"), -1);
        EXPECT_EQ(FindMessage(messages, "not found"), -1) << game.Log();
        EXPECT_EQ(FindMessage(messages, "MaterialTextureAtlas: failed"), -1) << game.Log();
        // The shipped pixel font, not a fallback and not the built-in one.
        EXPECT_EQ(FindMessage(messages, "Could not load custom font"), -1) << game.Log();
    }

    const GameScreenshot shot = game.TakeScreenshot();
    ASSERT_FALSE(shot.pixels.empty());
    EXPECT_EQ(shot.width, 1600);
    EXPECT_EQ(shot.height, 900);
    // Nothing but air high above the spawn point: the top corners show the clear colour (13, 13, 20).
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{1594, 5}}) {
        const Rgb p = shot.At(x, y);
        EXPECT_EQ(p[0], 13);
        EXPECT_EQ(p[1], 13);
        EXPECT_EQ(p[2], 20);
    }

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const auto messages = game.LogMessages();
    ExpectInOrder(messages, {"Main loop ended", "Shutting down application...", "WorldRenderer shut down",
                             "Renderer shut down", "Window destroyed", "Application shut down cleanly",
                             "Window destroyed"});
    EXPECT_EQ(messages.back(), "Window destroyed");
}

TEST(StartupTest, UnusableVideoDriverFailsWithExitCodeOne) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"SDL_VIDEO_DRIVER", "nonexistent"}}));
    EXPECT_EQ(game.WaitForExit(), 1);
    const auto messages = game.LogMessages();
    ExpectInOrder(messages, {"Failed to initialize SDL3 with audio support: ", "Application initialization failed!",
                             "Shutting down application...", "Application shut down cleanly"});
    EXPECT_EQ(FindMessage(messages, "Entering main loop..."), -1);
}

TEST(StartupTest, EscapeInTheGameDoesNotEndTheProgram) {
    GameProcess game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    for (int press = 0; press < 3; ++press) ASSERT_TRUE(game.PressKey("Escape"));
    EXPECT_EQ(game.WaitForExit(std::chrono::seconds(2)), -1) << "Escape ended the game";
    EXPECT_EQ(game.Log().find("Main loop ended"), std::string::npos);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(StartupTest, MissingDataTableFailsWithExitCodeOne) {
    struct Case {
        const char* missingFile;  // removed from a copy of the shipped data folder
        const char* failure;      // the start-up line that names it
    };
    for (const Case c : {Case{"materials.json", "Failed to load materials"},
                         Case{"tools.json", "Failed to load tools"},
                         Case{"structures.json", "Failed to load structures"}}) {
        SCOPED_TRACE(c.missingFile);
        GameProcess game;
        std::filesystem::remove(CopyData(game) / c.missingFile);

        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.WaitForExit(), 1);
        const auto messages = game.LogMessages();
        ExpectInOrder(messages, {c.failure, "Application initialization failed!", "Shutting down application...",
                                 "Application shut down cleanly"});
        EXPECT_EQ(FindMessage(messages, "Entering main loop..."), -1);
    }
}

TEST(StartupTest, AMissingPlantTableOnlyDisablesPlanting) {
    GameProcess game;
    std::filesystem::remove(CopyData(game) / "plants.json");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    ExpectInOrder(game.LogMessages(), {"PlantDatabase: cannot open data/plants.json",
                                       "PlantDatabase failed to load \xE2\x80\x94 planting disabled.",
                                       "Entering main loop..."});
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
