// ShadeJitter: the position hash that gives every world cell its own grain.
//
// Cell colouring scales a material's colour by it and the creature drawers shade their rectangles
// with the same hash, so a creature's grain lines up with the world's. A pure function of the
// position: any thread, any chunk instance, the same value every time.
#pragma once

#include <cstdint>

// A value in [-1, 1) for the cell (x, y); 32-bit arithmetic that wraps, logical shifts.
inline float ShadeJitter(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    const std::int32_t centred = static_cast<std::int32_t>(h & 0x7FFFFFFFu) - 0x40000000;
    return static_cast<float>(centred) * (1.0f / 1073741824.0f);  // x 2^-30
}
