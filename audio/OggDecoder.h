// OggDecoder: a whole Ogg Vorbis file decoded into interleaved 16-bit samples.
//
// Does what stb_vorbis_decode_filename does, with one difference: the decoder works in a buffer of
// its own (OggFile), so a damaged file leaks nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedOgg {
    std::vector<std::int16_t> samples;  // interleaved when channels > 1
    int channels = 0;
    int sampleRate = 0;                 // Hz
};

// The file's samples; nothing when it is missing, not Ogg Vorbis, or holds no samples.
std::optional<DecodedOgg> DecodeOggFile(const std::string& path);
