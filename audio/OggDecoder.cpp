// OggDecoder: whole-file Ogg Vorbis decoding.
#include "audio/OggDecoder.h"

#include "audio/OggFile.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <limits>

namespace {

// Takes are queued whole through an int byte count: a file longer than that (hours of audio) is
// not a sound effect.
constexpr std::size_t kMaxSamples = std::numeric_limits<int>::max() / sizeof(std::int16_t);

} // namespace

std::optional<DecodedOgg> DecodeOggFile(const std::string& path) {
    OggFile file;
    int error = 0;
    if (!file.Open(path, error)) return std::nullopt;
    stb_vorbis* decoder = file.Decoder();
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    if (info.channels <= 0 || info.sample_rate == 0) return std::nullopt;

    DecodedOgg decoded;
    decoded.channels = info.channels;
    decoded.sampleRate = static_cast<int>(info.sample_rate);
    const std::size_t block = static_cast<std::size_t>(info.channels) * 4096;  // at least one frame's output
    std::size_t used = 0;
    for (;;) {
        if (decoded.samples.size() < used + block) decoded.samples.resize((used + block) * 2);
        const int frames = stb_vorbis_get_frame_short_interleaved(decoder, info.channels,
                                                                  decoded.samples.data() + used,
                                                                  static_cast<int>(decoded.samples.size() - used));
        if (frames <= 0) break;
        used += static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels);
        if (used > kMaxSamples) return std::nullopt;
    }
    if (used == 0) return std::nullopt;
    decoded.samples.resize(used);
    return decoded;
}
