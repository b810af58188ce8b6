// FurnitureIcons: the pixel-art icons drawn over placed furniture.
//
// Each icon is a handful of one-cell pixels around the furniture's anchor cell, so a bed, a bench or
// a fireplace reads as what it is even though the world shows it as a few cells of one material.
// Pure data and the anchor checks that pick the icons to draw; no GL.
#pragma once

#include "render/ColoredRect.h"

#include <cstdint>
#include <vector>

class World;

namespace FurnitureIcons {

// The furniture materials that have an icon, in drawing order: bed, crafting bench, alchemy table,
// assembly table, fireplace, station.
constexpr std::uint8_t kIconMaterials[6] = {91, 92, 94, 95, 90, 93};

// Appends the icon of a furniture material at anchor (x, y) as 1 x 1 pixels (alpha 1); nothing for
// a material without an icon. Returns the number of pixels added.
int AddIcon(std::vector<ColoredRect>& rects, std::uint8_t material, float x, float y);

// The icons of the world's found furniture anchors, in drawing order, for the view (left, right,
// top, bottom). An anchor whose chunk is not loaded is skipped and stays found; one whose cell no
// longer holds its material loses its found flag (the bed and the three tables also clear the
// world's scan-complete flag, so the next scan looks for them again). Icons are added only for
// anchors within 10 cells of the view. Returns the number of icons added.
int CollectVisibleIcons(World& world, float left, float right, float top, float bottom,
                        std::vector<ColoredRect>& rects);

} // namespace FurnitureIcons
