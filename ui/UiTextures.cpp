// UiTextures: the entry-point lookup, the decoder and the upload shared by the skin and icons.
#include "ui/UiTextures.h"

#include <SDL3/SDL_video.h>
#include <stb_image.h>

#include <filesystem>
#include <system_error>

namespace {

// GL values used here (the same as in every GL header).
constexpr unsigned int kTexture2D = 0x0DE1;
constexpr unsigned int kTextureMinFilter = 0x2801;
constexpr unsigned int kTextureMagFilter = 0x2800;
constexpr int kRgba8 = 0x8058;
constexpr unsigned int kRgba = 0x1908;
constexpr unsigned int kUnsignedByte = 0x1401;
constexpr unsigned int kMaxTextureSize = 0x0D33;

UiTextures::ProcAddress SdlLookup(const char* name) {
    return reinterpret_cast<UiTextures::ProcAddress>(SDL_GL_GetProcAddress(name));
}

UiTextures::ProcLookup g_Lookup = &SdlLookup;  // replaced by tests
unsigned int g_LookupGeneration = 1;            // grows with every replacement; 0 means never fetched

template <typename Fn>
Fn Resolve(UiTextures::ProcLookup lookup, const char* name) {
    return reinterpret_cast<Fn>(lookup(name));
}

} // namespace

namespace UiTextures {

void SetProcLookup(ProcLookup lookup) {
    g_Lookup = lookup ? lookup : &SdlLookup;
    ++g_LookupGeneration;
}

bool TextureProcs::Fetch() {
    if (m_FetchedGeneration != g_LookupGeneration) {
        m_FetchedGeneration = g_LookupGeneration;
        m_GenTextures = Resolve<GenTextures>(g_Lookup, "glGenTextures");
        m_BindTexture = Resolve<BindTexture>(g_Lookup, "glBindTexture");
        m_TexImage2D = Resolve<TexImage2D>(g_Lookup, "glTexImage2D");
        m_TexParameteri = Resolve<TexParameteri>(g_Lookup, "glTexParameteri");
        m_DeleteTextures = Resolve<DeleteTextures>(g_Lookup, "glDeleteTextures");
        m_GetIntegerv = Resolve<GetIntegerv>(g_Lookup, "glGetIntegerv");
    }
    return Complete();
}

bool TextureProcs::Complete() const {
    return m_GenTextures && m_BindTexture && m_TexImage2D && m_TexParameteri && m_DeleteTextures;
}

int TextureProcs::MaxTextureSize() const {
    if (!m_GetIntegerv) return 0;
    int size = 0;
    m_GetIntegerv(kMaxTextureSize, &size);
    return size;
}

unsigned int TextureProcs::Upload(const std::uint8_t* rgba, int width, int height, int minFilter,
                                  int magFilter) const {
    if (!Complete() || !rgba || width <= 0 || height <= 0) return 0;
    // A picture the driver cannot hold would leave an empty texture that draws as nothing (or
    // black): refuse it before a name is made, so the caller keeps its fallback.
    const int limit = MaxTextureSize();
    if (limit > 0 && (width > limit || height > limit)) return 0;

    unsigned int texture = 0;
    m_GenTextures(1, &texture);
    if (texture == 0) return 0;
    m_BindTexture(kTexture2D, texture);
    m_TexParameteri(kTexture2D, kTextureMinFilter, minFilter);
    m_TexParameteri(kTexture2D, kTextureMagFilter, magFilter);
    m_TexImage2D(kTexture2D, 0, kRgba8, width, height, 0, kRgba, kUnsignedByte, rgba);
    m_BindTexture(kTexture2D, 0);
    return texture;
}

void TextureProcs::Delete(unsigned int texture) const {
    if (texture != 0 && m_DeleteTextures) m_DeleteTextures(1, &texture);
}

Image Decode(const std::string& path) {
    Image image;
    // The flag is process-wide in stb_image; every reader of ours sets it before decoding.
    stbi_set_flip_vertically_on_load(0);
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) {
        image.width = image.height = 0;
        return image;
    }
    image.pixels = std::unique_ptr<std::uint8_t, void (*)(void*)>(pixels, &stbi_image_free);
    return image;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace UiTextures
