// The effects manager on SDL's dummy driver, its real streams inspected: the start-up lines,
// distance and pan, admission limits, take choice, the three draws of a voice, the stereo copy,
// reaping, loops, StopAll and the enabled flag, and calls outside the device's lifetime.
#include "audio/SFXManager.h"
#include "audio/SoundRandom.h"

#include "tests/audio/ReplayRandom.h"
#include "tests/audio/SoundTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedSdlVariable.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using SFXManagerTest = SoundTestFixture;

// One update step at 60 frames per second; with the loop fade's rate of 12 × dt it gives a step of
// 0.2, so the loop tests below expect 0.2, 0.36 and a fade-out factor of 0.8 per frame.
constexpr float kFrame = 1.0f / 60.0f;

// Returns the first live voice with that name, or nullptr when the manager refused the request or
// has already reaped the voice; the admission tests read a null result as dropped.
const SfxVoice* FindVoice(const SFXManager& sfx, const std::string& name) {
    for (const SfxVoice& voice : sfx.GetVoices()) {
        if (voice.name == name) return &voice;
    }
    return nullptr;
}

} // namespace

TEST_F(SFXManagerTest, StartUpLogsTheDeviceThenOneLinePerSoundInCatalogueOrder) {
    LogCapture log;
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize());
    const std::vector<LoggedLine> lines = log.Lines();
    // One device line plus one fallback warning for each of the 110 catalogue registrations, so
    // adding or removing a catalogue sound changes both this count and the sound count further
    // down.
    ASSERT_EQ(lines.size(), 111u);
    EXPECT_EQ(lines[0].level, LogLevel::INFO);
    EXPECT_EQ(lines[0].message, "SFX: Audio device opened successfully (ID=" + std::to_string(sfx.GetDevice()) + ")");
    EXPECT_NE(sfx.GetDevice(), 0u);
    const auto& registrations = SoundCatalogue::Registrations();
    // Log line i + 1 belongs to registration i, which ties the logging order to the catalogue's
    // order; each missing file yields a procedural clip of five mono takes at 44100 Hz with the
    // registration's jitter and no take played yet.
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        const std::string& name = registrations[i].name;
        EXPECT_EQ(lines[i + 1].level, LogLevel::WARN);
        EXPECT_EQ(lines[i + 1].message, "SFX: Could not load '" + name + "' from 'data/sfx/" + name +
                                            ".ogg', generated procedural fallback (5 takes)");
        const SoundClip* clip = sfx.FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->takes.size(), 5u);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->lastTake, -1);
        EXPECT_EQ(clip->pitchJitter, registrations[i].pitchJitter);
        EXPECT_EQ(clip->volumeJitter, registrations[i].volumeJitter);
        EXPECT_EQ(sfx.GetSoundVolume(name), 1.0f);
    }
    EXPECT_EQ(sfx.GetSoundCount(), 110u);
    // The root's 0.65 is the master gain that every stream gain expected in this file is
    // multiplied by.
    EXPECT_EQ(sfx.GetMixerRoot().name, "sfx");
    EXPECT_FLOAT_EQ(sfx.GetMixerRoot().volume, 0.65f);
    EXPECT_TRUE(sfx.GetMixerRoot().children.empty());
}

TEST(SFXManagerMixTest, DistanceAttenuatesAndPansWithinTheirLimits) {
    struct Case {
        float dx, dy;
        bool audible;
        float volume, pan;
    };
    // The expected values follow full volume up to a distance of 150, then 1 - (distance - 150) /
    // 950 down to a floor of 0.12, silence beyond 1300, and a pan of dx / 320 clamped to ±0.85;
    // for (400, 0) that is volume about 0.737 and pan 1.25 clamped to 0.85, and at 990 the line
    // gives about 0.116, which the floor lifts to 0.12.
    const Case cases[] = {
        {0.0f, 0.0f, true, 1.0f, 0.0f},
        {0.0f, 150.0f, true, 1.0f, 0.0f},                       // the edge of full volume
        {90.0f, 120.0f, true, 1.0f, 90.0f / 320.0f},
        {0.0f, 500.0f, true, 1.0f - 350.0f / 950.0f, 0.0f},
        {400.0f, 0.0f, true, 1.0f - 250.0f / 950.0f, 0.85f},    // pan clamped right
        {-400.0f, 0.0f, true, 1.0f - 250.0f / 950.0f, -0.85f},  // and left
        {0.0f, 990.0f, true, 0.12f, 0.0f},                      // the floor
        {0.0f, 1300.0f, true, 0.12f, 0.0f},                     // the last audible distance
        {0.0f, 1300.5f, false, 0.0f, 0.0f},
        {NAN, 0.0f, false, 0.0f, 0.0f},                         // a broken position plays nothing
    };
    for (const Case& c : cases) {
        const PositionalMix mix = SFXManager::MixAt(c.dx, c.dy);
        EXPECT_EQ(mix.audible, c.audible) << c.dx << "," << c.dy;
        // Volume and pan are compared only for audible cases; an inaudible mix's other fields are
        // not part of the rule.
        if (!c.audible) continue;
        EXPECT_FLOAT_EQ(mix.volume, c.volume) << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(mix.pan, c.pan) << c.dx << "," << c.dy;
    }
}

