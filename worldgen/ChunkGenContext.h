// ChunkGenContext: the working data of one CaveWorldGenerator::GenerateChunk call.
//
// Everything a chunk's passes share lives here, on the stack of the generating thread: the chunk's
// random stream, the material and structure ids looked up for this call, and what each of the 256
// columns needs to know (surface row, biome, ocean, pond, nearby lairs). Nothing persists between
// calls, so chunks built on either thread in any order never see each other's state.
#pragma once

#include "worldgen/BiomeMap.h"
#include "worldgen/Pcg32Rng.h"

#include <cstdint>

// Material ids the fill writes, looked up by name at the start of every chunk (0 when the table
// lacks a name: the cell becomes air and generation goes on).
struct GenMaterialIds {
    std::uint8_t air = 0;  // always id 0
    std::uint8_t grass = 0, dirt = 0, stone = 0, hardStone = 0, sand = 0, clay = 0, mud = 0, snow = 0;
    std::uint8_t frozenDirt = 0, ice = 0, cactus = 0, swampWater = 0, water = 0, slimeJelly = 0, crystal = 0;
    std::uint8_t vine = 0, bamboo = 0, tropicalSoil = 0, ash = 0, volcanicRock = 0, magma = 0, basalt = 0;
    std::uint8_t obsidian = 0, mycelium = 0, mushroomCap = 0, sporeBlock = 0, gleamMoss = 0, lanternVine = 0;
    std::uint8_t lanternBulb = 0, coral = 0, seaSand = 0, kelp = 0, palmWood = 0, palmLeaf = 0;
    std::uint8_t tropicalFlower = 0, fern = 0, coconut = 0;

    static GenMaterialIds LookUp();
};

// One of the ids above, for the tables that map a rule's code to a material.
using GenMaterialSlot = std::uint8_t GenMaterialIds::*;

// A structure mark that generation places where the structure's depth band and chance allow.
struct GenStructureBand {
    std::uint8_t id = 0;       // 0: the table lacks it, nothing is marked
    float spawnChance = 0.0f;  // of its definition (entry 0's values when it is missing)
    int minDepth = 0;          // rows below the surface, inclusive
    int maxDepth = 0;
};

// Structure ids the detail passes mark, looked up at the start of every chunk.
struct GenStructureIds {
    std::uint8_t roots = 0, cracked = 0, crystalLattice = 0;
    GenStructureBand woodenSupport;
    GenStructureBand metalReinforcement;

    static GenStructureIds LookUp();
};

// The rows of a lair cavern in one column; open is false where the column misses the cavern.
struct CavernSpan {
    bool open = false;
    int top = 0;
    int bottom = 0;
};

// What the cell fill and the later passes know about one column of the chunk.
struct GenColumn {
    int surface = 0;               // SurfaceHeight of the column
    BiomeId biome = BiomeId::Forest;  // ColumnBiome of the column
    bool inBand = false;           // inside an ocean band
    bool isOcean = false;          // inside a band with the sea floor below sea level: open water
    bool pond = false;             // holds a pond between pondTop and pondBottom
    int pondTop = 0;               // the higher bank's surface row: the pond's first (air) row
    int pondBottom = 0;            // first row below the pond
    bool volcanoSlope = false;     // on the volcano's cone, whose ground is volcanic rock
    bool veinsBlocked = false;     // near the volcano: water veins never run here
    bool veinsShallowBlocked = false;  // near a surface arena: no veins in its top 100 rows
    bool nearFrostColossus = false;
    bool nearDeepShark = false;
    bool nearSandLeviathan = false;
    CavernSpan slimeKing;          // the Slime King's cavern in this column
    CavernSpan sporeMother;        // the Spore Mother's cavern in this column
};

struct ChunkGenContext {
    static constexpr int kSize = 256;  // cells per chunk side

    int chunkX = 0;                // world column of the chunk's cell (0, 0)
    int chunkY = 0;                // world row of the chunk's cell (0, 0)
    Pcg32Rng rng;                  // the chunk's stream; later passes draw in their order
    GenMaterialIds materials;      // looked up for this call
    GenStructureIds structures;    // looked up for this call
    GenColumn columns[kSize];      // column lx is world column chunkX + lx
    // The carved cells of the chunk and a border of one: bit lx + 1 of row ly + 1, for lx and ly
    // -1 .. 256. The structure pass asks up to six times per rock cell; the grid is asked once.
    std::uint64_t carved[kSize + 2][(kSize + 2 + 63) / 64] = {};

    bool Carved(int lx, int ly) const {
        const int bit = lx + 1;
        return ((carved[ly + 1][bit >> 6] >> (bit & 63)) & 1u) != 0;
    }
};
