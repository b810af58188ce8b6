// CaveWorldGenerator: the tree pass and the entry points of the desert, forest and tundra families.
//
// Each surface biome grows one kind of plant on one or two ground materials with its own chance;
// the table below says which. The pass visits every 14th to 28th column of the chunk and draws
// from the chunk's stream in a fixed order, so the plants of a chunk are the same on either thread
// and in any order of generation. A plant reaching past the chunk's edge is cut off there.
#include "worldgen/CaveWorldGenerator.h"

#include "core/FloatToInt.h"
#include "world/MaterialDatabase.h"
#include "world/WorldChunk.h"
#include "worldgen/trees/CoralGrowth.h"
#include "worldgen/trees/DesertPlants.h"
#include "worldgen/trees/ForestTrees.h"
#include "worldgen/trees/GiantMushroom.h"
#include "worldgen/trees/JungleGrowths.h"
#include "worldgen/trees/PalmTree.h"
#include "worldgen/trees/SwampTree.h"
#include "worldgen/trees/TreeShapes.h"
#include "worldgen/trees/TundraTrees.h"

namespace {

constexpr int kSize = WorldChunk::kSize;
constexpr int kFirstColumn = 2;             // plants root in columns 2 .. 253 of a chunk
constexpr int kColumnEnd = 254;
constexpr int kMinGroundRow = 2;            // and on ground rows 2 .. 254
constexpr int kMaxGroundRow = 254;
constexpr int kSporeShaftClearance = 30;    // no mushroom this close to the Spore Mother's shaft
constexpr int kKelpFloorLimit = 150;        // kelp grows only on sea floors above this world row

// Looked up on every use: the tree pass keeps no ids between chunks.
std::uint8_t Id(const char* name) { return MaterialDatabase::FindIdByName(name); }

// Where one plant goes: the top ground cell (x, j) of a column whose surface is surfaceRow.
struct PlantSite {
    WorldChunk& chunk;
    Pcg32Rng& rng;
    int x;
    int j;
    int surfaceRow;
    std::uint8_t wood;
    std::uint8_t roots;
};

void PlantBroadleaf(PlantSite& s) {
    CaveWorldGenerator::PlaceTree_Forest(s.chunk, s.rng, s.x, s.j, s.wood, s.roots, kSize);
}

void PlantDesert(PlantSite& s) { CaveWorldGenerator::PlaceTree_Desert(s.chunk, s.rng, s.x, s.j, Id("cactus"), kSize); }

void PlantTundra(PlantSite& s) {
    CaveWorldGenerator::PlaceTree_Tundra(s.chunk, s.rng, s.x, s.j, Id("dead_wood"), kSize);
}

// Mountain trees are tundra trees of living wood.
void PlantMountain(PlantSite& s) { CaveWorldGenerator::PlaceTree_Tundra(s.chunk, s.rng, s.x, s.j, s.wood, kSize); }

void PlantSwamp(PlantSite& s) { BuildSwampTree(s.chunk, s.rng, s.x, s.j, s.wood, s.roots, kSize); }

void PlantJungle(PlantSite& s) {
    if (DrawRoll(s.rng) < 0.3f) {
        BuildBamboo(TreeCellSetter(s.chunk, kSize), s.rng, s.x, s.j, Id("bamboo"));
    } else {
        BuildJungleTree(s.chunk, s.rng, s.x, s.j, s.wood, s.roots, Id("vine"), kSize);
    }
}

void PlantMushroom(PlantSite& s) {
    BuildGiantMushroom(s.chunk, s.rng, s.x, s.j, Id("mushroom_cap"), Id("spore_block"), kSize);
}

void PlantCoralOrKelp(PlantSite& s) {
    if (s.rng.NextFloat() < 0.35f) {
        BuildCoral(s.chunk, s.rng, s.x, s.j, Id("coral"), kSize);
        return;
    }
    // The strand's length is drawn wherever the floor lies; deep floors get no kelp.
    const int length = s.rng.NextRange(8, 20);
    if (s.surfaceRow >= kKelpFloorLimit) return;
    DrawRun(TreeBrush{TreeCellSetter(s.chunk, kSize), Id("kelp")}, s.x, s.j - 1, 0, -1, length);
}

void PlantPalmOrUndergrowth(PlantSite& s) {
    if (DrawRoll(s.rng) < 0.7f) {
        BuildPalm(s.chunk, s.rng, s.x, s.j, Id("palm_wood"), Id("palm_leaf"), Id("coconut"), kSize);
        return;
    }
    s.chunk.SetCell(s.x, s.j - 1, s.rng.NextFloat() < 0.5f ? Id("fern") : Id("tropical_flower"));
}

// What a biome grows: on one of its ground materials, a roll no greater than the chance plants.
struct BiomeGrowth {
    const char* ground[2];                 // top ground materials it grows on (null: unused)
    float chance;
    void (*plant)(PlantSite& site);        // null: the biome grows nothing
};

// By BiomeId.
constexpr BiomeGrowth kBiomeGrowths[kBiomeCount] = {
    {{"grass", nullptr}, 0.55f, PlantBroadleaf},                  // Forest
    {{"sand", nullptr}, 0.3f, PlantDesert},                       // Desert
    {{"snow", nullptr}, 0.25f, PlantTundra},                      // Tundra
    {{"mud", nullptr}, 0.45f, PlantSwamp},                        // Swamp
    {{nullptr, nullptr}, 0.0f, nullptr},                          // Cavern (surface)
    {{"mud", "dirt"}, 0.8f, PlantBroadleaf},                      // Rainforest
    {{"grass", nullptr}, 0.65f, PlantBroadleaf},                  // Vales
    {{"stone", nullptr}, 0.08f, PlantMountain},                   // Mountains
    {{"grass", "tropical_soil"}, 0.75f, PlantJungle},             // Jungle
    {{nullptr, nullptr}, 0.0f, nullptr},                          // Volcanic
    {{"mycelium", nullptr}, 0.5f, PlantMushroom},                 // MushroomGrotto
    {{"sea_sand", nullptr}, 0.4f, PlantCoralOrKelp},              // CoralShallows
    {{"grass", "tropical_soil"}, 0.6f, PlantPalmOrUndergrowth},   // TropicalForest
};

// Whether `ground` is one of the biome's ground materials. A name missing from the table gives
// air, which is never ground: carved or flooded tops stay bare.
bool GrowsOn(const BiomeGrowth& growth, std::uint8_t ground) {
    if (ground == 0) return false;
    for (const char* name : growth.ground) {
        if (name && Id(name) == ground) return true;
    }
    return false;
}

} // namespace

