// End to end: the real game starts under X, loads its data tables, builds its sounds, enters its
// world, takes a screenshot from the key and shuts down cleanly on SIGTERM; a broken video driver
// or a missing required data table ends it with exit code 1, a missing plant table only disables
// planting and a missing sound device only silences the game. What the sound device receives is
// captured through SDL's disk driver.
#include "audio/SFXManager.h"
#include "audio/SoundCatalogue.h"

#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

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

int CountMessages(const std::vector<std::string>& messages, const std::string& text) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& message) {
        return message.find(text) != std::string::npos;
    }));
}

int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The sound lines of a start-up without sound files: the device, then every sound of the
// catalogue, in its order, from its synthesized takes.
std::vector<std::string> SoundStartupMessages() {
    std::vector<std::string> lines{"SFX: Audio device opened successfully (ID="};
    for (const SoundRegistration& sound : SoundCatalogue::Registrations()) {
        lines.push_back("SFX: Could not load '" + sound.name + "' from 'data/sfx/" + sound.name +
                        ".ogg', generated procedural fallback (5 takes)");
    }
    return lines;
}

// The messages of the sound effects ("SFX: ...") logged before the main loop.
std::vector<std::string> SoundMessagesBeforeMainLoop(const std::vector<std::string>& messages) {
    std::vector<std::string> sound;
    for (const std::string& message : messages) {
        if (message == "Entering main loop...") break;
        if (message.rfind("SFX: ", 0) == 0) sound.push_back(message);
    }
    return sound;
}

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof(sample))) samples.push_back(sample);
    return samples;
}

} // namespace

