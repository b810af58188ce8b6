// SFXManager: device, sound table, voices and loops on SDL audio streams.
#include "audio/SFXManager.h"

#include "audio/OggDecoder.h"
#include "audio/SoundRandom.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"

#include <SDL3/SDL_error.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A starts-with test: rfind from position 0 can only match there, so "dig_stone" matches "dig_"
// but "big_dig_" does not.
bool HasPrefix(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// A stream for 16-bit samples of this layout; its output format follows the device once bound.
SDL_AudioStream* CreateSampleStream(int channels, int rate) {
    // Callers pass a rate already multiplied by the pitch, so SDL's resampling to the device plays
    // the take faster and higher for a pitch above 1.
    const SDL_AudioSpec source{SDL_AUDIO_S16LE, channels, rate};
    return SDL_CreateAudioStream(&source, nullptr);
}

// The byte count SDL takes is an int; DecodeOggFile rejects files whose sample count would not fit
// it.
int ByteSize(const std::vector<std::int16_t>& samples) {
    return static_cast<int>(samples.size() * sizeof(std::int16_t));
}

} // namespace

SFXManager::SFXManager() = default;

SFXManager::~SFXManager() { Shutdown(); }

bool SFXManager::Initialize() { return Initialize(SoundCatalogue::Registrations()); }

bool SFXManager::Initialize(const std::vector<SoundRegistration>& catalogue) {
    // Without a device Initialize returns false before loading anything, and m_DeviceOpen stays
    // false, so every play call, Update and Shutdown return at once.
    m_Device = SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, nullptr);
    if (m_Device == 0) {
        Logger::Log(LogLevel::ERROR, LogFormat("SFX: Failed to open default audio device: {}", SDL_GetError()));
        return false;
    }
    m_DeviceOpen = true;
    Logger::Log(LogLevel::INFO, LogFormat("SFX: Audio device opened successfully (ID={})", m_Device));

    // Each entry is read from "data/sfx/<name>.ogg"; a name listed twice keeps the later clip,
    // since LoadSound assigns by name.
    for (const SoundRegistration& sound : catalogue) {
        LoadSound(sound.name, sound.name + ".ogg", sound.generator, sound.pitchJitter, sound.volumeJitter);
    }

    // The volume-group tree is only its root so far: it holds the master volume, and every sound
    // plays at its own volume of 1.0.
    m_MixerRoot = SoundGroup{};
    m_MixerRoot.name = "sfx";
    m_MixerRoot.display = "sfx";
    m_MixerRoot.volume = m_MasterVolume;
    // Runs after loading, so every clip in the table gets an entry; GetSoundVolume also answers
    // 1.0 for a name it lacks.
    for (const auto& [name, clip] : m_Sounds) m_SoundVolumes[name] = 1.0f;
    return true;
}

void SFXManager::LoadSound(const std::string& name, const std::string& file, const SoundGenerator& generator,
                           float pitchJitter, float volumeJitter) {
    const std::string path = "data/sfx/" + file;
    SoundClip clip;
    clip.pitchJitter = pitchJitter;
    clip.volumeJitter = volumeJitter;
    // A decoded file gives a single take; the fallback generates kGeneratedTakes mono takes at
    // 44100 Hz, so PlayVoice can vary between them.
    if (std::optional<DecodedOgg> decoded = DecodeOggFile(path)) {
        clip.takes.assign(1, std::move(decoded->samples));
        clip.channels = decoded->channels;
        clip.sampleRate = decoded->sampleRate;
        // Dividing by the channel count logs frames per channel rather than interleaved values.
        Logger::Log(LogLevel::INFO, LogFormat("SFX: Loaded '{}' successfully from '{}' ({} samples, {} channels, {} Hz)",
                                              name, path, clip.takes[0].size() / clip.channels, clip.channels,
                                              clip.sampleRate));
    } else {
        for (int k = 0; k < SoundCatalogue::kGeneratedTakes; ++k) clip.takes.push_back(generator());
        clip.channels = 1;
        clip.sampleRate = 44100;
        Logger::Log(LogLevel::WARN, LogFormat("SFX: Could not load '{}' from '{}', generated procedural fallback ({} takes)",
                                              name, path, SoundCatalogue::kGeneratedTakes));
    }
    m_Sounds[name] = std::move(clip);
}

