// CaveWorldGenerator: chunk generation — the order of the passes, the column preparation and the
// cell fill (ground layers, volcano slopes, carved caves, ponds, water veins, sea, lair dressings).
//
// Runs on the chunk worker and on the main thread, for different chunks at once. It reads only the
// generator's fixed members and the finished carve grid, and writes only the chunk it is given and
// its own working data on the stack.
#include "worldgen/CaveWorldGenerator.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/WorldChunk.h"
#include "worldgen/ValueNoise.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace {

constexpr std::uint64_t kChunkStream = 99;
constexpr std::uint64_t kVeinSuppressionSalt = 0xD24CA4E5;

// Chunks whose cells lie within +-2^30 of the origin: every row, column and depth the passes
// compute from them stays far inside the int range.
constexpr int kChunkReach = 1 << 22;

constexpr int kVolcanoReach = 220;         // columns from the volcano's axis its cone covers
constexpr int kVolcanoSlopeReach = 187;    // the cone's ground turns volcanic this close
constexpr float kVolcanoSlopeMinRise = 8.0f;
constexpr int kFrostArenaReach = 300;
constexpr int kLeviathanDunesReach = 320;
constexpr int kSharkReefReach = 200;
constexpr int kFrostVeinReach = 450;       // no veins in the top rows this close to the arena
constexpr int kLeviathanVeinReach = 470;
constexpr int kShallowVeinDepth = 100;
constexpr int kDeepVeinMargin = 240;       // veins are suppressed this far above the hard stone
constexpr int kSeaFloorRows = 40;          // rows of sea floor the caves never open
constexpr int kSharkSeaFloorRows = 140;
constexpr int kDuneFloorRows = 90;
constexpr int kPondRows = 12;              // two of air under the bank, then ten of water
constexpr int kPondAirRows = 2;

// One layer of ground: a material reaching down to a depth (inclusive).
struct GroundLayer {
    std::uint8_t material;
    int bottom;
};

// The first layer whose bottom is not above depth; `below` under the last one.
std::uint8_t Layered(int depth, std::initializer_list<GroundLayer> layers, std::uint8_t below) {
    for (const GroundLayer& layer : layers) {
        if (depth <= layer.bottom) return layer.material;
    }
    return below;
}

bool IsDryBiome(BiomeId biome) { return biome == BiomeId::Desert || biome == BiomeId::Volcanic; }

// A lair X that may be none is within `reach` columns of x (strictly closer).
bool NearLair(int x, int lairX, int reach) { return lairX != kLairNone && ColumnDistance(x, lairX) < reach; }

} // namespace

void CaveWorldGenerator::GenerateChunk(WorldChunk& chunk) {
    EnsureCavesCarved();
    const int cx = chunk.GetChunkX();
    const int cy = chunk.GetChunkY();
    if (cx < -kChunkReach || cx >= kChunkReach || cy < -kChunkReach || cy >= kChunkReach) {
        Logger::Log(LogLevel::WARN, LogFormat("CaveWorldGenerator: chunk ({}, {}) lies beyond the generated world; "
                                              "left as air.", cx, cy));
        return;
    }

    ChunkGenContext ctx;
    ctx.chunkX = cx * WorldChunk::kSize;
    ctx.chunkY = cy * WorldChunk::kSize;
    ctx.materials = GenMaterialIds::LookUp();
    ctx.structures = GenStructureIds::LookUp();
    ctx.rng.Seed(m_Settings.seed ^ ((ZeroExtend(cx) << 32) | ZeroExtend(cy)), kChunkStream);

    // The passes write most cells more than once: each is painted once, at the end.
    chunk.DeferPainting();
    // The passes draw from the chunk's stream in this order; changing it changes every world.
    PrepareColumns(ctx);
    for (int ly = -1; ly <= ChunkGenContext::kSize; ++ly) {
        for (int lx = -1; lx <= ChunkGenContext::kSize; ++lx) {
            const std::uint64_t carved = IsCarved(ctx.chunkX + lx, ctx.chunkY + ly) ? 1u : 0u;
            ctx.carved[ly + 1][(lx + 1) >> 6] |= carved << ((lx + 1) & 63);
        }
    }
    FillCells(chunk, ctx);
    StampSpaceRock(chunk, ctx);
    StampVoidEyeIsland(chunk, ctx);
    MarkStructures(chunk, ctx);
    PlaceTrees(chunk, ctx);
    PlaceOres(chunk, ctx);
    PlaceFlintBand(chunk, ctx);
    PlaceCaveDecorations(chunk, ctx);
    MarkOceanWater(chunk, ctx);
    chunk.ShadeWater();
    chunk.PaintDeferred();
}

