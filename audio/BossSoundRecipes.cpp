// BossSoundRecipes: the sounds of the seven bosses. Low oscillators that sag over the take, filtered
// noise bodies, impacts at fixed points of the take and random crackle: a level that a second draw
// per sample sets with a small probability and that then decays on the same sample.
#include "audio/SoundRecipes.h"

#include "audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

using namespace Synth;

namespace {

// An impact at progress `at` of the take: d = x - at while 0 <= d < width, else no contribution.
bool ImpactOffset(float x, float at, float width, float& d) {
    // d is written even when the result is false, so callers test the return first; for example x
    // = 0.35, at = 0.3, width = 0.2 gives d = 0.05 and true, while x = 0.25 gives d = -0.05 and
    // false.
    d = x - at;
    return d >= 0.0f && d < width;
}

// ---- Slime King -----------------------------------------------------------------------------------

SoundTake KingBellow() {
    // length sets the sample count and also enters the wobble, where x * length turns progress
    // into time, so the wobble keeps its rate whatever length is drawn.
    const float length = RandomSeconds(0.85f, 0.15f);
    const float g = 110.0f + 25.0f * SoundRandom::Next();
    LowPass lp;
    Phase p, q;
    return Render(SampleCount(length), [&](int, float x) {
        const float l = std::sin(47.12385f * x * length);
        // The pitch g, drawn once per take, wobbles by 18 percent and sags to 0.65 of itself by
        // the end.
        const float sp = p.Step((1.0f + 0.18f * l) * (1.0f - 0.35f * x) * g);
        const float s = lp.Step(SoundRandom::Noise(), 0.06f);
        const float sq = q.Step(48.0f);
        return Soft(19500.0f, (0.7f * sp + 0.5f * sq + 2.4f * s) * Env(x, 0.1f, 0.65f));
    });
}

// ---- Guardian -------------------------------------------------------------------------------------

SoundTake GuardianWake() {
    // Each Phase and LowPass keeps its state between samples, so each signal gets its own.
    LowPass lp;
    Phase p, q;
    return Render(50715, [&](int, float x) {
        // seconds takes the 50715-sample take as 1.15 s long, so the flutter and tremolo keep
        // their rates in time.
        const float seconds = 1.15f * x;
        const float sp = p.Step(45.0f + 30.0f * x);
        const float sq = q.Step(155.0f);
        // A rectified sine between 0.5 and 1 that flaps the noise body.
        const float f = 0.5f + 0.5f * std::fabs(std::sin(87.96452f * seconds));
        const float s = lp.Step(SoundRandom::Noise(), 0.07f);
        const float h = 0.55f + 0.45f * std::sin(150.79633f * seconds);
        return Soft(21000.0f, (0.9f * sp + 2.6f * s * f + 0.4f * sq * h) * Env(x, 0.15f, 0.55f));
    });
}

SoundTake GuardianStep() {
    LowPass lp;
    Phase phase;
    return Render(11466, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.15f);
        // exp(-8x) takes the thud to about 0.0003 of its start by the end, while its pitch falls
        // from 58 to 38.
        return Soft(17000.0f, std::exp(-8.0f * x) * (1.1f * phase.Step(58.0f - 20.0f * x) + 1.6f * s));
    });
}

SoundTake GuardianToss() {
    LowPass a, b, landing;
    Phase phase;
    return Render(22050, [&](int, float x) {
        const float w = SoundRandom::Noise();
        // a and b are stepped every sample, but landing only from 0.62 on, so it follows no noise
        // before the landing.
        a.Step(w, 0.12f + 0.2f * x);
        b.Step(a.Value(), 0.06f);
        float v = 0.0f;
        if (x < 0.62f) {
            // a minus a further-smoothed copy of a, shaped by a half-sine arch that opens and
            // closes over the first 0.62 of the take.
            v = std::sin(3.14159f * x / 0.62f) * (a.Value() - b.Value()) * 4.0f;  // the whoosh
        } else {
            const float c = landing.Step(w, 0.05f);
            // The landing decays from 1 at 0.62 to exp(-9), about 0.0001, at the end.
            v += std::exp(-9.0f * (x - 0.62f) / 0.38f) * (0.5f * phase.Step(85.0f) + 3.2f * c);
        }
        return Soft(17500.0f, v);
    });
}

