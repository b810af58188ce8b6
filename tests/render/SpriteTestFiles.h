// SpriteTestFiles: the material table and the descriptor/picture pairs the sprite tests place.
#pragma once

#include "tests/render/TestImages.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace SpriteTestFiles {

// The world tests' table plus sprite materials with known numbers.
constexpr std::uint8_t kWood = 8;    // "wood": base health 60, no resistances
constexpr std::uint8_t kOak = 60;    // "oak": base health 100, shovel 0.5, pickaxe 0.25, axe 0
constexpr std::uint8_t kVine = 61;   // "vine": base health 40, flora
constexpr std::uint8_t kSteel = 62;  // "steel": base health 50, resistance 1 to every tool

// Loads the table (fails the test when it does not load).
void LoadMaterials();

// Writes <dir>/<stem>.json with the given text and <dir>/<stem>.png (width x height, pixel(x, y));
// returns the descriptor's path.
std::string WriteSprite(const std::filesystem::path& dir, const std::string& stem, const std::string& json, int width,
                        int height, const std::function<TestRgba(int x, int y)>& pixel);

// A descriptor naming "<stem>.png" with the given material and further members ("" for none).
std::string Descriptor(const std::string& stem, const std::string& material, const std::string& extra = "");

} // namespace SpriteTestFiles