// --- Columns -----------------------------------------------------------------------------------

void CaveWorldGenerator::PrepareColumns(ChunkGenContext& ctx) const {
    // Neighbouring pond columns share their banks: the scan runs once per pond, not per column.
    int bankLeft = 0;
    int bankRight = 0;
    for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
        const int x = ctx.chunkX + lx;
        GenColumn& column = ctx.columns[lx];
        column.surface = SurfaceHeight(x);
        column.inBand = OceanBandAt(x) != nullptr;
        column.isOcean = column.inBand && column.surface > kSeaLevel;
        column.biome = ColumnBiome(x);
        column.nearFrostColossus = NearFrostColossus(x);
        column.nearDeepShark = NearDeepShark(x);
        column.nearSandLeviathan = NearSandLeviathan(x);

        const bool nearVolcano = NearVolcano(x);
        column.veinsBlocked = nearVolcano;
        column.volcanoSlope = nearVolcano && ColumnDistance(x, m_VolcanoX) <= kVolcanoSlopeReach &&
                              VolcanoRise(x) > kVolcanoSlopeMinRise;
        column.veinsShallowBlocked =
            NearLair(x, m_FrostColossusX, kFrostVeinReach) || NearLair(x, m_SandLeviathanX, kLeviathanVeinReach);

        if (!column.inBand && !column.nearFrostColossus && !nearVolcano && !IsDryBiome(column.biome)) {
            FindPond(x, column, bankLeft, bankRight);
        }
        // The cavern rules only run inside their lair's box; their spans depend on the column alone.
        CavernSpan& slime = column.slimeKing;
        if (ColumnDistance(x, m_SlimeKingX) <= 308) slime.open = SlimeKingCavernSpan(x, slime.top, slime.bottom);
        CavernSpan& spore = column.sporeMother;
        spore.open = SporeMotherCavernSpan(x, spore.top, spore.bottom);
    }
}

void CaveWorldGenerator::FindPond(int x, GenColumn& column, int& bankLeft, int& bankRight) const {
    if (!IsPondNoiseHigh(x)) return;
    column.pond = true;
    // Banks found from a column between them hold for every column between them.
    if (!(bankLeft < x && x < bankRight)) {
        int left = x - 1;
        while (left > INT_MIN && IsPondNoiseHigh(left)) --left;
        int right = x + 1;
        while (right < INT_MAX && IsPondNoiseHigh(right)) ++right;
        bankLeft = left;
        bankRight = right;
    }
    // The water stands at the higher bank.
    column.pondTop = std::min(SurfaceHeight(bankLeft), SurfaceHeight(bankRight));
    column.pondBottom = column.pondTop + kPondRows;
}

// --- Cells -------------------------------------------------------------------------------------

void CaveWorldGenerator::FillCells(WorldChunk& chunk, const ChunkGenContext& ctx) const {
    FillNoise noise{{}, {}, {}, {}, VeinRidgeScan(), VeinSuppressionScan()};
    for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
        noise.ridgeColumns.points[lx] = VeinRidgePoint(ctx.chunkX + lx);
        noise.suppressionColumns.points[lx] = VeinSuppressionPoint(ctx.chunkX + lx, 420.0f);
    }
    for (int ly = 0; ly < ChunkGenContext::kSize; ++ly) {
        const int y = ctx.chunkY + ly;
        noise.ridgeRow = VeinRidgePoint(y);
        noise.suppressionRow = VeinSuppressionPoint(y, 260.0f);
        for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
            chunk.SetCell(lx, ly, FillCell(ctx.chunkX + lx, y, lx, ctx.columns[lx], ctx.materials, noise));
        }
    }
}

