// PropArt: the shipped destructible props, drawn in code: a wooden crate picture and its sprite
// descriptor under data/sprites/props/.
//
// The crate rests on a soft shadow of two rows: the upper one at alpha 12 (drawn faintly, never
// dug, as every pixel of alpha 15 or less) and the lower one at alpha 8 (below the sprite
// program's cut-off, so it is not drawn at all). Every texel comes from an integer hash of its
// position, so a run always writes the same bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace PropArt {

constexpr const char* kCrateDescriptor = "data/sprites/props/crate.json";  // relative to the root
constexpr int kCrateWidth = 20;
constexpr int kCrateHeight = 18;     // 16 rows of crate and 2 of shadow
constexpr int kFaintShadowRow = 16;  // alpha 12
constexpr int kClearShadowRow = 17;  // alpha 8

// The crate picture, RGBA row by row from the top.
std::vector<unsigned char> DrawCrate();

// Writes the picture and the descriptor under root; the files written, relative to root (empty on
// a failure, which is printed).
std::vector<std::string> WriteAll(const std::filesystem::path& root);

} // namespace PropArt
