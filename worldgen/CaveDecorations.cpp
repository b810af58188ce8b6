// CaveDecorations: deep caverns and cracks, wall minerals, stalactites, stalagmites, cave flora
// and crust bridges.
#include "worldgen/CaveDecorations.h"

#include "world/MaterialDatabase.h"
#include "world/WorldChunk.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/ValueNoise.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Salts of the decisions, each XORed into the world seed.
constexpr std::uint64_t kCrackSalt = 0xC2ACC5EE;
constexpr std::uint64_t kCavernSalt = 0x61A47CAF;
constexpr std::uint64_t kHollowSaltF = 0xDE4CA4E1;
constexpr std::uint64_t kHollowSaltG = 0xDE4CA4E2;
constexpr std::uint64_t kFloraPatchSalt = 0x6A2DE7B1;
constexpr std::uint64_t kGoldSalt = 0x4E3E11A;
constexpr std::uint64_t kCrystalSalt = 0xC0169B11;
constexpr std::uint64_t kObsidianSalt = 0xFB230BA;
constexpr std::uint64_t kStalactiteSalt = 0x57A1A617;
constexpr std::uint64_t kStalagmiteSalt = 0x57A6A417;
constexpr std::uint64_t kBlastcapSalt = 0xB1A57CA9;
constexpr std::uint64_t kBlastcapStemSalt = 0x57E3;
constexpr std::uint64_t kLanternSalt = 0x1A47E0B3;
constexpr std::uint64_t kLanternLengthSalt = 0x11EE5;
constexpr std::uint64_t kGloomspitSalt = 0x6100A517;
constexpr std::uint64_t kCrustSalt = 0xFA15EF10;

constexpr int kCaveBandAbove = 240;   // pass 1 starts this many rows above depth D
constexpr float kDepthRamp = 120.0f;  // rows below D over which caverns and gold grow common
constexpr int kFloodRowMin = 220;     // flooded caverns hold water only below this world row
constexpr float kDenseFlora = 5.0f;   // flora weight in lairs and dense patches
constexpr float kSparseFlora = 0.35f;
constexpr int kLanternRowEnd = 254;   // a lantern vine grows only above this row
constexpr int kCrustMaxSlab = 5;      // rock rows a crust bridge may be made of
constexpr int kCrustVoidRows = 10;    // empty rows a crust bridge must span

std::uint8_t Id(const char* name) { return MaterialDatabase::FindIdByName(name); }

} // namespace

CaveDecorations::CaveDecorations(const CaveWorldGenerator& generator, WorldChunk& chunk, const int* surfaceRows)
    : m_Generator(generator),
      m_Chunk(chunk),
      // Looked up for every chunk, not kept: the table may be reloaded between worlds.
      m_Ids{Id("stone"),        Id("hard_stone"),    Id("water"),       Id("cave_spire"), Id("gold_ore"),
            Id("crystal"),      Id("obsidian"),      Id("blastcap"),    Id("blastcap_stem"), Id("gloomspit"),
            Id("lantern_vine"), Id("lantern_bulb"),  Id("gleam_moss"),  Id("brittle_crust")},
      m_Seed(generator.Settings().seed),
      m_ChunkX(static_cast<std::int64_t>(chunk.GetChunkX()) * kSize),
      m_ChunkY(static_cast<std::int64_t>(chunk.GetChunkY()) * kSize),
      m_FloodNoise(generator.VeinSuppressionScan()),
      m_FloraNoise(generator.Settings().seed ^ kFloraPatchSalt) {
    const WorldGenSettings& s = generator.Settings();
    const std::int64_t layers = static_cast<std::int64_t>(s.grassDepth) + s.dirtDepth + s.stoneDepth;
    for (int x = 0; x < kSize; ++x) m_LayersEnd[x] = surfaceRows[x] + layers - m_ChunkY;
}

