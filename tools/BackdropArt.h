// BackdropArt: draws the parallax backdrop pictures, three layers for each of the 14 sets.
//
// Every picture is 512 x 256 RGBA and joins seamlessly left to right (all noise and every shape
// wrap with a period of 512 columns). A surface set is clear above its skyline and opaque below
// it, with its bottom rows solid: the far layer's rolling ground so the renderer's haze finds its
// skyline, mid and near layers their own silhouettes (tree lines, dunes, snowy ridges, palms,
// mushroom caps, coral, volcanic cones with a glow, ...) in the set's palette. The cave and space
// sets also join top to bottom: an opaque far wall (rock, or a starry sky with nebulae) and sparse
// detail on clear ground in the mid and near layers, so the parallax shows. Every pixel comes from
// integer arithmetic on fixed seeds, so two runs write the same bytes; a test regenerates all of
// them and compares.
//
// Writes <root>/data/textures/backdrops/backdrop_<set>_<far|mid|near>.png.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace BackdropArt {

constexpr int kWidth = 512;
constexpr int kHeight = 256;

// The RGBA pixels (rows top first) of one layer of one set (set and layer as the renderer numbers
// them); empty for a set or layer out of range.
std::vector<std::uint8_t> Draw(int set, int layer);

// Writes all 42 pictures under outputRoot; the paths written relative to outputRoot/data, or empty
// when a file could not be written.
std::vector<std::string> WriteAll(const std::filesystem::path& outputRoot);

} // namespace BackdropArt
