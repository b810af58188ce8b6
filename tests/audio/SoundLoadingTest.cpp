// Sound files: a decodable Ogg Vorbis file is played as its one take at its own rate and layout;
// a missing, empty, foreign, truncated or damaged file falls back to the synthesized takes (or
// keeps what decodes) and never crashes.
#include "audio/OggDecoder.h"
#include "audio/SFXManager.h"
#include "audio/SoundRandom.h"

#include "tests/audio/SoundTestFixture.h"
#include "tests/support/LogCapture.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <filesystem>

namespace {

using SoundLoadingTest = SoundTestFixture;

// Puts a copy of a test file where the game looks for the sound's file.
void PlaceSoundFile(const std::string& sound, const std::vector<char>& bytes) {
    WriteBytes(std::filesystem::path("data/sfx") / (sound + ".ogg"), bytes);
}

} // namespace

// The decoder runs on a buffer of its own (stb's heap path leaks on damaged headers), and must
// still give exactly what stb's whole-file decoder gives.
TEST(OggDecoderTest, GivesTheSamplesOfStbsWholeFileDecoder) {
    for (const char* file : {"stereo_48k.ogg", "mono_22k.ogg"}) {
        int channels = 0;
        int rate = 0;
        short* reference = nullptr;
        const int frames = stb_vorbis_decode_filename(FixturePath(file).c_str(), &channels, &rate, &reference);
        ASSERT_GT(frames, 0) << file;
        const std::vector<std::int16_t> expected(reference, reference + static_cast<std::size_t>(frames) * channels);
        std::free(reference);

        const std::optional<DecodedOgg> decoded = DecodeOggFile(FixturePath(file));
        ASSERT_TRUE(decoded.has_value()) << file;
        EXPECT_EQ(decoded->channels, channels) << file;
        EXPECT_EQ(decoded->sampleRate, rate) << file;
        EXPECT_EQ(decoded->samples, expected) << file;
    }
    EXPECT_FALSE(DecodeOggFile(FixturePath("no_such_file.ogg")).has_value());
}

TEST_F(SoundLoadingTest, StereoFileIsOneTakeAtItsRateAndIsNeverPanned) {
    PlaceSoundFile("horn", ReadBytes(FixturePath("stereo_48k.ogg")));
    LogCapture log;
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("horn", 100, 0.05f, 0.1f)}));
    HoldDevice(sfx);
    EXPECT_EQ(log.Count(LogLevel::INFO,
                        "SFX: Loaded 'horn' successfully from 'data/sfx/horn.ogg' (12000 samples, 2 channels, 48000 Hz)"),
              1);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);
    const SoundClip* clip = sfx.FindClip("horn");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->takes.size(), 1u);
    EXPECT_EQ(clip->takes[0].size(), 24000u);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 48000);
    EXPECT_EQ(clip->pitchJitter, 0.05f);

    sfx.SetListener(0.0f, 0.0f);
    sfx.PlayAt("horn", 400.0f, 0.0f);  // would pan a mono take fully right
    ASSERT_EQ(sfx.GetVoices().size(), 1u);
    SDL_AudioStream* stream = sfx.GetVoices()[0].stream;
    EXPECT_EQ(SourceFormat(stream).channels, 2);
    EXPECT_EQ(SDL_GetAudioStreamQueued(stream), 24000 * 2);  // the take as stored, not a copy
}