void CaveDecorations::Run() {
    if (AboveCaveBand()) return;
    OpenCavernsAndCracks();
    CoatWalls();
    HangStalactites();
    RaiseStalagmites();
    GrowFlora();
    LayCrustBridges();
}

bool CaveDecorations::AboveCaveBand() const {
    for (int x = 0; x < kSize; ++x) {
        if (m_LayersEnd[x] - kCaveBandAbove < kSize) return false;
    }
    return true;
}

// --- Cells and zones ---------------------------------------------------------------------------

std::uint8_t CaveDecorations::At(int x, int y) const { return m_Chunk.Cells()[x + y * kSize].material; }

bool CaveDecorations::IsEmpty(int x, int y) const { return Inside(x, y) && At(x, y) == 0; }

bool CaveDecorations::IsOpen(int x, int y) const {
    if (!Inside(x, y)) return false;
    const std::uint8_t m = At(x, y);
    return m == 0 || m == m_Ids.water;
}

bool CaveDecorations::IsRock(int x, int y) const {
    if (!Inside(x, y)) return false;
    const std::uint8_t m = At(x, y);
    return m != 0 && (m == m_Ids.stone || m == m_Ids.hardStone);
}

void CaveDecorations::Set(int x, int y, std::uint8_t material) { m_Chunk.SetCell(x, y, material); }

int CaveDecorations::WorldX(int x) const { return static_cast<int>(m_ChunkX + x); }
int CaveDecorations::WorldY(int y) const { return static_cast<int>(m_ChunkY + y); }

float CaveDecorations::DepthFraction(int x, int y) const {
    return std::min(static_cast<float>(RowsBelowLayers(x, y)) / kDepthRamp, 1.0f);
}

float CaveDecorations::CellHash(int x, int y, std::uint32_t a, std::uint32_t b, std::uint64_t salt) const {
    const auto wx = static_cast<std::uint32_t>(WorldX(x));
    const auto wy = static_cast<std::uint32_t>(WorldY(y));
    return Hash2D(static_cast<int>(a * wx), static_cast<int>(b * wy), m_Seed ^ salt);
}

// The caverns of wet regions flood: everywhere the deep water veins are not suppressed.
// Read by four passes, so each cell's answer is kept: the noise behind it is sampled once per cell.
bool CaveDecorations::Flooded(int x, int y) const {
    if (!m_Flooded) m_Flooded = std::make_unique<std::uint8_t[]>(kSize * kSize);  // all unknown
    std::uint8_t& known = m_Flooded[static_cast<std::size_t>(x + y * kSize)];
    if (known == kUnknown) {
        if (!m_FloodLattice) {
            // Where the chunk's columns and rows fall on the noise's lattice, found once for all.
            m_FloodLattice = std::make_unique<FloodLattice>();
            for (int i = 0; i < kSize; ++i) {
                m_FloodLattice->columns.points[i] = CaveWorldGenerator::VeinSuppressionPoint(WorldX(i), 420.0f);
                m_FloodLattice->rows.points[i] = CaveWorldGenerator::VeinSuppressionPoint(WorldY(i), 260.0f);
            }
        }
        const bool suppressed = m_Generator.IsVeinSuppressed(WorldX(x), WorldY(y), m_FloodLattice->columns.points[x],
                                                             m_FloodLattice->rows.points[y], m_FloodNoise);
        known = suppressed ? kDry : kWet;
    }
    return known == kWet;
}

bool CaveDecorations::InSporeZone(int x, int y) const { return m_Generator.InSporeMotherZone(WorldX(x), WorldY(y)); }

bool CaveDecorations::InVolcanoBand(int x) const { return m_Generator.NearVolcano(WorldX(x)); }

bool CaveDecorations::InSlimeKingCore(int x, int y) const { return m_Generator.InSlimeKingBox(WorldX(x), WorldY(y)); }

