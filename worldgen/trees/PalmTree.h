// PalmTree: the palms of the TropicalForest biome, a curving trunk with fronds, a crown, a
// coconut now and then and roots hanging from its base.
#pragma once

#include "worldgen/Pcg32Rng.h"

#include <cstdint>

class WorldChunk;

void BuildPalm(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t palmWood, std::uint8_t palmLeaf,
               std::uint8_t coconut, int size);
