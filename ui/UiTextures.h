// UiTextures: how the skin and the two icon stores turn PNG files into OpenGL textures.
//
// The three modules each keep their own copy of the five texture entry points (glGenTextures,
// glBindTexture, glTexImage2D, glTexParameteri, glDeleteTextures), fetched by name. The names are
// resolved through one replaceable lookup: SDL's in the game, a fake in the tests, which hands out
// texture names, records uploads and can withhold an entry point. A module refetches its copy when
// the lookup has been replaced since it last fetched, so a test's fake never calls into the last
// test's one. Images are decoded by stb_image as 8-bit RGBA without a vertical flip (row 0 is the
// top of the picture, as the draw lists expect). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace UiTextures {

// An entry point as the lookup returns it (SDL_FunctionPointer's shape); null when unavailable.
using ProcAddress = void (*)();
using ProcLookup = ProcAddress (*)(const char* name);

// Makes every later fetch resolve through lookup; null restores SDL's own lookup.
void SetProcLookup(ProcLookup lookup);

// GL enum values the modules pass (the loader header of the shared table is not included here).
constexpr int kNearest = 0x2600;
constexpr int kLinear = 0x2601;

// One module's copy of the texture entry points.
class TextureProcs {
public:
    // Fetches the five entry points through the current lookup unless they were fetched through it
    // already; true when all five are there. The driver's size query (glGetIntegerv) is fetched
    // alongside but is optional: without it no size limit is checked.
    bool Fetch();
    // The five were found by the last fetch.
    bool Complete() const;
    // glDeleteTextures was found by the last fetch.
    bool CanDelete() const { return m_DeleteTextures != nullptr; }

    // Creates a 2D RGBA8 texture from rgba (width x height, top row first) with the given filters;
    // 0 when an entry point is missing or the image is larger than the driver's texture size
    // (no texture is created then).
    unsigned int Upload(const std::uint8_t* rgba, int width, int height, int minFilter, int magFilter) const;
    // Deletes a texture; nothing for name 0 or without glDeleteTextures.
    void Delete(unsigned int texture) const;
    // The driver's largest texture side, or 0 when it cannot be asked.
    int MaxTextureSize() const;

private:
    // Plain function types: on x86-64, the only target, GL's APIENTRY is the one calling convention.
    using GenTextures = void (*)(int count, unsigned int* textures);
    using BindTexture = void (*)(unsigned int target, unsigned int texture);
    using TexImage2D = void (*)(unsigned int target, int level, int internalFormat, int width, int height, int border,
                                unsigned int format, unsigned int type, const void* pixels);
    using TexParameteri = void (*)(unsigned int target, unsigned int name, int value);
    using DeleteTextures = void (*)(int count, const unsigned int* textures);
    using GetIntegerv = void (*)(unsigned int name, int* values);

    unsigned int m_FetchedGeneration = 0;     // the lookup's generation the pointers came from; 0 = never
    GenTextures m_GenTextures = nullptr;      // the five entry points every module needs ...
    BindTexture m_BindTexture = nullptr;
    TexImage2D m_TexImage2D = nullptr;
    TexParameteri m_TexParameteri = nullptr;
    DeleteTextures m_DeleteTextures = nullptr;
    GetIntegerv m_GetIntegerv = nullptr;      // ... and the optional size query
};

// A decoded picture; pixels are freed with it.
struct Image {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint8_t, void (*)(void*)> pixels{nullptr, nullptr};  // RGBA rows, top first

    bool Loaded() const { return pixels != nullptr; }
};

// Decodes a PNG (or any format stb_image reads) as 8-bit RGBA, top row first; not Loaded() when
// the file is missing or cannot be decoded.
Image Decode(const std::string& path);

// True when a regular file exists at path (errors count as missing).
bool FileExists(const std::string& path);

} // namespace UiTextures