float CaveDecorations::FloraWeight(int x, int y) const {
    if (InSlimeKingCore(x, y) || InSporeZone(x, y)) return kDenseFlora;
    const float patch = m_FloraNoise.At(static_cast<float>(WorldX(x)) / 150.0f, static_cast<float>(WorldY(y)) / 100.0f);
    return patch > 0.6f ? kDenseFlora : kSparseFlora;
}

// --- Pass 1: caverns, cracks and flooding ------------------------------------------------------

void CaveDecorations::OpenCavernsAndCracks() {
    // Each noise here scales x and y apart, so the lattice points of the chunk's columns are found
    // once for all rows, and those of a row once for all its columns.
    struct Field {
        float divideX, divideY;  // the coordinate is world x / divideX, world y / divideY
        float octave;            // 1, or 2.1 for the finer octave of a fractal noise
    };
    enum { kCrack, kCavern, kCavernFine, kHollowF, kHollowFFine, kHollowG, kHollowGFine, kFieldCount };
    static constexpr Field kFields[kFieldCount] = {{70.0f, 380.0f, 1.0f}, {340.0f, 150.0f, 1.0f}, {340.0f, 150.0f, 2.1f},
                                                   {80.0f, 50.0f, 1.0f},  {80.0f, 50.0f, 2.1f},   {55.0f, 75.0f, 1.0f},
                                                   {55.0f, 75.0f, 2.1f}};
    // The same arithmetic as ValueNoise2D(wx / a, ...) and FractalNoise2D's 2.1 * (wx / a).
    const auto coordinate = [](float world, float divide, float octave) {
        return octave == 1.0f ? world / divide : octave * (world / divide);
    };
    NoiseAxis columns[kFieldCount];
    for (int f = 0; f < kFieldCount; ++f) {
        columns[f].Fill([&](int x) { return coordinate(static_cast<float>(WorldX(x)), kFields[f].divideX, kFields[f].octave); });
    }
    ValueNoiseScan crackNoise(m_Seed ^ kCrackSalt);
    FractalNoiseScan cavernNoise(m_Seed ^ kCavernSalt);
    FractalNoiseScan hollowNoiseF(m_Seed ^ kHollowSaltF);
    FractalNoiseScan hollowNoiseG(m_Seed ^ kHollowSaltG);
    for (int y = 0; y < kSize; ++y) {
        const float wy = static_cast<float>(WorldY(y));
        LatticePoint row[kFieldCount];
        for (int f = 0; f < kFieldCount; ++f) row[f] = LocateOnLattice(coordinate(wy, kFields[f].divideY, kFields[f].octave));
        const auto at = [&](int f, int x) { return columns[f].points[x]; };
        for (int x = 0; x < kSize; ++x) {
            if (RowsBelowLayers(x, y) < -kCaveBandAbove || At(x, y) == 0 || InSporeZone(x, y)) continue;
            const bool volcano = InVolcanoBand(x);

            // Thin cracks and large caverns stay out of flooded regions and the volcano.
            bool open = false;
            if (!volcano && !Flooded(x, y)) {
                if (std::fabs(crackNoise.At(at(kCrack, x), row[kCrack]) - 0.5f) < 0.012f) {
                    Set(x, y, 0);
                    continue;
                }
                open = true;
            }
            if (!Deep(x, y)) continue;
            if (open && cavernNoise.At(at(kCavernFine, x), row[kCavernFine], at(kCavern, x), row[kCavern]) > 0.74f) {
                Set(x, y, 0);
                continue;
            }
            const float f = hollowNoiseF.At(at(kHollowFFine, x), row[kHollowFFine], at(kHollowF, x), row[kHollowF]);
            const float g = hollowNoiseG.At(at(kHollowGFine, x), row[kHollowGFine], at(kHollowG, x), row[kHollowG]);
            // Caverns grow more common over the first 120 rows below D.
            if (0.7f - 0.14f * DepthFraction(x, y) > 0.4f * g + 0.6f * f) continue;
            const bool flooded = !open && !volcano && WorldY(y) > kFloodRowMin && f < 0.78f;
            Set(x, y, flooded ? m_Ids.water : 0);
        }
    }
}

