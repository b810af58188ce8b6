/*
 * Writes gradient tiles as PNGs and reads each written file back, so a test gets both the file on
 * disk and its exact bytes.
 */
#include "tests/world/AtlasTestFiles.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

namespace AtlasTestFiles {

std::vector<std::uint8_t> WriteGradientTile(const std::string& path, int width, int height) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Row-major: in a 16-wide tile, texel (3, 1) sits at index 1 * 16 + 3 = 19.
        for (int x = 0; x < width; ++x) texels[static_cast<std::size_t>(y) * width + x] = GradientTexel(x, y);
    }
    stbi_write_png(path.c_str(), width, height, 4, texels.data(), width * 4);
    // The buffer is sized from the file on disk, so the returned bytes are those the file holds.
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

} // namespace AtlasTestFiles
