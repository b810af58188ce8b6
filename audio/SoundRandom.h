// SoundRandom: the one random source of the sound effects.
//
// A 32-bit linear congruential state shared by the effects manager (take and jitter choices) and
// every synthesizer. It is never reseeded, so the synthesized catalogue comes out the same in every
// run as long as the generators run in registration order. Main thread only.
#pragma once

#include <cstdint>

namespace SoundRandom {

inline constexpr std::uint32_t kInitialState = 123456789u;

// One draw: advances the state and returns it as a fraction, 0 <= u <= 1 (single precision, so
// the largest states round up to exactly 1).
float Next();
// One noise draw, 2u - 1.
inline float Noise() { return 2.0f * Next() - 1.0f; }

// The current state, and how many draws were taken since the program started.
std::uint32_t State();
std::uint64_t DrawCount();
// Puts the state back, for tests and benchmarks that replay the catalogue from its first state;
// the game itself never calls it.
void SetState(std::uint32_t state);

} // namespace SoundRandom
