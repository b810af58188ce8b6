// CaveWorldGenerator: the bodies floating in space far above the surface.
//
// Ore-bearing asteroids sit on one grid and larger plasma bodies on a coarser one. Whether a grid
// cell holds a body, and where, comes from a hash of the cell and the seed alone, so chunk
// generation builds any body that reaches into a chunk without knowing the others, and the radar
// lists bodies near a point without generating anything.
#include "worldgen/CaveWorldGenerator.h"

#include "core/FloatToInt.h"
#include "world/MaterialDatabase.h"
#include "world/WorldChunk.h"
#include "worldgen/Pcg32Rng.h"
#include "worldgen/ValueNoise.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kAsteroidCellW = 8000;   // first grid: columns x rows per cell
constexpr int kAsteroidCellH = 6000;
constexpr float kAsteroidChance = 0.15f;
constexpr std::uint64_t kAsteroidStream = 7;
constexpr std::uint64_t kAsteroidEdgeSalt = 0xABCDEF01;
constexpr std::uint64_t kAsteroidCellSalt = 0x123456789ABCull;
constexpr int kAsteroidReach = 600;    // a chunk looks for asteroids this far beyond its edges

constexpr int kPlasmaCellW = 20000;    // second grid
constexpr int kPlasmaCellH = 15000;
constexpr float kPlasmaChance = 0.12f;
constexpr std::uint64_t kPlasmaStream = 11;
constexpr std::uint64_t kPlasmaSalt = 0x57A5;
constexpr int kPlasmaReach = 1200;

// A query looks at most this far: the radar's reach is far smaller, and a range typed into a
// console must not turn into billions of grid cells.
constexpr int kMaxQueryReach = 1000000;

// Asteroids are drawn under the chunk row that holds their top edge, which must lie this far
// above the surface for the chunk to take space rock.
constexpr int kAsteroidChunkClearance = 1848;

// The grid cell index of a coordinate, as int64 so neighbouring cells never overflow.
std::int64_t CellIndex(int v, int size) { return FloorDiv(v, size); }

// Body centres stay this far inside the int range, so their edges and rows never overflow.
bool FitsWorld(std::int64_t v) {
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} - (1 << 20);
    return v >= -kLimit && v <= kLimit;
}

// A block of grid cells, inclusive.
struct GridRange {
    std::int64_t iFirst, iLast, jFirst, jLast;
};

// The cells whose bodies may reach into a chunk: those within `reach` of it, and one more each side.
GridRange CellsNearChunk(const ChunkGenContext& ctx, int cellW, int cellH, int reach) {
    constexpr int kSize = ChunkGenContext::kSize;
    return {CellIndex(ctx.chunkX - reach, cellW) - 1, CellIndex(ctx.chunkX + kSize + reach, cellW) + 1,
            CellIndex(ctx.chunkY - reach, cellH) - 1, CellIndex(ctx.chunkY + kSize + reach, cellH) + 1};
}

// The cells within `reach` cells of (x, y), and one more each side.
GridRange CellsAround(int x, int y, int reach, int cellW, int cellH) {
    const std::int64_t i = CellIndex(x, cellW);
    const std::int64_t j = CellIndex(y, cellH);
    const std::int64_t spanI = reach / cellW + 1;
    const std::int64_t spanJ = reach / cellH + 1;
    return {i - spanI, i + spanI, j - spanJ, j + spanJ};
}

// Calls visit(i, j) for each cell of the block, columns outer, rows inner.
template <typename Visit>
void ForEachCell(const GridRange& range, Visit visit) {
    for (std::int64_t i = range.iFirst; i <= range.iLast; ++i) {
        for (std::int64_t j = range.jFirst; j <= range.jLast; ++j) visit(i, j);
    }
}

// A lattice key spread by the half finalizer: the grids' body hash.
std::uint64_t GridHash(std::int64_t i, std::int64_t j, std::uint32_t jMul, std::uint32_t iMul, std::uint64_t seed) {
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(j) * jMul) << 32) ^ seed ^
                              static_cast<std::uint64_t>(static_cast<std::uint32_t>(i) * iMul);
    return HalfFmix64(key);
}

// Richer asteroids float higher; one in four is a tier richer than its height gives.
int AsteroidTier(std::int64_t heightAboveSurface, float richness) {
    int tier = heightAboveSurface > 5500 ? 3 : heightAboveSurface > 3800 ? 2 : heightAboveSurface > 2600 ? 1 : 0;
    if (TruncToInt(richness * 4.0f) == 3 && tier < 3) ++tier;
    return tier;
}

