// SFXManager: the game's sound effects.
//
// Opens the process's one SDL playback device (the music and the ambience bind their own streams to
// it), registers the named sounds of the catalogue at start-up (from "data/sfx/<name>.ogg", else
// five synthesized takes) and plays them as voices: one SDL audio stream per voice, filled and
// flushed at once, so SDL's device thread does the mixing and a frame only ages the voices. Loops
// are kept alive by being requested every frame and are refilled with whole takes. Everything runs
// on the main thread; the playing calls do nothing until the device is open, and nothing after
// Shutdown.
#pragma once

#include "audio/SoundCatalogue.h"
#include "audio/SoundClip.h"
#include "audio/SoundGroup.h"

#include <SDL3/SDL_audio.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One sounding one-shot.
struct SfxVoice {
    SDL_AudioStream* stream = nullptr;  // owned; holds all of the voice's samples
    float timeLeft = 0.0f;              // seconds until it is reaped
    float duration = 0.0f;              // seconds of the whole voice (its end + 0.15 s)
    std::string name;                   // the sound played
};

// One looping sound, keyed by its sound name.
struct SfxLoop {
    SDL_AudioStream* stream = nullptr;  // owned; null until one could be opened
    float fade = 0.0f;                  // 0 to 1, eased toward 1 while requested, toward 0 after
    bool wanted = false;                // requested since the last Update
};

// Where a positioned sound lands: its volume and pan against the listener, or not at all.
struct PositionalMix {
    bool audible = false;
    float volume = 0.0f;  // 1 within 150 px, falling linearly to a floor of 0.12
    float pan = 0.0f;     // -0.85 (left) .. +0.85 (right)
};

class SFXManager {
public:
    static constexpr float kMasterVolume = 0.65f;
    static constexpr float kHearingDistance = 1300.0f;  // px; farther sounds are not played
    static constexpr float kFullVolumeDistance = 150.0f;
    static constexpr float kReapDelay = 0.15f;          // s a voice is kept past its end
    static constexpr float kLoopFadeRate = 12.0f;       // per second, in and out
    static constexpr int kMaxVoicesPerSound = 5;
    static constexpr int kMaxVoicesPerPrefix = 2;       // "dig_" and "place_" voices

    SFXManager();
    ~SFXManager();
    SFXManager(const SFXManager&) = delete;
    SFXManager& operator=(const SFXManager&) = delete;

    // Opens the default playback device and registers the catalogue; false (one error line,
    // nothing registered) when no device opens.
    bool Initialize();
    // The same with another list of sounds (tests and benchmarks register a few).
    bool Initialize(const std::vector<SoundRegistration>& catalogue);

    // Registers one sound: decodes "data/sfx/" + file, or synthesizes five takes when that fails.
    // Replaces an earlier sound of the same name.
    void LoadSound(const std::string& name, const std::string& file, const SoundGenerator& generator,
                   float pitchJitter, float volumeJitter);

    // A named sound at full volume, centred. Unknown names play nothing.
    void Play(const std::string& name);
    // A named sound at a world position, attenuated and panned against the listener.
    void PlayAt(const std::string& name, float x, float y);
    // A named sound at a volume (0..1) and pan (-1 left .. +1 right), within the admission limits.
    void PlayVoice(const std::string& name, float volume, float pan);
    // Keeps a looping sound sounding; must be requested every frame, or it fades out.
    void PlayLoop(const std::string& name);

    // Fades, refills and removes loops, then ages and reaps the voices. Once per frame.
    void Update(float dt);
    // Destroys every voice and loop at once.
    void StopAll();
    // Stops everything, closes the device and empties the table; a second call does nothing.
    void Shutdown();

    void SetListener(float x, float y) {
        m_ListenerX = x;
        m_ListenerY = y;
    }
    // Tests only: every name asked of Play, PlayAt and PlayLoop is appended to requests as well
    // (null: nothing is recorded), whether or not a device is open or effects are on.
    void RecordRequestsInto(std::vector<std::string>* requests) { m_RequestLog = requests; }

    // Off while sound effects are switched off; the caller follows a switch to off with StopAll.
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }

    // The playback device, 0 while none is open: the music and the ambience play on it.
    SDL_AudioDeviceID GetDevice() const { return m_Device; }
    bool IsDeviceOpen() const { return m_DeviceOpen; }
    float GetMasterVolume() const { return m_MasterVolume; }

    const SoundClip* FindClip(const std::string& name) const;
    std::size_t GetSoundCount() const { return m_Sounds.size(); }
    // The volume applied to every voice and loop of a sound (1.0 when it has no entry).
    float GetSoundVolume(const std::string& name) const;
    const SoundGroup& GetMixerRoot() const { return m_MixerRoot; }
    // The mixer tree's volume sliders, drawn into the current Dear ImGui window (Audio Mixer and
    // the game's audio settings).
    void DrawGroupVolumePanel();
    const std::vector<SfxVoice>& GetVoices() const { return m_Voices; }
    const std::unordered_map<std::string, SfxLoop>& GetLoops() const { return m_Loops; }

    // Distance attenuation and pan of a sound dx, dy away from the listener.
    static PositionalMix MixAt(float dx, float dy);
    // The equal-power stereo copy of a mono take: left x sqrt((1 - pan) / 2), right x
    // sqrt((1 + pan) / 2), each truncated to 16 bits.
    static std::vector<std::int16_t> MakePannedStereo(const std::vector<std::int16_t>& mono, float pan);

private:
    bool AdmitVoice(const std::string& name) const;
    void QueueLoopTake(const std::string& name, SfxLoop& loop);

    std::unordered_map<std::string, SoundClip> m_Sounds;  // the sound table; emptied by Shutdown
    std::unordered_map<std::string, SfxLoop> m_Loops;     // loops requested or still fading out
    std::vector<SfxVoice> m_Voices;                       // sounding one-shots, oldest first
    SDL_AudioDeviceID m_Device = 0;                       // 0 until Initialize opens it
    float m_MasterVolume = kMasterVolume;                 // never changed; the ambience follows it
    bool m_DeviceOpen = false;                            // every playing call waits for it
    SoundGroup m_MixerRoot;                               // root of the volume-group tree
    std::unordered_map<std::string, float> m_SoundVolumes;  // per-sound volume 0..1 (absent = 1)
    std::vector<std::string>* m_RequestLog = nullptr;     // tests: the names asked for, when set
    bool m_Enabled = true;                                // false while effects are switched off
    float m_ListenerX = 0.0f;                             // listener in world pixels
    float m_ListenerY = 0.0f;
};
