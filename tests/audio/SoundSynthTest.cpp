// The random source, the output conversion and the shared synthesizers: exact samples where the
// recipe allows it, and the edge cases each synthesizer promises.
#include "audio/SoundCatalogue.h"
#include "audio/SoundRandom.h"
#include "audio/SoundSynth.h"

#include "tests/audio/ReplayRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

SoundTake Generate(const std::string& name) {
    for (const SoundRegistration& sound : SoundCatalogue::Registrations()) {
        if (sound.name == name) return sound.generator();
    }
    ADD_FAILURE() << "no sound " << name;
    return {};
}

int Peak(const SoundTake& take, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, take.size()); ++i) peak = std::max(peak, std::abs(int{take[i]}));
    return peak;
}

} // namespace

TEST(SoundRandomTest, FollowsTheLinearCongruentialRecurrence) {
    SoundRandom::SetState(SoundRandom::kInitialState);
    const std::uint32_t first = 123456789u * 1664525u + 1013904223u;
    EXPECT_FLOAT_EQ(SoundRandom::Next(), static_cast<float>(first) / 4294967296.0f);
    EXPECT_EQ(SoundRandom::State(), first);
    // The state before 0xFFFFFFFF: the largest state rounds to exactly 1 in single precision, which
    // the take choice keeps in range with its modulo.
    SoundRandom::SetState(653637408u);
    EXPECT_EQ(SoundRandom::Next(), 1.0f);
    EXPECT_EQ(SoundRandom::State(), 0xFFFFFFFFu);
}