// Asteroid materials, looked up when a chunk takes space rock.
struct SpaceMaterialIds {
    std::uint8_t meteorite, cosmicCrystal, darkMatter, starFragment, voidShard, alienLava;
};
using SpaceSlot = std::uint8_t SpaceMaterialIds::*;

// One band of an asteroid's column from its top: the alternative shows where the cell hash is
// below altBelow.
struct AsteroidBand {
    SpaceSlot primary;
    SpaceSlot alternative;
    float altBelow;
};

// Bands 0..3 start at v = 0, a, b and c of the column's height.
struct AsteroidTierBands {
    float a, b, c;
    AsteroidBand bands[4];
};

using SM = SpaceMaterialIds;
constexpr AsteroidTierBands kAsteroidTiers[4] = {
    {0.5f, 0.78f, 1.0f,
     {{&SM::meteorite, &SM::meteorite, 0.0f}, {&SM::meteorite, &SM::cosmicCrystal, 0.25f},
      {&SM::meteorite, &SM::meteorite, 0.0f}, {&SM::meteorite, &SM::meteorite, 0.0f}}},
    {0.15f, 0.45f, 0.75f,
     {{&SM::meteorite, &SM::meteorite, 0.0f}, {&SM::meteorite, &SM::cosmicCrystal, 0.55f},
      {&SM::cosmicCrystal, &SM::cosmicCrystal, 0.0f}, {&SM::cosmicCrystal, &SM::darkMatter, 0.35f}}},
    {0.18f, 0.5f, 0.78f,
     {{&SM::cosmicCrystal, &SM::cosmicCrystal, 0.0f}, {&SM::darkMatter, &SM::darkMatter, 0.0f},
      {&SM::darkMatter, &SM::starFragment, 0.22f}, {&SM::darkMatter, &SM::darkMatter, 0.0f}}},
    {0.2f, 0.48f, 0.72f,
     {{&SM::darkMatter, &SM::darkMatter, 0.0f}, {&SM::darkMatter, &SM::voidShard, 0.45f},
      {&SM::voidShard, &SM::voidShard, 0.0f}, {&SM::voidShard, &SM::starFragment, 0.4f}}},
};

std::uint8_t AsteroidMaterial(int tier, float v, float cellHash, const SpaceMaterialIds& ids) {
    const AsteroidTierBands& tierBands = kAsteroidTiers[std::clamp(tier, 0, 3)];
    const int band = v < tierBands.a ? 0 : v < tierBands.b ? 1 : v < tierBands.c ? 2 : 3;
    const AsteroidBand& chosen = tierBands.bands[band];
    return ids.*(cellHash < chosen.altBelow ? chosen.alternative : chosen.primary);
}

} // namespace

// An asteroid of the first grid: an irregular slab `width` wide and `thickness` tall.
struct CaveWorldGenerator::Asteroid {
    int x;             // centre column
    int y;             // centre row
    int width;         // 300 .. 999
    int thickness;     // 100 .. 299
    float richness;    // the last draw: a quarter of the asteroids are one tier richer
    std::uint64_t hash;  // the cell hash: edges, cell mix and holes derive from it
};

// A plasma body of the second grid: a disc.
struct CaveWorldGenerator::PlasmaBody {
    int x;
    int y;
    int radius;  // 600 .. 999
};

bool CaveWorldGenerator::AsteroidInCell(std::int64_t i, std::int64_t j, Asteroid& body) const {
    const std::uint64_t h = GridHash(i, j, 0xF422Fu, 1000003u, m_Settings.seed);
    Pcg32Rng rng;
    rng.Seed(h, kAsteroidStream);
    const float presence = rng.NextFloat();
    const float offsetX = rng.NextFloat();
    const float offsetY = rng.NextFloat();
    const float width = rng.NextFloat();
    const float thickness = rng.NextFloat();
    body.richness = rng.NextFloat();
    if (presence > kAsteroidChance) return false;
    // 2000 .. 6000 columns and 1500 .. 4500 rows into the cell.
    const std::int64_t x = i * kAsteroidCellW + TruncToInt(offsetX * 8000.0f * 0.5f + 2000.0f);
    const std::int64_t y = j * kAsteroidCellH + TruncToInt(offsetY * 6000.0f * 0.5f + 1500.0f);
    if (!FitsWorld(x) || !FitsWorld(y)) return false;
    body.x = static_cast<int>(x);
    body.y = static_cast<int>(y);
    if (IsInVoidEyeZone(body.x, body.y)) return false;
    body.width = 300 + TruncToInt(width * 700.0f);
    body.thickness = 100 + TruncToInt(thickness * 200.0f);
    body.hash = h;
    return true;
}

