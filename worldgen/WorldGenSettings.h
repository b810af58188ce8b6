// WorldGenSettings: the numbers a world is generated from.
//
// The application owns the current copy and every CaveWorldGenerator copies it when built, so a
// world is a pure function of these fields. Seed, surface, layer depths, biome scale and the ocean
// flag travel with a save file; the cave tunables always take their defaults. Values from outside
// (a save file, an editor) pass through ValidateWorldGenSettings before anything generates from them.
#pragma once

#include <cmath>
#include <cstdint>

inline constexpr float kDefaultBiomeNoiseFreq = 0.0008f;

// Bounds that keep every row the surface rules compute well inside the int range, and the cost of
// a surface lookup bounded, whatever a save file holds.
inline constexpr int kMaxSurfaceOctaves = 16;
inline constexpr float kMaxSurfaceAmplitude = 10000.0f;  // rows
inline constexpr int kMaxLayerDepth = 10000;             // rows, for each of grass, dirt and stone

// Bounds on the cave tunables. The carving turns radii into loop bounds and steps worms that many
// times, and reserves five records per worm, so each must be a finite number of modest size.
inline constexpr int kMaxWormCount = 4096;               // worms per batch
inline constexpr float kMaxWormRadius = 64.0f;           // cells
inline constexpr int kMaxWormLength = 4096;              // steps
inline constexpr float kMaxWormTurnRate = 6.2831855f;    // radians per step: a full turn

struct WorldGenSettings {
    std::uint64_t seed = 42;          // the world seed
    float surfaceAmplitude = 70.0f;   // height scale of the surface, rows
    float surfaceFrequency = 0.008f;  // base frequency of the surface noise, per column
    int surfaceOctaves = 4;           // octaves of the surface noise
    int grassDepth = 2;               // rows of the top layer
    int dirtDepth = 80;               // rows of the soil layer
    int stoneDepth = 300;             // rows of stone above hard stone
    int tunnelCount = 128;            // worms of the tunnel batch
    float tunnelRadiusMin = 5.0f;     // tunnel worm radius bounds
    float tunnelRadiusMax = 9.0f;
    int tunnelLengthMin = 60;         // tunnel worm steps bounds
    int tunnelLengthMax = 150;
    float tunnelTurnRate = 0.38f;     // largest heading change per tunnel step, radians
    float tunnelBranchChance = 0.012f;  // chance per step that a tunnel worm forks
    int chamberCount = 64;            // worms of the chamber batch
    float chamberRadiusMin = 12.0f;   // chamber worm radius bounds
    float chamberRadiusMax = 20.0f;
    int chamberLengthMin = 20;        // chamber worm steps bounds
    int chamberLengthMax = 50;
    float chamberTurnRate = 0.1f;     // largest heading change per chamber step, radians
    int deadEndCount = 160;           // worms of the dead-end batch
    float deadEndRadius = 5.0f;       // dead-end worm radius
    int deadEndLength = 15;           // dead-end worm steps
    int reservedTunable = 256;        // carried with the settings; generation never reads it
    float biomeNoiseFreq = kDefaultBiomeNoiseFreq;  // biome scale: smaller gives wider biomes
    bool oceanEnabled = true;         // whether ocean bands exist
};

// A frequency the noise can scale by: finite and above zero.
inline bool IsUsableFrequency(float frequency) { return std::isfinite(frequency) && frequency > 0.0f; }

// Puts back the default of every field that generation cannot use (surfaceOctaves outside
// 1..kMaxSurfaceOctaves, a frequency that is zero, negative or not finite, an amplitude that is not
// finite or beyond kMaxSurfaceAmplitude, a layer depth outside 0..kMaxLayerDepth, a worm count,
// radius, length or turn rate outside 0..its kMaxWorm bound or not finite, a fork chance outside
// 0..1), logging one warning per field. Returns true when every field was usable as it was.
bool ValidateWorldGenSettings(WorldGenSettings& settings);
