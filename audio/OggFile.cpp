// OggFile: opening an Ogg Vorbis file on a decoder buffer of our own.
#include "audio/OggFile.h"

#include "core/platform/Platform.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {

// Sound effects and music need a few hundred KiB of decoder memory; a file that asks for more
// than the cap is damaged or hostile.
constexpr int kFirstBufferBytes = 512 * 1024;
constexpr int kMaxBufferBytes = 64 * 1024 * 1024;

} // namespace

OggFile::~OggFile() {
    Close();
}

void OggFile::Close() {
    if (m_Decoder) stb_vorbis_close(m_Decoder);  // closes the file too
    m_Decoder = nullptr;
    m_Memory.reset();
}

// The buffer must hold the setup and the decoding of any frame; it grows while the decoder asks
// for more. Each try opens the file afresh, since a rejected open closes it.
bool OggFile::Open(const std::string& path, int& error) {
    Close();
    for (int bytes = kFirstBufferBytes; bytes <= kMaxBufferBytes; bytes *= 2) {
        Close();
        std::FILE* file = Platform::OpenFileForReading(path);
        if (!file) return false;
        m_Memory.reset(new char[static_cast<std::size_t>(bytes)]);
        const stb_vorbis_alloc alloc{m_Memory.get(), bytes};
        int code = 0;
        m_Decoder = stb_vorbis_open_file(file, 1, &code, &alloc);  // owns the file from here, also on failure
        if (!m_Decoder) {
            error = code;
            if (code == VORBIS_outofmem) continue;
            Close();
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(m_Decoder);
        const long long needed = static_cast<long long>(info.setup_memory_required) + info.temp_memory_required;
        if (needed <= bytes) return true;
    }
    Close();
    error = VORBIS_outofmem;
    return false;
}
