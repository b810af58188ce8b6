// CreatureSoundRecipes: the voices of the horse, the eagle, the farm and wild animals, slimes,
// bats and their matriarch, scorpions and phantoms. The creature sounds made by a shared
// synthesizer (bat squeak, slime squish, saddle, worm rustle) are listed by the catalogue.
#include "audio/SoundRecipes.h"

#include "audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

using namespace Synth;

namespace {

// ---- Horse and eagle ------------------------------------------------------------------------------

SoundTake HorseNeigh() {
    // length is used again inside the lambda, where x * length turns the fraction x into elapsed
    // seconds, so the flutter rate stays the same whatever length is drawn.
    const float length = RandomSeconds(0.6f, 0.15f);
    const float f = 820.0f + 120.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    // lp and phase are captured by reference, so filter and oscillator state carries from one
    // sample to the next in the order Render calls the lambda.
    return Render(SampleCount(length), [&](int, float x) {
        const float m = std::sin(45.238895f * 3.0f * x * length);  // 21.6 Hz flutter
        // Vibrato depth follows a half sine that clamps once 1.6x reaches 1: it peaks at x =
        // 0.3125 and is back near zero from x = 0.625 on.
        const float o = std::sin(std::min(1.6f * x, 1.0f) * 3.14159f);
        // Base pitch falls as 0.45 to the power x, so a draw of f = 880 starts at 880 Hz and ends
        // near 396 Hz.
        const float sine = phase.Step(o * 55.0f * m + std::pow(0.45f, x) * f);
        // Sin(2.0) and Sin(3.0) are read after Step, so they use this sample's phase.
        const float v = sine + 0.45f * phase.Sin(2.0) + 0.22f * phase.Sin(3.0);
        const float s = lp.Step(SoundRandom::Noise(), 0.18f);
        // Since m swings between -1 and 1, the last factor keeps loudness between 0.6 and 1.0 of
        // the envelope.
        return Soft(21000.0f, (0.65f * s + 0.55f * v) * Env(x, 0.06f, 0.85f) * (0.8f + 0.2f * m));
    });
}

SoundTake HorseSnort() {
    LowPass lp;
    return Render(12348, [&](int, float x) {
        // The 0.28 matches the take's 12348 samples at 44100 a second, so the argument grows with
        // elapsed time; c stays between 0.45 and 1.0, pulsing the noise without ever muting it.
        const float c = std::fabs(std::sin(169.64587f * 0.28f * x)) * 0.55f + 0.45f;
        const float s = lp.Step(SoundRandom::Noise(), 0.33f);
        return Hard(12500.0f, 2.3f * s * c * Env(x, 0.05f, 1.0f));
    });
}

SoundTake HorseExhausted() {
    const float length = RandomSeconds(0.78f, 0.15f);
    // With f between 520 and 600 and the 0.38 power fall below, the pitch ends between about 198
    // and 228 Hz.
    const float f = 520.0f + 80.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        const float vibrato = 35.0f * std::sin(31.415901f * x * length);
        const float sine = phase.Step(vibrato + std::pow(0.38f, x) * f);
        const float v = sine + 0.4f * phase.Sin(2.0);
        const float s = lp.Step(SoundRandom::Noise(), 0.16f);
        // Noise is weighted 0.9 against 0.42 for the tone, so this take is breathier than
        // HorseNeigh.
        return Soft(17000.0f, (0.9f * s + 0.42f * v) * Env(x, 0.1f, 0.9f) * 0.8f);
    });
}

SoundTake GallopLoop() {
    LowPass lp;
    // t is used as seconds; at 44100 samples a second, 42336 samples is 0.96 s, exactly two 0.48 s
    // hoof cycles.
    return RenderLoop(42336, 2646, 14500.0f, [&](int, float t) {
        const float c = std::fmod(t, 0.48f);
        // The filter is stepped every sample, outside the strike loop, so its state keeps running
        // between hoof strikes.
        const float s = lp.Step(SoundRandom::Noise(), 0.25f);
        float sum = 0.0f;
        // The three strikes start 85 ms apart and each lasts 55 ms, so they never overlap; by d =
        // 0.055 the exp(-70d) decay is down to about 0.02.
        for (float strike : {0.0f, 0.085f, 0.17f}) {
            const float d = c - strike;
            if (d >= 0.0f && d < 0.055f) sum += (0.9f * std::sin(515.22076f * d) + 0.7f * s) * std::exp(-70.0f * d);
        }
        return sum;
    });
}