PositionalMix SFXManager::MixAt(float dx, float dy) {
    const float distance = std::sqrt(dx * dx + dy * dy);
    PositionalMix mix;
    // Written as a negated test so that a NaN distance also counts as out of hearing and returns
    // the default mix.
    if (!(distance <= kHearingDistance)) return mix;
    mix.audible = true;
    // Falls linearly over 950 units past the full-volume distance, floored at 0.12: 475 units past
    // it gives 0.5, 900 past it gives 0.12, not 0.05.
    mix.volume = distance <= kFullVolumeDistance ? 1.0f : std::max(0.12f, 1.0f - (distance - kFullVolumeDistance) / 950.0f);
    // Full pan is never reached: dx = 160 gives 0.5, and any dx of 272 or more is held at 0.85.
    mix.pan = std::clamp(dx / 320.0f, -0.85f, 0.85f);
    return mix;
}

// The sliders come with the mixer's group tree; with only the master group there is nothing to draw.
void SFXManager::DrawGroupVolumePanel() {}

void SFXManager::Play(const std::string& name) {
    // The request is logged before any check, so sounds that are later dropped or missing are
    // still recorded.
    if (m_RequestLog) m_RequestLog->push_back(name);
    PlayVoice(name, 1.0f, 0.0f);
}

void SFXManager::PlayAt(const std::string& name, float x, float y) {
    if (m_RequestLog) m_RequestLog->push_back(name);
    const PositionalMix mix = MixAt(x - m_ListenerX, y - m_ListenerY);
    if (mix.audible) PlayVoice(name, mix.volume, mix.pan);
}

std::vector<std::int16_t> SFXManager::MakePannedStereo(const std::vector<std::int16_t>& mono, float pan) {
    // Equal-power gains whose squares sum to 1: pan 0 gives about 0.707 on each side, and pan 0.5
    // gives 0.5 left and 0.866 right. Both gains are at most 1, so the truncated products stay
    // within int16.
    const float left = std::sqrt((1.0f - pan) / 2.0f);
    const float right = std::sqrt((1.0f + pan) / 2.0f);
    std::vector<std::int16_t> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float sample = static_cast<float>(mono[i]);
        stereo[2 * i] = static_cast<std::int16_t>(TruncToInt(sample * left));
        stereo[2 * i + 1] = static_cast<std::int16_t>(TruncToInt(sample * right));
    }
    return stereo;
}

float SFXManager::GetSoundVolume(const std::string& name) const {
    const auto it = m_SoundVolumes.find(name);
    return it == m_SoundVolumes.end() ? 1.0f : it->second;
}

const SoundClip* SFXManager::FindClip(const std::string& name) const {
    const auto it = m_Sounds.find(name);
    return it == m_Sounds.end() ? nullptr : &it->second;
}

// The most frequent sounds are capped so that digging through a wall does not stack dozens of
// voices: two of all "dig_" sounds, two of all "place_" sounds, five of any one name.
bool SFXManager::AdmitVoice(const std::string& name) const {
    // A name with one of the prefixes is counted against every voice sharing that prefix, not just
    // its own name.
    for (const char* prefix : {"dig_", "place_"}) {
        if (!HasPrefix(name, prefix)) continue;
        const auto sounding = std::count_if(m_Voices.begin(), m_Voices.end(),
                                            [&](const SfxVoice& voice) { return HasPrefix(voice.name, prefix); });
        if (sounding >= kMaxVoicesPerPrefix) return false;
    }
    const auto same = std::count_if(m_Voices.begin(), m_Voices.end(),
                                    [&](const SfxVoice& voice) { return voice.name == name; });
    return same < kMaxVoicesPerSound;
}