TEST_F(SFXManagerTest, PlayAtQueuesAnAttenuatedPannedVoice) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("tone", 441)}));
    HoldDevice(sfx);
    // The listener sits at (100, 50), so the first source is 400 to the right at the same height:
    // the (400, 0) case of the mix table.
    sfx.SetListener(100.0f, 50.0f);

    sfx.PlayAt("tone", 500.0f, 50.0f);  // 400 px to the right
    ASSERT_EQ(sfx.GetVoices().size(), 1u);
    SDL_AudioStream* stream = sfx.GetVoices()[0].stream;
    const SDL_AudioSpec source = SourceFormat(stream);
    // A panned voice is queued as interleaved 16-bit stereo, so 441 frames take 441 × 2 channels ×
    // 2 bytes = 1764 bytes, against 882 for the mono voice below.
    EXPECT_EQ(source.format, SDL_AUDIO_S16LE);
    EXPECT_EQ(source.channels, 2);
    EXPECT_EQ(source.freq, 44100);
    EXPECT_FLOAT_EQ(SDL_GetAudioStreamGain(stream), 0.65f * (1.0f - 250.0f / 950.0f));
    EXPECT_EQ(SDL_GetAudioStreamQueued(stream), 441 * 2 * 2);

    sfx.PlayAt("tone", 100.0f, 50.0f + 1300.5f);  // out of hearing
    // 1300.5 below the listener is just past the last audible distance, so no voice is added at
    // all.
    EXPECT_EQ(sfx.GetVoices().size(), 1u);

    sfx.Play("tone");  // centred: the mono take as stored
    ASSERT_EQ(sfx.GetVoices().size(), 2u);
    EXPECT_EQ(SourceFormat(sfx.GetVoices()[1].stream).channels, 1);
    EXPECT_FLOAT_EQ(SDL_GetAudioStreamGain(sfx.GetVoices()[1].stream), 0.65f);
    EXPECT_EQ(SDL_GetAudioStreamQueued(sfx.GetVoices()[1].stream), 441 * 2);
}

TEST_F(SFXManagerTest, AdmissionLimitsDropTheExtraVoices) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("dig_dirt", 441), Steady("dig_sand", 441), Steady("dig_stone", 441),
                                Steady("place_dirt", 441), Steady("place_stone", 441), Steady("place_wood", 441),
                                Steady("click", 441)}));
    // The limits counted here: at most two live voices share the "dig_" prefix and at most two
    // share "place_", while "click" stops at five, which makes the nine voices; a dropped request
    // leaves no voice and no log line.
    sfx.Play("dig_dirt");
    sfx.Play("dig_sand");
    sfx.Play("dig_stone");  // a third "dig_" voice
    EXPECT_EQ(FindVoice(sfx, "dig_stone"), nullptr);
    sfx.Play("place_dirt");  // "place_" counts apart from "dig_"
    sfx.Play("place_stone");
    sfx.Play("place_wood");
    EXPECT_EQ(FindVoice(sfx, "place_wood"), nullptr);
    for (int i = 0; i < 6; ++i) sfx.Play("click");
    const auto clicks = std::count_if(sfx.GetVoices().begin(), sfx.GetVoices().end(),
                                      [](const SfxVoice& voice) { return voice.name == "click"; });
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(sfx.GetVoices().size(), 9u);

    // Each voice lasts 441 / 44100 + 0.15 = 0.16 s, so one second reaps all nine and the dig group
    // has room for "dig_stone".
    sfx.Update(1.0f);  // every voice has ended: room again
    EXPECT_TRUE(sfx.GetVoices().empty());
    sfx.Play("dig_stone");
    EXPECT_NE(FindVoice(sfx, "dig_stone"), nullptr);
}