SoundTake EagleCry() {
    const float length = RandomSeconds(0.5f, 0.12f);
    const float f0 = 1350.0f + 250.0f * SoundRandom::Next();
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        // The pitch starts 20% low and slides up to f0 over the first 8% of the take.
        const float onset = x < 0.08f ? 0.8f + 0.2f * x / 0.08f : 1.0f;
        // Vibrato is off until x = 0.4, then its depth grows linearly to 40 Hz at x = 1.
        const float vibrato = std::max(0.0f, x - 0.4f) * 40.0f / 0.6f * std::sin(56.548622f * 3.0f * x * length);
        // After the onset the pitch falls as 0.52 to the power (x - 0.08); at x = 1 that factor is
        // about 0.55, so f0 = 1350 ends near 740 Hz.
        const float fall = std::pow(0.52f, std::max(0.0f, x - 0.08f));
        const float sine = phase.Step(vibrato + fall * onset * f0);
        const float v = sine + 0.35f * phase.Sin(2.0);
        return Soft(20000.0f, 0.7f * v * Env(x, 0.04f, 0.6f));
    });
}

SoundTake WingbeatLoop() {
    LowPass a, b;
    // 40090 samples is about 0.909 s, and 2.2 beats a second over that gives two whole beats, so c
    // wraps to 0 at the loop end.
    return RenderLoop(40090, 3528, 13000.0f, [&](int, float t) {
        const float c = std::fmod(2.2f * t, 1.0f);
        a.Step(SoundRandom::Noise(), 0.18f);
        // b smooths a's output more slowly, so a minus b drops the low end both share and leaves a
        // band of noise.
        b.Step(a.Value(), 0.05f);
        // Each beat is a half sine over its first 45% and a 0.05 floor for the rest, so the loop
        // is never fully silent.
        const float e = c < 0.45f ? std::sin(c * 3.14159f / 0.45f) : 0.05f;
        return (a.Value() - b.Value()) * 4.5f * e;
    });
}

// ---- Farm and wild animals ------------------------------------------------------------------------

SoundTake SheepBaa() {
    const float length = RandomSeconds(0.42f, 0.12f);
    const float f = 560.0f + 130.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        // Pitch slides 18% down across the take, from f to 0.82 f.
        const float sine = phase.Step((1.0f - 0.18f * x) * f);
        const float o = sine + 0.5f * phase.Sin(2.0);
        // The bleat pulse stays between 0.4 and 1.0 and runs on elapsed seconds, so longer draws
        // get more pulses.
        const float bleat = std::fabs(std::sin(56.548622f * x * length)) * 0.6f + 0.4f;
        const float s = lp.Step(SoundRandom::Noise(), 0.3f);
        return Soft(16000.0f, (0.5f * o + 0.25f * s) * bleat * Env(x, 0.08f, 0.7f) * 0.7f);
    });
}

SoundTake CowMoo() {
    const float length = RandomSeconds(0.75f, 0.2f);
    const float f = 165.0f + 35.0f * SoundRandom::Next();
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        // The half sine reaches zero at x = 1/1.08, about 0.93, and stays there; the 0.8 power
        // widens its top.
        const float e = std::pow(std::sin(std::min(1.08f * x, 1.0f) * 3.14159f), 0.8f);
        // Pitch starts 8% low and climbs over the first 35% while the 0.28 term pulls it down
        // across the whole take.
        const float rise = x < 0.35f ? 0.92f + 0.08f * x / 0.35f : 1.0f;
        const float sine = phase.Step((1.0f - 0.28f * x) * f * rise);
        return Soft(17000.0f, (sine + 0.55f * phase.Sin(2.0) + 0.28f * phase.Sin(3.0)) * 0.55f * e);
    });
}

SoundTake DeerSnort() {
    LowPass lp;
    return Render(7497, [&](int, float x) {
        return Hard(12000.0f, 2.4f * lp.Step(SoundRandom::Noise(), 0.28f) * Env(x, 0.06f, 1.3f));
    });
}

SoundTake CamelGrunt() {
    const float length = RandomSeconds(0.5f, 0.15f);
    const float f = 118.0f + 25.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        const float sine = phase.Step((1.0f - 0.2f * x) * f);
        // m ranges from 0.1 to 1.0, so the grunt pulses deeply; noise at 1.2 outweighs the 0.6
        // tone.
        const float m = 0.55f + 0.45f * std::sin(163.36269f * x * length);
        const float s = lp.Step(SoundRandom::Noise(), 0.12f);
        return Soft(16000.0f, (0.6f * sine + 1.2f * s) * m * Env(x, 0.1f, 0.8f) * 0.7f);
    });
}