void SFXManager::PlayVoice(const std::string& name, float volume, float pan) {
    // Voices are counted until Update reaps them, including the kReapDelay tail after their
    // samples end.
    if (!m_DeviceOpen || !m_Enabled || !AdmitVoice(name)) return;
    const auto found = m_Sounds.find(name);
    if (found == m_Sounds.end() || found->second.takes.empty()) return;
    SoundClip& clip = found->second;

    // Draws, in this order: take, pitch, volume. A single take costs no draw.
    const int count = static_cast<int>(clip.takes.size());
    int takeIndex = 0;
    if (count >= 2) {
        // Scales the draw to an index; the modulo keeps it in range should the draw come out at 1.
        // With three takes and a draw of 0.5 the index is 1. It then steps to the next take if it
        // matches the last one, so with two or more takes none plays twice in a row.
        takeIndex = TruncToInt(SoundRandom::Next() * static_cast<float>(count)) % count;
        if (takeIndex == clip.lastTake) takeIndex = (takeIndex + 1) % count;
    }
    clip.lastTake = takeIndex;
    const std::vector<std::int16_t>& take = clip.takes[takeIndex];
    if (take.empty()) return;
    // Spreads pitch over 1 ± pitchJitter: a jitter of 0.1 and a draw of 0.75 give 1.05.
    const float pitch = 1.0f + clip.pitchJitter * (2.0f * SoundRandom::Next() - 1.0f);

    std::vector<std::int16_t> panned;
    int channels = clip.channels;
    // Only mono clips are panned into stereo; a stereo clip plays as recorded, and pan 0 keeps a
    // mono clip mono.
    if (pan != 0.0f && clip.channels == 1) {
        panned = MakePannedStereo(take, pan);
        channels = 2;
    }
    const std::vector<std::int16_t>& samples = panned.empty() ? take : panned;

    SDL_AudioStream* stream = CreateSampleStream(channels, TruncToInt(static_cast<float>(clip.sampleRate) * pitch));
    if (stream == nullptr) {
        Logger::Log(LogLevel::ERROR, LogFormat("SFX: Failed to create audio stream for '{}': {}", name, SDL_GetError()));
        return;
    }
    // On each failure the stream is destroyed and no voice is recorded, so nothing is left for
    // Update to reap.
    if (!SDL_BindAudioStream(m_Device, stream)) {
        Logger::Log(LogLevel::ERROR, LogFormat("SFX: Failed to bind audio stream: {}", SDL_GetError()));
        SDL_DestroyAudioStream(stream);
        return;
    }
    const float jitter = 1.0f + clip.volumeJitter * (2.0f * SoundRandom::Next() - 1.0f);
    // Per-voice gain is the jitter × sound volume × master × distance volume; at a draw of 0.5 the
    // jitter factor is exactly 1.
    SDL_SetAudioStreamGain(stream, jitter * GetSoundVolume(name) * m_MasterVolume * volume);
    if (!SDL_PutAudioStreamData(stream, samples.data(), ByteSize(samples))) {
        Logger::Log(LogLevel::ERROR, LogFormat("SFX: Failed to put audio data to stream: {}", SDL_GetError()));
        SDL_DestroyAudioStream(stream);
        return;
    }
    // Flushing lets SDL convert the last samples too, instead of holding them back as resampler
    // input.
    SDL_FlushAudioStream(stream);

    // Playing time is the sample count over rate × pitch × channels: 44100 mono samples at pitch 1
    // last 1 second, plus kReapDelay before the stream is destroyed.
    const float seconds = static_cast<float>(samples.size()) /
                              (static_cast<float>(clip.sampleRate) * pitch * static_cast<float>(channels)) +
                          kReapDelay;
    m_Voices.push_back({stream, seconds, seconds, name});
}

