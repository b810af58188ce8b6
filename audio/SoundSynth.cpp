// SoundSynth: tone sweeps, noise bursts and grains, the bag, bat, slime and saddle voices, the
// plucked string and the seamless loop.
#include "audio/SoundSynth.h"

#include "audio/SoundRandom.h"

#include <algorithm>
#include <cmath>

using namespace Synth;

// Glides the frequency linearly with progress x and scales the level by (1 - x). For the jump's
// 120 to 280 Hz sweep, the halfway sample sounds at 200 Hz at half level, a peak of 5500. The
// square's 0.4 level keeps its peaks at 4400.
SoundTake SynthToneSweep(float seconds, float startHz, float endHz, bool square) {
    const int n = SampleCount(seconds);
    // A zero or negative length gives an empty take, and the loop below does not run.
    SoundTake take(static_cast<size_t>(std::max(n, 0)));
    Phase phase;
    for (int i = 0; i < n; ++i) {
        const float x = Progress(i, n);
        const float sine = phase.Step(startHz + (endHz - startHz) * x);
        const float tone = square ? (sine >= 0.0f ? 0.4f : -0.4f) : sine;
        take[i] = Hard(11000.0f, tone * (1.0f - x));
    }
    return take;
}

// Each sample takes one noise draw through a one-pole low-pass. A smaller coefficient smooths the
// noise more, so dirt at 0.45 sounds darker than grass at 0.9.
SoundTake SynthNoiseBurst(float seconds, float coefficient) {
    const int n = SampleCount(seconds);
    SoundTake take(static_cast<size_t>(std::max(n, 0)));
    LowPass lp;
    for (int i = 0; i < n; ++i) {
        const float x = Progress(i, n);
        const float s = lp.Step(SoundRandom::Noise(), coefficient);
        take[i] = Hard(9000.0f, (1.0f - x) * s);
    }
    return take;
}

namespace {

// One faded low-passed noise burst of `count` samples written from `first` on.
void WriteFadedBurst(SoundTake& take, int first, int count, float coefficient) {
    // Each burst starts its own filter from zero, so the second burst carries none of the first
    // burst's state.
    LowPass lp;
    for (int j = 0; j < count; ++j) {
        const float s = lp.Step(SoundRandom::Noise(), coefficient);
        take[first + j] = Hard(9000.0f, (1.0f - Progress(j, count)) * s);
    }
}

} // namespace

// For 0.25 s, n = 11025, first = trunc(4961.25) = 4961, gap = trunc(1653.75) = 1653, and the
// second burst takes the remaining 4411 samples. The gap stays silent because the take is
// zero-initialized.
SoundTake SynthDoubleBurst(float seconds, float coefficient) {
    const int n = SampleCount(seconds);
    SoundTake take(static_cast<size_t>(std::max(n, 0)));
    const int first = TruncToInt(static_cast<float>(n) * 0.45f);
    const int gap = TruncToInt(static_cast<float>(n) * 0.15f);
    // The second burst takes whatever remains, so truncation never leaves unwritten samples at the
    // end of the take.
    const int second = n - first - gap;
    WriteFadedBurst(take, 0, first, coefficient);
    WriteFadedBurst(take, first + gap, second, coefficient);
    return take;
}

// Raising a draw to the 1.6 power skews grain starts toward the beginning, and the 0.85 factor
// keeps every start within the first 85 percent. Grains last 150 to 500 samples and are cut at n.
// For step_sand, trunc(0.1 x 650) = 65 grains; below six grains, six are used.
SoundTake SynthGrainNoise(float seconds, float grainsPerSecond, float coefficientScale, float amplitude) {
    const int n = SampleCount(seconds);
    std::vector<float> buffer(static_cast<size_t>(std::max(n, 0)), 0.0f);
    const int grains = std::max(6, TruncToInt(seconds * grainsPerSecond));
    for (int g = 0; g < grains; ++g) {
        const int position = TruncToInt(std::pow(SoundRandom::Next(), 1.6f) * 0.85f * static_cast<float>(n));
        const int length = 150 + TruncToInt(350.0f * SoundRandom::Next());
        const float gain = 0.12f + 0.4f * SoundRandom::Next();
        const float k = (0.22f + 0.45f * SoundRandom::Next()) * coefficientScale;
        LowPass lp;
        for (int j = 0; j < length && position + j < n; ++j) {
            const float s = lp.Step(SoundRandom::Noise(), k);
            // Each grain is shaped by a half sine over its own length. Overlapping grains add up,
            // and the final soft limit keeps their sum inside the amplitude.
            buffer[position + j] += std::sin(3.14159f * static_cast<float>(j) / static_cast<float>(length)) * s * gain;
        }
    }
    // The take has the same size as the buffer: max(n, 0).
    SoundTake take(buffer.size());
    for (int i = 0; i < n; ++i) {
        // The attack-then-decay envelope is applied to the summed cloud rather than to each grain,
        // so the whole take swells in and tails off.
        take[i] = Soft(15500.0f * amplitude, 1.3f * buffer[i] * Env(Progress(i, n), 0.05f, 0.8f));
    }
    return take;
}

SoundTake SynthBagRustle(bool opening) {
    const int n = 6615;
    SoundTake take(n);
    LowPass lp;
    for (int i = 0; i < n; ++i) {
        const float x = Progress(i, n);
        const float k = opening ? 0.08f + 0.3f * x : 0.38f - 0.3f * x;
        const float s = lp.Step(SoundRandom::Noise(), k);
        take[i] = Hard(9500.0f, Hump(x) * 2.2f * s);
    }
    return take;
}