SoundTake GuardianDeath() {
    const int n = 97020;
    // grains is read through the sample index i in Render, so its size must be n.
    std::vector<float> grains(n, 0.0f);
    for (int g = 0; g < 260; ++g) {
        // Raising the draw to the power 1.4 bunches grains toward the start: a draw of 0.5 lands
        // near sample 29400 of 77616.
        const int position = TruncToInt(std::pow(SoundRandom::Next(), 1.4f) * 77616.0f);
        const int length = 400 + TruncToInt(900.0f * SoundRandom::Next());
        const float gain = 0.2f + 0.5f * SoundRandom::Next();
        const float k = 0.05f + 0.14f * SoundRandom::Next();
        LowPass lp;
        // Each grain has its own filter and coefficient k and a half-sine window over its length
        // so it fades in and out; the bound stops a grain at the take's end.
        for (int j = 0; j < length && position + j < n; ++j) {
            const float s = lp.Step(SoundRandom::Noise(), k);
            grains[position + j] += std::sin(3.14159f * static_cast<float>(j) / static_cast<float>(length)) * s * gain;
        }
    }
    Phase p, fall;
    return Render(n, [&](int i, float x) {
        const float e = Env(x, 0.05f, 0.5f);
        float v = 0.5f * p.Step(60.0f - 35.0f * x) * e + 2.0f * grains[i] * e;
        // fall is stepped only inside this window, so its phase advances only there.
        if (x >= 0.4f && x < 0.65f) v += std::exp(-14.0f * (x - 0.4f)) * fall.Step(48.0f) * 1.2f;
        return Soft(20000.0f, v);
    });
}

// ---- Eye of the Void ------------------------------------------------------------------------------

SoundTake EyeCharge() {
    const float length = RandomSeconds(1.05f, 0.15f);
    const float e = 620.0f + 60.0f * SoundRandom::Next();
    Phase a, b, c;
    return Render(SampleCount(length), [&](int, float x) {
        const float o = 1.0f + x * x;  // the pitch climbs to twice
        const float sa = a.Step(o * e);
        // b sits 0.7 percent above a so the two beat; c rides 1.5 times higher and enters as x
        // grows.
        const float sb = b.Step(o * e * 1.007f);
        const float sc = c.Step(o * e * 1.5f);
        // The tremolo's phase grows faster than linearly in time, so it quickens over the take.
        const float tremolo = 0.6f + 0.4f * std::sin(x * length * (14.0f * x + 4.0f) * 6.28318f);
        const float envelope = x < 0.15f ? x / 0.15f : 0.6f * x + 0.4f;  // still growing at the end
        return Soft(10500.0f, (0.5f * sb + 0.5f * sa + 0.22f * x * sc) * tremolo * envelope);
    });
}

SoundTake EyeBeam() {
    HighPass hp;
    Phase a, b, c;
    return RenderLoop(39690, 2646, 9500.0f, [&](int, float t) {
        // a is 1 percent above b, so the two beat, while c runs at half of b's rate; the swell
        // below uses the t that RenderLoop passes.
        const float sa = a.Step(196.0f * 1.01f);
        const float sb = b.Step(196.0f);
        const float sc = c.Step(98.0f);
        const float hiss = hp.Step(SoundRandom::Noise(), 0.45f);
        return (0.55f * sa + 0.55f * sb + 0.4f * sc + 0.5f * hiss) * (0.85f + 0.15f * std::sin(69.11498f * t));
    });
}

SoundTake EyeBlink() {
    const int n = SampleCount(RandomSeconds(0.26f, 0.06f));
    LowPass lp;
    Phase phase;
    return Render(n, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.35f - 0.28f * x);
        // The noise arch ends at x = 0.7, where the angle is clamped at pi; the blip then takes
        // over, its phase stepped only after 0.7 and its pitch falling from 240 to 120.
        float v = std::sin(std::min(x / 0.7f, 1.0f) * 3.14159f) * 1.6f * s;
        if (x > 0.7f) {
            const float f = (x - 0.7f) / 0.3f;
            v += std::exp(-6.0f * f) * phase.Step((1.0f - 0.5f * f) * 240.0f) * 0.9f;
        }
        return Soft(12000.0f, v);
    });
}

