// GameSoundRecipes: the player, tool, item, interface and world-event sounds with recipes of their
// own. Each function is one take; the order of the draws inside it is part of the recipe.
#include "audio/SoundRecipes.h"

#include "audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

using namespace Synth;

namespace {

// ---- Player, tools and items -------------------------------------------------------------------

SoundTake PickupPop() {
    // c lies between 460 and 540 Hz, and the pitch climbs to 2.1 c over the 3087 samples.
    const float c = 460.0f + 80.0f * SoundRandom::Next();
    Phase phase;
    return Render(3087, [&](int, float x) {
        return Hard(12000.0f, Hump(x) * phase.Step((1.0f + 1.1f * x) * c) * 0.55f);
    });
}

SoundTake Splash() {
    const int n = SampleCount(RandomSeconds(0.32f, 0.08f));
    LowPass a, b;
    return Render(n, [&](int, float x) {
        // One noise draw feeds both filters: a's output makes the quick splash that decays as
        // exp(-9x), b's the heavier body under a half sine that ends at x = 1/1.2, about 0.83.
        const float w = SoundRandom::Noise();
        a.Step(w, 0.42f);
        b.Step(w, 0.1f);
        const float v = std::sin(std::min(1.2f * x, 1.0f) * 3.14159f) * 0.8f * 3.0f * b.Value() +
                        std::exp(-9.0f * x) * 1.6f * a.Value();
        return Soft(7250.0f, v);
    });
}

SoundTake SwimLoop() {
    LowPass lp;
    // 80181 samples at 44100 a second is about 1.818 s, and 1.1 strokes a second over that is two
    // strokes, so the stroke cycle wraps at the loop end.
    return RenderLoop(80181, 4410, 6250.0f, [&](int, float t) {
        const float c = std::fmod(1.1f * t, 1.0f);  // 1.1 strokes per second
        const float s = lp.Step(SoundRandom::Noise(), 0.14f);
        // Each stroke is a half sine over its first 55% with a 0.08 floor between strokes.
        const float stroke = c < 0.55f ? std::sin(c * 3.14159f / 0.55f) : 0.08f;
        return 3.4f * s * stroke;
    });
}

SoundTake StepWater() {
    LowPass lp;
    // 4410 samples is 0.1 s; only the noise is random, the length is fixed.
    return Render(4410, [&](int, float x) {
        return Hard(5500.0f, 2.2f * lp.Step(SoundRandom::Noise(), 0.3f) * Env(x, 0.08f, 1.1f));
    });
}

SoundTake SwingWhoosh() {
    const int n = SampleCount(RandomSeconds(0.14f, 0.03f));
    const float e = 300.0f + 60.0f * SoundRandom::Next();
    LowPass a, b;
    Phase phase;
    return Render(n, [&](int, float x) {
        // The coefficient falls from 0.11 to 0.06 across the take, and b smooths a's output again.
        a.Step(SoundRandom::Noise(), 0.11f - 0.05f * x);
        b.Step(a.Value(), 0.35f);
        const float sine = phase.Step((1.0f - 0.45f * x) * e);
        // The squared envelope narrows the swell, and the same m shapes both the tone and the
        // noise.
        const float m = Hump(x) * Hump(x);
        return Soft(6000.0f, 0.22f * sine * m + 3.0f * b.Value() * m);
    });
}

SoundTake ArrowThunk() {
    // c lies between 130 and 170 Hz.
    const float c = 130.0f + 40.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    return Render(3528, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.5f);
        // The noise click sounds only over the first 6%; the c tone decays as exp(-8x) throughout.
        const float click = x < 0.06f ? 2.0f * s : 0.0f;
        return Soft(13500.0f, std::exp(-8.0f * x) * phase.Step(c) * 0.8f + click);
    });
}

SoundTake BurnSizzle() {
    HighPass a;
    LowPass b;
    return Render(15435, [&](int, float x) {
        const float w = SoundRandom::Noise();
        // u2 is drawn on every sample even though it only decides pops, so each sample consumes
        // one Noise and then one Next draw.
        const float u2 = SoundRandom::Next();
        const float crackle = a.Step(w, 0.6f);
        const float body = b.Step(w, 0.32f);
        // About 1.5% of samples get an extra 1.6 times the crackle, roughly 15 pops per 1000
        // samples.
        const float c = u2 < 0.015f ? 1.6f : 0.0f;
        return Soft(12500.0f, (0.9f * crackle + 1.1f * body + c * crackle) * Env(x, 0.04f, 0.8f));
    });
}