// The squeak writes two chirps at sample offsets 0 and 3307. Each draws its own base frequency and
// falls to 65 percent of it, and the samples between and after the chirps stay zero.
SoundTake SynthBatCall(bool death) {
    if (!death) {
        constexpr int kChirp = 1984;
        SoundTake take(5291, 0);
        // 3307 + 1984 = 5291, so the second chirp ends exactly at the end of the take.
        for (int start : {0, 3307}) {
            const float f = 4600.0f + 500.0f * SoundRandom::Next();
            Phase phase;
            for (int j = 0; j < kChirp; ++j) {
                const float d = static_cast<float>(j) / kChirp;
                const float sine = phase.Step((1.0f - 0.35f * d) * f);
                take[start + j] = Hard(18000.0f, std::sin(3.14159f * d) * sine * 0.5f);
            }
        }
        return take;
    }
    const int n = 8820;
    SoundTake take(n);
    // The death cry scales its frequency by 0.18^x, ending at 18 percent of f0, with a
    // plus-or-minus 10 percent warble on top.
    const float f0 = 4000.0f + 500.0f * SoundRandom::Next();
    Phase phase;
    for (int i = 0; i < n; ++i) {
        const float x = Progress(i, n);
        const float sine = phase.Step((1.0f + 0.1f * std::sin(188.4954f * x)) * std::pow(0.18f, x) * f0);
        take[i] = Hard(18000.0f, sine * Env(x, 0.05f, 0.6f) * 0.55f);
    }
    return take;
}

// The base pitch h is drawn once per take, between 120 and 180 Hz. The squish falls from h + 80 Hz
// to 80 Hz. The death follows |sin 2 pi x|, rising and falling twice. The low-passed noise,
// weighted 3.5, dominates the tone.
SoundTake SynthSlimeVoice(bool death) {
    const int n = death ? 14994 : 6615;
    const float lengthSeconds = death ? 0.34f : 0.15f;
    SoundTake take(n);
    const float h = 120.0f + 60.0f * SoundRandom::Next();
    LowPass lp;
    Phase phase;
    for (int i = 0; i < n; ++i) {
        const float x = Progress(i, n);
        const float s = lp.Step(SoundRandom::Noise(), 0.06f);
        const float tremolo = 0.6f + 0.4f * std::sin(56.548622f * x * lengthSeconds * 3.0f);
        const float hz = death ? std::fabs(std::sin(2.0f * 3.14159f * x)) * h + 80.0f : (1.0f - x) * h + 80.0f;
        const float sine = phase.Step(hz);
        take[i] = Soft(19000.0f, (0.7f * sine + 3.5f * s * tremolo) * Env(x, 0.03f, 0.7f));
    }
    return take;
}

SoundTake SynthSaddle(bool mounting) {
    const int n = 10584;
    const float thumpStart = mounting ? 0.6f : 0.2f;
    SoundTake take(n);
    LowPass lp;
    Phase thump;
    for (int i = 0; i < n; ++i) {
        const float x = Progress(i, n);
        const float s = lp.Step(SoundRandom::Noise(), 0.2f);
        float v = (std::fabs(std::sin(106.814064f * 0.24f * x)) * 0.6f + 0.4f) * 1.8f * s * Hump(x) * 0.7f;
        const float d = x - thumpStart;
        // The thump lasts 0.18 of the take from thumpStart, decaying exponentially. Its phase
        // advances only inside that window, so each thump starts from phase zero.
        if (d >= 0.0f && d < 0.18f) v += std::exp(-24.0f * d) * thump.Step(95.0f) * 1.1f;
        take[i] = Soft(14000.0f, v);
    }
    return take;
}

// The ring holds one period of noise. Each output replaces its slot with the damped average of
// itself and the next slot. At 441 Hz the period is 100 samples. Periods of 0 to 2 are set to 2,
// which keeps the modulo away from zero.
void SynthPluck(std::vector<float>& buffer, int start, float frequency, float seconds, float amplitude) {
    int period = TruncToInt(44100.0f / frequency);
    if (period < 3) period = 2;
    std::vector<float> ring(static_cast<size_t>(period));
    // All period draws are taken even when start lies past the end of the buffer and nothing is
    // written.
    for (float& value : ring) value = SoundRandom::Noise();
    const int count = SampleCount(seconds);
    const long long size = static_cast<long long>(buffer.size());
    int index = 0;
    // The bound is compared in 64 bits, so start + k cannot overflow an int.
    for (int k = 0; k < count && static_cast<long long>(start) + k < size; ++k) {
        const float o = ring[index];
        const int next = (index + 1) % period;
        ring[index] = (o + ring[next]) * 0.5f * 0.996f;
        buffer[start + k] += o * amplitude;
        index = next;
    }
}

// Requires at least loopSamples + fadeSamples samples in buffer. The head blends from the
// continuation after the loop into the loop's own samples, so sample 0 equals buffer[loopSamples],
// the sample that follows the last one and makes the wrap seamless. With fadeSamples 0, no blend
// or division happens.
SoundTake MakeSeamlessLoop(const std::vector<float>& buffer, int loopSamples, int fadeSamples, float amplitude) {
    SoundTake take(static_cast<size_t>(loopSamples));
    for (int i = 0; i < loopSamples; ++i) {
        float v = buffer[i];
        if (i < fadeSamples) {
            const float mix = static_cast<float>(i) / static_cast<float>(fadeSamples);
            v = (1.0f - mix) * buffer[loopSamples + i] + mix * buffer[i];
        }
        take[i] = Soft(amplitude, v);
    }
    return take;
}