TEST(StartupTest, StartsDrawsScreenshotsAndQuitsCleanly) {
    GameProcess game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine("Entering main loop...")) << game.Log();
    std::vector<std::string> startup{"Logging system initialized", "=== Orvane Engine v0.1.0 ===", "ZERIVAN",
                                     "Demo build: Steam integration compiled out.", "SDL3 initialized",
                                     "Creating window: 1600x900 \"ZERIVAN Demo\"", "Window created successfully",
                                     "Initializing renderer...",
                                     "Successfully loaded custom font from: data/fonts/pixel.ttf",
                                     "Renderer initialized (OpenGL + Dear ImGui)",
                                     "MaterialDatabase: Loaded ", "MaterialTextureAtlas: loaded ",
                                     "ToolDatabase: Loaded 17 tools from data/tools.json",
                                     "StructureDatabase: loaded ", "PlantDatabase: loaded ",
                                     "[ItemIconAtlas] Loaded ", "[LurrinUI] Loaded tilesheet ",
                                     "[RadarIcons] Loaded 6/6 radar icons", "HeldSpriteLoader: loaded ",
                                     "CaveWorldGenerator: ",
                                     "Using CaveWorldGenerator (seed 42)", "EditorLayout initialized.",
                                     "CreatureSpriteSheet: ",
                                     "WorldRenderer initialized"};
    const std::vector<std::string> sound = SoundStartupMessages();
    startup.insert(startup.end(), sound.begin(), sound.end());
    startup.push_back("Entering main loop...");
    ExpectInOrder(game.LogMessages(), startup);
    {
        const auto messages = game.LogMessages();
        // The sound lines are those and no others: the device, then one warning per sound.
        const std::vector<std::string> soundLines = SoundMessagesBeforeMainLoop(messages);
        ASSERT_EQ(soundLines.size(), SoundCatalogue::kSoundCount + 1u) << game.Log();
        for (std::size_t i = 1; i < soundLines.size(); ++i) EXPECT_EQ(soundLines[i], sound[i]);
        // Each sound without a file is a warning.
        EXPECT_EQ(CountOccurrences(game.Log(), "[WARN ] SFX: Could not load '"), SoundCatalogue::kSoundCount);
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

    // The first frame is the splash screen's; the world is there once the splash has handed over.
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    const GameScreenshot shot = game.TakeScreenshot();
    ASSERT_FALSE(shot.pixels.empty());
    EXPECT_EQ(shot.width, 1600);
    EXPECT_EQ(shot.height, 900);
    // Nothing but air high above the spawn point: the top corners show the midnight sky (3, 3, 15)
    // under the night's darkness, all but black with a trace of blue, alike on both sides.
    const Rgb left = shot.At(5, 5);
    EXPECT_EQ(left, shot.At(1594, 5));
    EXPECT_LE(left[0], 1);
    EXPECT_LE(left[1], 1);
    EXPECT_GE(left[2], 1);
    EXPECT_LE(left[2], 4);

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const auto messages = game.LogMessages();
    ExpectInOrder(messages, {"Main loop ended", "Shutting down application...", "SFX: Cleanly shut down",
                             "WorldRenderer shut down", "Renderer shut down", "Window destroyed",
                             "Application shut down cleanly", "Window destroyed"});
    EXPECT_EQ(messages.back(), "Window destroyed");
    // Shutdown closes the device; the manager's destructor then finds nothing left to stop.
    EXPECT_EQ(CountMessages(messages, "SFX: Cleanly shut down"), 1);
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
        int step;                 // the start-up step that fails
    };
    for (const Case c : {Case{"materials.json", "Failed to load materials", 10},
                         Case{"tools.json", "Failed to load tools", 12},
                         Case{"structures.json", "Failed to load structures", 13}}) {
        SCOPED_TRACE(c.missingFile);
        GameProcess game;
        std::filesystem::remove(CopyData(game) / c.missingFile);

        ASSERT_TRUE(game.Start({}, {{"ORVANE_TRACE_STARTUP", "1"}}));
        EXPECT_EQ(game.WaitForExit(), 1);
        const auto messages = game.LogMessages();
        ExpectInOrder(messages, {"Start-up step " + std::to_string(c.step - 1) + ": ", c.failure,
                                 "Application initialization failed!", "Shutting down application...",
                                 "Application shut down cleanly"});
        EXPECT_EQ(FindMessage(messages, "Entering main loop..."), -1);
        // Start-up stopped at the failing step: no later step ran.
        for (int step = c.step; step <= 38; ++step) {
            EXPECT_EQ(FindMessage(messages, "Start-up step " + std::to_string(step) + ": "), -1) << step;
        }
        EXPECT_EQ(FindMessage(messages, "SceneLoader: "), -1);
        EXPECT_EQ(FindMessage(messages, "Game mode \xE2\x80\x94 entering splash screen."), -1);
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

// Without a sound device (the disk driver writing into a folder that does not exist) the game
// logs one error, registers no sound, and plays on silent.
TEST(StartupTest, AMissingSoundDeviceOnlySilencesTheGame) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"SDL_AUDIO_DRIVER", "disk"},
                                {"SDL_AUDIO_DISK_OUTPUT_FILE", (game.WorkDir() / "missing" / "out.raw").string()}}));
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);

    const auto messages = game.LogMessages();
    ExpectInOrder(messages, {"WorldRenderer initialized", "SFX: Failed to open default audio device: ",
                             "Entering main loop...", "Scene transition: Loading -> InGame (Play mode)",
                             "Application shut down cleanly"});
    EXPECT_EQ(CountMessages(messages, "SFX: "), 1) << game.Log();
    EXPECT_EQ(CountOccurrences(game.Log(), "[ERROR] SFX: Failed to open default audio device: "), 1);
}