// --- Pass 2: wall minerals ---------------------------------------------------------------------

void CaveDecorations::CoatWalls() {
    const std::uint8_t hardStone = m_Ids.hardStone;
    for (int y = 1; y < kSize - 1; ++y) {
        for (int x = 1; x < kSize - 1; ++x) {
            if (!Deep(x, y) || !IsRock(x, y)) continue;
            if (!IsOpen(x - 1, y) && !IsOpen(x + 1, y) && !IsOpen(x, y - 1) && !IsOpen(x, y + 1)) continue;
            const float ramp = DepthFraction(x, y);
            if (CellHash(x, y, 1, 1, kGoldSalt) < 0.2f + 0.12f * ramp) {
                // A gold vein spreads into the hard stone beside it.
                Set(x, y, m_Ids.goldOre);
                if (hardStone != 0 && At(x + 1, y) == hardStone) Set(x + 1, y, m_Ids.goldOre);
                if (hardStone != 0 && At(x - 1, y) == hardStone) Set(x - 1, y, m_Ids.goldOre);
            } else if (CellHash(x, y, 3, 7, kCrystalSalt) < 0.12f) {
                Set(x, y, m_Ids.crystal);
            } else if (static_cast<float>(RowsBelowLayers(x, y)) / kDepthRamp > 0.65f &&
                       CellHash(x, y, 11, 5, kObsidianSalt) < 0.06f) {
                Set(x, y, m_Ids.obsidian);
            }
        }
    }
}

// --- Passes 3 and 4: stalactites and stalagmites -----------------------------------------------

void CaveDecorations::HangStalactites() {
    for (int x = 0; x < kSize; ++x) {
        for (int y = 1; y < kSize - 1; ++y) {
            // A ceiling: solid above, air here. The tip of a new spire is a ceiling in turn.
            if (!IsEmpty(x, y) || IsOpen(x, y - 1) || !Deep(x, y)) continue;
            const float g = CellHash(x, y, 17, 13, kStalactiteSalt);
            if (g > 0.25f) continue;
            const int length = 2 + static_cast<int>(20.0f * g);
            for (int k = 0; k < length && IsEmpty(x, y + k); ++k) Set(x, y + k, m_Ids.caveSpire);
        }
    }
}

void CaveDecorations::RaiseStalagmites() {
    for (int x = 0; x < kSize; ++x) {
        for (int y = 1; y < kSize - 1; ++y) {
            // A floor: air here, solid below.
            if (!IsEmpty(x, y) || IsOpen(x, y + 1) || !Deep(x, y)) continue;
            if (Flooded(x, y) && !InSporeZone(x, y)) continue;
            const float g = CellHash(x, y, 23, 19, kStalagmiteSalt);
            if (g > 0.2f) continue;
            const int length = 3 + static_cast<int>(45.0f * g);
            for (int k = 0; k < length && IsEmpty(x, y - k); ++k) Set(x, y - k, m_Ids.caveSpire);
        }
    }
}

// --- Pass 5: cave flora ------------------------------------------------------------------------

void CaveDecorations::GrowFlora() {
    for (int x = 2; x < kSize - 2; ++x) {
        for (int y = 3; y < kSize - 2; ++y) {
            if (!IsEmpty(x, y) || !Deep(x, y) || InVolcanoBand(x)) continue;
            if (Flooded(x, y) && !InSporeZone(x, y)) continue;
            const float weight = FloraWeight(x, y);
            if (TryBlastcap(x, y, weight) || TryLanternVine(x, y, weight)) continue;
            TryGloomspit(x, y, weight);
        }
    }
}

