// CoralGrowth: the coral of the CoralShallows sea floor, a stalk with L-shaped branches.
#pragma once

#include "worldgen/Pcg32Rng.h"

#include <cstdint>

class WorldChunk;

void BuildCoral(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t coral, int size);