bool CaveWorldGenerator::PlasmaBodyInCell(std::int64_t i, std::int64_t j, PlasmaBody& body) const {
    const std::uint64_t h = GridHash(i, j, 0x6ACFC3u, 5000011u, m_Settings.seed ^ kPlasmaSalt);
    Pcg32Rng rng;
    rng.Seed(h, kPlasmaStream);
    const float presence = rng.NextFloat();
    const float offsetX = rng.NextFloat();
    const float offsetY = rng.NextFloat();
    const float radius = rng.NextFloat();
    if (presence > kPlasmaChance) return false;
    const std::int64_t x = i * kPlasmaCellW + TruncToInt(offsetX * 20000.0f * 0.5f + 5000.0f);
    const std::int64_t y = j * kPlasmaCellH + TruncToInt(offsetY * 15000.0f * 0.5f + 3750.0f);
    if (!FitsWorld(x) || !FitsWorld(y)) return false;
    body.x = static_cast<int>(x);
    body.y = static_cast<int>(y);
    body.radius = 600 + TruncToInt(radius * 400.0f);
    // Only in open space, and never around the Eye of the Void's island.
    return y - SurfaceHeight(body.x) < -kSpaceLine && !IsInVoidEyeZone(body.x, body.y);
}

void CaveWorldGenerator::QuerySpaceBodies(float x, float y, float range, std::vector<SpaceBody>& out) const {
    if (!(range >= 0.0f)) return;  // a negative or NaN range reaches nothing
    const int xi = TruncToInt(x);
    const int yi = TruncToInt(y);
    const int reach = std::min(TruncToInt(range), kMaxQueryReach);
    const auto inRange = [&](int bx, int by) {
        const float dy = static_cast<float>(by) - y;
        const float dx = static_cast<float>(bx) - x;
        return range * range >= dy * dy + dx * dx;
    };

    ForEachCell(CellsAround(xi, yi, reach, kAsteroidCellW, kAsteroidCellH), [&](std::int64_t i, std::int64_t j) {
        Asteroid body;
        if (!AsteroidInCell(i, j, body)) return;
        // Listed only where chunk generation builds it: its top edge's chunk row lies wholly in open
        // space above its own column.
        const std::int64_t surface = SurfaceHeight(body.x);
        const std::int64_t topChunkEnd = (FloorDiv(body.y - body.thickness / 2, 256) + std::int64_t{1}) * 256;
        if (surface - body.y < kSpaceLine || topChunkEnd >= surface - kAsteroidChunkClearance) return;
        if (!inRange(body.x, body.y)) return;
        out.push_back({0, AsteroidTier(surface - body.y, body.richness), static_cast<float>(body.x),
                       static_cast<float>(body.y), static_cast<float>(body.width) * 0.5f});
    });
    ForEachCell(CellsAround(xi, yi, reach, kPlasmaCellW, kPlasmaCellH), [&](std::int64_t i, std::int64_t j) {
        PlasmaBody body;
        if (!PlasmaBodyInCell(i, j, body) || !inRange(body.x, body.y)) return;
        out.push_back({1, -1, static_cast<float>(body.x), static_cast<float>(body.y), static_cast<float>(body.radius)});
    });
}

void CaveWorldGenerator::StampSpaceRock(WorldChunk& chunk, const ChunkGenContext& ctx) const {
    StampAsteroids(chunk, ctx);
    StampPlasmaBodies(chunk, ctx);
}