TEST_F(SFXManagerTest, FiveTakesNeverRepeatAtOnce) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("hit", 64)}));
    HoldDevice(sfx);
    int previous = -1;
    int seen[5] = {};
    // With 300 plays over five takes each take averages 60, so more than 20 apiece shows the
    // choice spreads over all five and is not stuck on two alternating takes.
    for (int i = 0; i < 300; ++i) {
        sfx.Play("hit");
        const int take = sfx.FindClip("hit")->lastTake;
        ASSERT_GE(take, 0);
        ASSERT_LT(take, 5);
        EXPECT_NE(take, previous) << i;
        ++seen[take];
        previous = take;
        sfx.StopAll();  // stay clear of the five-voice limit
    }
    for (int count : seen) EXPECT_GT(count, 20);
}

// Take, pitch, volume: three draws in this order, and what each one sets on the stream.
TEST_F(SFXManagerTest, AVoiceDrawsTakeThenPitchThenVolume) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("growl", 4410, 0.1f, 0.2f)}));
    HoldDevice(sfx);
    // Each state is set both in the real generator and in the replay, so the three values computed
    // here are the very draws Play will consume.
    for (std::uint32_t state : {1u, 99999u, 0xDEADBEEFu, 653637408u}) {
        sfx.StopAll();
        SoundRandom::SetState(state);
        ReplayRandom replay{state};
        const int lastTake = sfx.FindClip("growl")->lastTake;
        // The float conversion in ReplayRandom can round a state near 2^32 up to exactly 1.0,
        // making the product 5; the modulo maps that to take 0. If the draw hits the previous
        // take, the next one is used, which is why no take repeats back to back.
        int take = static_cast<int>(replay.Next() * 5.0f) % 5;
        if (take == lastTake) take = (take + 1) % 5;
        // Pitch jitter 0.1 and volume jitter 0.2 scale a draw mapped to [-1, 1], so pitch stays
        // within 0.9 to 1.1 and gain within 0.8 to 1.2 times the master 0.65.
        const float pitch = 1.0f + 0.1f * (2.0f * replay.Next() - 1.0f);
        const float gain = (1.0f + 0.2f * (2.0f * replay.Next() - 1.0f)) * 0.65f;

        const std::uint64_t before = SoundRandom::DrawCount();
        sfx.Play("growl");
        EXPECT_EQ(SoundRandom::DrawCount() - before, 3u);
        ASSERT_EQ(sfx.GetVoices().size(), 1u);
        const SfxVoice& voice = sfx.GetVoices()[0];
        EXPECT_EQ(sfx.FindClip("growl")->lastTake, take);
        // Pitch is applied by declaring the source rate as 44100 × pitch, truncated to an integer,
        // not by resampling the take, which is why the queued size below stays 4410 samples × 2
        // bytes whatever the pitch.
        EXPECT_EQ(SourceFormat(voice.stream).freq, static_cast<int>(44100.0f * pitch));
        EXPECT_FLOAT_EQ(SDL_GetAudioStreamGain(voice.stream), gain);
        // The duration is the take's playing time at the shifted rate plus a 0.15 s tail; at pitch
        // 1.0 that is 0.1 + 0.15 = 0.25 s.
        EXPECT_FLOAT_EQ(voice.duration, 4410.0f / (44100.0f * pitch) + 0.15f);
        EXPECT_EQ(voice.timeLeft, voice.duration);
        EXPECT_EQ(SDL_GetAudioStreamQueued(voice.stream), 4410 * 2);
    }
}

