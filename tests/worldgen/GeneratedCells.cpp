/*
 * Loads the shipped material and structure tables, looks up material ids by name, hashes whole
 * chunks, and serves generated cells by world position. GeneratedCells keeps a map from chunk
 * coordinates to chunks: the first read that lands in a chunk creates and generates it, and later
 * reads in that chunk reuse it. MaterialId and LatePassMaterials search the loaded table.
 * LatePassMaterials fixes its ids on its first call, so LoadShippedTables must run before that
 * call.
 */
#include "tests/worldgen/GeneratedCells.h"

#include "tests/support/Sha256.h"
#include "world/ChunkStore.h"
#include "world/MaterialDatabase.h"
#include "world/StructureDatabase.h"

#include <gtest/gtest.h>

void LoadShippedTables() {
    // ASSERT_TRUE in a void helper returns only from this helper on failure. The calling test
    // keeps running unless it checks for a fatal failure itself.
    ASSERT_TRUE(MaterialDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/materials.json"));
    ASSERT_TRUE(StructureDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/structures.json"));
}

std::uint8_t MaterialId(const char* name) { return MaterialDatabase::FindIdByName(name); }

const std::set<std::uint8_t>& LatePassMaterials() {
    // The set is built once, on first call, from the table loaded at that moment. Later reloads do
    // not change it.
    static const std::set<std::uint8_t> materials = [] {
        std::set<std::uint8_t> ids;
        for (const char* name : {// plants of the tree pass
                                 "wood", "roots", "leaves", "dead_wood", "cactus", "tropical_flower", "ice", "vine",
                                 "bamboo", "mushroom_cap", "spore_block", "palm_wood", "palm_leaf", "coconut", "coral",
                                 "kelp", "fern",
                                 // cave decorations
                                 "air", "water", "cave_spire", "gold_ore", "crystal", "obsidian", "blastcap",
                                 "blastcap_stem", "gloomspit", "lantern_vine", "lantern_bulb", "gleam_moss",
                                 "brittle_crust"}) {
            // Inserting into a set merges names that resolve to the same id.
            ids.insert(MaterialId(name));
        }
        return ids;
    }();
    return materials;
}

std::string ChunkHash(const WorldChunk& chunk) {
    // Hashes the raw bytes of kCellCount consecutive cells starting at Cells(). Every byte of
    // every cell affects the result.
    return Sha256Hex(chunk.Cells(), sizeof(Cell) * WorldChunk::kCellCount);
}

const WorldChunk& GeneratedCells::ChunkHolding(int x, int y) {
    int cx = 0, cy = 0, lx = 0, ly = 0;
    WorldToChunkCoords(x, y, cx, cy, lx, ly);
    // operator[] inserts a null pointer for an unseen key, so the null check below is what decides
    // that a chunk is generated exactly once.
    std::unique_ptr<WorldChunk>& chunk = m_Chunks[{cx, cy}];
    if (!chunk) {
        chunk = std::make_unique<WorldChunk>(cx, cy);
        m_Generator.GenerateChunk(*chunk);
    }
    return *chunk;
}

const Cell& GeneratedCells::At(int x, int y) {
    int cx = 0, cy = 0, lx = 0, ly = 0;
    // Only the local offsets lx and ly are used here. ChunkHolding converts the world position
    // again to find the chunk.
    WorldToChunkCoords(x, y, cx, cy, lx, ly);
    return ChunkHolding(x, y).GetCell(lx, ly);
}
