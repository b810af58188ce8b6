// AtlasTestFiles: tile pictures with a known texel at every position, for the atlas and chunk tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace AtlasTestFiles {

// The texel at (x, y) of a gradient tile: red 16x, green 16y, blue 7, opaque (R in the lowest byte).
constexpr std::uint32_t GradientTexel(int x, int y) {
    return static_cast<std::uint32_t>((x * 16) & 0xFF) | static_cast<std::uint32_t>((y * 16) & 0xFF) << 8 |
           7u << 16 | 0xFFu << 24;
}

// Writes a gradient tile as a PNG and returns the file's bytes.
std::vector<std::uint8_t> WriteGradientTile(const std::string& path, int width, int height);

} // namespace AtlasTestFiles