SoundTake CatGrowl() {
    const float length = RandomSeconds(0.65f, 0.2f);
    LowPass lp;
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.05f);
        const float sine = phase.Step(82.0f);
        const float a = 0.5f + 0.5f * std::sin(119.380424f * x * length);
        // Only the noise is pulsed by a; the steady 82 Hz tone is not, and the half-sine envelope
        // below ends at x = 1/1.15, about 0.87.
        const float h = a * 3.2f * s + 0.35f * sine;
        return Soft(15000.0f, h * std::sin(std::min(1.15f * x, 1.0f) * 3.14159f) * 0.6f);
    });
}

// ---- Slimes ---------------------------------------------------------------------------------------

SoundTake SlimeIdle() {
    // d lies between 150 and 190 Hz and falls 45% across the take, to between 82.5 and 104.5 Hz.
    const float d = 150.0f + 40.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    return Render(5733, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.07f);
        const float sine = phase.Step((1.0f - 0.45f * x) * d);
        return Hard(9500.0f, Hump(x) * (0.5f * sine + 2.0f * s));
    });
}

SoundTake SlimeHop() {
    // The length is drawn before the pitch e, which fixes the order of SoundRandom draws for this
    // take.
    const int n = SampleCount(RandomSeconds(0.15f, 0.05f));
    // With e between 95 and 125 Hz and the 1.6 x climb, the pitch ends between 247 and 325 Hz.
    const float e = 95.0f + 30.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    return Render(n, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.08f);
        const float sine = phase.Step((1.0f + 1.6f * x) * e);  // a rising boing
        return Soft(13000.0f, Hump(x) * (0.6f * sine + 1.6f * s) * 0.6f);
    });
}

// ---- Bats -----------------------------------------------------------------------------------------

SoundTake BatFlutter() {
    LowPass lp;
    return Render(19845, [&](int, float x) {
        // Clamping the negative half leaves a gap between beats, and squaring c below sharpens
        // each beat's peak.
        const float c = std::max(std::sin(56.548622f * 0.45f * x), 0.0f);  // 9 wing beats a second
        const float s = lp.Step(SoundRandom::Noise(), 0.15f);
        return Hard(5000.0f, Hump(x) * c * c * 2.2f * s);
    });
}

SoundTake BatDive() {
    // c lies between 3600 and 4100 Hz; the pitch falls to 0.3 c by the end with an 8% wobble on
    // top.
    const float c = 3600.0f + 500.0f * SoundRandom::Next();
    Phase phase;
    return Render(12348, [&](int, float x) {
        const float sine = phase.Step((1.0f + 0.08f * std::sin(276.45993f * 0.28f * x)) * std::pow(0.3f, x) * c);
        // The envelope ramps in over the first 5% and then falls linearly to zero at the end.
        const float e = x < 0.05f ? x / 0.05f : 1.0f - x;
        return Hard(15000.0f, sine * e * 0.5f);
    });
}

SoundTake MatriarchScreech() {
    const float length = RandomSeconds(0.55f, 0.1f);
    const float f = 2500.0f + 300.0f * SoundRandom::Next();
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        // m wobbles the pitch by 12% either way while 0.34 to the power x pulls it down to about a
        // third.
        const float m = 1.0f + 0.12f * std::sin(238.76085f * x * length);
        // The r / (|r| + 1) shaping below keeps r inside (-1, 1); a peak of 1.9 comes out at about
        // 0.66.
        float r = 1.9f * phase.Step(m * std::pow(0.34f, x) * f);
        r = r / (std::fabs(r) + 1.0f);  // saturated into a buzz
        return Hard(19000.0f, Env(x, 0.05f, 0.55f) * r);
    });
}

// ---- Scorpions ------------------------------------------------------------------------------------

SoundTake ScorpionClick() {
    // The take is filled directly instead of through Render: six clicks of 396 samples, in pairs
    // 594 samples apart starting at 0, 3217 and 6434.
    constexpr int kLength = 9651, kClick = 396;
    SoundTake take(kLength, 0);
    for (int pair : {0, 3217, 6434}) {
        for (int start : {pair, pair + 594}) {
            // A fresh filter per click, so no state carries over from the previous click.
            HighPass hp;
            // The start + j < kLength bound keeps writes inside the take; since 594 exceeds 396,
            // clicks never overlap, each sample is written at most once and the rest stay zero.
            for (int j = 0; j < kClick && start + j < kLength; ++j) {
                const float s = hp.Step(SoundRandom::Noise(), 0.7f);
                // Each click fades linearly from full to near zero over its 396 samples.
                take[start + j] = Hard(11000.0f, (1.0f - static_cast<float>(j) / kClick) * s);
            }
        }
    }
    return take;
}

