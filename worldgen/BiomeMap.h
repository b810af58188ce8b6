// BiomeMap: which surface biome each column of the world belongs to.
//
// The strip of land is cut into biome cells a few thousand columns wide (2.4 / biomeNoiseFreq);
// a hash of the cell index picks the biome and a slow noise shifts the borders so they do not
// repeat regularly. Pure functions of column, seed and frequency: both threads agree on every call.
#pragma once

#include <cstdint>
#include <vector>

enum class BiomeId : std::uint8_t {
    Forest = 0,
    Desert = 1,
    Tundra = 2,
    Swamp = 3,
    CavernSurface = 4,
    Rainforest = 5,
    Vales = 6,
    Mountains = 7,
    Jungle = 8,
    Volcanic = 9,
    MushroomGrotto = 10,
    CoralShallows = 11,
    TropicalForest = 12,
};

inline constexpr int kBiomeCount = 13;

// An inclusive range of columns.
struct BiomeRun {
    int from;
    int to;
};

// The biome of column x. A frequency that is not a finite number above 0 samples the default scale.
BiomeId BiomeAt(int x, std::uint64_t seed, float freq);

// The biome under a world position such as the player's: its column is the floor of x, so a
// position that is not a finite number still names a column (0 for NaN, the far edge for infinity).
BiomeId BiomeAtPosition(float worldX, std::uint64_t seed, float freq);

// How strongly the surface of a biome rises and falls (1 for the plain profile).
float BiomeAmplitudeFactor(BiomeId biome);

// The run of `biome` around column c (which must be of that biome), probed every 32 columns and at
// most 3008 columns to either side.
BiomeRun ExtendBiomeRun(BiomeId biome, int c, std::uint64_t seed, float freq);

// Up to maxCount runs of `biome`, each at least minWidth wide, found by probing ever farther from
// x0 (first left, then right, in steps of 64 from 256 out to radius).
std::vector<BiomeRun> FindBiomeSites(BiomeId biome, int x0, std::uint64_t seed, float biomeFreq, int radius,
                                     int maxCount, int minWidth);