TEST(SynthOutputTest, SamplesTruncateAndClampToSixteenBits) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {{0.0f, 0},         {1.9f, 1},          {-1.9f, -1},        {32766.9f, 32766},
                          {32767.5f, 32767}, {57950.0f, 32767},  {-32768.7f, -32768}, {-64600.0f, -32768},
                          {1e30f, 32767},    {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(Synth::ToSample(c.value), c.expected) << c.value;
    // The worst "hard" case of the meteor warning: 6.1 x 9500 would wrap into a click unclamped.
    EXPECT_EQ(Synth::Hard(9500.0f, 6.1f), 32767);
    EXPECT_EQ(Synth::Hard(9500.0f, -6.8f), -32768);
    // The soft limit stays below its amplitude.
    EXPECT_EQ(Synth::Soft(15000.0f, 1.0f), 7500);
    EXPECT_LT(Synth::Soft(15000.0f, 500.0f), 15000);
    EXPECT_GT(Synth::Soft(15000.0f, -500.0f), -15000);
}

TEST(SynthToneSweepTest, EqualFrequenciesGiveASteadyToneFadingLinearly) {
    const std::uint64_t before = SoundRandom::DrawCount();
    const SoundTake take = SynthToneSweep(1.5f, 440.0f, 440.0f, false);
    EXPECT_EQ(SoundRandom::DrawCount(), before);
    ASSERT_EQ(take.size(), 66150u);
    int crossings = 0;
    for (std::size_t i = 1; i < take.size(); ++i) crossings += (take[i - 1] < 0) != (take[i] < 0) ? 1 : 0;
    EXPECT_NEAR(crossings, 2 * 440 * 1.5, 4);
    // Each cycle's peak follows 11000 x (1 - x).
    for (std::size_t start : {0u, 22050u, 44100u, 60000u}) {
        const float x = static_cast<float>(start + 50) / 66150.0f;
        EXPECT_NEAR(Peak(take, start, start + 100), 11000.0f * (1.0f - x), 11000.0f * 0.01f) << start;
    }
}

TEST(SynthToneSweepTest, SquareFormStaysWithinItsLevel) {
    const SoundTake death = Generate("player_death");
    EXPECT_EQ(Peak(death), 4400);
    EXPECT_EQ(death[0], 4400);  // the first phase step is positive: +0.4 x 11000 at x = 0
}

TEST(SynthNoiseBurstTest, CoefficientOneIsRawNoiseUnderTheFade) {
    ReplayRandom replay{SoundRandom::State()};
    const SoundTake take = SynthNoiseBurst(0.01f, 1.0f);
    ASSERT_EQ(take.size(), 441u);
    for (std::size_t i = 0; i < take.size(); ++i) {
        const float x = static_cast<float>(i) / 441.0f;
        ASSERT_EQ(take[i], static_cast<int>((1.0f - x) * replay.Noise() * 9000.0f)) << i;
    }
}

TEST(SynthDoubleBurstTest, LeavesASilentGapAndDrawsOnlyInTheBursts) {
    const std::uint64_t before = SoundRandom::DrawCount();
    const SoundTake take = SynthDoubleBurst(0.25f, 0.7f);
    EXPECT_EQ(SoundRandom::DrawCount() - before, 11025u - 1653u);
    ASSERT_EQ(take.size(), 11025u);
    EXPECT_EQ(Peak(take, 4961, 4961 + 1653), 0);
    EXPECT_GT(Peak(take, 0, 4961), 1000);
    EXPECT_GT(Peak(take, 4961 + 1653), 1000);
}

// However short the sound, six grains are placed; grains that would run past the end are cut
// there, and so are their draws.
TEST(SynthGrainNoiseTest, PlacesAtLeastSixGrainsAndCutsThemAtTheEnd) {
    ReplayRandom replay{SoundRandom::State()};
    const std::uint64_t before = SoundRandom::DrawCount();
    const SoundTake take = SynthGrainNoise(0.002f, 100.0f, 1.0f, 1.0f);  // 88 samples, 0.2 grains by density
    const int n = 88;
    ASSERT_EQ(take.size(), static_cast<std::size_t>(n));
    std::uint64_t expected = 0;
    for (int g = 0; g < 6; ++g) {
        const int position = static_cast<int>(std::pow(replay.Next(), 1.6f) * 0.85f * n);
        const int length = 150 + static_cast<int>(350.0f * replay.Next());
        replay.Next();
        replay.Next();
        const int written = std::min(length, n - position);  // every grain is longer than the take
        expected += 4 + written;
        for (int j = 0; j < written; ++j) replay.Next();
    }
    EXPECT_EQ(SoundRandom::DrawCount() - before, expected);
    EXPECT_EQ(SoundRandom::State(), replay.state);
}

TEST(SynthPluckTest, RingOfTwoAboveTheShortestPeriod) {
    struct Case {
        float hz;
        std::uint64_t ring;
    };
    const Case cases[] = {{440.0f, 100}, {14700.0f, 3}, {14701.0f, 2}, {30000.0f, 2}};
    for (const Case& c : cases) {
        std::vector<float> buffer(64, 0.0f);
        const std::uint64_t before = SoundRandom::DrawCount();
        SynthPluck(buffer, 10, c.hz, 1.0f, 0.5f);  // runs past the buffer's end: cut there
        EXPECT_EQ(SoundRandom::DrawCount() - before, c.ring) << c.hz;
        EXPECT_EQ(buffer[9], 0.0f);
        EXPECT_NE(buffer[63], 0.0f);
    }
}

TEST(MakeSeamlessLoopTest, CrossFadesTheTailIntoTheHead) {
    std::vector<float> buffer(130);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = std::sin(0.3f * static_cast<float>(i));
    const SoundTake take = MakeSeamlessLoop(buffer, 100, 30, 10000.0f);
    ASSERT_EQ(take.size(), 100u);
    EXPECT_EQ(take[0], Synth::Soft(10000.0f, buffer[100]));  // the tail's first sample follows the end
    EXPECT_EQ(take[15], Synth::Soft(10000.0f, 0.5f * buffer[115] + 0.5f * buffer[15]));
    for (int i = 30; i < 100; ++i) EXPECT_EQ(take[i], Synth::Soft(10000.0f, buffer[i])) << i;
}

TEST(SoundRecipeTest, WhistleGapIsSilentAndThePhaseResumes) {
    const SoundTake whistle = Generate("player_whistle");
    ASSERT_EQ(whistle.size(), 18963u);
    EXPECT_EQ(Peak(whistle, 7056, 9261), 0);
    EXPECT_GT(Peak(whistle, 0, 7056), 8000);
    EXPECT_GT(Peak(whistle, 9261), 8000);
}

TEST(SoundRecipeTest, CraftDoneStopsDrawingAfterTheThump) {
    ReplayRandom replay{SoundRandom::State()};
    const SoundTake chime = Generate("craft_done");
    EXPECT_EQ(SoundRandom::State(), replay.After(3969));
    EXPECT_GT(Peak(chime, 3969), 3000);  // the two-note chime
}

TEST(SoundRecipeTest, FanfareChordStartsTogetherAndFadesOut) {
    const SoundTake fanfare = Generate("amulet_fanfare");
    ASSERT_EQ(fanfare.size(), 114659u);
    EXPECT_EQ(fanfare.back(), 0);
    EXPECT_LT(Peak(fanfare, 114000), 300);
    EXPECT_GT(Peak(fanfare, 25578, 25578 + 2000), Peak(fanfare, 25000, 25578));  // four strings at once
}

TEST(SoundRecipeTest, ScorpionClicksSitInTheSamePlaces) {
    const SoundTake a = Generate("scorpion_click");
    const SoundTake b = Generate("scorpion_click");
    ASSERT_EQ(a.size(), 9651u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool silentA = a[i] == 0;
        const bool silentB = b[i] == 0;
        // Outside the six 396-sample clicks both are silent.
        const int inPair = static_cast<int>(i) % 3217;
        const bool inClick = static_cast<int>(i) < 3 * 3217 && (inPair < 396 || (inPair >= 594 && inPair < 990));
        if (!inClick) {
            ASSERT_TRUE(silentA && silentB) << i;
        }
    }
    EXPECT_NE(a, b);  // only the noise differs
}

TEST(SoundRecipeTest, EyeChargeEndsAtFullLevelWhileOthersFade) {
    const SoundTake charge = Generate("eye_charge");
    const SoundTake roar = Generate("leviathan_roar");
    EXPECT_GT(Peak(charge, charge.size() - 400), Peak(charge) / 2);
    EXPECT_LT(Peak(roar, roar.size() - 400), Peak(roar) / 10);
}
