// JungleGrowths: the tall jungle tree with its branch tiers and hanging vines, and the bamboo stalk.
#pragma once

#include "worldgen/Pcg32Rng.h"
#include "worldgen/trees/TreeCellSetter.h"

#include <cstdint>

class WorldChunk;

// A trunk 30 .. 50 rows tall and two or three wide, five to nine wooden tiers narrowing upward
// with vines hanging through air below them, and a tap root with side roots.
void BuildJungleTree(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t wood, std::uint8_t roots,
                     std::uint8_t vine, int size);

// A stalk 8 .. 18 rows tall with one to three level shoots from its upper half.
void BuildBamboo(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y, std::uint8_t bamboo);
