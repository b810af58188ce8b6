// MusicPlayer: the playback thread and its control from the main thread.
#include "audio/MusicPlayer.h"

#include "audio/OggFile.h"
#include "core/LogFormat.h"
#include "core/Logger.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <vector>

namespace {

// Tried in this order when the requested track cannot be opened (relative to the working
// directory): the usual track first, so a caller that asked for another file still gets music.
constexpr const char* kFallbackPaths[] = {"data/audio/bgm.ogg", "bg_music.ogg", "../bg_music.ogg", "../../bg_music.ogg"};

// The device and the stream of one playback, released stream first, then a device of our own.
struct PlaybackOutput {
    SDL_AudioDeviceID device = 0;
    bool ownsDevice = false;
    SDL_AudioStream* stream = nullptr;

    ~PlaybackOutput() { Release(); }
    void Release() {
        if (stream) SDL_DestroyAudioStream(stream);
        stream = nullptr;
        if (ownsDevice) SDL_CloseAudioDevice(device);
        ownsDevice = false;
        device = 0;
    }
};

// Opens (or takes) the device and binds a float stream of the track's own layout to it; false
// after the failure's error line, with whatever was made released by `output`.
bool OpenOutput(SDL_AudioDeviceID shared, const stb_vorbis_info& info, PlaybackOutput& output) {
    output.ownsDevice = shared == 0;
    output.device = output.ownsDevice ? SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, nullptr) : shared;
    if (output.device == 0) {
        output.ownsDevice = false;
        Logger::Log(LogLevel::ERROR, LogFormat("Failed to open or resolve SDL audio device: {}", SDL_GetError()));
        return false;
    }
    Logger::Log(LogLevel::INFO, LogFormat("MusicPlayer: Using audio device ID={}{}", output.device,
                                          output.ownsDevice ? " (owned)" : " (shared)"));

    // A rate beyond int is no rate SDL plays; the stream refuses it below.
    const int rate = info.sample_rate > 0x7FFFFFFFu ? -1 : static_cast<int>(info.sample_rate);
    const SDL_AudioSpec spec{SDL_AUDIO_F32LE, info.channels, rate};
    output.stream = SDL_CreateAudioStream(&spec, &spec);
    if (!output.stream) {
        Logger::Log(LogLevel::ERROR, LogFormat("Failed to create SDL audio stream: {}", SDL_GetError()));
        return false;
    }
    if (!SDL_BindAudioStream(output.device, output.stream)) {
        Logger::Log(LogLevel::ERROR, LogFormat("Failed to bind SDL audio stream: {}", SDL_GetError()));
        return false;
    }
    return true;
}

float Peak(const std::vector<float>& samples, std::size_t count) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

void Sleep() {
    std::this_thread::sleep_for(std::chrono::milliseconds(MusicPlayer::kIdleSleepMs));
}

} // namespace

MusicPlayer::~MusicPlayer() {
    Stop();
    m_Path.clear();
}

bool MusicPlayer::Start(const std::string& path, SDL_AudioDeviceID deviceId) {
    if (m_Thread.joinable()) return false;  // one thread at a time
    m_Path = path;
    m_Device = deviceId;
    m_BytesQueued = 0;
    m_Running = true;
    try {
        m_Thread = std::thread(&MusicPlayer::ThreadMain, this);
    } catch (const std::system_error& error) {
        m_Running = false;
        Logger::Log(LogLevel::ERROR, LogFormat("MusicPlayer: cannot start the playback thread: {}", error.what()));
        return false;
    }
    return true;
}

void MusicPlayer::Stop() {
    m_Running = false;
    if (m_Thread.joinable()) m_Thread.join();
}

std::unique_ptr<OggFile> MusicPlayer::OpenOgg(const std::string& path, int& error) {
    auto file = std::make_unique<OggFile>();
    if (!file->Open(path, error)) return nullptr;
    return file;
}

std::unique_ptr<OggFile> MusicPlayer::OpenTrack() {
    int error = 0;
    std::unique_ptr<OggFile> track = OpenOgg(m_Path, error);
    if (track) return track;
    Logger::Log(LogLevel::WARN, LogFormat("Could not open OGG file from '{}', trying fallback paths...", m_Path));
    for (const char* fallback : kFallbackPaths) {
        track = OpenOgg(fallback, error);
        if (!track) continue;
        Logger::Log(LogLevel::INFO, LogFormat("Successfully opened music from fallback path: {}", fallback));
        return track;
    }
    Logger::Log(LogLevel::ERROR, LogFormat("Failed to open OGG file. Music will not play. Error: {}", error));
    return nullptr;
}

