// MusicPlayer: the background music, one Ogg Vorbis track streamed in an endless loop.
//
// A playback thread of its own decodes the track block by block into an SDL audio stream on the
// sound-effects manager's device (or on a device it opens itself when given none), keeping about
// half a second queued. The main thread steers it only through atomics: whether it runs, whether
// it is paused, the music volume and the ducking level. While paused it pauses the whole device,
// so the sound effects and the ambience on a shared device wait with it.
#pragma once

#include <SDL3/SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class OggFile;

class MusicPlayer {
public:
    static constexpr float kDefaultVolume = 0.7f;
    static constexpr int kBlockFrames = 4096;       // frames decoded per pass
    static constexpr int kIdleSleepMs = 50;         // a pass that finds nothing to do waits this long
    static constexpr int kStatusEveryPasses = 100;  // how often a playing thread reports its state

    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts the playback thread on the file (a UTF-8 path) and the device (0: the thread opens
    // the default playback device and owns it). False, and nothing started, when a thread was
    // started already; whether the music then plays the thread reports in the log.
    bool Start(const std::string& path, SDL_AudioDeviceID deviceId);
    // Ends the playback thread and joins it; harmless when none was started or it ended by itself.
    // Never from the playback thread.
    void Stop();

    // The pause flag: the previous value comes back (an atomic exchange).
    bool ExchangePaused(bool paused) { return m_Paused.exchange(paused); }
    bool IsPaused() const { return m_Paused.load(); }
    // Set by Start; cleared by Stop, and by the thread when it cannot begin to play (no file,
    // device or stream). An error during playback ends the thread and leaves it set.
    bool IsRunning() const { return m_Running.load(); }
    float GetVolume() const { return m_Volume.load(); }
    // The player's music volume from the settings slider and the Audio Mixer, clamped to 0 .. 1
    // (anything that is not a number counts as 0); the playback thread picks it up on its next block.
    void SetVolume(float volume) { m_Volume.store(volume >= 0.0f ? (volume <= 1.0f ? volume : 1.0f) : 0.0f); }
    float GetLevel() const { return m_Level.load(); }
    // Tests only: the bytes handed to the stream since Start.
    std::uint64_t GetBytesQueued() const { return m_BytesQueued.load(); }

private:
    // The playback thread: open, stream until stopped or failing, clean up.
    void ThreadMain();
    // The track decoder of a UTF-8 path; null when it cannot be opened, with stb_vorbis's error
    // code in error (left alone when the file cannot be opened at all).
    static std::unique_ptr<OggFile> OpenOgg(const std::string& path, int& error);
    // The main path, then the fallbacks, with the log lines; null when none opens.
    std::unique_ptr<OggFile> OpenTrack();

    std::string m_Path;                           // the file to play; set by Start
    SDL_AudioDeviceID m_Device = 0;               // the device to play on; 0 = open and own one
    std::atomic<bool> m_Running{false};           // the playback loop runs while it is set
    std::atomic<float> m_Volume{kDefaultVolume};  // the music volume of the settings
    std::atomic<float> m_Level{1.0f};             // ducking level 0..1; stream gain = level x volume
    std::atomic<bool> m_Paused{true};             // set: device paused, nothing decoded
    std::thread m_Thread;                         // joinable from Start until Stop joins it
    std::atomic<std::uint64_t> m_BytesQueued{0};  // tests only: see GetBytesQueued
};