std::uint8_t CaveWorldGenerator::FillCell(int x, int y, int lx, const GenColumn& column, const GenMaterialIds& ids,
                                          FillNoise& noise) const {
    const int depth = y - column.surface;
    if (depth < -kSpaceLine) return ids.air;  // open space: later passes may add bodies

    std::uint8_t m = PickLayerMaterial(depth, column.biome, ids);

    if (depth > 0 && column.volcanoSlope) {
        m = depth <= 3 ? ids.ash : depth <= 40 ? ids.volcanicRock : depth <= 120 ? ids.basalt : ids.obsidian;
    }

    // The sea floor and the dunes keep their rock, so the sea cannot drain into caves below.
    const WorldGenSettings& s = m_Settings;
    const bool seaFloor = column.inBand && depth <= (column.nearDeepShark ? kSharkSeaFloorRows : kSeaFloorRows);
    const bool duneFloor = column.nearSandLeviathan && depth < kDuneFloorRows;
    // The top grassDepth rows are never opened: caves do not pock the surface.
    if (depth > s.grassDepth && !seaFloor && !duneFloor && IsCarved(x, y)) {
        m = InMagmaZone(x, y) ? ids.magma : ids.air;
    }

    if (column.pond) {
        if (y < column.pondTop) {
            if (y >= column.surface) m = ids.air;  // ground above the water line is removed
        } else if (y < column.pondBottom) {
            m = y < column.pondTop + kPondAirRows ? ids.air : ids.water;
        }
    }

    if (depth >= 0 && !seaFloor && !column.veinsBlocked && !(column.veinsShallowBlocked && depth < kShallowVeinDepth) &&
        IsVeinRidge(noise.ridgeColumns.points[lx], noise.ridgeRow, noise.veinRidge)) {
        const bool suppressed =
            depth >= s.grassDepth + s.dirtDepth + s.stoneDepth - kDeepVeinMargin &&
            IsVeinSuppressed(x, y, noise.suppressionColumns.points[lx], noise.suppressionRow, noise.veinSuppression);
        if (!suppressed) m = ids.water;
    }

    // Open sea from sea level down to the floor row itself (the lowest row above the ground).
    if (column.isOcean && depth <= 0 && y >= kSeaLevel && m == ids.air) m = ids.water;

    return DressLairs(x, y, column, ids, m);
}

std::uint8_t CaveWorldGenerator::PickLayerMaterial(int depth, BiomeId biome) const {
    return PickLayerMaterial(depth, biome, GenMaterialIds::LookUp());
}