TEST_F(SoundLoadingTest, MonoFileKeepsItsRateAndASingleTakeCostsNoDraw) {
    PlaceSoundFile("drip", ReadBytes(FixturePath("mono_22k.ogg")));
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("drip", 100, 0.1f, 0.1f)}));
    HoldDevice(sfx);
    const SoundClip* clip = sfx.FindClip("drip");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->takes.size(), 1u);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->takes[0].size(), 4410u);

    for (int i = 0; i < 3; ++i) {
        const std::uint64_t before = SoundRandom::DrawCount();
        sfx.Play("drip");
        EXPECT_EQ(SoundRandom::DrawCount() - before, 2u);  // pitch and volume only
        EXPECT_EQ(clip->lastTake, 0);
    }
    const std::uint32_t state = SoundRandom::State();
    sfx.StopAll();
    SoundRandom::SetState(state);
    const float pitch = 1.0f + 0.1f * (2.0f * SoundRandom::Next() - 1.0f);
    SoundRandom::SetState(state);
    sfx.Play("drip");
    ASSERT_EQ(sfx.GetVoices().size(), 1u);
    EXPECT_EQ(SourceFormat(sfx.GetVoices()[0].stream).freq, static_cast<int>(22050.0f * pitch));
}

// Every kind of bad file: the sound still plays, from five synthesized takes (with the warning
// line) or from what of the file decodes.
TEST_F(SoundLoadingTest, BadFilesFallBackAndNeverCrash) {
    const std::vector<char> good = ReadBytes(FixturePath("stereo_48k.ogg"));
    ASSERT_GT(good.size(), 2000u);
    std::vector<char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<char> headerOnly(good.begin(), good.begin() + 200);
    std::vector<char> flipped = good;
    for (std::size_t i = 120; i < flipped.size(); i += 61) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::vector<char> flippedHeader = good;
    for (std::size_t i = 0; i < 64; i += 3) flippedHeader[i] = static_cast<char>(flippedHeader[i] ^ 0xFF);

    struct Case {
        const char* sound;
        std::vector<char> bytes;
        bool mustFallBack;  // false: either falls back or keeps what decodes
    };
    const std::vector<Case> cases = {
        {"empty", {}, true},
        {"text", {'n', 'o', 't', ' ', 'o', 'g', 'g', '\n'}, true},
        {"header_only", headerOnly, true},
        {"damaged_header", flippedHeader, true},
        {"truncated", truncated, false},
        {"bit_flipped", flipped, false},
    };
    std::vector<SoundRegistration> catalogue = {Steady("missing", 300)};
    for (const Case& c : cases) {
        PlaceSoundFile(c.sound, c.bytes);
        catalogue.push_back(Steady(c.sound, 300));
    }
    std::filesystem::create_directories("data/sfx/folder.ogg");  // a folder where a file should be
    catalogue.push_back(Steady("folder", 300));

    LogCapture log;
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize(catalogue));
    const auto expectFallback = [&](const std::string& sound) {
        const SoundClip* clip = sfx.FindClip(sound);
        ASSERT_NE(clip, nullptr) << sound;
        EXPECT_EQ(clip->takes.size(), 5u) << sound;
        EXPECT_EQ(clip->channels, 1) << sound;
        EXPECT_EQ(clip->sampleRate, 44100) << sound;
        EXPECT_EQ(log.Count(LogLevel::WARN, "SFX: Could not load '" + sound + "' from 'data/sfx/" + sound +
                                                 ".ogg', generated procedural fallback (5 takes)"),
                  1)
            << sound;
    };
    expectFallback("missing");
    expectFallback("folder");
    for (const Case& c : cases) {
        if (c.mustFallBack) {
            expectFallback(c.sound);
            continue;
        }
        const SoundClip* clip = sfx.FindClip(c.sound);
        ASSERT_NE(clip, nullptr) << c.sound;
        ASSERT_FALSE(clip->takes.empty()) << c.sound;
        for (const auto& take : clip->takes) EXPECT_FALSE(take.empty()) << c.sound;
        if (clip->takes.size() == 1) {
            EXPECT_EQ(clip->channels, 2) << c.sound;
            EXPECT_EQ(clip->sampleRate, 48000) << c.sound;
            EXPECT_LE(clip->takes[0].size(), 24000u) << c.sound;
        }
    }
    for (const SoundRegistration& sound : catalogue) sfx.Play(sound.name);
    sfx.Update(0.5f);
}
