// ReplayRandom: an independent copy of the sound generator's recurrence, so a test can say which
// numbers the next draws of SoundRandom must give (take choice, pitch, gain, noise samples).
#pragma once

#include <cstdint>

struct ReplayRandom {
    std::uint32_t state;  // the SoundRandom state to start from

    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state) * 2.3283064365386963e-10f;
    }
    float Noise() { return 2.0f * Next() - 1.0f; }
    // The state after `draws` more draws.
    std::uint32_t After(std::uint64_t draws) const {
        ReplayRandom copy{state};
        for (std::uint64_t i = 0; i < draws; ++i) copy.Next();
        return copy.state;
    }
};
