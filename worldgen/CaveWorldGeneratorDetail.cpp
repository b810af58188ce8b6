// CaveWorldGenerator: the detail passes over a filled chunk — structure marks and tundra ice, ore
// blobs, the flint band and the marking of sea water.
//
// They add detail without changing the chunk's shape. Cells are visited row by row (rows outer,
// columns inner) and draws from the chunk's stream are made only where a rule says so, so the same
// chunk always gets the same draws. Neighbour tests read the carve grid by world position, never
// the chunk's cells, so a chunk's edge cells see the same neighbours as its inner ones; ore blobs
// are clipped at the chunk's edges.
#include "worldgen/CaveWorldGenerator.h"

#include "world/MaterialDatabase.h"
#include "world/WorldChunk.h"
#include "worldgen/ValueNoise.h"

namespace {

constexpr std::uint64_t kSupportColumnSalt = 0xBEA04;
constexpr std::uint64_t kReinforcementSalt = 0xFE5A71;

constexpr float kCrackChance = 0.55f;
constexpr float kCavernCrackChance = 0.75f;  // the Cavern(surface) biome's rock is more broken
constexpr float kTundraIceChance = 0.025f;
constexpr float kLatticeChance = 0.018f;
constexpr float kSwampLatticeChance = 0.04f;
constexpr float kCoalChance = 0.03f;
constexpr float kCopperChance = 0.025f;
constexpr float kIronChance = 0.012f;
constexpr int kIronAboveHardStone = 50;  // iron starts this many rows above the hard stone
constexpr int kFlintBandRows = 18;
constexpr float kFlintChance = 0.06f;

// The chance of roots in soil `depth` rows down, thinning to none at the bottom of the soil.
float RootChance(BiomeId biome, int depth, int soilDepth) {
    float richness = 0.0f;
    switch (biome) {
    case BiomeId::Forest: richness = 0.22f; break;
    case BiomeId::Swamp: richness = 0.35f; break;
    case BiomeId::Rainforest: richness = 0.25f; break;
    case BiomeId::Jungle: richness = 0.3f; break;
    case BiomeId::TropicalForest: richness = 0.2f; break;
    case BiomeId::Tundra: return 0.08f;  // permafrost: sparse roots at any depth
    default: return 0.0f;
    }
    if (soilDepth <= 0) return 0.0f;  // no soil layer at all: nothing for roots to thin through
    return (1.0f - static_cast<float>(depth) / static_cast<float>(soilDepth)) * richness;
}

// How much richer in ore the ground of a biome is.
float OreRichness(BiomeId biome) {
    switch (biome) {
    case BiomeId::CavernSurface: return 2.0f;
    case BiomeId::Volcanic: return 2.5f;
    case BiomeId::Jungle:
    case BiomeId::MushroomGrotto: return 1.5f;
    case BiomeId::TropicalForest: return 1.2f;
    default: return 1.0f;
    }
}

// Air never counts as rock, even when the table lacks the names and their ids read 0.
bool IsRock(std::uint8_t m, const GenMaterialIds& ids) { return m != 0 && (m == ids.stone || m == ids.hardStone); }
bool IsStone(std::uint8_t m, const GenMaterialIds& ids) { return m != 0 && m == ids.stone; }

// Turns the rock cells of a disc of radius r around (lx, ly) into ore; the disc is clipped at the
// chunk's edges.
void StampOreBlob(WorldChunk& chunk, int lx, int ly, int r, std::uint8_t ore, const GenMaterialIds& ids) {
    const Cell* cells = chunk.Cells();
    for (int j = -r; j <= r; ++j) {
        const int y = ly + j;
        if (y < 0 || y >= WorldChunk::kSize) continue;
        for (int i = -r; i <= r; ++i) {
            const int x = lx + i;
            if (x < 0 || x >= WorldChunk::kSize || i * i + j * j > r * r) continue;
            if (IsRock(cells[x + y * WorldChunk::kSize].material, ids)) chunk.SetCell(x, y, ore);
        }
    }
}

} // namespace