SoundTake EyeBurst() {
    LowPass lp;
    Phase a, b, c;
    return Render(70560, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.5f - 0.42f * x);
        const float d = std::exp(-5.0f * x) * 2.6f * s;
        const float e = 1.0f - 0.6f * x;  // a sinking, slightly detuned major triad
        const float o = (a.Step(e * 523.0f) + b.Step(e * 659.0f * 1.004f) + c.Step(e * 784.0f * 0.997f)) * 0.28f;
        // The triad is silent until 0.08, leaving the opening to the noise burst, yet its phases
        // are stepped from the start, so it enters mid-cycle.
        return Soft(16500.0f, o * std::exp(-1.8f * x) * (x > 0.08f ? 1.0f : 0.0f) + d);
    });
}

// ---- Deep Shark -----------------------------------------------------------------------------------

SoundTake SharkLunge() {
    const int n = SampleCount(RandomSeconds(0.55f, 0.15f));
    LowPass a, b;
    Phase phase;
    return Render(n, [&](int, float x) {
        a.Step(SoundRandom::Noise(), 0.1f + 0.14f * x);
        b.Step(a.Value(), 0.05f);
        const float sine = phase.Step(42.0f + 30.0f * x);
        // x^0.7 moves the arch's peak early, to about x = 0.37 instead of 0.5, while the weight x
        // makes the oscillator grow in.
        return Soft(15500.0f, std::sin(std::pow(x, 0.7f) * 3.14159f) *
                                  (0.35f * sine * x + 1.8f * b.Value() + 1.6f * a.Value()));
    });
}

SoundTake SharkBite() {
    const int n = SampleCount(RandomSeconds(0.22f, 0.05f));
    HighPass a;
    LowPass b;
    Phase phase;
    return Render(n, [&](int, float x) {
        const float w = SoundRandom::Noise();
        // a is stepped every sample though only the first 3 percent of its output is used, so it
        // keeps following the same noise as b.
        const float crackle = a.Step(w, 0.55f);
        const float crack = x < 0.03f ? 3.0f * crackle : 0.0f;
        const float s = b.Step(w, 0.18f);
        const float sine = phase.Step((1.0f - 0.4f * x) * 95.0f);
        return Soft(16000.0f, std::exp(-9.0f * x) * (0.9f * sine + 1.2f * s) + crack);
    });
}

SoundTake SharkThrash() {
    const int n = SampleCount(RandomSeconds(0.45f, 0.1f));
    // Drawn per take, between 0.45 and 0.6 for draws in [0, 1); each hit lasts 0.18 of the take,
    // so the two never overlap.
    const float secondHit = 0.45f + 0.15f * SoundRandom::Next();
    LowPass lp;
    return Render(n, [&](int, float x) {
        const float s = lp.Step(SoundRandom::Noise(), 0.22f);
        float v = 0.0f;
        for (float hit : {0.0f, secondHit}) {
            float d = 0.0f;  // in fractions of the take, so a longer take stretches the hits
            if (ImpactOffset(x, hit, 0.18f, d)) {
                v += 0.8f * std::sin(376.9908f * d) * std::exp(-30.0f * d) + std::exp(-22.0f * d) * 2.4f * s;
            }
        }
        return Soft(14500.0f, v);
    });
}

SoundTake SharkDeath() {
    const float c = 88.0f + 14.0f * SoundRandom::Next();
    LowPass lp;
    Phase p, q;
    return Render(74970, [&](int, float x) {
        const float f = 1.0f - 0.45f * x;
        const float e = std::sin(1.7f * 20.106176f * x);
        const float s = lp.Step(SoundRandom::Noise(), 0.04f);
        const float sp = p.Step((1.0f + 0.1f * e) * f * c);
        // q rides 1.5 times the drawn pitch c and fades out with (1 - x).
        const float sq = q.Step(1.5f * c * f);
        return Soft(18000.0f, (0.3f * sq * (1.0f - x) + 0.8f * sp + 2.2f * s) * Env(x, 0.12f, 0.8f));
    });
}

// ---- Sand Leviathan -------------------------------------------------------------------------------