std::uint8_t CaveWorldGenerator::PickLayerMaterial(int depth, BiomeId biome, const GenMaterialIds& m) const {
    if (depth < 1) return m.air;  // the surface row itself is air
    const int g = m_Settings.grassDepth;
    const int d = m_Settings.dirtDepth;
    const int s = m_Settings.stoneDepth;
    const std::uint8_t deep = depth <= g + d + s ? m.stone : m.hardStone;
    switch (biome) {
    case BiomeId::Forest: return Layered(depth, {{m.grass, g}, {m.dirt, g + d}}, deep);
    case BiomeId::Desert: return Layered(depth, {{m.sand, g + d / 2}, {m.clay, g + d / 2 + d / 4}}, deep);
    case BiomeId::Tundra: return Layered(depth, {{m.snow, g + 2}, {m.frozenDirt, g + d + 2}}, deep);
    case BiomeId::Swamp: return Layered(depth, {{m.mud, g + d / 3}, {m.clay, g + d / 3 + d / 2}}, deep);
    case BiomeId::CavernSurface: return deep;
    case BiomeId::Rainforest: {
        const int dirtBottom = g + 3 + (3 * d) / 4;
        return Layered(depth, {{m.mud, g + 3}, {m.dirt, dirtBottom}, {m.clay, dirtBottom + d / 3}}, deep);
    }
    case BiomeId::Vales: return Layered(depth, {{m.grass, g + 1}, {m.dirt, g + d + 20}}, deep);
    case BiomeId::Mountains: return Layered(depth, {{m.stone, g + d / 6}}, m.hardStone);
    case BiomeId::Jungle: return Layered(depth, {{m.grass, g + 3}, {m.tropicalSoil, g + 43}, {m.clay, g + 73}}, deep);
    case BiomeId::Volcanic:
        return Layered(depth, {{m.ash, g + 8}, {m.volcanicRock, g + 68}, {m.basalt, g + 68 + s}}, m.obsidian);
    case BiomeId::MushroomGrotto: return Layered(depth, {{m.mycelium, g + 5}, {m.dirt, g + d}}, deep);
    case BiomeId::CoralShallows: return Layered(depth, {{m.seaSand, g + 6}, {m.sand, g + 36}}, deep);
    case BiomeId::TropicalForest:
        return Layered(depth, {{m.grass, g + 3}, {m.tropicalSoil, g + 23}, {m.dirt, g + 53}}, deep);
    }
    return deep;
}

// --- Lair tests --------------------------------------------------------------------------------

bool CaveWorldGenerator::NearVolcano(int x) const { return NearLair(x, m_VolcanoX, kVolcanoReach); }
bool CaveWorldGenerator::NearFrostColossus(int x) const { return NearLair(x, m_FrostColossusX, kFrostArenaReach); }
bool CaveWorldGenerator::NearSandLeviathan(int x) const {
    return NearLair(x, m_SandLeviathanX, kLeviathanDunesReach);
}
bool CaveWorldGenerator::NearDeepShark(int x) const { return NearLair(x, m_DeepSharkX, kSharkReefReach); }

bool CaveWorldGenerator::InSlimeKingBox(int x, int y) const {
    return ColumnDistance(x, m_SlimeKingX) <= 308 && ColumnDistance(y, m_SlimeKingY) <= 118;
}

bool CaveWorldGenerator::InSporeMotherZone(int x, int y) const {
    if (m_SporeMotherX == kLairNone) return false;
    if (ColumnDistance(x, m_SporeMotherX) <= 288 && ColumnDistance(y, m_SporeMotherY) <= 108) return true;
    const std::int64_t shaftTop = static_cast<std::int64_t>(m_SporeShaftTopY) - 60;
    return ColumnDistance(x, m_SporeShaftX) <= 24 && y >= shaftTop && y <= m_SporeMotherY;
}

bool CaveWorldGenerator::InMagmaZone(int x, int y) const {
    // The magma lake in the bottom of the Guardian's heart chamber.
    const std::int64_t belowChamber = static_cast<std::int64_t>(y) - m_GuardianY;
    if (ColumnDistance(x, m_VolcanoX) <= 80 && belowChamber > 4 && belowChamber < 32) return true;
    for (const MagmaPool& pool : m_MagmaPools) {
        if (x >= pool.x0 && x <= pool.x1 && y >= pool.y0 && y <= pool.y1) return true;
    }
    return false;
}

bool CaveWorldGenerator::IsVeinSuppressed(int x, int y) const {
    ValueNoiseScan scan = VeinSuppressionScan();
    return IsVeinSuppressed(x, y, scan);
}

bool CaveWorldGenerator::IsVeinSuppressed(int x, int y, LatticePoint px, LatticePoint py, ValueNoiseScan& scan) const {
    if (ColumnDistance(x, m_SlimeKingX) <= 460 && ColumnDistance(y, m_SlimeKingY) <= 270) return true;
    return scan.At(px, py) > 0.4f;
}

ValueNoiseScan CaveWorldGenerator::VeinSuppressionScan() const {
    return ValueNoiseScan(m_Settings.seed ^ kVeinSuppressionSalt);
}
