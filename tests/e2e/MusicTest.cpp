// End to end: the game streams "data/audio/bgm.ogg" on the effects' device from its start-up and
// joins the music's thread in its shutdown, right after the music stops and before the effects'
// device closes; without a music file it logs the warning and the error and plays on silent.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <string>

namespace {

int FindMessage(const std::vector<std::string>& messages, const std::string& text) {
    for (int i = 0; i < static_cast<int>(messages.size()); ++i) {
        if (messages[i].find(text) != std::string::npos) return i;
    }
    return -1;
}

int CountMessages(const std::vector<std::string>& messages, const std::string& text) {
    int count = 0;
    for (const std::string& message : messages) count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The number after "ID=" in a message ("" when there is none).
std::string DeviceId(const std::string& message) {
    const std::size_t at = message.find("ID=");
    if (at == std::string::npos) return "";
    std::size_t end = at + 3;
    while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) ++end;
    return message.substr(at + 3, end - at - 3);
}

} // namespace

TEST(MusicTest, StreamsTheTrackOnTheEffectsDeviceAndJoinsItsThreadAtShutdown) {
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {});  // a folder of links, so the track can be added
    const std::filesystem::path track = game.WorkDir() / "data" / "audio" / "bgm.ogg";
    std::filesystem::create_directories(track.parent_path());
    std::filesystem::copy_file(std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/audio/data/stereo_48k.ogg", track);

    ASSERT_TRUE(game.Start());
    // The game is played at once, so the first passes of the music find it unpaused.
    ASSERT_TRUE(game.WaitForLogLine("MusicPlayer: pause state changed from true to false")) << game.Log();
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);

    const auto messages = game.LogMessages();
    const int device = FindMessage(messages, "SFX: Audio device opened successfully (ID=");
    const int loaded = FindMessage(messages, "OGG music loaded successfully: 48000 Hz, 2 channels. Total samples: 12000 (~0 sec)");
    const int shared = FindMessage(messages, "MusicPlayer: Using audio device ID=");
    ASSERT_GE(device, 0) << game.Log();
    ASSERT_GT(loaded, device) << game.Log();
    ASSERT_GT(shared, loaded) << game.Log();
    EXPECT_EQ(messages[shared], "MusicPlayer: Using audio device ID=" + DeviceId(messages[device]) + " (shared)");
    EXPECT_EQ(CountMessages(messages, "Could not open OGG file"), 0) << game.Log();
    for (const char* failure : {"Failed to open OGG file", "Failed to open or resolve SDL audio device",
                                "Failed to create SDL audio stream", "Failed to bind SDL audio stream",
                                "MusicPlayer: Failed to", "Audio stream error", "Failed to loop / decode OGG stream.",
                                "Failed to put audio stream data"}) {
        EXPECT_EQ(CountMessages(messages, failure), 0) << failure;
    }

    const int shutdown = FindMessage(messages, "Shutting down application...");
    const int joined = FindMessage(messages, "Audio stream and player thread shut down");
    const int closed = FindMessage(messages, "SFX: Cleanly shut down");
    ASSERT_GE(shutdown, 0) << game.Log();
    EXPECT_GT(joined, shutdown);
    EXPECT_GT(closed, joined);
    EXPECT_EQ(CountMessages(messages, "Audio stream and player thread shut down"), 1);
}

TEST(MusicTest, WithoutAMusicFileTheGamePlaysOnSilent) {
    GameProcess game;  // the shipped data folder has no music
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForLogLine("Failed to open OGG file. Music will not play. Error: 0")) << game.Log();
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);

    const std::string log = game.Log();
    EXPECT_NE(log.find("[WARN ] Could not open OGG file from 'data/audio/bgm.ogg', trying fallback paths..."),
              std::string::npos) << log;
    EXPECT_NE(log.find("[ERROR] Failed to open OGG file. Music will not play. Error: 0"), std::string::npos) << log;
    const auto messages = game.LogMessages();
    EXPECT_EQ(CountMessages(messages, "OGG file"), 2) << log;
    EXPECT_EQ(CountMessages(messages, "Audio stream and player thread shut down"), 0);
    EXPECT_GE(FindMessage(messages, "Application shut down cleanly"), 0);
}