TEST(SFXManagerStereoTest, PannedCopyIsEqualPower) {
    const std::vector<std::int16_t> mono = {1000, -1000, 32767, 0};
    // Samples come out interleaved left, right; the expected gains are sqrt((1 - pan) / 2) on the
    // left and sqrt((1 + pan) / 2) on the right, 0.5 and about 0.866 at a pan of 0.5, so the
    // squares of the two gains always add up to 1.
    const std::vector<std::int16_t> half = SFXManager::MakePannedStereo(mono, 0.5f);
    ASSERT_EQ(half.size(), 8u);
    EXPECT_EQ(half[0], static_cast<std::int16_t>(1000.0f * std::sqrt(0.25f)));  // left
    EXPECT_EQ(half[1], static_cast<std::int16_t>(1000.0f * std::sqrt(0.75f)));  // right
    EXPECT_EQ(half[2], -500);
    EXPECT_EQ(half[3], -866);
    EXPECT_EQ(half[5], 28377);
    EXPECT_EQ(half[7], 0);
    // However small the pan, both channels get about 0.707 of the sample.
    const std::vector<std::int16_t> centred = SFXManager::MakePannedStereo({10000}, 0.0001f);
    EXPECT_EQ(centred[0], 7070);
    EXPECT_EQ(centred[1], 7071);
    const std::vector<std::int16_t> hardLeft = SFXManager::MakePannedStereo({10000}, -1.0f);
    // At pan -1 the gains are sqrt(1) and sqrt(0), so the whole sample goes left and the right
    // channel is silent.
    EXPECT_EQ(hardLeft[0], 10000);
    EXPECT_EQ(hardLeft[1], 0);
}

TEST_F(SFXManagerTest, TinyPanStillMakesAStereoVoice) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("tone", 100)}));
    HoldDevice(sfx);
    // A pan of 0.0001 still takes the stereo path, so the voice queues twice the bytes of the mono
    // take while its duration, counted in frames, stays the same.
    sfx.PlayVoice("tone", 1.0f, 0.0001f);
    ASSERT_EQ(sfx.GetVoices().size(), 1u);
    EXPECT_EQ(SourceFormat(sfx.GetVoices()[0].stream).channels, 2);
    EXPECT_EQ(SDL_GetAudioStreamQueued(sfx.GetVoices()[0].stream), 100 * 2 * 2);
    EXPECT_FLOAT_EQ(sfx.GetVoices()[0].duration, 100.0f / 44100.0f + 0.15f);  // same length as mono
}

TEST_F(SFXManagerTest, VoicesAreReapedOnceTheirEndPlusDelayHasPassed) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("tone", 4410)}));  // 0.1 s
    sfx.Play("tone");
    sfx.Play("tone");
    ASSERT_EQ(sfx.GetVoices().size(), 2u);
    // 4410 samples at 44100 Hz is 0.1 s, plus the 0.15 s tail.
    EXPECT_FLOAT_EQ(sfx.GetVoices()[0].duration, 0.25f);
    sfx.Update(0.24f);
    EXPECT_EQ(sfx.GetVoices().size(), 2u);
    sfx.Play("tone");  // younger: outlives the first two
    // After 0.24 s the first two voices have 0.01 s left; the further 0.02 s takes them below zero
    // and reaps them, while the third, started with 0.25 s, keeps 0.23 s.
    sfx.Update(0.02f);
    ASSERT_EQ(sfx.GetVoices().size(), 1u);
    EXPECT_NEAR(sfx.GetVoices()[0].timeLeft, 0.23f, 1e-5f);
}

