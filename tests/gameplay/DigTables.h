// DigTables: a small material and structure table for the digging and drop tests, with the ids
// that the rules name (stone 6, the common ground 1 .. 9, flint, palm wood, water 22).
#pragma once

#include <cstdint>

namespace DigTables {

constexpr std::uint8_t kGrass = 1;       // "grass": any tool, base health 30
constexpr std::uint8_t kSand = 3;        // "sand": Powder, any tool, base health 15
constexpr std::uint8_t kStone = 6;       // "stone": Pickaxe, base health 80, shovel resistance 0.9
constexpr std::uint8_t kWood = 8;        // "wood": Axe, base health 60
constexpr std::uint8_t kCopper = 12;     // "copper": any tool, base health 10
constexpr std::uint8_t kFern = 20;       // "fern": flora, any tool, base health 200
constexpr std::uint8_t kWater = 22;      // "water": Liquid
constexpr std::uint8_t kHardRock = 40;   // "hard_rock": Pickaxe tier 2, base health 90
constexpr std::uint8_t kFlint = 47;      // "flint"
constexpr std::uint8_t kPalmWood = 62;   // "palm_wood": Axe
constexpr std::uint8_t kArmour = 70;     // "armour": any tool, shovel resistance 1, base health 90
constexpr std::uint8_t kClay = 75;       // "clay": any tool, base health 250 (for the damage table)
constexpr std::uint8_t kUndefined = 99;  // no record in the table

constexpr std::uint8_t kDoubleStructure = 1;  // "damage_modifier" 2
constexpr std::uint8_t kZeroStructure = 2;    // "damage_modifier" 0

// Loads the tables into MaterialDatabase and StructureDatabase (fails the test when they do not load).
void Load();

} // namespace DigTables
