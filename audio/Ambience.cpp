// Ambience: the bed streams on the shared device.
#include "audio/Ambience.h"

#include "core/LogFormat.h"
#include "core/Logger.h"

bool Ambience::Initialize(SDL_AudioDeviceID deviceId) {
    if (m_Initialized) return true;
    if (deviceId == 0) return false;
    m_Device = deviceId;

    // No fixed destination format: SDL converts to whatever the device plays.
    const SDL_AudioSpec source{SDL_AUDIO_S16, 1, kSampleRate};
    for (int index = 0; index < kBedCount; ++index) {
        AmbienceBed& bed = m_Beds[static_cast<std::size_t>(index)];
        bed.m_Stream = SDL_CreateAudioStream(&source, nullptr);
        if (bed.m_Stream && SDL_BindAudioStream(m_Device, bed.m_Stream)) {
            SDL_SetAudioStreamGain(bed.m_Stream, 0.0f);
            continue;
        }
        // A stream that was made but not bound is kept: what it is given never reaches the device.
        Logger::Log(LogLevel::WARN, LogFormat("Ambience: bed stream {} failed: {}", index, SDL_GetError()));
    }
    m_Initialized = true;
    return true;
}

void Ambience::Shutdown() {
    if (!m_Initialized) return;
    for (AmbienceBed& bed : m_Beds) {
        if (bed.m_Stream) SDL_DestroyAudioStream(bed.m_Stream);
        bed.m_Stream = nullptr;
    }
    m_Initialized = false;
}
