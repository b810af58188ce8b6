// The music player's thread on SDL's dummy driver: it streams a track in a loop on the effects'
// device, stops queuing while paused (pausing the device with it), finds its fallback files, gives
// up with its two lines when there is no music, survives every kind of broken file, and is joined
// by Stop and by its destructor. Run under ThreadSanitizer too.
#include "audio/MusicPlayer.h"
#include "audio/SFXManager.h"

#include "tests/audio/SoundTestFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using MusicPlayerTest = SoundTestFixture;
using namespace std::chrono_literals;

// stereo_48k.ogg: 0.25 s, 2 channels at 48000 Hz, so half a second queued is two passes of the track.
constexpr std::uint64_t kTrackBytes = 12000u * 2u * sizeof(float);
constexpr std::uint64_t kHighWaterBytes = 48000u * 2u * 2u;

// Polls until the condition holds; false after the time-out (generous: sanitizer builds are slow).
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void PlaceMusic(const std::filesystem::path& path, const std::string& fixture = "stereo_48k.ogg") {
    WriteBytes(path, ReadBytes(FixturePath(fixture)));
}

} // namespace

TEST_F(MusicPlayerTest, StartsStoppedWithItsDefaults) {
    MusicPlayer music;
    EXPECT_FALSE(music.IsRunning());
    EXPECT_TRUE(music.IsPaused());
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.7f);
    EXPECT_FLOAT_EQ(music.GetLevel(), 1.0f);
    music.Stop();  // never started: nothing to join
    music.Stop();
    EXPECT_FALSE(music.IsRunning());
}

TEST_F(MusicPlayerTest, StreamsTheTrackInALoopOnTheEffectsDeviceAndPausesIt) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({}));
    PlaceMusic("data/audio/bgm.ogg");
    LogCapture log;
    MusicPlayer music;
    ASSERT_TRUE(music.Start("data/audio/bgm.ogg", sfx.GetDevice()));
    EXPECT_FALSE(music.Start("data/audio/bgm.ogg", sfx.GetDevice())) << "one thread at a time";
    EXPECT_TRUE(music.ExchangePaused(false));

    // Half a second is queued, which takes the track twice: it loops.
    ASSERT_TRUE(WaitUntil([&] { return music.GetBytesQueued() >= kHighWaterBytes; })) << music.GetBytesQueued();
    EXPECT_GT(music.GetBytesQueued(), kTrackBytes);
    EXPECT_FALSE(SDL_AudioDevicePaused(sfx.GetDevice()));
    const std::string device = std::to_string(sfx.GetDevice());
    EXPECT_EQ(log.Messages(LogLevel::INFO),
              (std::vector<std::string>{"OGG music loaded successfully: 48000 Hz, 2 channels. Total samples: 12000 (~0 sec)",
                                        "MusicPlayer: Using audio device ID=" + device + " (shared)",
                                        "MusicPlayer: pause state changed from true to false"}));

    // Paused: the whole device holds still and nothing more is decoded.
    EXPECT_FALSE(music.ExchangePaused(true));
    ASSERT_TRUE(WaitUntil([&] { return log.Count("MusicPlayer: pause state changed from false to true") == 1; }));
    EXPECT_TRUE(SDL_AudioDevicePaused(sfx.GetDevice()));
    const std::uint64_t whilePaused = music.GetBytesQueued();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(music.GetBytesQueued(), whilePaused);

    // Resumed: the device plays the queue down and the thread tops it up again.
    music.ExchangePaused(false);
    ASSERT_TRUE(WaitUntil([&] { return music.GetBytesQueued() > whilePaused; }));
    EXPECT_FALSE(SDL_AudioDevicePaused(sfx.GetDevice()));

    music.Stop();
    EXPECT_EQ(log.Count(LogLevel::INFO, "Audio stream and player thread shut down"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN) + log.Count(LogLevel::ERROR), 0);
    EXPECT_TRUE(sfx.IsDeviceOpen()) << "a shared device stays with its owner";
    music.Stop();  // joined already
    EXPECT_EQ(log.Count("Audio stream and player thread shut down"), 1);
}

TEST_F(MusicPlayerTest, OpensADeviceOfItsOwnWhenGivenNone) {
    PlaceMusic("data/audio/bgm.ogg", "mono_22k.ogg");
    LogCapture log;
    MusicPlayer music;
    ASSERT_TRUE(music.Start("data/audio/bgm.ogg", 0));
    music.ExchangePaused(false);
    ASSERT_TRUE(WaitUntil([&] { return music.GetBytesQueued() >= 22050u * 2u; }));
    ASSERT_TRUE(WaitUntil([&] { return log.Count("MusicPlayer: Using audio device ID=") == 1; }));
    EXPECT_EQ(log.Count(LogLevel::INFO, " (owned)"), 1);
    EXPECT_EQ(log.Count(LogLevel::INFO, "OGG music loaded successfully: 22050 Hz, 1 channels. Total samples: 4410 (~0 sec)"), 1);
    music.Stop();
    EXPECT_EQ(log.Count("Audio stream and player thread shut down"), 1);
}

