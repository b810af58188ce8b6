// TestImages: PNG fixtures through stb_image_write.
#include "tests/render/TestImages.h"

#include <stb_image_write.h>

#include <gtest/gtest.h>

void WriteTestPng(const std::filesystem::path& path, int width, int height,
                  const std::function<TestRgba(int x, int y)>& pixel) {
    std::filesystem::create_directories(path.parent_path());
    // Four bytes per pixel, with width widened to size_t before multiplying; 128 x 96 gives 49152
    // bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TestRgba p = pixel(x, y);
            // Rows run top to bottom with no padding: pixel (2, 1) of a 4-wide picture starts at
            // byte (1 x 4 + 2) x 4 = 24.
            std::uint8_t* out = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = p.a;
        }
    }
    ASSERT_NE(stbi_write_png(path.string().c_str(), width, height, 4, bytes.data(), width * 4), 0) << path;
}