void CaveWorldGenerator::MarkStructures(WorldChunk& chunk, ChunkGenContext& ctx) const {
    const GenMaterialIds& ids = ctx.materials;
    const GenStructureIds& marks = ctx.structures;
    const std::uint64_t seed = m_Settings.seed;
    const int soilDepth = m_Settings.grassDepth + m_Settings.dirtDepth;
    const Cell* cells = chunk.Cells();
    for (int ly = 0; ly < ChunkGenContext::kSize; ++ly) {
        const int y = ctx.chunkY + ly;
        for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
            const std::uint8_t m = cells[lx + ly * ChunkGenContext::kSize].material;
            if (m == 0) continue;
            const int x = ctx.chunkX + lx;
            const GenColumn& column = ctx.columns[lx];
            const int depth = y - column.surface;

            if (m == ids.dirt || m == ids.mud || m == ids.frozenDirt || m == ids.tropicalSoil || m == ids.mycelium) {
                const float chance = RootChance(column.biome, depth, soilDepth);
                if (chance > 0.0f && ctx.rng.NextFloat() < chance && marks.roots != 0) {
                    chunk.SetCellStructure(lx, ly, marks.roots);
                }
                continue;
            }
            if (!IsRock(m, ids)) continue;

            // Rock beside a cave is cracked; deep inside the rock the tundra freezes and hard stone
            // grows crystal.
            const bool besideCave =
                ctx.Carved(lx + 1, ly) || ctx.Carved(lx - 1, ly) || ctx.Carved(lx, ly + 1) || ctx.Carved(lx, ly - 1);
            if (besideCave) {
                const float chance = column.biome == BiomeId::CavernSurface ? kCavernCrackChance : kCrackChance;
                if (ctx.rng.NextFloat() < chance && marks.cracked != 0) {
                    chunk.SetCellStructure(lx, ly, marks.cracked);
                    continue;
                }
            } else if (column.biome == BiomeId::Tundra && m == ids.stone) {
                if (ctx.rng.NextFloat() < kTundraIceChance) {
                    chunk.SetCell(lx, ly, ids.ice);
                    continue;
                }
            } else if (m == ids.hardStone) {
                const float chance = column.biome == BiomeId::Swamp ? kSwampLatticeChance : kLatticeChance;
                if (ctx.rng.NextFloat() < chance && marks.crystalLattice != 0) {
                    chunk.SetCellStructure(lx, ly, marks.crystalLattice);
                    continue;
                }
            }

            // Whole columns of stone carry wooden beams, broken where they meet a cave.
            const GenStructureBand& support = marks.woodenSupport;
            if (m == ids.stone && support.id != 0 && depth >= support.minDepth && depth <= support.maxDepth &&
                Hash2D(x, 0, seed ^ kSupportColumnSalt) < support.spawnChance && !ctx.Carved(lx, ly - 1) &&
                !ctx.Carved(lx, ly + 1)) {
                chunk.SetCellStructure(lx, ly, support.id);
                continue;
            }
            const GenStructureBand& metal = marks.metalReinforcement;
            if (m == ids.hardStone && metal.id != 0 && depth >= metal.minDepth && depth <= metal.maxDepth &&
                Hash2D(WrapScale(x, 7, 13), WrapScale(y, 11, 17), seed ^ kReinforcementSalt) < metal.spawnChance) {
                chunk.SetCellStructure(lx, ly, metal.id);
            }
        }
    }
}

void CaveWorldGenerator::PlaceOres(WorldChunk& chunk, ChunkGenContext& ctx) const {
    const GenMaterialIds& ids = ctx.materials;
    const std::uint8_t coal = MaterialDatabase::FindIdByName("coal");
    const std::uint8_t copper = MaterialDatabase::FindIdByName("copper_ore");
    const std::uint8_t iron = MaterialDatabase::FindIdByName("iron_ore");
    const int soilDepth = m_Settings.grassDepth + m_Settings.dirtDepth;
    const int layersDepth = soilDepth + m_Settings.stoneDepth;
    // The whole chunk takes its depth bands and richness from its first column.
    const int surface = ctx.columns[0].surface;
    const float richness = OreRichness(SurfaceBiome(ctx.chunkX));
    const Cell* cells = chunk.Cells();
    for (int ly = 0; ly < ChunkGenContext::kSize; ++ly) {
        const int depth = ctx.chunkY + ly - surface;
        if (depth < soilDepth) continue;
        for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
            const Cell& cell = cells[lx + ly * ChunkGenContext::kSize];
            if (cell.material == 0) continue;
            // Each blob can turn this very cell, so it is read again before the next ore.
            if (depth < layersDepth && IsStone(cell.material, ids) && richness * kCoalChance > ctx.rng.NextFloat()) {
                StampOreBlob(chunk, lx, ly, static_cast<int>(ctx.rng.Next() % 3u) + 1, coal, ids);
            }
            if (depth < layersDepth && IsStone(cell.material, ids) && richness * kCopperChance > ctx.rng.NextFloat()) {
                StampOreBlob(chunk, lx, ly, static_cast<int>(ctx.rng.Next() % 3u) + 1, copper, ids);
            }
            if (depth >= layersDepth - kIronAboveHardStone && IsRock(cell.material, ids) &&
                richness * kIronChance > ctx.rng.NextFloat()) {
                StampOreBlob(chunk, lx, ly, static_cast<int>(ctx.rng.Next() & 1u) + 1, iron, ids);
            }
        }
    }
}

void CaveWorldGenerator::PlaceFlintBand(WorldChunk& chunk, ChunkGenContext& ctx) const {
    const std::uint8_t flint = MaterialDatabase::FindIdByName("flint");
    if (flint == 0) return;
    const GenMaterialIds& ids = ctx.materials;
    const int g = m_Settings.grassDepth;
    const int surface = ctx.columns[0].surface;  // the ores' depth, from the chunk's first column
    const Cell* cells = chunk.Cells();
    for (int ly = 0; ly < ChunkGenContext::kSize; ++ly) {
        const int depth = ctx.chunkY + ly - surface;
        if (depth < g || depth >= g + kFlintBandRows) continue;
        for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
            const std::uint8_t m = cells[lx + ly * ChunkGenContext::kSize].material;
            if (m == 0 || (m != ids.dirt && m != ids.mud && m != ids.clay)) continue;
            if (ctx.rng.NextFloat() < kFlintChance) chunk.SetCell(lx, ly, flint);
        }
    }
}

void CaveWorldGenerator::MarkOceanWater(WorldChunk& chunk, const ChunkGenContext& ctx) const {
    // The ocean flag is the one id generation keeps for the program's life.
    static const std::uint8_t water = MaterialDatabase::FindIdByName("water");
    if (water == 0) return;
    const Cell* cells = chunk.Cells();
    for (int ly = 0; ly < ChunkGenContext::kSize; ++ly) {
        if (ctx.chunkY + ly < kSeaLevel) continue;  // the sea starts at sea level
        for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
            if (!ctx.columns[lx].isOcean) continue;
            const Cell& cell = cells[lx + ly * ChunkGenContext::kSize];
            if (cell.material == water) {
                chunk.SetWaterShade(lx, ly, static_cast<std::uint8_t>(cell.health | kOceanWaterBit));
            }
        }
    }
}