TEST_F(SFXManagerTest, LoopFadesInRefillsAndIsRemovedAfterItsLastRequest) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("hum_loop", 4410)}));
    HoldDevice(sfx);
    constexpr int kTakeBytes = 4410 * 2;

    sfx.PlayLoop("hum_loop");
    ASSERT_EQ(sfx.GetLoops().count("hum_loop"), 1u);
    const SfxLoop& loop = sfx.GetLoops().at("hum_loop");
    ASSERT_NE(loop.stream, nullptr);
    // A new loop starts silent with its stream already made; the request alone queues nothing.
    EXPECT_EQ(loop.fade, 0.0f);
    EXPECT_EQ(SDL_GetAudioStreamGain(loop.stream), 0.0f);
    EXPECT_EQ(SDL_GetAudioStreamQueued(loop.stream), 0);  // Update queues, not the request
    EXPECT_EQ(SourceFormat(loop.stream).channels, 1);

    sfx.Update(kFrame);
    SDL_AudioStream* stream = sfx.GetLoops().at("hum_loop").stream;
    // While requested, the fade moves toward 1 by 12 × dt of the remaining distance: 0 + 1 × 0.2 =
    // 0.2 here, then 0.2 + 0.8 × 0.2 = 0.36 on the next requested frame; the stream gain is that
    // fade times 0.65.
    EXPECT_FLOAT_EQ(sfx.GetLoops().at("hum_loop").fade, 0.2f);
    EXPECT_FLOAT_EQ(SDL_GetAudioStreamGain(stream), 0.65f * 0.2f);
    EXPECT_EQ(SDL_GetAudioStreamQueued(stream), kTakeBytes);
    EXPECT_TRUE(sfx.GetVoices().empty());

    // Each Update consumes the requests made since the previous one, so a loop that should keep
    // playing must be requested again every frame.
    sfx.PlayLoop("hum_loop");
    sfx.Update(kFrame);
    EXPECT_EQ(SDL_GetAudioStreamQueued(stream), kTakeBytes);  // more than half still queued
    EXPECT_FLOAT_EQ(sfx.GetLoops().at("hum_loop").fade, 0.36f);

    // Emptying the stream takes its queue below half a take, so the next Update appends one full
    // take to the same stream instead of opening a new one.
    ASSERT_TRUE(SDL_ClearAudioStream(stream));  // as if the device had played it all
    sfx.PlayLoop("hum_loop");
    sfx.Update(kFrame);
    EXPECT_EQ(SDL_GetAudioStreamQueued(stream), kTakeBytes);
    EXPECT_EQ(sfx.GetLoops().at("hum_loop").stream, stream);  // the same stream throughout

    // No more requests: it fades at the same rate and goes once below 0.01.
    float fade = sfx.GetLoops().at("hum_loop").fade;
    int frames = 0;
    // Without requests the fade is multiplied by 1 - 12 × dt = 0.8 per frame, tracked in the local
    // copy; if removal comes on the first frame under 0.01, the copy ends between 0.01 × 0.8 =
    // 0.008 and 0.01. The 100-frame cap keeps the test from spinning if the loop stays.
    while (sfx.GetLoops().count("hum_loop") && frames < 100) {
        sfx.Update(kFrame);
        fade *= 0.8f;
        ++frames;
        if (fade >= 0.01f) {
            ASSERT_EQ(sfx.GetLoops().count("hum_loop"), 1u) << frames;
        }
    }
    EXPECT_LT(fade, 0.01f);
    EXPECT_GT(fade, 0.008f);  // removed on the first frame below, not later
}

TEST_F(SFXManagerTest, LoopRequestedOnceFadesInForOneUpdateThenOut) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("hum_loop", 4410)}));
    sfx.PlayLoop("hum_loop");
    sfx.Update(0.05f);
    EXPECT_FLOAT_EQ(sfx.GetLoops().at("hum_loop").fade, 0.6f);  // 12 x dt
    // With dt 0.05 the out factor is 1 - 12 × 0.05 = 0.4 per update, and 0.6 × 0.4^4 ≈ 0.015 is
    // still above the threshold, hence the fifth update.
    int frames = 0;
    while (sfx.GetLoops().count("hum_loop")) {
        sfx.Update(0.05f);
        ++frames;
    }
    EXPECT_EQ(frames, 5);  // 0.6 x 0.4^5 is the first level below 0.01
}

TEST_F(SFXManagerTest, UnknownNamesPlayNothingAndLogNothing) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("tone", 100)}));
    LogCapture log;
    // DrawCount must not move: an unknown name returns before any take, pitch or volume draw, so a
    // missing sound does not shift the random sequence later voices see.
    const std::uint64_t before = SoundRandom::DrawCount();
    sfx.Play("no_such_sound");
    sfx.PlayAt("no_such_sound", 10.0f, 10.0f);
    sfx.PlayVoice("", 1.0f, 0.5f);
    EXPECT_TRUE(sfx.GetVoices().empty());
    sfx.PlayLoop("no_such_loop");  // an entry without a stream, which fades out like any other
    ASSERT_EQ(sfx.GetLoops().count("no_such_loop"), 1u);
    EXPECT_EQ(sfx.GetLoops().at("no_such_loop").stream, nullptr);
    // The stream-less entry gets 0.2 on its first update and then shrinks by 0.8 per frame; 0.2 ×
    // 0.8^14 ≈ 0.0088 is under 0.01, so it is gone well within 30 updates.
    for (int i = 0; i < 30; ++i) sfx.Update(kFrame);
    EXPECT_TRUE(sfx.GetLoops().empty());
    EXPECT_EQ(SoundRandom::DrawCount(), before);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SFXManagerTest, StopAllAndTheEnabledFlagSilenceEverything) {
    SFXManager sfx;
    ASSERT_TRUE(sfx.Initialize({Steady("tone", 44100), Steady("hum_loop", 4410)}));
    sfx.Play("tone");
    sfx.PlayLoop("hum_loop");
    sfx.Update(kFrame);
    ASSERT_EQ(sfx.GetVoices().size(), 1u);
    ASSERT_EQ(sfx.GetLoops().size(), 1u);

    sfx.SetEnabled(false);  // what the game update does when effects switch off
    // StopAll empties voices and loops at once; while disabled, neither Play nor PlayLoop adds
    // anything, even after an Update.
    sfx.StopAll();
    EXPECT_TRUE(sfx.GetVoices().empty());
    EXPECT_TRUE(sfx.GetLoops().empty());
    sfx.Play("tone");
    sfx.PlayLoop("hum_loop");
    sfx.Update(kFrame);
    EXPECT_TRUE(sfx.GetVoices().empty());
    EXPECT_TRUE(sfx.GetLoops().empty());

    sfx.SetEnabled(true);  // back on: from silence
    sfx.PlayLoop("hum_loop");
    // Re-enabling restores nothing of the old state: the loop starts again from fade 0.
    EXPECT_EQ(sfx.GetLoops().at("hum_loop").fade, 0.0f);
    sfx.Play("tone");
    EXPECT_EQ(sfx.GetVoices().size(), 1u);
}