SoundTake FlameLoop() {
    // A random starting phase for the flutter, so successive takes do not start their flicker
    // alike.
    const float phi = 6.28f * SoundRandom::Next();
    LowPass a, b;
    return RenderLoop(105840, 11025, 17000.0f, [&](int, float t) {
        const float w = SoundRandom::Noise();
        a.Step(w, 0.12f);
        // b, at 0.025, is the slow bed under the flutter; both filters read the same noise sample.
        b.Step(w, 0.025f);
        const float flutter = (0.72f + 0.28f * std::sin(81.68134f * t + phi)) * 2.6f * a.Value() + 3.0f * b.Value();
        // The slow swell keeps loudness between 0.6 and 1.0; over 105840 samples (2.4 s) the
        // 5.235774 t sine makes two whole cycles.
        return flutter * (0.8f + 0.2f * std::sin(5.235774f * t));
    });
}

SoundTake PumpLoop() {
    LowPass lp;
    Phase phase;
    return RenderLoop(80181, 4410, 15000.0f, [&](int, float t) {
        // 2.2 pumps a second over 80181 samples, about 1.818 s, gives four whole cycles.
        const float c = std::fmod(2.2f * t, 1.0f);
        const float s = lp.Step(SoundRandom::Noise(), 0.08f);
        // The gurgle is a half sine over the first 60% of each cycle and silent for the rest.
        const float gurgle = c < 0.6f ? std::sin(c * 3.14159f / 0.6f) : 0.0f;
        // The suck sweeps from 320 Hz down to 130 Hz over the first 35% of each cycle and is then
        // muted, though phase keeps stepping at 130 Hz.
        const float sine = phase.Step(320.0f - std::min(c / 0.35f, 1.0f) * 190.0f);
        const float suck = c < 0.35f ? sine * (1.0f - c / 0.35f) * 0.5f : 0.0f;
        return 3.2f * s * gurgle + suck;
    });
}

SoundTake PlayerWhistle() {
    // The first note runs from sample 0 to 7056, a silent gap follows, and the second note fills
    // 9261 to 18963, which is 9261 + 9702, the take's full length.
    constexpr int kFirstEnd = 7056, kSecondStart = 9261, kSecondLength = 9702;
    LowPass lp;
    Phase phase;  // held through the gap, so the second note resumes where the first stopped
    return Render(18963, [&](int i, float) -> std::int16_t {
        const float s = lp.Step(SoundRandom::Noise(), 0.35f);  // drawn in the gap too
        float d = 0.0f;
        float hz = 0.0f;
        if (i < kFirstEnd) {
            d = static_cast<float>(i) / kFirstEnd;
            // The first note rises 6% from 880 Hz.
            hz = (1.0f + 0.06f * d) * 880.0f;
        } else if (i >= kSecondStart) {
            d = static_cast<float>(i - kSecondStart) / kSecondLength;
            // The second note wobbles 4% either way around 1310 Hz.
            hz = (1.0f + 0.04f * std::sin(31.415901f * d)) * 1310.0f;
        } else {
            return 0;
        }
        const float e = std::sin(3.14159f * d);
        // At the first sample of each note d is 0, so e is 0 and the sample is returned silent
        // without stepping phase.
        if (!(e > 0.0f)) return 0;
        return ToSample((0.75f * phase.Step(hz) + 0.12f * s) * e * 15000.0f);
    });
}