void SFXManager::PlayLoop(const std::string& name) {
    if (m_RequestLog) m_RequestLog->push_back(name);
    if (!m_DeviceOpen || !m_Enabled) return;
    // Indexing creates the entry, so a request for an unknown name still leaves a loop that Update
    // fades and then removes.
    SfxLoop& loop = m_Loops[name];
    loop.wanted = true;
    if (loop.stream != nullptr) return;
    const SoundClip* clip = FindClip(name);
    if (clip == nullptr || clip->takes.empty()) return;  // fades out like any loop no longer asked for

    const float pitch = 1.0f + clip->pitchJitter * (2.0f * SoundRandom::Next() - 1.0f);
    SDL_AudioStream* stream = CreateSampleStream(clip->channels, TruncToInt(pitch * static_cast<float>(clip->sampleRate)));
    if (stream == nullptr) return;  // the next request tries again
    if (!SDL_BindAudioStream(m_Device, stream)) {
        SDL_DestroyAudioStream(stream);
        return;
    }
    // The loop starts silent; Update raises its gain with the fade and queues its first take once
    // the fade passes 0.005.
    SDL_SetAudioStreamGain(stream, 0.0f);
    loop.stream = stream;
    loop.fade = 0.0f;  // Update queues the samples and fades it in
}

// Tops a loop up with one more pass of take 0 whenever less than half of it is still queued, so a
// loop never runs dry between frames and never holds more than one and a half takes.
void SFXManager::QueueLoopTake(const std::string& name, SfxLoop& loop) {
    const SoundClip* clip = FindClip(name);
    if (clip == nullptr || clip->takes.empty()) return;
    const std::vector<std::int16_t>& take = clip->takes[0];
    const int bytes = ByteSize(take);
    // Nothing is queued while the fade is near zero, so a loop that is fading out stops being
    // refilled.
    if (loop.fade > 0.005f && SDL_GetAudioStreamQueued(loop.stream) < bytes / 2) {
        SDL_PutAudioStreamData(loop.stream, take.data(), bytes);
    }
}

void SFXManager::Update(float dt) {
    if (!m_DeviceOpen) return;

    // Each frame the fade covers the fraction k of its remaining distance to the target: with k =
    // 0.1 it goes from 0 to 0.1, then to 0.19. The cap at 1 lands a long frame on the target
    // instead of overshooting.
    const float k = std::min(kLoopFadeRate * dt, 1.0f);
    for (auto it = m_Loops.begin(); it != m_Loops.end();) {
        SfxLoop& loop = it->second;
        loop.fade += ((loop.wanted ? 1.0f : 0.0f) - loop.fade) * k;
        if (loop.stream != nullptr) {
            SDL_SetAudioStreamGain(loop.stream, GetSoundVolume(it->first) * m_MasterVolume * loop.fade);
            QueueLoopTake(it->first, loop);
        }
        // A loop is removed only once it is unwanted and nearly silent; otherwise wanted is
        // cleared, so a loop must be requested again every frame to keep playing.
        if (!loop.wanted && loop.fade < 0.01f) {
            if (loop.stream != nullptr) SDL_DestroyAudioStream(loop.stream);
            it = m_Loops.erase(it);
        } else {
            loop.wanted = false;
            ++it;
        }
    }

    // Expired streams are destroyed and nulled first, then erased in one pass.
    for (SfxVoice& voice : m_Voices) {
        voice.timeLeft -= dt;
        if (voice.timeLeft <= 0.0f) {
            SDL_DestroyAudioStream(voice.stream);
            voice.stream = nullptr;
        }
    }
    std::erase_if(m_Voices, [](const SfxVoice& voice) { return voice.stream == nullptr; });
}

void SFXManager::StopAll() {
    // Voices and loops are cut off at once, without any fade.
    for (SfxVoice& voice : m_Voices) SDL_DestroyAudioStream(voice.stream);
    m_Voices.clear();
    for (auto& [name, loop] : m_Loops) {
        if (loop.stream != nullptr) SDL_DestroyAudioStream(loop.stream);
    }
    m_Loops.clear();
}

void SFXManager::Shutdown() {
    // After a failed or repeated call this returns at once, so the destructor does nothing when
    // Initialize never opened a device.
    if (!m_DeviceOpen) return;
    StopAll();
    if (m_Device != 0) {
        SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }
    // Clips are dropped but m_SoundVolumes keeps its entries.
    m_Sounds.clear();
    m_DeviceOpen = false;
    Logger::Log(LogLevel::INFO, "SFX: Cleanly shut down");
}
