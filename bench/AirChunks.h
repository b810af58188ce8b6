// AirChunks: worlds of loaded, empty chunks for the benchmarks of the world's rules.
#pragma once

class World;

// Builds chunks cx0 .. cx1 by cy0 .. cy1 of the world, all air (no generator).
void LoadAirChunks(World& world, int cx0, int cx1, int cy0, int cy1);