SoundTake LeviathanRumble() {
    LowPass lp;
    Phase p, q;
    // crackle is captured by reference, so its level carries from sample to sample.
    float crackle = 0.0f;
    return RenderLoop(48510, 3087, 10500.0f, [&](int, float t) {
        const float s = lp.Step(SoundRandom::Noise(), 0.03f);
        // A draw under 0.004 sets the level to 0.8 and the decay below runs on the same sample:
        // 0.8 becomes 0.736, and ten samples later about 0.32.
        if (SoundRandom::Next() < 0.004f) crackle = 0.8f;
        // Every SoundRandom call takes the next value, so moving any draw shifts the values that
        // all later ones get.
        const float w3 = SoundRandom::Noise();
        crackle *= 0.92f;
        const float e = std::sin(10.681407f * t);
        const float sp = p.Step((1.0f + 0.12f * e) * 34.0f);
        const float sq = q.Step(51.0f);
        return 0.35f * sq + 0.8f * sp + 2.6f * s + w3 * crackle * 0.4f;
    });
}

SoundTake LeviathanErupt() {
    LowPass lp;
    Phase phase;
    float crackle = 0.0f;
    return Render(44100, [&](int, float x) {
        const float w = SoundRandom::Noise();
        const float u2 = SoundRandom::Next();
        // The threshold falls from 0.1 at the start to 0.02 at the end, so the crackle thins as
        // the eruption dies.
        if ((1.0f - 0.8f * x) * 0.1f > u2) crackle = 0.9f;
        crackle *= 0.9f;
        const float s = lp.Step(w, 0.4f - 0.3f * x);
        const float sine = phase.Step(60.0f - 30.0f * x);
        return Soft(17500.0f,
                    std::exp(-3.5f * x) * 1.2f * sine + std::exp(-2.2f * x) * 2.0f * s + w * crackle * 0.7f);
    });
}

SoundTake LeviathanRoar() {
    const float length = RandomSeconds(0.95f, 0.15f);
    const float f = 92.0f + 20.0f * SoundRandom::Next();
    LowPass lp;
    Phase p, q;
    return Render(SampleCount(length), [&](int, float x) {
        // o wobbles the main oscillator's level by 22 percent at a rate kept in time by x *
        // length; the pitch itself bows up to 1.25 f mid-take.
        const float o = 1.0f + 0.22f * std::sin(144.51315f * x * length);
        const float sp = p.Step((1.0f + 0.25f * std::sin(3.14159f * x)) * f);
        const float s = lp.Step(SoundRandom::Noise(), 0.14f);
        const float sq = q.Step(1.98f * f);
        return Soft(18500.0f, (0.7f * sp * o + 0.25f * sq + 1.6f * s) * Env(x, 0.12f, 0.7f));
    });
}

SoundTake LeviathanDeath() {
    LowPass lp;
    float crackle = 0.0f;
    return Render(83790, [&](int, float x) {
        const float w = SoundRandom::Noise();
        const float u2 = SoundRandom::Next();
        const float f = (1.0f - 0.4f * x) * 1.4f * lp.Step(w, 0.05f);
        float crashes = 0.0f;
        // Four crashes of width 0.2 that never overlap; the last starts at 0.85, with only 0.15 of
        // the take left.
        for (float at : {0.05f, 0.3f, 0.55f, 0.85f}) {
            float d = 0.0f;
            if (ImpactOffset(x, at, 0.2f, d)) crashes += std::sin(276.45993f * d) * std::exp(-14.0f * d) * 1.1f;
        }
        // The threshold falls from 0.05 to 0.02 over the take.
        if ((1.0f - 0.6f * x) * 0.05f > u2) crackle = 0.7f;
        crackle *= 0.93f;
        return Soft(17000.0f, w * crackle * 0.5f + f + crashes);
    });
}

// ---- Frost Colossus -------------------------------------------------------------------------------

