// CaveWorldGenerator: the boss lair dressings — the cell rules that cut and decorate each lair
// during the cell fill, and the Eye of the Void's floating island.
//
// Every rule is a pure function of the cell, its column's surface, the seed and the lair members,
// returning a small code; the fill maps codes to materials through one table per lair, and code 0
// leaves the cell as the earlier steps made it. Integer divisions truncate toward zero.
#include "worldgen/CaveWorldGenerator.h"

#include "core/FloatToInt.h"
#include "world/MaterialDatabase.h"
#include "world/WorldChunk.h"
#include "worldgen/ValueNoise.h"

#include <cstdlib>

namespace {

// A feature standing at column offset dx from its lair: half its width and its height or length.
struct LairShape {
    int dx;
    int halfWidth;
    int height;
};

// An inclusive range of column offsets from a lair.
struct OffsetRange {
    int from;
    int to;
};

constexpr LairShape kRibArches[] = {{-180, 30, 44}, {-60, 24, 34}, {80, 26, 38}, {200, 34, 55}};
constexpr LairShape kIslandSpikes[] = {{-190, 7, 34}, {-95, 5, 26}, {0, 8, 44}, {90, 6, 30}, {185, 7, 38}};
constexpr LairShape kCavernPillars[] = {{-150, 10, 58}, {-40, 9, 44}, {140, 11, 66}};
constexpr OffsetRange kSlimePools[] = {{-235, -185}, {30, 85}, {195, 245}};
constexpr LairShape kGiantMushrooms[] = {{-170, 7, 52}, {-118, 5, 38}, {136, 6, 44}, {192, 8, 58}};
constexpr OffsetRange kIcePools[] = {{-122, -86}, {-18, 18}, {72, 108}};

// What each lair's codes 1, 2, ... become.
using G = GenMaterialIds;
constexpr GenMaterialSlot kSlimeKingMaterials[] = {&G::air, &G::swampWater, &G::slimeJelly, &G::obsidian};
constexpr GenMaterialSlot kFrostColossusMaterials[] = {&G::frozenDirt, &G::ice, &G::snow, &G::crystal, &G::obsidian};
constexpr GenMaterialSlot kDeepSharkMaterials[] = {&G::stone, &G::crystal, &G::coral, &G::seaSand};
constexpr GenMaterialSlot kSandLeviathanMaterials[] = {&G::sand, &G::obsidian, &G::crystal};
constexpr GenMaterialSlot kSporeMotherMaterials[] = {&G::air,        &G::mycelium,    &G::obsidian,  &G::hardStone,
                                                     &G::mushroomCap, &G::mushroomCap, &G::sporeBlock, &G::gleamMoss,
                                                     &G::lanternVine, &G::lanternBulb, &G::crystal};

// The island's materials are not among the fill's: they are looked up when a chunk meets the island.
constexpr const char* kIslandMaterials[] = {"meteorite_ore", "cosmic_crystal", "star_fragment"};

constexpr std::uint64_t kSlimeCrustSalt = 0x51E11FE0;
constexpr std::uint64_t kFrostCrystalSalt = 0xC0117A17;
constexpr std::uint64_t kFrostSnowSalt = 0x51000CE7;
constexpr std::uint64_t kFrostTopSalt = 0x5C0EED00;
constexpr std::uint64_t kReefCoralSalt = 0x9EA51BED;
constexpr std::uint64_t kReefColumnSalt = 0x9EA51BEE;
constexpr std::uint64_t kReefCrystalSalt = 0x9EA51BEF;
constexpr std::uint64_t kRibCrystalSalt = 0x6EA7E9A2;
constexpr std::uint64_t kSporeCeilingSalt = 0x6106DE00;
constexpr std::uint64_t kSporeCapSalt = 0x6106DE01;
constexpr std::uint64_t kSporeVineSalt = 0x6106DE02;
constexpr std::uint64_t kSporeMossSalt = 0x6106DE03;
constexpr std::uint64_t kSporeBlockSalt = 0x6106DE04;
constexpr std::uint64_t kSporeCrystalSalt = 0x6106DE05;
constexpr std::uint64_t kIslandPodSalt = 0x5A4C7E11;
constexpr std::uint64_t kIslandUndersideSalt = 0x5A4C7E22;
constexpr std::uint64_t kIslandCrystalSalt = 0x5A4C7E33;

// The material of a rule's code; m itself for code 0.
template <std::size_t N>
std::uint8_t Dress(int code, const GenMaterialSlot (&table)[N], const GenMaterialIds& ids, std::uint8_t m) {
    if (code <= 0 || code > static_cast<int>(N)) return m;
    return ids.*table[code - 1];
}

template <std::size_t N>
bool InAnyRange(std::int64_t dx, const OffsetRange (&ranges)[N]) {
    for (const OffsetRange& range : ranges) {
        if (dx >= range.from && dx <= range.to) return true;
    }
    return false;
}

bool Within(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

} // namespace

std::uint8_t CaveWorldGenerator::DressLairs(int x, int y, const GenColumn& column, const GenMaterialIds& ids,
                                            std::uint8_t m) const {
    if (InSlimeKingBox(x, y)) m = Dress(SlimeKingCavernCell(x, y, column.slimeKing), kSlimeKingMaterials, ids, m);
    if (column.nearFrostColossus) {
        m = Dress(FrostColossusArenaCell(x, y, column.surface), kFrostColossusMaterials, ids, m);
    }
    if (column.nearDeepShark) m = Dress(DeepSharkReefCell(x, y, column.surface), kDeepSharkMaterials, ids, m);
    if (column.nearSandLeviathan) {
        m = Dress(SandLeviathanRibCell(x, y, column.surface), kSandLeviathanMaterials, ids, m);
    }
    if (InSporeMotherZone(x, y)) {
        m = Dress(SporeMotherCavernCell(x, y, column.sporeMother), kSporeMotherMaterials, ids, m);
    }
    return m;
}

// --- Slime King ----------------------------------------------------------------------------------

int CaveWorldGenerator::SlimeKingCavernCell(int x, int y) const {
    CavernSpan span;
    span.open = SlimeKingCavernSpan(x, span.top, span.bottom);
    return SlimeKingCavernCell(x, y, span);
}

int CaveWorldGenerator::SlimeKingCavernCell(int x, int y, const CavernSpan& span) const {
    // A dome with obsidian pillars on its floor, slime pools between them and slime crusts on the
    // rock just above and below it.
    if (!span.open) return 0;
    const std::int64_t dx = static_cast<std::int64_t>(x) - m_SlimeKingX;
    for (const LairShape& pillar : kCavernPillars) {
        if (std::llabs(dx - pillar.dx) <= pillar.halfWidth && y > span.bottom - pillar.height && y <= span.bottom) {
            return 4;
        }
    }
    if (y >= span.top && y < span.bottom) return InAnyRange(dx, kSlimePools) && y >= span.bottom - 6 ? 2 : 1;
    const bool floor = Within(y, span.bottom, static_cast<std::int64_t>(span.bottom) + 2);
    const bool ceiling = Within(y, static_cast<std::int64_t>(span.top) - 3, static_cast<std::int64_t>(span.top) - 1);
    if (!floor && !ceiling) return 0;
    // In runs of seven columns, more often on the ceiling.
    const float h = Hash2D(x / 7, floor ? 1 : 2, m_Settings.seed ^ kSlimeCrustSalt);
    return h < (floor ? 0.45f : 0.55f) ? 3 : 0;
}

// --- Frost Colossus --------------------------------------------------------------------------------

int CaveWorldGenerator::FrostColossusArenaCell(int x, int y, int surface) const {
    if (!NearFrostColossus(x)) return 0;
    const std::int64_t dx = static_cast<std::int64_t>(x) - m_FrostColossusX;
    const std::int64_t depth = static_cast<std::int64_t>(y) - surface;
    if (depth < 0 || depth > 12) return 0;
    if (std::llabs(dx) <= 15 && depth <= 2) return 5;  // the pad the boss stands on
    if (std::llabs(dx) >= 200) {
        // The rim: crystal outcrops on a frozen crust.
        if (depth <= 6 && Hash2D(x / 3, y / 3, m_Settings.seed ^ kFrostCrystalSalt) < 0.28f) return 4;
        return depth == 0 ? 1 : 0;
    }
    if (depth <= 3 && InAnyRange(dx, kIcePools)) return 2;
    // The surface row (air by the layer rule) gets a floor of frozen ground and ice.
    if (depth == 0) return Hash2D(x, 0, m_Settings.seed ^ kFrostTopSalt) < 0.7f ? 1 : 2;
    if (depth > 3) return 1;
    return Hash2D(x / 2, y, m_Settings.seed ^ kFrostSnowSalt) < 0.18f ? 3 : 1;
}

// --- Deep Shark ----------------------------------------------------------------------------------

int CaveWorldGenerator::DeepSharkReefCell(int x, int y, int surface) const {
    if (!NearDeepShark(x)) return 0;
    const std::int64_t d = ColumnDistance(x, m_DeepSharkX);
    const std::int64_t c = static_cast<std::int64_t>(y) - surface;
    if (c >= -10 && c < 0) {
        // Coral heads in the water just above the floor, denser near it, in some columns only.
        const float chance = c < -4 ? 0.08f : 0.22f;
        const std::uint64_t seed = m_Settings.seed;
        const bool coralColumn = Hash2D(x, 0, seed ^ kReefColumnSalt) < 0.35f;
        return Hash2D(x / 2, y / 2, seed ^ kReefCoralSalt) < chance && coralColumn ? 3 : 0;
    }
    if (c < 0 || c > 40) return 0;
    if (d > 26) {
        if (c <= 1 && (Within(d, 75, 115) || Within(d, 125, 165))) return 4;  // two rings of sand
    } else if (c <= 3) {
        return 2;  // a crystal bed under the boss
    }
    return Hash2D(x / 3, y / 3, m_Settings.seed ^ kReefCrystalSalt) < 0.14f ? 2 : 1;
}

// --- Sand Leviathan ------------------------------------------------------------------------------

int CaveWorldGenerator::SandLeviathanRibCell(int x, int y, int surface) const {
    if (!NearSandLeviathan(x)) return 0;
    const std::int64_t dx = static_cast<std::int64_t>(x) - m_SandLeviathanX;
    const std::int64_t c = static_cast<std::int64_t>(y) - surface;
    if (c > 70) return 0;
    for (const LairShape& arch : kRibArches) {
        const std::int64_t e = dx - arch.dx;
        if (c <= -8) {
            // Giant ribs arching out of the sand, from 8 rows above the surface.
            const float across = static_cast<float>(e) / static_cast<float>(arch.halfWidth);
            const float up = static_cast<float>(c + 8) / static_cast<float>(arch.height);
            const float q = across * across + up * up;
            if (q >= 0.72f && q <= 1.05f) return 2;
        }
        if (c >= 0 && c <= 6 && std::llabs(e) <= arch.halfWidth + 8 &&
            Hash2D(x, y, m_Settings.seed ^ kRibCrystalSalt) < 0.2f) {
            return 3;
        }
    }
    return c >= 0 ? 1 : 0;
}

// --- Spore Mother --------------------------------------------------------------------------------

int CaveWorldGenerator::SporeMotherCavernCell(int x, int y) const {
    CavernSpan span;
    span.open = SporeMotherCavernSpan(x, span.top, span.bottom);
    return SporeMotherCavernCell(x, y, span);
}

int CaveWorldGenerator::SporeMotherCavernCell(int x, int y, const CavernSpan& span) const {
    if (m_SporeMotherX == kLairNone) return 0;
    const std::uint64_t seed = m_Settings.seed;

    // The shaft: two mushroom stalks flank its mouth; below ground it is open, with mycelium walls
    // banded by glowing moss every 40 rows.
    const std::int64_t s = ColumnDistance(x, m_SporeShaftX);
    if (s <= 24) {
        const int top = m_SporeShaftTopY;
        if (y < top) {
            const std::int64_t h = static_cast<std::int64_t>(top) - y;
            if (std::llabs(s - 11) <= 3 && h <= 46) return 5;
            if (s <= 17 && Within(h, 47, 50)) return 6;
            if (s <= 15 && Within(h, 51, 52) && Hash2D(x, y, seed ^ kSporeCapSalt) < 0.3f) return 7;
            if (std::llabs(s - 15) <= 1 && h <= 2) return 8;
            return 0;
        }
        if (y <= static_cast<std::int64_t>(m_SporeMotherY) - 40) {
            if (s <= 6) return 1;
            if (s >= 9) return 0;
            return y % 40 < 6 ? 8 : 2;
        }
    }

    if (!span.open) return 0;
    const std::int64_t dx = static_cast<std::int64_t>(x) - m_SporeMotherX;
    const int top = span.top;
    const int bottom = span.bottom;
    if (y >= top && y < bottom) {
        for (const LairShape& mushroom : kGiantMushrooms) {
            const std::int64_t off = std::llabs(dx - mushroom.dx);
            const int capRow = bottom - mushroom.height;
            if (off <= mushroom.halfWidth + 6 && y > capRow - 4 && y <= capRow) return 6;
            if (off <= mushroom.halfWidth && y > capRow) return 5;
        }
        // Lantern vines hang 8 to 20 rows from the ceiling with a bulb at the end.
        const float h = Hash2D(x, 7, seed ^ kSporeVineSalt);
        if (h < 0.1f) {
            const int vineEnd = top + TruncToInt(h * 120.0f) + 8;
            if (y <= vineEnd) return y == vineEnd ? 10 : 9;
        }
        if (y >= bottom - 2 && Hash2D(x / 3, 5, seed ^ kSporeMossSalt) < 0.18f) return 8;
        if (y < top + (bottom - top) / 3 && Hash2D(x / 2, y / 2, seed ^ kSporeBlockSalt) < 0.05f) return 7;
        if (y > top + 6) return 1;
        return Hash2D(x / 4, y, seed ^ kSporeCrystalSalt) < 0.06f ? 11 : 1;
    }
    if (y >= bottom) {
        if (y <= static_cast<std::int64_t>(bottom) + 4 && std::llabs(dx) <= 94) return 3;  // the arena's obsidian floor
        if (y <= static_cast<std::int64_t>(bottom) + 2) return 2;
        return 0;
    }
    if (Within(y, static_cast<std::int64_t>(top) - 3, static_cast<std::int64_t>(top) - 1)) {
        return Hash2D(x / 7, 2, seed ^ kSporeCeilingSalt) < 0.5f ? 4 : 0;
    }
    return 0;
}

// --- Eye of the Void -----------------------------------------------------------------------------

bool CaveWorldGenerator::IsInVoidEyeZone(int x, int y) const {
    const std::int64_t centreY = static_cast<std::int64_t>(m_VoidEyeY) + 130;
    return ColumnDistance(x, m_VoidEyeX) < 800 && std::llabs(static_cast<std::int64_t>(y) - centreY) < 600;
}

int CaveWorldGenerator::VoidEyeIslandCell(int x, int y) const {
    const std::int64_t ex = static_cast<std::int64_t>(x) - m_VoidEyeX;
    const std::int64_t a = std::llabs(ex);
    const std::int64_t ey = static_cast<std::int64_t>(y) - m_VoidEyeY - 130;
    if (a > 260 || ey < -120 || ey > 90) return 0;
    const std::uint64_t seed = m_Settings.seed;
    const float fex = static_cast<float>(ex);
    const float fey = static_cast<float>(ey);

    // Two pods floating beside the island.
    for (const int side : {-1, 1}) {
        const float u = (fex - 160.0f * static_cast<float>(side)) / 34.0f;
        const float v = (fey + 62.0f) / 12.0f;
        if (u * u + v * v <= 1.0f) return Hash2D(x / 2, y / 2, seed ^ kIslandPodSalt) < 0.3f ? 2 : 1;
    }
    if (a > 240) return 0;
    // Spikes on its top, tipped with star fragments.
    for (const LairShape& spike : kIslandSpikes) {
        if (std::llabs(ex - spike.dx) <= spike.halfWidth && ey <= 0 && ey > -spike.height) {
            return ey <= (-2 * spike.height) / 3 ? 3 : 1;
        }
    }
    if (ey < 1) return 0;
    // The underside hangs deepest in the middle, ragged by noise.
    const float across = static_cast<float>(a) / 240.0f;
    const float f = (ValueNoise1D(static_cast<float>(x) * 0.08f, seed ^ kIslandUndersideSalt) - 0.5f) * 18.0f +
                    (1.0f - across * across * 0.85f) * 44.0f;
    if (fey > f) return 0;
    // A small hollow in the middle of the top, rimmed with crystal.
    if (a <= 46 && ey <= 3) return (a >= 38 || ey >= 2) ? 2 : 0;
    const float h = Hash2D(x / 3, y / 3, seed ^ kIslandCrystalSalt);
    if (h < 0.16f) return 2;
    if (fey > 0.55f * f && h > 0.9f) return 3;
    return 1;
}

void CaveWorldGenerator::StampVoidEyeIsland(WorldChunk& chunk, const ChunkGenContext& ctx) const {
    // The island lies deep inside its zone, so the centre and two opposite corners find every chunk
    // that can hold part of it.
    const int last = ChunkGenContext::kSize - 1;
    const bool touches = IsInVoidEyeZone(ctx.chunkX + 128, ctx.chunkY + 128) ||
                         IsInVoidEyeZone(ctx.chunkX, ctx.chunkY) ||
                         IsInVoidEyeZone(ctx.chunkX + last, ctx.chunkY + last);
    if (!touches) return;
    std::uint8_t materials[3];
    for (int i = 0; i < 3; ++i) materials[i] = MaterialDatabase::FindIdByName(kIslandMaterials[i]);
    for (int ly = 0; ly < ChunkGenContext::kSize; ++ly) {
        for (int lx = 0; lx < ChunkGenContext::kSize; ++lx) {
            const int code = VoidEyeIslandCell(ctx.chunkX + lx, ctx.chunkY + ly);
            if (code > 0) chunk.SetCell(lx, ly, materials[code - 1]);
        }
    }
}
