// The audio calls of the application's start-up and shutdown, as the application makes them: each
// operation exists with the signature the application relies on, and the sequence runs on the
// dummy driver with the music, the ambience and the effects sharing one device.
#include "audio/Ambience.h"
#include "audio/MusicPlayer.h"
#include "audio/SFXManager.h"

#include "tests/audio/SoundTestFixture.h"
#include "tests/support/LogCapture.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <type_traits>

// The operations, by signature: a change to any of them breaks the application's build, so it
// shows here first.
static_assert(std::is_same_v<SDL_AudioDeviceID, std::uint32_t>);
static_assert(std::is_same_v<decltype(static_cast<bool (SFXManager::*)()>(&SFXManager::Initialize)), bool (SFXManager::*)()>);
static_assert(std::is_same_v<decltype(&SFXManager::Play), void (SFXManager::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&SFXManager::StopAll), void (SFXManager::*)()>);
static_assert(std::is_same_v<decltype(&SFXManager::Shutdown), void (SFXManager::*)()>);
static_assert(std::is_same_v<decltype(&SFXManager::GetDevice), SDL_AudioDeviceID (SFXManager::*)() const>);
static_assert(std::is_same_v<decltype(&SFXManager::SetEnabled), void (SFXManager::*)(bool)>);
static_assert(std::is_same_v<decltype(&MusicPlayer::Start), bool (MusicPlayer::*)(const std::string&, SDL_AudioDeviceID)>);
static_assert(std::is_same_v<decltype(&MusicPlayer::Stop), void (MusicPlayer::*)()>);
static_assert(std::is_same_v<decltype(&MusicPlayer::ExchangePaused), bool (MusicPlayer::*)(bool)>);
static_assert(std::is_same_v<decltype(&Ambience::Initialize), bool (Ambience::*)(SDL_AudioDeviceID)>);
static_assert(std::is_same_v<decltype(&Ambience::Shutdown), void (Ambience::*)()>);

namespace {

using AudioServicesTest = SoundTestFixture;

// Start-up's audio step for one mode, then shutdown's, as the application runs them.
struct AudioServices {
    MusicPlayer music;
    SFXManager sfx;
    Ambience ambience;

    void Start(bool gameMode) {
        sfx.Initialize();
        music.Start("data/audio/bgm.ogg", sfx.GetDevice());
        ambience.Initialize(sfx.GetDevice());
        music.ExchangePaused(!gameMode);
        sfx.SetEnabled(gameMode);
        if (!gameMode) sfx.StopAll();
    }
    void Shutdown() {
        music.Stop();
        ambience.Shutdown();
        sfx.Shutdown();
    }
};

} // namespace

TEST_F(AudioServicesTest, StartUpAndShutdownShareOneDeviceInBothModes) {
    WriteBytes("data/audio/bgm.ogg", ReadBytes(FixturePath("mono_22k.ogg")));
    for (const bool gameMode : {true, false}) {
        SCOPED_TRACE(gameMode ? "game" : "editor");
        LogCapture log;
        AudioServices audio;
        audio.Start(gameMode);
        audio.sfx.Play("splash_stinger");
        ASSERT_NE(audio.sfx.GetDevice(), 0u);
        EXPECT_EQ(audio.ambience.GetDevice(), audio.sfx.GetDevice());
        EXPECT_EQ(audio.music.IsPaused(), !gameMode);
        EXPECT_EQ(audio.sfx.IsEnabled(), gameMode);
        EXPECT_EQ(audio.sfx.GetVoices().size(), gameMode ? 1u : 0u);

        // The thread settles into the mode: the game's music plays, the editor's device waits.
        const auto settled = [&] {
            return gameMode ? log.Count("MusicPlayer: pause state changed from true to false") == 1
                            : SDL_AudioDevicePaused(audio.sfx.GetDevice());
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!settled() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(SDL_AudioDevicePaused(audio.sfx.GetDevice()), !gameMode);
        EXPECT_EQ(log.Count(LogLevel::INFO, " (shared)"), 1);

        audio.Shutdown();
        EXPECT_FALSE(audio.music.IsRunning());
        EXPECT_FALSE(audio.ambience.IsInitialized());
        EXPECT_FALSE(audio.sfx.IsDeviceOpen());
        EXPECT_EQ(log.Count("Audio stream and player thread shut down"), 1);
        EXPECT_EQ(log.Count("SFX: Cleanly shut down"), 1);
        audio.Shutdown();  // a second shutdown (the destructors') finds nothing left
        EXPECT_EQ(log.Count("SFX: Cleanly shut down"), 1);
    }
}