// Without any music file: one warning, one error with code 0 (no file could even be opened), the
// thread ends by itself, and Stop still joins it at once.
TEST_F(MusicPlayerTest, NoMusicFileGivesAWarningAndAnErrorAndTheThreadEnds) {
    LogCapture log;
    MusicPlayer music;
    ASSERT_TRUE(music.Start("data/audio/bgm.ogg", 0));
    music.ExchangePaused(false);
    ASSERT_TRUE(WaitUntil([&] { return !music.IsRunning(); }));
    const auto before = std::chrono::steady_clock::now();
    music.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_EQ(log.Messages(LogLevel::WARN),
              std::vector<std::string>{"Could not open OGG file from 'data/audio/bgm.ogg', trying fallback paths..."});
    EXPECT_EQ(log.Messages(LogLevel::ERROR),
              std::vector<std::string>{"Failed to open OGG file. Music will not play. Error: 0"});
    EXPECT_EQ(log.Count(LogLevel::INFO), 0);
}

// The fallbacks in their order: the usual track first (a caller may have asked for another file),
// then "bg_music.ogg" in the working folder.
TEST_F(MusicPlayerTest, FallsBackToTheUsualTrackThenToTheWorkingFolder) {
    struct Case {
        const char* placed;    // the one music file present
        const char* fallback;  // the info line's path
    };
    for (const Case c : {Case{"data/audio/bgm.ogg", "data/audio/bgm.ogg"}, Case{"bg_music.ogg", "bg_music.ogg"}}) {
        SCOPED_TRACE(c.placed);
        std::filesystem::remove_all("data");
        std::filesystem::remove("bg_music.ogg");
        PlaceMusic(c.placed);
        LogCapture log;
        MusicPlayer music;
        ASSERT_TRUE(music.Start("music/theme.ogg", 0));
        ASSERT_TRUE(WaitUntil([&] { return log.Count("OGG music loaded successfully") == 1; }));
        music.Stop();
        const std::vector<LoggedLine> lines = log.Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, LogLevel::WARN);
        EXPECT_EQ(lines[0].message, "Could not open OGG file from 'music/theme.ogg', trying fallback paths...");
        EXPECT_EQ(lines[1].level, LogLevel::INFO);
        EXPECT_EQ(lines[1].message, std::string("Successfully opened music from fallback path: ") + c.fallback);
        EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    }
}

