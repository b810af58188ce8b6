// SpriteCell: one pixel of a destructible sprite: its picture colour and what it is made of.
#pragma once

#include <cstdint>

struct SpriteCell {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // the image pixel
    std::uint8_t material = 0;                // 0 for a see-through pixel: it cannot be damaged
    std::uint8_t health = 0;                  // full health of the pixel, 0 .. 255
};