SoundTake ScorpionStrike() {
    HighPass a;
    LowPass b;
    return Render(9702, [&](int, float x) {
        // One noise draw per sample feeds both filters, so the hit and the body share their
        // source.
        const float w = SoundRandom::Noise();
        // The high-passed hit lasts the first 8% and fades linearly; a is not stepped after that.
        const float h = x < 0.08f ? (1.0f - x / 0.08f) * 2.6f * a.Step(w, 0.72f) : 0.0f;
        const float s = b.Step(w, 0.5f);
        // The body is gated off until x = 0.04, so it overlaps the fading hit from 0.04 to 0.08
        // and then decays as exp(-7x).
        return Soft(14500.0f, std::exp(-7.0f * x) * 1.1f * s * (x > 0.04f ? 1.0f : 0.0f) + h);
    });
}

// ---- Phantoms -------------------------------------------------------------------------------------

SoundTake PhantomWail() {
    const float length = RandomSeconds(0.8f, 0.2f);
    const float f = 215.0f + 30.0f * SoundRandom::Next();
    LowPass lp;
    Phase a, b;  // a slow beating pair
    return Render(SampleCount(length), [&](int, float x) {
        // o climbs from 1.0 to 1.5 at x = 0.5 and falls back to 1.15 at the end, scaling both
        // oscillators.
        const float o = x < 0.5f ? 1.0f + x : 1.5f - (x - 0.5f) * 0.7f;
        // a runs 3.3% above b, so the pair beats; with f = 230 the beat starts near 7.6 Hz and
        // speeds up as o rises.
        const float sa = a.Step(o * f * 1.033f);
        const float sb = b.Step(o * f);
        const float s = lp.Step(SoundRandom::Noise(), 0.08f);
        float v = (sa + sb) * 0.35f + 0.9f * s;
        // The swell stays between 0.4 and 1.0 and follows elapsed seconds through x * length.
        v *= 0.7f + 0.3f * std::sin(40.84067f * x * length);
        v *= Hump(x);
        return Soft(15500.0f, v);
    });
}

SoundTake PhantomWhisper() {
    const float length = RandomSeconds(0.6f, 0.2f);
    // A random starting phase, so repeated whispers do not swell in the same place.
    const float phi = 6.28f * SoundRandom::Next();
    LowPass a, b;
    return Render(SampleCount(length), [&](int, float x) {
        a.Step(SoundRandom::Noise(), 0.09f);
        // b smooths a's output, a two-stage filter on the noise; the factor before 5.0 below
        // ranges from 0.2 to 1.0.
        b.Step(a.Value(), 0.06f);
        const float o = (0.6f + 0.4f * std::sin(18.84954f * x * length + phi)) * 5.0f * b.Value();
        return Hard(8500.0f, o * Hump(x));
    });
}

// Each entry pairs the name callers use with the function that renders that take; the array has
// static storage, so the span handed out below stays valid.
constexpr SoundRecipe kRecipes[] = {
    {"horse_neigh", HorseNeigh},         {"horse_snort", HorseSnort},
    {"horse_exhausted", HorseExhausted}, {"gallop_loop", GallopLoop},
    {"eagle_cry", EagleCry},             {"wingbeat_loop", WingbeatLoop},
    {"sheep_baa", SheepBaa},             {"cow_moo", CowMoo},
    {"deer_snort", DeerSnort},           {"camel_grunt", CamelGrunt},
    {"cat_growl", CatGrowl},             {"slime_idle", SlimeIdle},
    {"slime_hop", SlimeHop},             {"bat_flutter", BatFlutter},
    {"bat_dive", BatDive},               {"matriarch_screech", MatriarchScreech},
    {"scorpion_click", ScorpionClick},   {"scorpion_strike", ScorpionStrike},
    {"phantom_wail", PhantomWail},       {"phantom_whisper", PhantomWhisper},
};

} // namespace

// Returns a view over all twenty entries without copying them.
std::span<const SoundRecipe> CreatureSoundRecipes() { return kRecipes; }