void CaveWorldGenerator::PlaceTrees(WorldChunk& chunk, Pcg32Rng& rng, const int* surfaceRows,
                                    const BiomeId* biomes) const {
    const std::uint8_t wood = Id("wood");
    const std::uint8_t roots = Id("roots");
    const std::int64_t chunkTop = static_cast<std::int64_t>(chunk.GetChunkY()) * kSize;
    const std::int64_t chunkLeft = static_cast<std::int64_t>(chunk.GetChunkX()) * kSize;

    for (int x = kFirstColumn; x < kColumnEnd; x += static_cast<int>(rng.Next() % 15u) + 14) {
        // The top ground cell lies one row below the surface row.
        const std::int64_t j = static_cast<std::int64_t>(surfaceRows[x]) + 1 - chunkTop;
        if (j < kMinGroundRow || j > kMaxGroundRow) continue;
        const auto biome = static_cast<int>(biomes[x]);
        if (biome < 0 || biome >= kBiomeCount) continue;
        const BiomeGrowth& growth = kBiomeGrowths[biome];
        if (!growth.plant) continue;

        // The Spore Mother's shaft stays clear of mushrooms.
        if (biomes[x] == BiomeId::MushroomGrotto && m_SporeMotherX != kLairNone &&
            ColumnDistance(static_cast<int>(chunkLeft + x), m_SporeShaftX) <= kSporeShaftClearance) {
            continue;
        }
        const int row = static_cast<int>(j);
        if (!GrowsOn(growth, chunk.GetCell(x, row).material)) continue;
        if (DrawRoll(rng) > growth.chance) continue;
        PlantSite site{chunk, rng, x, row, surfaceRows[x], wood, roots};
        growth.plant(site);
    }
}

void CaveWorldGenerator::PlaceTrees(WorldChunk& chunk, ChunkGenContext& ctx) const {
    int surfaceRows[ChunkGenContext::kSize];
    BiomeId biomes[ChunkGenContext::kSize];
    for (int x = 0; x < ChunkGenContext::kSize; ++x) {
        surfaceRows[x] = ctx.columns[x].surface;
        biomes[x] = ctx.columns[x].biome;
    }
    PlaceTrees(chunk, ctx.rng, surfaceRows, biomes);
}

void CaveWorldGenerator::PlaceTree_Desert(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t trunk,
                                          int size) {
    static const std::uint8_t deadWood = Id("dead_wood");
    static const std::uint8_t flower = Id("tropical_flower");
    BuildDesertPlant(TreeCellSetter(chunk, size), rng, x, y, {trunk, deadWood, flower}, -1);
}

void CaveWorldGenerator::PlaceTree_Forest(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t wood,
                                          std::uint8_t roots, int size) {
    static const std::uint8_t leaves = Id("leaves");
    BuildForestTree(TreeCellSetter(chunk, size), rng, x, y, {wood, roots, leaves}, -1);
}

void CaveWorldGenerator::PlaceTree_Tundra(WorldChunk& chunk, Pcg32Rng& rng, int x, int y, std::uint8_t trunk,
                                          int size) {
    static const std::uint8_t ice = Id("ice");
    BuildTundraTree(TreeCellSetter(chunk, size), rng, x, y, {trunk, ice, 0}, -1);
}