SoundTake SnareSnap() {
    HighPass a;
    LowPass b;
    Phase phase;
    return Render(17640, [&](int, float x) {
        const float e = 0.4f * x;  // seconds
        const float w = SoundRandom::Noise();
        float v = 0.0f;
        // The crack and the decaying 160 Hz thump run only for the first 0.1 s; their filter and
        // phase are stepped only then.
        if (e < 0.1f) {
            const float crack = a.Step(w, 0.7f);
            v = 0.9f * std::exp(-30.0f * e) * phase.Step(160.0f) + std::exp(-60.0f * e) * 2.2f * crack;
        }
        // The body starts at 0.06 s, overlaps the crack until 0.1 s, and its linear fade reaches
        // zero at 0.4 s, the end of the 17640-sample take.
        if (e > 0.06f) {
            const float body = b.Step(w, 0.16f);
            // h squared pulses the body between silence and full.
            const float h = std::fabs(std::sin(81.68134f * e));
            v += (1.0f - (e - 0.06f) / 0.34f) * 2.6f * body * h * h * 0.9f;
        }
        return Soft(15000.0f, v);
    });
}

SoundTake RopeDeploy() {
    LowPass lp;
    Phase phase;
    return Render(12348, [&](int, float x) {
        // The filter coefficient opens from 0.1 to 0.42 while loudness grows from 0.4 to 1.0 of
        // 1.9.
        const float s = lp.Step(SoundRandom::Noise(), 0.1f + 0.32f * x);
        float v = (0.4f + 0.6f * x) * 1.9f * s;
        // A 120 Hz thud from x = 0.82 to 0.97 decays as exp(-28(x - 0.82)); phase is only stepped
        // inside that window.
        if (x >= 0.82f && x < 0.97f) v += std::exp(-28.0f * (x - 0.82f)) * phase.Step(120.0f);
        return Soft(13000.0f, v);
    });
}

SoundTake RopeCreak() {
    const float length = RandomSeconds(0.11f, 0.05f);
    // f lies between 230 and 320 Hz.
    const float f = 230.0f + 90.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    return Render(SampleCount(length), [&](int, float x) {
        // h swings the pitch 25% either way, at a rate tied to elapsed seconds through x * length.
        const float h = std::sin(175.92905f * x * length);
        const float s = lp.Step(SoundRandom::Noise(), 0.24f);
        const float sine = phase.Step((1.0f + 0.25f * h) * f);
        return Soft(10500.0f, Hump(x) * (0.6f * sine + 0.5f * s) * 0.7f);
    });
}

SoundTake AmuletFanfare() {
    const int n = 114659;
    // buffer holds one float per rendered sample and is filled by SynthPluck before Render reads
    // it by index i.
    std::vector<float> buffer(n, 0.0f);
    struct Note {
        int start;
        float hz, seconds, amplitude;
    };
    // A rising arpeggio that lands on a major chord.
    const Note notes[] = {
        {0, 523.25f, 1.2f, 0.55f},     {7497, 659.25f, 1.2f, 0.55f},  {14994, 783.99f, 1.2f, 0.55f},
        {25578, 261.63f, 2.0f, 0.5f},  {25578, 659.25f, 2.0f, 0.4f},  {25578, 783.99f, 2.0f, 0.4f},
        {25578, 1046.5f, 2.0f, 0.45f},
    };
    // The last four notes share start 25578 and form the closing chord.
    for (const Note& note : notes) SynthPluck(buffer, note.start, note.hz, note.seconds, note.amplitude);
    return Render(n, [&](int i, float x) {
        // Full level until x = 0.85, then a linear fade to zero at the end.
        const float fade = x <= 0.85f ? 1.0f : (1.0f - x) / 0.15f;
        return Soft(19000.0f, buffer[i] * fade);
    });
}

SoundTake HeartbeatLoop() {
    // The lambda captures nothing; 74970 samples is 1.7 s, two 0.85 s heartbeat cycles.
    return RenderLoop(74970, 2205, 17000.0f, [](int, float t) {
        const float c = std::fmod(t, 0.85f);
        float sum = 0.0f;
        const float beats[][2] = {{0.0f, 1.0f}, {0.2f, 0.65f}};
        for (const auto& beat : beats) {
            const float d = c - beat[0];
            // Two beats per cycle, the second 0.2 s after the first at 65% strength; each lasts
            // 0.14 s, so they never overlap.
            if (d >= 0.0f && d < 0.14f) sum += std::sin(326.72537f * d) * std::exp(-26.0f * d) * beat[1];
        }
        return 1.3f * sum;
    });
}

// ---- Interface ------------------------------------------------------------------------------------

