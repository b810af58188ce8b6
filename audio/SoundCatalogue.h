// SoundCatalogue: the 110 named sound effects in registration order, each with the generator that
// synthesizes one take of it and its two jitter widths.
//
// The order is part of the catalogue: the effects manager calls the generators in it at start-up,
// and as every generator draws from the one SoundRandom state, another order gives other takes.
#pragma once

#include "audio/SynthVocabulary.h"

#include <functional>
#include <string>
#include <vector>

using SoundGenerator = std::function<SoundTake()>;

struct SoundRegistration {
    std::string name;          // the key callers play it by; its file is "data/sfx/" + name + ".ogg"
    SoundGenerator generator;  // one synthesized take per call
    float pitchJitter;         // half-width of the random playback-rate factor around 1
    float volumeJitter;        // half-width of the random gain factor around 1
};

namespace SoundCatalogue {

inline constexpr int kSoundCount = 110;
inline constexpr int kGeneratedTakes = 5;  // takes synthesized for a sound without a file

// Every registration, in order (built on first use).
const std::vector<SoundRegistration>& Registrations();

} // namespace SoundCatalogue
