// SynthVocabulary: the building blocks every sound recipe is written in.
//
// Takes are signed 16-bit mono at 44100 Hz. Signal values, filter states and envelopes are single
// precision; oscillator phases accumulate in double precision (a float phase drifts audibly over a
// few seconds of a low tone), and the sine of a phase is taken in double precision. Modulators are
// single-precision sines of the time or progress. Recipes are written as:
//   N samples, i the index, x = i / N the progress, t = i / 44100 the time in seconds;
//   u one draw of SoundRandom, w = 2u - 1 one noise draw;
//   low-pass k: s += (in - s) k;  high-pass k: s += (w - w' - s) k (crackle);
//   env(a, p): rising x / a, then (1 - x)^p;  hump: a half sine over the take;
//   soft A: A v / (|v| + 1), never reaching A;  hard A: A v.
#pragma once

#include "core/FloatToInt.h"

#include <cmath>
#include <cstdint>
#include <vector>

using SoundTake = std::vector<std::int16_t>;

namespace Synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586;

// trunc(seconds x 44100), computed in single precision as the recipes specify.
inline int SampleCount(float seconds) { return TruncToInt(seconds * 44100.0f); }
inline float Progress(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }
inline float Seconds(int i) { return static_cast<float>(i) / 44100.0f; }

// One 16-bit sample, truncated toward zero. Every output is clamped to the 16-bit range: a "hard"
// recipe whose noise peaks past it would otherwise wrap into a click (and a float-to-int
// conversion beyond the range is undefined). Output inside the range is unchanged; NaN gives 0.
inline std::int16_t ToSample(float value) {
    if (!(value == value)) return 0;
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    return static_cast<std::int16_t>(static_cast<int>(value));
}
inline std::int16_t Hard(float amplitude, float v) { return ToSample(amplitude * v); }
inline std::int16_t Soft(float amplitude, float v) { return ToSample(amplitude * v / (std::fabs(v) + 1.0f)); }

inline float Env(float x, float attack, float power) { return x < attack ? x / attack : std::pow(1.0f - x, power); }
inline float Hump(float x) { return std::sin(3.14159f * x); }

// An oscillator phase: advances by 2 pi f / 44100 before it is read, f evaluated for the current
// sample, so a frequency that changes over the take sweeps without jumps.
class Phase {
public:
    // Advances one sample at hz; returns sin P.
    float Step(float hz) {
        m_Value += kTwoPi * static_cast<double>(hz) / kSampleRate;
        return Sin();
    }
    // sin(multiple x P), for the harmonics (sin 2P, sin 3P).
    float Sin(double multiple = 1.0) const { return static_cast<float>(std::sin(m_Value * multiple)); }

private:
    double m_Value = 0.0;  // radians, unbounded
};

class LowPass {
public:
    float Step(float in, float k) {
        m_State += (in - m_State) * k;
        return m_State;
    }
    float Value() const { return m_State; }

private:
    float m_State = 0.0f;
};

// Differentiated noise, low-passed: the crackle of burning, ice and bites.
class HighPass {
public:
    float Step(float w, float k) {
        m_State += (w - m_Previous - m_State) * k;
        m_Previous = w;
        return m_State;
    }

private:
    float m_State = 0.0f;
    float m_Previous = 0.0f;  // the previous sample's noise draw
};

} // namespace Synth