SoundTake HotbarTick() {
    Phase phase;
    // 1323 samples is 30 ms; the 1250 Hz tone decays as exp(-14x).
    return Render(1323, [&](int, float x) { return Hard(11000.0f, std::exp(-14.0f * x) * phase.Step(1250.0f) * 0.5f); });
}

SoundTake CraftDone() {
    constexpr int kThump = 3969, kChime = 10143;
    LowPass lp;
    Phase thump, low, high;
    // Time is tracked with i rather than x because the thump and the chime are each timed against
    // their own length.
    return Render(kThump + kChime, [&](int i, float) {
        float v = 0.0f;
        if (i < kThump) {
            const float s = lp.Step(SoundRandom::Noise(), 0.2f);
            // The thump decays over its 3969 samples as exp(-6 i / kThump).
            v = std::exp(-6.0f * static_cast<float>(i) / kThump) * (0.6f * thump.Step(170.0f) + 0.8f * s);
        } else {
            const float a = low.Step(880.0f);
            const float b = high.Step(1318.5f);
            // The two chime tones, 880 and 1318.5 Hz, keep separate phases, and the chime's decay
            // restarts from i - kThump.
            v = std::exp(-4.5f * static_cast<float>(i - kThump) / kChime) * (0.5f * a + 0.3f * b);
        }
        return Soft(14000.0f, v);
    });
}

SoundTake SplashRise() {
    LowPass lp;
    Phase phase;
    return Render(123480, [&](int, float x) {
        // Pitch sweeps from 60 Hz at x = 0 to 480 Hz at x = 1.
        const float sine = phase.Step(60.0f * std::pow(8.0f, x));
        // The filter coefficient opens from 0.03 to 0.13 across the take.
        const float s = lp.Step(SoundRandom::Noise(), 0.03f + 0.1f * x);
        // e ramps over the first 25%, holds, and fades over the last 15%; it is squared below.
        const float e = x < 0.25f ? 4.0f * x : (x > 0.85f ? 1.0f - (x - 0.85f) / 0.15f : 1.0f);
        return Soft(8500.0f, ((0.35f * phase.Sin(2.0) + sine) * 0.3f + 0.8f * s) * e * e * 0.5f);
    });
}

// ---- World events ---------------------------------------------------------------------------------

// Rises over the first part of the take and falls over the rest, squared by the callers.
float RiseFall(float x, float peak) { return x < peak ? x / peak : 1.0f - (x - peak) / (1.0f - peak); }

SoundTake SwarmStirring() {
    LowPass lp;
    Phase phase;
    // 352800 samples is 8 s at 44100 a second.
    return Render(352800, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.06f);
        const float sine = phase.Step(55.0f);
        // f pulses between 0 and 1, computed in double before narrowing to float.
        const float f = static_cast<float>(0.5 + 0.5 * std::sin(7.5398223686155035 * 8.0 * static_cast<double>(x)));
        // c climbs to 1 at x = 0.75 and then drops four times as fast, reaching 0 at the end; it
        // is squared below.
        const float c = x < 0.75f ? x / 0.75f : 1.0f - (x - 0.75f) * 4.0f;
        return Hard(6500.0f, (4.0f * s * f + 0.3f * sine * f) * c * c);
    });
}

SoundTake MeteorIncoming() {
    LowPass lp;
    Phase phase;
    return Render(198450, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.045f);
        const float sine = phase.Step(42.0f);
        // e stays between 0.25 and 0.6 and sets only the 42 Hz tone's level.
        const float e = static_cast<float>((0.5 + 0.5 * std::sin(13.823007675795091 * 4.5 * static_cast<double>(x))) *
                                           0.35 + 0.25);
        // Rise to x = 0.85 and fall to the end, squared below.
        const float c = RiseFall(x, 0.85f);
        return Hard(9500.0f, c * c * (5.5f * s + e * sine));
    });
}

SoundTake MeteorFall() {
    LowPass a, b;
    return Render(SampleCount(2.4f), [&](int, float x) {
        // d falls from 0.55 to 0.13, narrowing a, and b follows with 0.8 d + 0.05, from 0.49 to
        // about 0.15.
        const float d = 0.55f - 0.42f * x;
        a.Step(SoundRandom::Noise(), d);
        b.Step(a.Value(), 0.8f * d + 0.05f);
        // Loudness grows from 0.25 to 1.0 as the filters close.
        return Hard(21000.0f, (0.25f + 0.75f * x) * b.Value());
    });
}

