// TestTables: small material and structure tables with known values for the world tests.
//
// The ids of "water", "torch", "fire", "magma", "rope" and "plasma" match the shipped table (22,
// 24, 48, 54, 104, 107): the chunk and the player keep some of them in function-local statics
// once looked up, so every table a test process loads must agree on them.
#pragma once

#include <cstdint>
#include <string>

namespace TestTables {

constexpr std::uint8_t kPlain = 1;      // Solid, flat colour (100, 150, 200), base health 30
constexpr std::uint8_t kGrainy = 2;     // Solid, colour (200, 100, 50), colour noise 0.1, base health 30
constexpr std::uint8_t kSand = 3;       // Powder
constexpr std::uint8_t kBright = 4;     // Solid, colour (200, 200, 200), colour noise 0.5
constexpr std::uint8_t kInvisible = 5;  // Solid, alpha 0, colour noise 0.5
constexpr std::uint8_t kBedrock = 6;    // Solid, base health 0 (indestructible)
constexpr std::uint8_t kSwamp = 21;     // Liquid, not "water"
constexpr std::uint8_t kWater = 22;     // "water": Liquid, colour (40, 80, 160), alpha 200, no noise
constexpr std::uint8_t kTorch = 24;     // "torch": Solid
constexpr std::uint8_t kFire = 48;      // "fire": Gas, base health 90
constexpr std::uint8_t kMagma = 54;     // "magma": Liquid
constexpr std::uint8_t kRope = 104;     // "rope": Solid in the table, climbable for the player
constexpr std::uint8_t kPlasma = 107;   // "plasma": Gas

constexpr std::uint8_t kGreenTint = 1;  // structure: tint (0, 255, 0, 128)
constexpr std::uint8_t kNoTint = 2;     // structure: tint alpha 0

// The material table as JSON text.
std::string MaterialsJson();

// Writes both tables into a temporary folder and loads them; fails the test when a load fails.
void Load();

} // namespace TestTables