// What the sound device receives during one start-up, captured by SDL's disk driver (16-bit stereo
// at 44100 Hz, here at four times real speed): the splash stinger at the master volume in both
// channels, and silence before and after it.
TEST(StartupTest, TheSoundOfAStartUpIsTheSplashStingerAlone) {
    const auto& catalogue = SoundCatalogue::Registrations();
    const auto stingerSound = std::find_if(catalogue.begin(), catalogue.end(),
                                           [](const SoundRegistration& s) { return s.name == "splash_stinger"; });
    ASSERT_NE(stingerSound, catalogue.end());
    // The stinger is a steady tone that draws nothing from the sound randomness, so all of its
    // takes are this one, whichever the game picks.
    const SoundTake stinger = stingerSound->generator();
    ASSERT_EQ(stingerSound->generator(), stinger);
    // Its first sample is loud enough that the capture's first sound is where it begins.
    ASSERT_FALSE(stinger.empty());
    ASSERT_GT(std::abs(stinger[0]), 100);

    GameProcess game;
    const std::filesystem::path capture = game.WorkDir() / "capture.raw";
    ASSERT_TRUE(game.Start({}, {{"SDL_AUDIO_DRIVER", "disk"},
                                {"SDL_AUDIO_DISK_OUTPUT_FILE", capture.string()},
                                {"SDL_AUDIO_DISK_TIMESCALE", "0.25"}}));
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    // The device writes silence from the moment it opens; wait for the stinger and a second of
    // silence behind it.
    std::vector<std::int16_t> frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        frames = ReadSamples(capture);
        const auto first = std::find_if(frames.begin(), frames.end(), [](std::int16_t s) { return s != 0; });
        const std::size_t start = static_cast<std::size_t>(first - frames.begin());
        if (first != frames.end() && frames.size() >= start + (stinger.size() + 44100) * 2) break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no stinger in " << frames.size() << " samples";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);

    frames = ReadSamples(capture);
    std::size_t start = 0;
    while (start < frames.size() && frames[start] == 0) ++start;
    ASSERT_EQ(start % 2, 0u) << "the stinger does not begin on a left sample";
    ASSERT_LE(start + stinger.size() * 2, frames.size());
    // SDL mixes in float and converts back to 16 bits: within one step of the exact value.
    for (std::size_t i = 0; i < stinger.size(); ++i) {
        const float expected = static_cast<float>(stinger[i]) * SFXManager::kMasterVolume;
        ASSERT_NEAR(frames[start + 2 * i], expected, 1.0f) << i;
        ASSERT_NEAR(frames[start + 2 * i + 1], expected, 1.0f) << i;
    }
    for (std::size_t i = start + stinger.size() * 2; i < frames.size(); ++i) ASSERT_EQ(frames[i], 0) << i;
}

