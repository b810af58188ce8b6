// OggDecoder: whole-file Ogg Vorbis decoding on a decoder buffer of our own.
#include "audio/OggDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <limits>
#include <memory>

namespace {

// Sound effects need a few hundred KiB of decoder memory; a file that asks for more than the cap
// is not a sound effect.
constexpr int kFirstBufferBytes = 512 * 1024;
constexpr int kMaxBufferBytes = 64 * 1024 * 1024;
// Takes are queued whole through an int byte count: a file longer than that (hours of audio) is
// not a sound effect either.
constexpr std::size_t kMaxSamples = std::numeric_limits<int>::max() / sizeof(std::int16_t);

// The decoder with its memory; closing it releases nothing but the file, the buffer goes after.
struct OpenDecoder {
    std::unique_ptr<char[]> memory;
    stb_vorbis* decoder = nullptr;
    ~OpenDecoder() { stb_vorbis_close(decoder); }
};

// Opens with a buffer large enough for the setup and for decoding any frame of the file, growing
// it while the decoder asks for more.
bool Open(const std::string& path, OpenDecoder& open) {
    for (int bytes = kFirstBufferBytes; bytes <= kMaxBufferBytes; bytes *= 2) {
        stb_vorbis_close(open.decoder);
        open.decoder = nullptr;
        open.memory.reset(new char[static_cast<std::size_t>(bytes)]);
        const stb_vorbis_alloc alloc{open.memory.get(), bytes};
        int error = 0;
        open.decoder = stb_vorbis_open_filename(path.c_str(), &error, &alloc);
        if (open.decoder == nullptr) {
            if (error == VORBIS_outofmem) continue;
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(open.decoder);
        const long long needed = static_cast<long long>(info.setup_memory_required) + info.temp_memory_required;
        if (needed <= bytes) return true;
    }
    return false;
}

} // namespace

std::optional<DecodedOgg> DecodeOggFile(const std::string& path) {
    OpenDecoder open;
    if (!Open(path, open)) return std::nullopt;
    const stb_vorbis_info info = stb_vorbis_get_info(open.decoder);
    if (info.channels <= 0 || info.sample_rate == 0) return std::nullopt;

    DecodedOgg decoded;
    decoded.channels = info.channels;
    decoded.sampleRate = static_cast<int>(info.sample_rate);
    const std::size_t block = static_cast<std::size_t>(info.channels) * 4096;  // at least one frame's output
    std::size_t used = 0;
    for (;;) {
        if (decoded.samples.size() < used + block) decoded.samples.resize((used + block) * 2);
        const int frames = stb_vorbis_get_frame_short_interleaved(open.decoder, info.channels,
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