bool CaveDecorations::TryBlastcap(int x, int y, float weight) {
    if (!IsRock(x, y + 1) || CellHash(x, y, 31, 29, kBlastcapSalt) >= 0.012f * weight) return false;
    const int stem = CellHash(x, y, 1, 1, kBlastcapStemSalt) < 0.5f ? 1 : 2;
    // The whole stem, cap and the cell over the cap must be air; otherwise nothing grows here.
    for (int k = 0; k < stem + 2; ++k) {
        if (!IsEmpty(x, y - k)) return true;
    }
    for (int k = 0; k < stem; ++k) Set(x, y - k, m_Ids.blastcapStem);
    const int capRow = y - stem;
    Set(x, capRow, m_Ids.blastcap);
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}}) {
        if (IsEmpty(x + dx, capRow + dy)) Set(x + dx, capRow + dy, m_Ids.blastcap);
    }
    return true;
}

bool CaveDecorations::TryLanternVine(int x, int y, float weight) {
    if (!IsRock(x, y - 1) || CellHash(x, y, 53, 47, kLanternSalt) >= 0.01f * weight) return false;
    const int length = 4 + static_cast<int>(6.99f * CellHash(x, y, 7, 11, kLanternLengthSalt));
    int row = y;
    while (row - y < length && row < kLanternRowEnd && IsEmpty(x, row)) {
        Set(x, row, m_Ids.lanternVine);
        ++row;
    }
    // A 2 x 2 bulb under a vine that ended in open air; a vine stopped by a solid cell has none.
    if (IsEmpty(x, row) && IsEmpty(x + 1, row) && IsEmpty(x, row + 1) && IsEmpty(x + 1, row + 1)) {
        Set(x, row, m_Ids.lanternBulb);
        Set(x + 1, row, m_Ids.lanternBulb);
        Set(x, row + 1, m_Ids.lanternBulb);
        Set(x + 1, row + 1, m_Ids.lanternBulb);
    }
    return true;
}

void CaveDecorations::TryGloomspit(int x, int y, float weight) {
    int away = 0;  // the column one step away from the wall
    if (IsRock(x - 1, y)) {
        away = 1;
    } else if (IsRock(x + 1, y)) {
        away = -1;
    } else {
        return;
    }
    if (CellHash(x, y, 41, 37, kGloomspitSalt) >= 0.006f * weight) return;
    for (const int column : {x, x + away}) {
        for (int row = y - 1; row <= y + 1; ++row) {
            if (IsEmpty(column, row)) Set(column, row, m_Ids.gloomspit);
        }
    }
}

// --- Pass 6: crust bridges ---------------------------------------------------------------------

void CaveDecorations::LayCrustBridges() {
    for (int x = 0; x < kSize; ++x) {
        const int runColumn = 8 * FloorDiv(WorldX(x), 8);  // one decision per run of eight columns
        for (int y = 4; y <= 243; ++y) {
            if (!IsRock(x, y) || !IsEmpty(x, y - 1) || !IsEmpty(x, y - 2) || !IsEmpty(x, y - 3)) continue;
            if (!Deep(x, y) || InVolcanoBand(x) || Flooded(x, y)) continue;
            int slab = 1;  // the rock rows of the slab, this one included
            while (slab <= kCrustMaxSlab && IsRock(x, y + slab)) ++slab;
            if (slab > kCrustMaxSlab) continue;
            // The void below must be ten empty rows; rows past the chunk's bottom do not count as
            // empty, so a slab near the bottom edge gets no crust.
            bool overVoid = true;
            for (int k = 0; k < kCrustVoidRows && overVoid; ++k) overVoid = IsEmpty(x, y + slab + k);
            if (!overVoid || Hash2D(runColumn, WorldY(y), m_Seed ^ kCrustSalt) >= 0.65f) continue;
            Set(x, y, m_Ids.gleamMoss);
            for (int k = 1; k < slab; ++k) Set(x, y + k, m_Ids.brittleCrust);
            y += slab - 1;  // the scan resumes below the slab
        }
    }
}
