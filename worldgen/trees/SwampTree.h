// SwampTree: the leafless swamp tree, a wandering trunk under a flat wooden slab, on wide roots.
#pragma once

#include "worldgen/Pcg32Rng.h"

#include <cstdint>

class WorldChunk;

void BuildSwampTree(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t wood, std::uint8_t roots, int size);
