// OggFile: an open Ogg Vorbis file with its stb_vorbis decoder, decoding in memory of its own.
//
// The sound effects decode whole files through it and the music streams through it. The decoder's
// memory is a buffer owned here: stb_vorbis (v1.22) leaks a temporary allocation when it rejects a
// damaged setup header on the heap, and inside our buffer nothing can leak, whatever the file
// holds. Paths are UTF-8 on every system.
#pragma once

#include <memory>
#include <string>

struct stb_vorbis;

class OggFile {
public:
    OggFile() = default;
    ~OggFile();
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;

    // Opens the file and reads its headers. False when it cannot be opened or is not Ogg Vorbis;
    // error then holds stb_vorbis's error code, and is left as it was when no file could be
    // opened at all.
    bool Open(const std::string& path, int& error);
    // Releases the decoder and closes the file; nothing when none is open.
    void Close();

    stb_vorbis* Decoder() const { return m_Decoder; }

private:
    std::unique_ptr<char[]> m_Memory;  // the decoder lives and works in here
    stb_vorbis* m_Decoder = nullptr;   // owns the open file; null while closed
};