SoundTake ColossusStep() {
    const int n = SampleCount(RandomSeconds(0.34f, 0.08f));
    HighPass a;
    LowPass b;
    Phase phase;
    return Render(n, [&](int, float x) {
        const float w = SoundRandom::Noise();
        const float u2 = SoundRandom::Next();
        const float hiss = a.Step(w, 0.5f);
        // Here crackle is no decaying level: each sample whose draw falls under (1 - x) * 0.03
        // passes one sample of high-passed noise at 2.5 times, so the clicks thin toward the end.
        const float crackle = (1.0f - x) * 0.03f > u2 ? 2.5f * hiss : 0.0f;
        const float s = b.Step(w, 0.12f);
        const float sine = phase.Step((1.0f - 0.3f * x) * 54.0f);
        return Soft(15000.0f, std::exp(-7.0f * x) * (sine + 1.4f * s) + crackle);
    });
}

SoundTake ColossusSlam() {
    HighPass a;
    LowPass b;
    Phase phase;
    return Render(35280, [&](int, float x) {
        const float w = SoundRandom::Noise();
        const float hiss = a.Step(w, 0.6f);
        const float s = b.Step(w, 0.2f);
        const float m = 1.3f * std::exp(-4.5f * x) * phase.Step(48.0f - 20.0f * x);
        float crackle = 0.0f;
        // The x test comes first, so no random draw is taken before 0.06, and clicks start only
        // after the slam's onset.
        if (x > 0.06f && (1.0f - x) * 0.05f > SoundRandom::Next()) crackle = 3.0f * hiss;
        return Soft(17500.0f, std::exp(-3.0f * x) * 1.6f * s + m + crackle);
    });
}

SoundTake IceShatter() {
    const int n = SampleCount(RandomSeconds(0.4f, 0.1f));
    HighPass hp;
    Phase partials[3];
    return Render(n, [&](int, float x) {
        float v = std::exp(-16.0f * x) * 2.0f * hp.Step(SoundRandom::Noise(), 0.65f);
        const float hz[3] = {1240.0f, 1870.0f, 2650.0f};
        // Each partial is raised by 2 percent per index and dies faster: k = 2 sounds at 2650 *
        // 1.04 = 2756 and decays at 12, against 6 for k = 0.
        for (int k = 0; k < 3; ++k) {
            const float sine = partials[k].Step(hz[k] * (1.0f + 0.02f * static_cast<float>(k)));
            v += std::exp(-(6.0f + 3.0f * static_cast<float>(k)) * x) * sine * 0.28f;
        }
        return Soft(13000.0f, v);
    });
}

SoundTake ColossusDeath() {
    HighPass a;
    LowPass b;
    Phase phase;
    return Render(88200, [&](int, float x) {
        const float sine = phase.Step(40.0f - 14.0f * x);
        const float w = SoundRandom::Noise();
        const float hiss = a.Step(w, 0.55f);
        const float s = b.Step(w, 0.045f);
        float v = 0.4f * sine * (1.0f - x) + (1.0f - 0.5f * x) * 2.2f * s;
        // Five cracks of width 0.05; exp(-60d) leaves each at about 0.05 of its start when it
        // ends.
        for (float at : {0.04f, 0.18f, 0.34f, 0.52f, 0.72f}) {
            float d = 0.0f;
            if (ImpactOffset(x, at, 0.05f, d)) v += std::exp(-60.0f * d) * 3.5f * hiss;
        }
        if (x > 0.7f) {
            const float g = (x - 0.7f) / 0.3f;  // a last slide of rubble
            // g * (1 - g) * 2 peaks at 0.5 when x = 0.85, so the slide there adds 1.5 times s.
            v += s * 3.0f * g * (1.0f - g) * 2.0f;
        }
        return Soft(17500.0f, v);
    });
}

// ---- Spore Mother ---------------------------------------------------------------------------------

SoundTake SporePuff() {
    const int n = SampleCount(RandomSeconds(0.5f, 0.12f));
    LowPass a, b;
    return Render(n, [&](int, float x) {
        a.Step(SoundRandom::Noise(), 0.28f - 0.2f * x);
        b.Step(a.Value(), 0.06f);
        // x^0.55 puts the puff's peak near x = 0.28: a quick swell and a long fade.
        return Soft(12000.0f, std::sin(std::pow(x, 0.55f) * 3.14159f) * (1.2f * a.Value() + 1.6f * b.Value()));
    });
}