TEST_F(SFXManagerTest, CallsBeforeInitializeAndAfterShutdownAreHarmlessAndSilent) {
    LogCapture log;
    SFXManager sfx;
    // Before Initialize the device is 0 and every call below is a silent no-op: no voice, no loop,
    // no log line.
    EXPECT_EQ(sfx.GetDevice(), 0u);
    sfx.Play("tone");
    sfx.PlayAt("tone", 1.0f, 1.0f);
    sfx.PlayLoop("tone");
    sfx.Update(kFrame);
    sfx.StopAll();
    sfx.Shutdown();
    EXPECT_TRUE(sfx.GetVoices().empty());
    EXPECT_TRUE(sfx.GetLoops().empty());
    EXPECT_TRUE(log.Lines().empty());

    ASSERT_TRUE(sfx.Initialize({Steady("tone", 100)}));
    sfx.Play("tone");
    sfx.PlayLoop("tone");
    log.Clear();
    sfx.Shutdown();
    // The second Shutdown finds nothing and logs nothing, as the single line checked next shows;
    // shutdown also drops the registered sounds, so the count returns to 0.
    sfx.Shutdown();
    EXPECT_EQ(log.Count(LogLevel::INFO, "SFX: Cleanly shut down"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(sfx.GetDevice(), 0u);
    EXPECT_EQ(sfx.GetSoundCount(), 0u);
    EXPECT_TRUE(sfx.GetVoices().empty());
    EXPECT_TRUE(sfx.GetLoops().empty());
    // After shutdown, requests behave as they did before Initialize.
    sfx.Play("tone");
    sfx.PlayLoop("tone");
    sfx.Update(kFrame);
    EXPECT_TRUE(sfx.GetVoices().empty());
    EXPECT_TRUE(sfx.GetLoops().empty());
}

// No device (the disk driver writing into a folder that does not exist): one error line, nothing
// registered, and every later call is silent.
TEST(SFXManagerNoDeviceTest, LogsOneErrorAndRegistersNothing) {
    TempDir dir("orvane-sound");
    ScopedWorkingDir cwd(dir.Path());
    // This test is not on the fixture: it sets the driver variables itself, before SDL_Init reads
    // them, and ends with SDL_Quit.
    ScopedSdlVariable driver("SDL_AUDIO_DRIVER", "disk");
    ScopedSdlVariable output("SDL_AUDIO_DISK_OUTPUT_FILE", dir.File("missing/out.raw"));
    ASSERT_TRUE(SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError();
    {
        // The log and the manager live in an inner block so they are destroyed before SDL_Quit
        // shuts the audio subsystem down.
        LogCapture log;
        SFXManager sfx;
        EXPECT_FALSE(sfx.Initialize());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR);
        // Only the prefix is compared, since the rest of the line is SDL's own error text.
        EXPECT_EQ(log.Lines()[0].message.rfind("SFX: Failed to open default audio device: ", 0), 0u);
        EXPECT_EQ(sfx.GetDevice(), 0u);
        EXPECT_EQ(sfx.GetSoundCount(), 0u);
        sfx.Play("click");
        sfx.PlayLoop("flame_loop");
        sfx.Update(kFrame);
        // Without a device, Play, PlayLoop, Update and Shutdown add no voice and no second log
        // line.
        sfx.Shutdown();
        EXPECT_TRUE(sfx.GetVoices().empty());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    SDL_Quit();
}

// What the device really plays: on SDL's disk driver (at 20 times real speed; it writes 16-bit
// stereo at 44100 Hz) the captured output around a "splash_stinger" holds the stinger's take at the
// master volume in both channels, and silence everywhere else.
TEST(SFXManagerDiskTest, CapturedOutputIsTheStingerAtTheMasterVolume) {
    TempDir dir("orvane-sound");
    ScopedWorkingDir cwd(dir.Path());
    const std::string capture = dir.File("capture.raw");
    ScopedSdlVariable driver("SDL_AUDIO_DRIVER", "disk");
    ScopedSdlVariable output("SDL_AUDIO_DISK_OUTPUT_FILE", capture);
    // The device's format is asserted right after start-up because the sample layout read back
    // below depends on it: interleaved 16-bit stereo at 44100 Hz.
    ScopedSdlVariable timescale("SDL_AUDIO_DISK_TIMESCALE", "0.05");
    ASSERT_TRUE(SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError();
    {
        SFXManager sfx;
        const auto& catalogue = SoundCatalogue::Registrations();
        const auto stingerSound = std::find_if(catalogue.begin(), catalogue.end(),
                                               [](const SoundRegistration& s) { return s.name == "splash_stinger"; });
        ASSERT_NE(stingerSound, catalogue.end());
        // Only the stinger is registered, so no other sound can reach the captured output.
        ASSERT_TRUE(sfx.Initialize({*stingerSound}));
        SDL_AudioSpec spec{};
        ASSERT_TRUE(SDL_GetAudioDeviceFormat(sfx.GetDevice(), &spec, nullptr)) << SDL_GetError();
        ASSERT_EQ(spec.format, SDL_AUDIO_S16LE);
        ASSERT_EQ(spec.channels, 2);
        ASSERT_EQ(spec.freq, 44100);
        const SoundTake stinger = sfx.FindClip("splash_stinger")->takes[0];
        // The device has written silence since it opened; wait for the stinger and a second of
        // silence behind it to follow.
        std::error_code error;
        const std::uintmax_t before = std::filesystem::file_size(capture, error);
        sfx.Play("splash_stinger");
        // The target size is the stinger's samples plus one second (44100 frames) of silence, each
        // frame two 16-bit channels; the wait gives up after 20 s in 20 ms steps.
        const std::uintmax_t wanted = before + (stinger.size() + 44100) * 2 * sizeof(std::int16_t);
        for (int waited = 0; waited < 20000 && std::filesystem::file_size(capture, error) <= wanted; waited += 20) {
            SDL_Delay(20);
        }
        sfx.Shutdown();

        std::ifstream in(capture, std::ios::binary);
        std::vector<std::int16_t> frames;
        std::int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof(sample))) frames.push_back(sample);
        ASSERT_GT(frames.size(), (stinger.size() + 44100) * 2);
        std::size_t start = 0;
        while (start < frames.size() && frames[start] == 0) ++start;
        // The loop above stops at the first nonzero sample, where the stinger begins; it must be a
        // left-channel sample (even index) for the frame pairs below to line up.
        ASSERT_EQ(start % 2, 0u);
        ASSERT_LE(start + stinger.size() * 2, frames.size());
        // SDL mixes in float and converts back to 16 bits: within one step of the exact value.
        for (std::size_t i = 0; i < stinger.size(); ++i) {
            // A centred Play yields the same value in both channels: the take's sample times the
            // 0.65 master gain.
            const float expected = static_cast<float>(stinger[i]) * 0.65f;
            ASSERT_NEAR(frames[start + 2 * i], expected, 1.0f) << i;
            ASSERT_NEAR(frames[start + 2 * i + 1], expected, 1.0f) << i;
        }
        // Every sample after the stinger must be exactly zero: nothing else reached the device.
        for (std::size_t i = start + stinger.size() * 2; i < frames.size(); ++i) ASSERT_EQ(frames[i], 0) << i;
    }
    SDL_Quit();
}