void MusicPlayer::ThreadMain() {
    std::unique_ptr<OggFile> track = OpenTrack();
    if (!track) {
        m_Running = false;
        return;
    }
    stb_vorbis* decoder = track->Decoder();
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    const unsigned int length = stb_vorbis_stream_length_in_samples(decoder);
    Logger::Log(LogLevel::INFO, LogFormat("OGG music loaded successfully: {} Hz, {} channels. Total samples: {} (~{} sec)",
                                          info.sample_rate, info.channels, length, length / info.sample_rate));

    PlaybackOutput output;
    if (!OpenOutput(m_Device, info, output)) {
        output.Release();
        track.reset();
        m_Running = false;
        return;
    }

    // Half a second of float samples stays queued; below it blocks are decoded back to back.
    const long long highWater = static_cast<long long>(info.sample_rate) * info.channels * 2;
    const std::size_t blockFloats = static_cast<std::size_t>(info.channels) * kBlockFrames;
    std::vector<float> block(blockFloats);
    // The device starts paused (everything on it waits) and follows the flag from the first pass.
    bool paused = true;
    SDL_PauseAudioStreamDevice(output.stream);
    std::uint64_t passes = 0;
    float peak = 0.0f;

    while (m_Running.load()) {
        const bool wanted = m_Paused.load();
        if (wanted != paused) {
            Logger::Log(LogLevel::INFO, LogFormat("MusicPlayer: pause state changed from {} to {}", paused, wanted));
            if (wanted && !SDL_PauseAudioStreamDevice(output.stream)) {
                Logger::Log(LogLevel::ERROR, LogFormat("MusicPlayer: Failed to pause stream device: {}", SDL_GetError()));
            }
            if (!wanted && !SDL_ResumeAudioStreamDevice(output.stream)) {
                Logger::Log(LogLevel::ERROR, LogFormat("MusicPlayer: Failed to resume stream device: {}", SDL_GetError()));
            }
            paused = wanted;
        }
        if (paused) {
            Sleep();
            continue;
        }

        SDL_SetAudioStreamGain(output.stream, m_Level.load() * m_Volume.load());
        const int queued = SDL_GetAudioStreamQueued(output.stream);
        if (queued < 0) {
            Logger::Log(LogLevel::ERROR, LogFormat("Audio stream error: {}", SDL_GetError()));
            break;
        }
        if (++passes % kStatusEveryPasses == 0) {
            Logger::Log(LogLevel::INFO,
                        LogFormat("MusicPlayer: running, paused=false, volume={:.2f}, queued={}, devicePaused={}, maxSample={:.4f}",
                                  m_Volume.load(), queued, SDL_AudioStreamDevicePaused(output.stream), peak));
        }
        if (queued >= highWater) {
            Sleep();
            continue;
        }

        // At the end of the track the same pass starts it again, so the loop has no gap.
        int frames = stb_vorbis_get_samples_float_interleaved(decoder, info.channels, block.data(), static_cast<int>(blockFloats));
        if (frames <= 0) {
            stb_vorbis_seek_start(decoder);
            frames = stb_vorbis_get_samples_float_interleaved(decoder, info.channels, block.data(), static_cast<int>(blockFloats));
        }
        if (frames <= 0) {
            Logger::Log(LogLevel::ERROR, "Failed to loop / decode OGG stream.");
            break;
        }
        const std::size_t floats = static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels);
        peak = Peak(block, floats);
        const int bytes = static_cast<int>(floats * sizeof(float));
        if (!SDL_PutAudioStreamData(output.stream, block.data(), bytes)) {
            Logger::Log(LogLevel::ERROR, LogFormat("Failed to put audio stream data: {}", SDL_GetError()));
            break;
        }
        m_BytesQueued += static_cast<std::uint64_t>(bytes);
    }

    output.Release();
    track.reset();
    Logger::Log(LogLevel::INFO, "Audio stream and player thread shut down");
}