SoundTake MotherGroan() {
    const float length = RandomSeconds(0.9f, 0.2f);
    const float f = 74.0f + 16.0f * SoundRandom::Next();
    LowPass lp;
    Phase p, q;
    return Render(SampleCount(length), [&](int, float x) {
        const float sp = p.Step((1.0f + 0.12f * std::sin(3.14159f * x)) * f);
        const float l = std::sin(x * length * (5.0f * x + 7.0f) * 6.28318f);  // quickening from 7 to 12 a second
        // The overtone plays at full only where l exceeds 0.4 and at 0.15 elsewhere, so it pulses.
        const float gate = l > 0.4f ? 1.0f : 0.15f;
        const float s = lp.Step(SoundRandom::Noise(), 0.05f);
        const float sq = q.Step((1.0f - 0.3f * x) * 620.0f);
        return Soft(16000.0f, (0.8f * sp + 1.6f * s + 0.18f * sq * gate) * Env(x, 0.15f, 0.7f));
    });
}

SoundTake MotherScream() {
    LowPass lp;
    Phase a, b, c;
    return Render(48510, [&](int, float x) {
        // swell rises to 1.8 at x = 0.385 and is back to 1 from x = 0.77 on, where min clamps the
        // angle at pi.
        const float swell = 1.0f + 0.8f * std::sin(std::min(1.3f * x, 1.0f) * 3.14159f);
        const float sa = a.Step(196.0f * swell);
        const float sb = b.Step(233.24f * swell);
        const float sc = c.Step(294.0f * swell);
        const float s = lp.Step(SoundRandom::Noise(), 0.22f);
        const float e = 0.75f + 0.25f * std::sin(56.548622f * 1.1f * x);
        return Soft(16500.0f, ((sa + 0.7f * sb + 0.5f * sc) * 0.4f + 0.9f * s) * e * Env(x, 0.1f, 0.6f));
    });
}

SoundTake MotherDeath() {
    LowPass lp;
    Phase phase;
    float crackle = 0.0f;
    return Render(92609, [&](int, float x) {
        const float w = SoundRandom::Noise();
        const float s = lp.Step(w, 0.2f - 0.15f * x);
        const float g = (1.0f - 0.6f * x) * 2.0f * s;
        const float m = 0.7f * std::exp(-1.6f * x) * phase.Step(88.0f - 50.0f * x);
        float thumps = 0.0f;
        for (float at : {0.3f, 0.52f}) {
            float d = 0.0f;
            if (ImpactOffset(x, at, 0.1f, d)) thumps += std::sin(314.159f * d) * std::exp(-30.0f * d);
        }
        // The x test comes first, so crackle draws start only past halfway; a hit sets the level
        // to 0.5, which then decays by 0.94 a sample.
        if (x > 0.5f && SoundRandom::Next() < 0.03f) crackle = 0.5f;
        crackle *= 0.94f;
        return Soft(16500.0f, m + g + thumps + w * crackle * 0.5f);
    });
}

// Each row pairs a name with the function that renders it, 25 sounds in all; a new sound needs
// both a function above and a row here.
constexpr SoundRecipe kRecipes[] = {
    {"king_bellow", KingBellow},           {"guardian_wake", GuardianWake},
    {"guardian_step", GuardianStep},       {"guardian_toss", GuardianToss},
    {"guardian_death", GuardianDeath},     {"eye_charge", EyeCharge},
    {"eye_beam", EyeBeam},                 {"eye_blink", EyeBlink},
    {"eye_burst", EyeBurst},               {"shark_lunge", SharkLunge},
    {"shark_bite", SharkBite},             {"shark_thrash", SharkThrash},
    {"shark_death", SharkDeath},           {"leviathan_rumble", LeviathanRumble},
    {"leviathan_erupt", LeviathanErupt},   {"leviathan_roar", LeviathanRoar},
    {"leviathan_death", LeviathanDeath},   {"colossus_step", ColossusStep},
    {"colossus_slam", ColossusSlam},       {"ice_shatter", IceShatter},
    {"colossus_death", ColossusDeath},     {"spore_puff", SporePuff},
    {"mother_groan", MotherGroan},         {"mother_scream", MotherScream},
    {"mother_death", MotherDeath},
};

} // namespace

// The span views the array itself, which has static storage, so callers may keep it for the whole
// run.
std::span<const SoundRecipe> BossSoundRecipes() { return kRecipes; }
