// UiArt: draws the interface art the game ships: the skin's tilesheet, the radar strips and the
// item icons.
//
// Every pixel comes from integer arithmetic on its position, so two runs write the same bytes;
// a test regenerates everything and compares it with the files under data/. The sheet keeps the
// layout the skin reads (32-pixel tiles, 320 x 224): (0, 0) a parchment panel with a thick
// outline, (3, 0) a darker panel, (9, 0) an inset slot, and the progress-bar art at x 128 .. 224,
// y 194 .. 222 with 10-pixel caps.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace UiArt {

// Writes every file under outputRoot/data/, reading the material table from
// sourceRoot/data/materials.json (for the material icons' colours); the relative paths of the
// files written, or empty when the table cannot be read or a file cannot be written.
std::vector<std::string> WriteAll(const std::filesystem::path& sourceRoot, const std::filesystem::path& outputRoot);

} // namespace UiArt