// Every kind of broken music file, on the effects' device in the game's unpaused state: no crash;
// a file that does not open gives the warning and the error with the decoder's code, and one
// that opens plays what decodes or ends with its error line; either way Stop joins, the thread
// leaves nothing behind, and the shared device is not left paused for the effects.
TEST_F(MusicPlayerTest, BrokenFilesNeverCrashNorLeaveTheDevicePaused) {
    const std::vector<char> good = ReadBytes(FixturePath("stereo_48k.ogg"));
    ASSERT_GT(good.size(), 2000u);
    const auto find = [&](const std::string& marker) {
        const auto at = std::search(good.begin(), good.end(), marker.begin(), marker.end());
        return static_cast<std::size_t>(at - good.begin());
    };
    const std::size_t identification = find("\x01vorbis");
    const std::size_t setup = find(std::string("\x05vorbis", 7));
    ASSERT_LT(setup + 16, good.size());

    std::vector<char> flipped = good;
    for (std::size_t i = 120; i < flipped.size(); i += 61) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::vector<char> tooManyChannels = good;
    tooManyChannels[identification + 11] = static_cast<char>(200);
    std::vector<char> hugeCodebook = good;  // the first codebook claims 2^24 - 1 entries
    for (std::size_t i = setup + 13; i < setup + 16; ++i) hugeCodebook[i] = static_cast<char>(0xFF);
    std::vector<char> garbage(1 << 20);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::copy_n("OggS", 4, garbage.begin());
    std::vector<char> trailingGarbage = good;
    trailingGarbage.insert(trailingGarbage.end(), garbage.begin(), garbage.end());

    enum class Opens { No, Yes, Maybe };
    struct Case {
        const char* name;
        std::vector<char> bytes;
        Opens opens;  // Maybe: the damage may or may not reach the headers
    };
    const std::vector<Case> cases = {
        {"empty", {}, Opens::No},
        {"text", {'n', 'o', 't', ' ', 'o', 'g', 'g', '\n'}, Opens::No},
        {"header_only", std::vector<char>(good.begin(), good.begin() + 200), Opens::No},
        {"too_many_channels", tooManyChannels, Opens::No},
        {"huge_codebook", hugeCodebook, Opens::No},
        {"garbage", garbage, Opens::No},
        {"truncated_half", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), Opens::Maybe},
        {"truncated_audio", std::vector<char>(good.begin(), good.end() - 1000), Opens::Yes},
        {"bit_flipped", flipped, Opens::Maybe},
        {"trailing_garbage", trailingGarbage, Opens::Yes},
    };

    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("data/audio/bgm.ogg", c.bytes);
        LogCapture log;
        MusicPlayer music;
        ASSERT_TRUE(music.Start("data/audio/bgm.ogg", sfx.GetDevice()));
        music.ExchangePaused(false);
        // Settled: given up, or playing with the device resumed.
        ASSERT_TRUE(WaitUntil([&] {
            return !music.IsRunning() || log.Count(LogLevel::ERROR) > 0 ||
                   log.Count("MusicPlayer: pause state changed from true to false") == 1;
        }));
        music.Stop();

        const bool opened = log.Count("OGG music loaded successfully") == 1;
        if (c.opens != Opens::Maybe) {
            EXPECT_EQ(opened, c.opens == Opens::Yes);
        }
        if (!opened) {
            EXPECT_EQ(log.Count(LogLevel::WARN, "Could not open OGG file from 'data/audio/bgm.ogg'"), 1);
            const std::vector<std::string> errors = log.Messages(LogLevel::ERROR);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].rfind("Failed to open OGG file. Music will not play. Error: ", 0), 0u) << errors[0];
            EXPECT_NE(errors[0], "Failed to open OGG file. Music will not play. Error: 0") << "the file was there";
            EXPECT_EQ(log.Count("Audio stream and player thread shut down"), 0);
        } else {
            EXPECT_EQ(log.Count(LogLevel::INFO, "Audio stream and player thread shut down"), 1);
            EXPECT_LE(log.Count(LogLevel::ERROR), 1);
        }
        EXPECT_FALSE(SDL_AudioDevicePaused(sfx.GetDevice()));
        EXPECT_TRUE(sfx.IsDeviceOpen());
    }
}

// A track that decodes but that SDL cannot play (ten channels): the stream's error line, the
// thread gives up, and nothing of it stays behind: a device of its own is closed again, a shared
// one stays open and unpaused for the effects.
TEST_F(MusicPlayerTest, ATrackSdlCannotPlayLeavesNothingBehind) {
    PlaceMusic("data/audio/bgm.ogg", "ten_channels.ogg");
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({}));
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared device" : "own device");
        LogCapture log;
        MusicPlayer music;
        ASSERT_TRUE(music.Start("data/audio/bgm.ogg", shared ? sfx.GetDevice() : 0));
        music.ExchangePaused(false);
        ASSERT_TRUE(WaitUntil([&] { return !music.IsRunning(); }));
        music.Stop();

        EXPECT_EQ(log.Count(LogLevel::INFO, "OGG music loaded successfully: 8000 Hz, 10 channels. Total samples: 800 (~0 sec)"), 1);
        const std::vector<std::string> errors = log.Messages(LogLevel::ERROR);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Failed to create SDL audio stream: ", 0), 0u) << errors[0];
        EXPECT_EQ(log.Count("Audio stream and player thread shut down"), 0);
        EXPECT_EQ(music.GetBytesQueued(), 0u);

        const std::vector<std::string> info = log.Messages(LogLevel::INFO);
        ASSERT_EQ(info.size(), 2u);
        const std::string prefix = "MusicPlayer: Using audio device ID=";
        ASSERT_EQ(info[1].rfind(prefix, 0), 0u) << info[1];
        const auto device = static_cast<SDL_AudioDeviceID>(std::stoul(info[1].substr(prefix.size())));
        SDL_AudioSpec format{};
        EXPECT_EQ(SDL_GetAudioDeviceFormat(device, &format, nullptr), shared) << "the device is open afterwards";
        EXPECT_FALSE(SDL_AudioDevicePaused(sfx.GetDevice()));
    }
}

// Leaving the player running is no fault: its destructor stops and joins the thread.
TEST_F(MusicPlayerTest, DestructorJoinsARunningThread) {
    PlaceMusic("data/audio/bgm.ogg");
    LogCapture log;
    {
        MusicPlayer music;
        ASSERT_TRUE(music.Start("data/audio/bgm.ogg", 0));
        music.ExchangePaused(false);
        ASSERT_TRUE(WaitUntil([&] { return music.GetBytesQueued() > 0; }));
    }
    EXPECT_EQ(log.Count("Audio stream and player thread shut down"), 1);
}