// Every step of start-up in its order, each line of the steps where it belongs, the splash state,
// then the main loop and the world build that the splash hands over to.
TEST(StartupTest, TracedStartUpRunsEveryStepInOrderIntoTheSplashAndTheWorld) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TRACE_STARTUP", "1"}}));
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    // After each step, the lines that step logs.
    const std::vector<std::pair<int, std::vector<std::string>>> steps{
        {1, {"Logging system initialized"}},
        {2, {"=== Orvane Engine v0.1.0 ==="}},
        {3, {"ZERIVAN"}},
        {4, {"Demo build: Steam integration compiled out."}},
        {5, {"SDL3 initialized"}},
        {6, {}},
        {7, {"Creating window: 1600x900 \"ZERIVAN Demo\"", "Renderer initialized (OpenGL + Dear ImGui)"}},
        {8, {}},
        {9, {}},
        {10, {"MaterialDatabase: Loaded "}},
        {11, {"MaterialTextureAtlas: loaded "}},
        {12, {"ToolDatabase: Loaded "}},
        {13, {"StructureDatabase: loaded "}},
        {14, {"PlantDatabase: loaded "}},
        {15, {"[ItemIconAtlas] Loaded ", "[LurrinUI] Loaded tilesheet ", "[RadarIcons] Loaded ", "HeldSpriteLoader: loaded "}},
        {16, {"SceneLoader: loaded 'Default' (type=game, generator=cave, seed=42, ", "SceneLoader: loaded 'Splash'",
              "SceneLoader: loaded 'Main Menu'", "SceneLoader: loaded 'Load Session'"}},
        {17, {}},
        {18, {"Texture loaded: data/textures/zerivan_splash.png (640x360, texID="}},
        {19, {"Texture loaded: data/textures/amulets/amulet_0_strip.png (96x16, texID=",
              "Texture loaded: data/textures/amulets/amulet_6_strip.png (96x16, texID="}},
        {20, {"Texture loaded: data/textures/main_menu_bg.png (640x360, texID=",
              "Texture loaded: data/textures/load_session_bg.png (640x360, texID="}},
        {21, {}},
        {22, {"Using CaveWorldGenerator (seed 42)"}},
        {23, {"Dry/flat spawn: requested X=128, chosen X="}},
        {24, {"EditorLayout initialized."}},
        {25, {"WorldRenderer initialized"}},
        {26, {}},
        {31, {}},
        {32, {}},
        {33, {}},
        {34, {}},
        {35, {}},
        {36, {"SFX: Audio device opened successfully (ID="}},
        {37, {}},
        {38, {"Game mode \xE2\x80\x94 entering splash screen."}},
    };
    std::vector<std::string> expected;
    for (const auto& [step, lines] : steps) {
        expected.insert(expected.end(), lines.begin(), lines.end());
        expected.push_back("Start-up step " + std::to_string(step) + ": ");
    }
    expected.insert(expected.end(), {"Entering main loop...", "Preloaded 9 chunks around spawn",
                                     "World systems initialized \xE2\x80\x94 scene 'Default'",
                                     "Scene transition: Loading -> InGame (Play mode)"});
    const auto messages = game.LogMessages();
    ExpectInOrder(messages, expected);
    // Each step is traced once, and nothing warns on a start with everything shipped in place.
    for (int step = 1; step <= 38; ++step) {
        EXPECT_LE(CountMessages(messages, "Start-up step " + std::to_string(step) + ": "), 1) << step;
    }
    EXPECT_EQ(CountOccurrences(game.Log(), "[WARN ] Failed to load texture"), 0);
    EXPECT_EQ(CountOccurrences(game.Log(), "[WARN ] SceneLoader"), 0);
    // With the front end skipped (as the tests start the game), the splash hands over to the world
    // build without a transition line of its own.
    EXPECT_EQ(FindMessage(messages, "Scene transition: Splash"), -1);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

// Optional files: without any one of them the game names it in its owner's warning, still reaches
// the splash screen and the world, and ends normally.
TEST(StartupTest, AMissingOptionalFileOnlyWarns) {
    struct Case {
        const char* missing;  // under data/
        const char* warning;  // the owner's line
    };
    for (const Case c : {Case{"plants.json", "PlantDatabase failed to load \xE2\x80\x94 planting disabled."},
                         Case{"player_anim.json", "PlayerAnimTiming: 'data/player_anim.json' not found"},
                         Case{"scenes/default.scene.json",
                              "SceneLoader: 'data/scenes/default.scene.json' not found \xE2\x80\x94 using built-in defaults."},
                         Case{"scenes/main_menu.scene.json", "SceneLoader: 'data/scenes/main_menu.scene.json' not found"},
                         Case{"textures/zerivan_splash.png", "Failed to load texture: data/textures/zerivan_splash.png"},
                         Case{"textures/load_session_bg.png", "Failed to load texture: data/textures/load_session_bg.png"},
                         Case{"textures/amulets/amulet_4_strip.png",
                              "Failed to load texture: data/textures/amulets/amulet_4_strip.png"}}) {
        SCOPED_TRACE(c.missing);
        GameProcess game;
        LinkDataWithout(game.WorkDir(), {c.missing});
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
        game.Signal(SIGTERM);
        EXPECT_EQ(game.WaitForExit(), 0);
        const auto messages = game.LogMessages();
        ExpectInOrder(messages, {c.warning, "Game mode \xE2\x80\x94 entering splash screen.", "Entering main loop...",
                                 "Application shut down cleanly"});
        EXPECT_EQ(CountOccurrences(game.Log(), std::string("[WARN ] ") + c.warning), 1) << game.Log();
    }
}
