// Ambience: the continuous background sound of the world, five looping beds on the effects' device.
//
// The beds (surface by day, surface by night, cave, deep cave, magma) each get an SDL audio stream
// of their own, bound to the device that the sound-effects manager opened and held silent (gain 0)
// until the game update fades them in. Their sound is synthesized, never read from files; until
// that synthesis exists the beds hold no samples and stay silent. Main thread only.
#pragma once

#include <SDL3/SDL_audio.h>

#include <array>
#include <cstdint>
#include <vector>

enum class AmbienceBedId : int { SurfaceDay = 0, SurfaceNight = 1, Cave = 2, DeepCave = 3, Magma = 4 };

// One looping bed.
struct AmbienceBed {
    std::vector<std::int16_t> m_Samples;  // one seamless loop, mono 44100 Hz; empty until synthesized
    SDL_AudioStream* m_Stream = nullptr;  // owned while the ambience is initialized; may be unbound
    float m_Gain = 0.0f;                  // current fade level 0..1
    float m_Target = 0.0f;                // level the bed fades toward 0..1
    float m_BaseGain = 1.0f;              // the bed's fixed loudness
};

class Ambience {
public:
    static constexpr int kBedCount = 5;
    static constexpr int kSampleRate = 44100;

    // Opens the five bed streams on the device, silent. False, with nothing changed and nothing
    // logged, for device 0 (no sound device: the ambience stays silent for the run); true at once
    // when already initialized. A bed whose stream fails gets one warning and stays silent.
    bool Initialize(SDL_AudioDeviceID deviceId);
    // Destroys every stream; the beds' samples stay. Nothing when not initialized, so it may run
    // after a start-up that never reached the ambience. Must come before the device closes.
    void Shutdown();

    bool IsInitialized() const { return m_Initialized; }
    SDL_AudioDeviceID GetDevice() const { return m_Device; }
    const AmbienceBed& GetBed(AmbienceBedId id) const { return m_Beds[static_cast<std::size_t>(id)]; }

private:
    std::array<AmbienceBed, kBedCount> m_Beds;  // indexed by AmbienceBedId
    SDL_AudioDeviceID m_Device = 0;             // 0 until Initialize
    bool m_Initialized = false;
};
