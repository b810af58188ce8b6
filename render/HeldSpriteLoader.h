// HeldSpriteLoader: the item icons turned into sprites the player can hold.
//
// For every tool item (and items 153 and 160) it reads "<base>/icons/<id>.png", cuts the icon's
// flat background away, and keeps the remaining pixels as offsets from a grip point at the bottom
// centre of the drawing, with the direction the drawing points in and a size factor (a 16-pixel
// icon is 1). The held-item drawing turns the list onto the aim. Free functions over file-level
// maps, filled once at start-up; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HeldPixel {
    int px = 0;                // sprite pixels right of the grip
    int py = 0;                // sprite pixels below the grip (0 or negative: upward)
    std::uint8_t r = 0, g = 0, b = 0;
};

namespace HeldSpriteLoader {

// Whether an item is held as a tool; the item table answers (the renderer cannot see it).
using ToolFlagLookup = bool (*)(std::uint8_t item);

constexpr float kDefaultAngle = -1.5708f;  // an icon without an entry points straight up

// (Re)builds the sprite map for items 128 .. 255 with the tool flag, and 153 and 160; logs the count.
void LoadAll(const std::string& baseDir, ToolFlagLookup isTool);
// Reads one icon into the maps; nothing when it cannot be read or shows no pixel.
void LoadOne(const std::string& baseDir, std::uint8_t item);

// The item's pixel list, or null when it has none.
const std::vector<HeldPixel>* GetSprite(std::uint8_t item);
float GetAngle(std::uint8_t item);
float GetScale(std::uint8_t item);

} // namespace HeldSpriteLoader
