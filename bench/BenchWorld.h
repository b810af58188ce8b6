// BenchWorld: what the world benchmarks share: the game's own material and structure tables and
// material tiles, and worlds of empty loaded chunks to run rules in.
#pragma once

class World;

namespace BenchWorld {

// Loads the shipped tables and tiles from a scratch working folder linked to the repository's
// data/ (once per process).
void LoadShippedTables();

// Builds chunks cx0 .. cx1 by cy0 .. cy1 of the world, all air (no generator).
void LoadAirChunks(World& world, int cx0, int cx1, int cy0, int cy1);

} // namespace BenchWorld
