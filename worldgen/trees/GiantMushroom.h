// GiantMushroom: the giant mushrooms of the MushroomGrotto biome, a stem and a flat cap of one
// material with spore blocks hanging in the air beneath.
#pragma once

#include "worldgen/Pcg32Rng.h"

#include <cstdint>

class WorldChunk;

void BuildGiantMushroom(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t cap, std::uint8_t spore, int size);
