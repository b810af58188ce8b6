// End to end: into the world and out. A fresh world logs its entry in order and starts where its
// seed says; F5 saves the current slot and F9 loads it back through the loading state; with the
// console's text field focused F5 and F12 do nothing; E with an empty bag says so; closing the
// window in game saves the autosave slot once and shuts down in order with exit code 0, also when
// the slot cannot be written (an ERROR then).
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kInGame = "Scene transition: Loading -> InGame";

int Count(const std::vector<std::string>& messages, const std::string& text) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                          [&](const std::string& m) { return m.find(text) != std::string::npos; }));
}

// Whether the messages hold each text, in this order (other lines between them).
::testing::AssertionResult InOrder(const std::vector<std::string>& messages, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
        while (at < messages.size() && messages[at].find(text) == std::string::npos) ++at;
        if (at == messages.size()) return ::testing::AssertionFailure() << "missing or out of order: " << text;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

std::string SpawnLine(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) {
        if (m.rfind("Seeded spawn region:", 0) == 0) return m;
    }
    return "";
}

// Starts a game, waits for its world and makes sure its window has the keyboard.
void EnterGame(GameProcess& game, const std::map<std::string, std::string>& environment = {}) {
    ASSERT_TRUE(game.Start({}, environment));
    ASSERT_TRUE(game.WaitForLogLine(kInGame)) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    game.TakeScreenshot();  // the window has the keyboard once a screenshot key gets through
}

} // namespace

TEST(WorldEntryEndToEndTest, EntryLogsInOrderQuitAutosavesOnceAndShutsDownInOrder) {
    GameProcess game;
    EnterGame(game);
    const std::vector<std::string> entry = game.LogMessages();
    EXPECT_TRUE(InOrder(entry, {"Cave generation complete.", "Seeded spawn region: preferred X=",
                                "Preloaded 9 chunks around spawn", "Cozy starter nook carved at",
                                "Starter horse grazing down the meadow at", "World systems initialized",
                                kInGame}));

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const std::vector<std::string> log = game.LogMessages();
    EXPECT_EQ(Count(log, "Autosaved to autosave slot on quit."), 1);
    EXPECT_TRUE(InOrder(log, {"Autosaved to autosave slot on quit.", "Main loop ended", "Shutting down application...",
                              "WorldRenderer shut down", "Renderer shut down", "Window destroyed",
                              "Application shut down cleanly", "Window destroyed"}));
    EXPECT_TRUE(std::filesystem::exists(game.SlotFolder(3) / "world.json"));
    EXPECT_EQ(UnexpectedErrors(game.Log()), "");

    // Another run of the same seed starts at the same place.
    GameProcess again;
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.WaitForLogLine(kInGame)) << again.Log();
    EXPECT_EQ(SpawnLine(again.LogMessages()), SpawnLine(entry));
    EXPECT_NE(SpawnLine(entry), "");
    again.Signal(SIGTERM);
    EXPECT_EQ(again.WaitForExit(), 0);
}

TEST(WorldEntryEndToEndTest, AnUnwritableAutosaveSlotIsAnErrorAndTheGameStillQuits) {
    GameProcess game;
    // A file where the slot's folder belongs: nothing can be written into it.
    std::filesystem::create_directories(game.SlotFolder(3).parent_path());
    std::ofstream(game.SlotFolder(3)) << "not a folder";
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine(kInGame)) << game.Log();
    game.WaitFrames(5);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const std::vector<std::string> log = game.LogMessages();
    EXPECT_EQ(Count(log, "Autosaved to autosave slot on quit."), 0);
    EXPECT_EQ(Count(log, "Autosave on quit failed"), 1);
    EXPECT_EQ(Count(log, "Application shut down cleanly"), 1);
}

