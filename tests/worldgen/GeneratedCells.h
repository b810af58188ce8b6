// GeneratedCells: the shipped material and structure tables and the generated cells of a world,
// read by world position, for the chunk generation tests.
#pragma once

#include "world/Cell.h"
#include "world/WorldChunk.h"
#include "worldgen/CaveWorldGenerator.h"

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>

// Loads "data/materials.json" and "data/structures.json" from the source tree; fails the test on
// an error.
void LoadShippedTables();

// The id of a material of the loaded table (0 when missing).
std::uint8_t MaterialId(const char* name);

// What the tree pass and the cave decorations, the last shaping steps, may have left in a cell that
// the earlier steps filled: plants and cave growths over anything (air, water, ground), and deep
// down hollowed cells (air, water) and dressed rock. Tests of the earlier steps accept these.
const std::set<std::uint8_t>& LatePassMaterials();

// SHA-256 of all four bytes of every cell of a chunk, row by row.
std::string ChunkHash(const WorldChunk& chunk);

// Generates the chunks of one generator on demand, on the calling thread, and keeps them.
class GeneratedCells {
public:
    explicit GeneratedCells(CaveWorldGenerator& generator) : m_Generator(generator) {}

    // The cell at world position (x, y).
    const Cell& At(int x, int y);
    // The chunk holding world position (x, y).
    const WorldChunk& ChunkHolding(int x, int y);

private:
    CaveWorldGenerator& m_Generator;
    std::map<std::pair<int, int>, std::unique_ptr<WorldChunk>> m_Chunks;  // by chunk coordinates
};
