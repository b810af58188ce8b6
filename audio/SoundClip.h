// SoundClip: one registered sound effect: its takes and how playing varies them.
#pragma once

#include <cstdint>
#include <vector>

struct SoundClip {
    std::vector<std::vector<std::int16_t>> takes;  // one for a decoded file, five when synthesized;
                                                   // interleaved when channels > 1
    std::int32_t channels = 1;                     // the file's channel count; 1 for generated takes
    std::int32_t sampleRate = 44100;               // Hz: the file's rate; 44100 for generated takes
    std::int32_t lastTake = -1;                    // the take played last; -1 before the first play
    float pitchJitter = 0.0f;                      // half-width of the playback-rate factor around 1
    float volumeJitter = 0.0f;                     // half-width of the gain factor around 1
};