SoundTake MeteorImpact() {
    LowPass lp;
    Phase phase;
    return Render(SampleCount(2.4f), [&](int, float x) {
        // Pitch drops from 90 Hz to 28 Hz over the first third, then holds.
        const float sine = phase.Step(90.0f - std::min(3.0f * x, 1.0f) * 62.0f);
        // The filter coefficient decays from 0.53 toward 0.03 as the blast dies.
        const float s = lp.Step(SoundRandom::Noise(), 0.5f * std::exp(-2.2f * x) + 0.03f);
        return Soft(30000.0f, (1.3f * std::exp(-3.5f * x) * sine + std::exp(-2.8f * x) * 2.2f * s) * 1.6f);
    });
}

SoundTake VolcanoRumble() {
    LowPass lp;
    Phase phase;
    return Render(SampleCount(4.0f), [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.03f);
        const float sine = phase.Step(28.0f);
        // g stays between 0.35 and 0.8 and scales only the 28 Hz tone.
        const float g = static_cast<float>((0.5 + 0.5 * std::sin(5.026548245743669 * 4.0 * static_cast<double>(x))) *
                                           0.45 + 0.35);
        // Ramp over the first 12%, hold until 85%, fade over the last 15%; squared below.
        const float e = x < 0.12f ? x / 0.12f : (x <= 0.85f ? 1.0f : 1.0f - (x - 0.85f) / 0.15f);
        return Hard(9500.0f, e * e * (6.0f * s + g * sine));
    });
}

SoundTake VolcanoEruption() {
    LowPass a, b;
    Phase phase;
    return Render(SampleCount(5.0f), [&](int, float x) {
        // The tone falls from 70 Hz to 18 Hz over the first half, then holds, decaying as
        // exp(-1.6x).
        const float h = std::exp(-1.6f * x) * phase.Step(70.0f - std::min(2.0f * x, 1.0f) * 52.0f);
        a.Step(SoundRandom::Noise(), 0.55f * std::exp(-2.0f * x) + 0.02f);
        // b takes its own noise draw, so each sample consumes two Noise draws, a's first.
        b.Step(SoundRandom::Noise(), 0.02f);
        const float blast = 2.4f * a.Value() * std::exp(-2.0f * x);
        // The slow rumble bed under the blast rises over the first 10% and then decays as
        // exp(-0.55x).
        const float rise = x > 0.1f ? 1.0f : x / 0.1f;
        return Soft(30000.0f, std::exp(-0.55f * x) * 0.6f * rise * 3.0f * b.Value() + (1.4f * h + blast) * 1.5f);
    });
}

// Pairs each name with its rendering function; static storage keeps the span returned below valid.
constexpr SoundRecipe kRecipes[] = {
    {"pickup_pop", PickupPop},         {"splash", Splash},
    {"swim_loop", SwimLoop},           {"step_water", StepWater},
    {"hotbar_tick", HotbarTick},       {"craft_done", CraftDone},
    {"swing_whoosh", SwingWhoosh},     {"arrow_thunk", ArrowThunk},
    {"amulet_fanfare", AmuletFanfare}, {"burn_sizzle", BurnSizzle},
    {"flame_loop", FlameLoop},         {"pump_loop", PumpLoop},
    {"player_whistle", PlayerWhistle}, {"snare_snap", SnareSnap},
    {"rope_deploy", RopeDeploy},       {"rope_creak", RopeCreak},
    {"heartbeat_loop", HeartbeatLoop}, {"splash_rise", SplashRise},
    {"swarm_stirring", SwarmStirring}, {"meteor_incoming", MeteorIncoming},
    {"meteor_fall", MeteorFall},       {"meteor_impact", MeteorImpact},
    {"volcano_rumble", VolcanoRumble}, {"volcano_eruption", VolcanoEruption},
};

} // namespace

// Returns a view over all twenty-four entries without copying them.
std::span<const SoundRecipe> GameSoundRecipes() { return kRecipes; }