TEST(WorldEntryEndToEndTest, QuickSaveThenQuickLoadEntersTheSavedWorldOnce) {
    GameProcess game;
    EnterGame(game);
    ASSERT_TRUE(game.PressKeyUntilLogLine("F5", "World saved (F5) -> slot 0.")) << game.Log();
    EXPECT_TRUE(std::filesystem::exists(game.SlotFolder(0) / "world.json"));

    ASSERT_TRUE(game.PressKeyForFrames("F9"));
    ASSERT_TRUE(game.WaitForLogLine("World loaded (F9) <- slot 0.")) << game.Log();
    game.WaitFrames(10);
    const std::vector<std::string> log = game.LogMessages();
    EXPECT_EQ(Count(log, "World loaded (F9) <- slot 0."), 1);
    EXPECT_EQ(Count(log, "World systems initialized \xE2\x80\x94 resumed save slot 0"), 1);
    EXPECT_EQ(Count(log, "Cozy starter nook carved"), 1) << "no second nook in a restored world";
    EXPECT_EQ(Count(log, "Starter horse grazing"), 1);
    EXPECT_TRUE(InOrder(log, {"World saved (F5) -> slot 0.", "resumed save slot 0", kInGame,
                              "World loaded (F9) <- slot 0."}));

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_EQ(UnexpectedErrors(game.Log()), "");
}

TEST(WorldEntryEndToEndTest, KeysThroughTheRealKeyPath) {
    GameProcess game;
    EnterGame(game);

    // F12 asks for a picture named after the local time.
    const std::regex name("Screenshot saved: screenshots/screenshot_[0-9]{8}_[0-9]{6}\\.png");
    const std::vector<std::string> shots = game.LogMessages();
    EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), [&](const std::string& m) { return std::regex_match(m, name); }));

    // E with no food in the bag.
    ASSERT_TRUE(game.PressKeyUntilLogLine("e", "[E] No food in inventory.")) << game.Log();

    // With the console's text field focused, F5 and F12 do nothing.
    ASSERT_TRUE(game.PressKeyForFrames("grave", 3));
    game.WaitFrames(6);
    const int saves = Count(game.LogMessages(), "Screenshot saved");
    ASSERT_TRUE(game.PressKeyForFrames("F5"));
    ASSERT_TRUE(game.PressKeyForFrames("F12"));
    ASSERT_TRUE(game.PressKeyForFrames("F9"));
    game.WaitFrames(10);
    const std::vector<std::string> focused = game.LogMessages();
    EXPECT_EQ(Count(focused, "World saved (F5)"), 0);
    EXPECT_EQ(Count(focused, "Screenshot saved"), saves);
    EXPECT_EQ(Count(focused, "Quick load"), 0);

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(WorldEntryEndToEndTest, QTakesElixirsByPriorityAndEEatsWhatTheBagHolds) {
    GameProcess game;
    EnterGame(game, {{"ORVANE_TEST_SCENARIO", "supplies"}});
    ASSERT_TRUE(game.WaitForLogLine("Scenario supplies:")) << game.Log();

    // The cloak lies first in the bag, but the warp comes first by priority; then the cloak.
    struct Press {
        const char* key;
        const char* line;
    };
    const Press presses[] = {
        {"q", "[Alchemy] Warp Elixir used \xE2\x80\x94 teleported to surface."},
        {"q", "[Alchemy] Void Cloak used \xE2\x80\x94 invisible for 30s."},
        {"e", "[E] Ate raw meat: +25HP"},
        {"e", "[E] No food in inventory."},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.line);
        ASSERT_TRUE(game.PressKeyUntilLogLine(press.key, press.line)) << game.Log();
    }
    // The warp went first (a key pressed again while its line was on its way may have used the
    // cloak already, but never before the warp), and each item went once.
    const std::vector<std::string> messages = game.LogMessages();
    const auto first = [&](const std::string& text) {
        return std::find_if(messages.begin(), messages.end(), [&](const std::string& m) { return m.find(text) != std::string::npos; });
    };
    EXPECT_LT(first("[Alchemy] Warp Elixir used"), first("[Alchemy] Void Cloak used"));
    EXPECT_EQ(Count(messages, "[Alchemy] Warp Elixir used"), 1);
    EXPECT_EQ(Count(messages, "[Alchemy] Void Cloak used"), 1);
    EXPECT_EQ(Count(messages, "[E] Ate raw meat"), 1);

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
