// SoundSynth: the shared synthesizers that several sounds call with their own arguments.
//
// Each returns one take (16-bit mono, 44100 Hz) and draws its randomness from SoundRandom, so
// successive calls give different takes and the whole catalogue depends on the order of the calls.
// The pluck and the seamless loop work on float buffers that a recipe fills first.
#pragma once

#include "audio/SoundRandom.h"
#include "audio/SynthVocabulary.h"

#include <algorithm>
#include <vector>

// A sine (or, with square set, a square at 0.4 of the sine's level) gliding linearly from startHz
// to endHz and fading linearly to silence. Draws nothing.
SoundTake SynthToneSweep(float seconds, float startHz, float endHz, bool square);
// Low-passed noise under a linear fade; a higher coefficient gives a brighter burst.
SoundTake SynthNoiseBurst(float seconds, float coefficient);
// Two noise bursts (45 and 40 percent of the take) around a silent gap of 15 percent.
SoundTake SynthDoubleBurst(float seconds, float coefficient);
// A cloud of short noise grains crowding toward the start: sand, gravel, rustling.
SoundTake SynthGrainNoise(float seconds, float grainsPerSecond, float coefficientScale, float amplitude);
// The bag's rustle, brightening when it opens and darkening when it closes.
SoundTake SynthBagRustle(bool opening);
// The bat's double squeak, or its falling, warbling death cry.
SoundTake SynthBatCall(bool death);
// The slime's squish, or its longer dying gurgle.
SoundTake SynthSlimeVoice(bool death);
// Leather creak with a thump late in the take (mounting) or early (dismounting).
SoundTake SynthSaddle(bool mounting);

// Adds one Karplus-Strong string note into buffer from sample start on, cut at the buffer's end.
void SynthPluck(std::vector<float>& buffer, int start, float frequency, float seconds, float amplitude);
// Turns a signal of loopSamples + fadeSamples into a take of loopSamples that repeats without a
// seam: the samples after the loop are cross-faded into its head, then soft-limited to amplitude.
SoundTake MakeSeamlessLoop(const std::vector<float>& buffer, int loopSamples, int fadeSamples, float amplitude);

namespace Synth {

// A take of n samples, each made by sample(i, x) in index order (the order the draws are taken in).
template <typename SampleFn>
SoundTake Render(int n, SampleFn sample) {
    SoundTake take(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) take[i] = sample(i, Progress(i, n));
    return take;
}

// A looping take: loopSamples + fadeSamples of signal(i, t) in one pass, so the tail continues the
// end naturally, then MakeSeamlessLoop.
template <typename SignalFn>
SoundTake RenderLoop(int loopSamples, int fadeSamples, float amplitude, SignalFn signal) {
    std::vector<float> buffer(static_cast<size_t>(loopSamples + fadeSamples));
    for (int i = 0; i < loopSamples + fadeSamples; ++i) buffer[i] = signal(i, Seconds(i));
    return MakeSeamlessLoop(buffer, loopSamples, fadeSamples, amplitude);
}

// A length drawn as base + spread u seconds: the first draw of a recipe that has one.
inline float RandomSeconds(float base, float spread) { return base + spread * SoundRandom::Next(); }

} // namespace Synth
