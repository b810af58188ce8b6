// DestructibleSpriteAsset: a prop picture read from its JSON descriptor, with the material and
// full health of every pixel.
//
// The descriptor names the picture (relative to the descriptor's folder), the material of its
// opaque pixels and how tough they are; a pixel with alpha 15 or less is decoration that can never
// be dug. Each placement loads its own asset; SpriteManager owns them at fixed addresses because
// the placed instances point at them. Main thread only.
#pragma once

#include "render/SpriteCell.h"

#include <string>
#include <vector>

struct DestructibleSpriteAsset {
    static constexpr int kMaxAlphaUndamageable = 15;  // pixels this faint are never damaged

    std::string name = "Unknown";   // "name"
    int width = 0;                  // pixels, from the image
    int height = 0;
    int worldScale = 1;             // "world_scale": world units per sprite pixel, at least 1
    bool destructible = true;       // "destructible" (kept for the editor)
    bool collision = true;          // "collision" (kept for the editor)
    std::vector<SpriteCell> cells;  // width x height, row by row from the top

    // Reads the descriptor at path and its image into asset. False with one ERROR line when the
    // descriptor cannot be opened, is not a JSON object of the expected types, or the image does
    // not decode; the asset is then left as it was.
    static bool Load(const std::string& path, DestructibleSpriteAsset& asset);
};
