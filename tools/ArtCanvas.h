// ArtCanvas: the RGBA picture the content generators draw into and write as PNG.
//
// Integer colours and positions only, so a generator's output is the same bytes on every run and
// every machine; stb_image_write's compressor is deterministic too.
#pragma once

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

struct ArtRgba {
    int r = 0, g = 0, b = 0, a = 255;
};

// a + (b - a) * t / 255, channel by channel; t in 0 .. 255.
inline ArtRgba MixRgba(ArtRgba a, ArtRgba b, int t) {
    t = std::clamp(t, 0, 255);
    auto mix = [t](int x, int y) { return x + (y - x) * t / 255; };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// A small integer hash of a position and a salt, 0 .. 0xFFFF: stars, speckles and grain.
inline int ArtHash(int x, int y, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFFFFu);
}

class ArtCanvas {
public:
    ArtCanvas(int width, int height)
        : m_Width(width), m_Height(height), m_Pixels(static_cast<std::size_t>(width) * height * 4, 0) {}

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    void Set(int x, int y, ArtRgba c) {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
        std::uint8_t* p = &m_Pixels[(static_cast<std::size_t>(y) * m_Width + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0, 255));
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0, 255));
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0, 255));
        p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0, 255));
    }

    ArtRgba Get(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return {0, 0, 0, 0};
        const std::uint8_t* p = &m_Pixels[(static_cast<std::size_t>(y) * m_Width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    bool WritePng(const std::filesystem::path& path) const {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        return stbi_write_png(path.string().c_str(), m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4) != 0;
    }

private:
    int m_Width;
    int m_Height;
    std::vector<std::uint8_t> m_Pixels;  // RGBA rows, top first
};
