// StarterNook: the shelter a fresh cave world carves around its first player.
//
// A room 35 cells wide with a stone roof and walls, a doorway in the right wall, a bed, a
// fireplace and a crafting bench, a dry margin around it and a corridor to the right that ends in
// the animals' paddock. Written cell by cell through the world, so the chunks must be loaded.
#pragma once

class World;

namespace StarterNook {

inline constexpr int kHalfWidth = 17;          // walls at x0 - 17 and x0 + 17
inline constexpr int kCorridorLength = 27;     // paddock corridor cells right of the right wall

// Materials by their fixed ids in the material table.
inline constexpr int kStone = 8;
inline constexpr int kDirt = 2;
inline constexpr int kWater = 21;
inline constexpr int kSaltWater = 22;
inline constexpr int kFireplace = 90;
inline constexpr int kBed = 91;
inline constexpr int kCraftingBench = 92;

// Carves the nook with its floor on row surfaceY, centred on column x0.
void Carve(World& world, int x0, int surfaceY);

// Where the tamed horses go home to, and where the expedition cabin stands.
inline float PaddockX(int x0) { return static_cast<float>(x0 + kHalfWidth + 14); }
inline float PaddockY(int surfaceY) { return static_cast<float>(surfaceY - 12); }

} // namespace StarterNook