void CaveWorldGenerator::StampAsteroids(WorldChunk& chunk, const ChunkGenContext& ctx) const {
    constexpr int kSize = ChunkGenContext::kSize;
    // Only chunks wholly in open space above their centre column take asteroids.
    const int surface = SurfaceHeight(ctx.chunkX + kSize / 2);
    if (!(static_cast<std::int64_t>(ctx.chunkY) + kSize < static_cast<std::int64_t>(surface) - kSpaceLine)) return;
    const SpaceMaterialIds ids{MaterialDatabase::FindIdByName("meteorite_ore"),
                               MaterialDatabase::FindIdByName("cosmic_crystal"),
                               MaterialDatabase::FindIdByName("dark_matter"),
                               MaterialDatabase::FindIdByName("star_fragment"),
                               MaterialDatabase::FindIdByName("void_shard"),
                               MaterialDatabase::FindIdByName("alien_lava")};

    const int chunkRight = ctx.chunkX + kSize;  // first column past the chunk
    const int chunkBottom = ctx.chunkY + kSize;
    const GridRange cells = CellsNearChunk(ctx, kAsteroidCellW, kAsteroidCellH, kAsteroidReach);
    ForEachCell(cells, [&](std::int64_t i, std::int64_t j) {
        Asteroid body;
        if (!AsteroidInCell(i, j, body)) return;
        const int halfWidth = body.width / 2;
        const int top0 = body.y - body.thickness / 2;
        const int bottom0 = body.y + body.thickness / 2;
        if (body.x + halfWidth < ctx.chunkX || body.x - halfWidth >= chunkRight || bottom0 < ctx.chunkY ||
            top0 >= chunkBottom) {
            return;
        }
        const int tier = AsteroidTier(static_cast<std::int64_t>(surface) - body.y, body.richness);
        const float thickness = static_cast<float>(body.thickness);
        const int xEnd = std::min(body.x + halfWidth, chunkRight);
        for (int x = std::max(body.x - halfWidth, ctx.chunkX); x < xEnd; ++x) {
            // Each column loses up to 18% of the thickness at its top and bottom: ragged edges.
            const std::uint64_t edge = HalfFmix64(ZeroExtend(x) ^ body.hash ^ kAsteroidEdgeSalt);
            const float topCut = static_cast<float>(edge & 0xFFFFu) / 65535.0f * thickness * 0.18f;
            const float bottomCut = static_cast<float>((edge >> 16) & 0xFFFFu) / 65535.0f * thickness * 0.18f;
            const int top = top0 + TruncToInt(topCut);
            const int bottom = bottom0 - TruncToInt(bottomCut);
            const float span = bottom - top < 2 ? 1.0f : static_cast<float>(bottom - top);
            const int yEnd = std::min(bottom, chunkBottom);
            for (int y = std::max(top, ctx.chunkY); y < yEnd; ++y) {
                const float v = static_cast<float>(y - top) / span;  // 0 at the column's top
                const float cellHash =
                    UnitValue(HalfFmix64(ZeroExtend(x) ^ (ZeroExtend(y) << 32) ^ body.hash ^ kAsteroidCellSalt));
                std::uint8_t material = AsteroidMaterial(tier, v, cellHash, ids);
                // Holes through the middle, some of their floors pooled with alien lava.
                const float n = FractalNoise2D(static_cast<float>(x) * 0.02f, static_cast<float>(y) * 0.02f, body.hash);
                if (n > 0.4f && v > 0.1f && v < 0.9f) {
                    material = v > 0.75f && n < 0.55f && cellHash < 0.6f ? ids.alienLava : 0;
                }
                chunk.SetCell(x - ctx.chunkX, y - ctx.chunkY, material);
            }
        }
    });
}

void CaveWorldGenerator::StampPlasmaBodies(WorldChunk& chunk, const ChunkGenContext& ctx) const {
    constexpr int kSize = ChunkGenContext::kSize;
    const std::uint8_t plasma = MaterialDatabase::FindIdByName("plasma");
    if (plasma == 0) return;  // the radar still lists them; the world just has none to visit
    const std::uint8_t starFragment = MaterialDatabase::FindIdByName("star_fragment");
    const std::uint8_t magma = ctx.materials.magma;

    const int chunkRight = ctx.chunkX + kSize;
    const int chunkBottom = ctx.chunkY + kSize;
    ForEachCell(CellsNearChunk(ctx, kPlasmaCellW, kPlasmaCellH, kPlasmaReach), [&](std::int64_t i, std::int64_t j) {
        PlasmaBody body;
        if (!PlasmaBodyInCell(i, j, body)) return;
        const int left = std::max(body.x - body.radius, ctx.chunkX);
        const int right = std::min(body.x + body.radius, chunkRight);
        const int top = std::max(body.y - body.radius, ctx.chunkY);
        const int bottom = std::min(body.y + body.radius, chunkBottom);
        const float radiusSquared = static_cast<float>(body.radius) * static_cast<float>(body.radius);
        // A plasma core under a mantle of star fragments, rimmed with magma.
        for (int y = top; y < bottom; ++y) {
            const float dy = static_cast<float>(y - body.y);
            for (int x = left; x < right; ++x) {
                const float dx = static_cast<float>(x - body.x);
                const float q = (dy * dy + dx * dx) / radiusSquared;
                if (q > 1.0f) continue;
                const std::uint8_t material = q > 0.81f ? magma : q > 0.64f ? starFragment : plasma;
                chunk.SetCell(x - ctx.chunkX, y - ctx.chunkY, material);
            }
        }
    });
}
