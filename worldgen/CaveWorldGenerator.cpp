// CaveWorldGenerator: construction, boss lair placement, lair caverns and the spawn search.
#include "worldgen/CaveWorldGenerator.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "worldgen/ValueNoise.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Lairs keep clear of the spawn and of each other by these many columns.
constexpr int kLairSpawnClearance = 600;
constexpr int kLairShiftFromSpawn = 800;   // how far a lair centred on the spawn is pushed away
constexpr int kLairRunMargin = 300;        // a lair keeps this far inside its biome run
constexpr int kSporeVolcanoClearance = 700;
constexpr int kSporeSlimeKingClearance = 780;

// Spawn windows keep this far from each lair's axis.
constexpr int kSpawnVolcanoClearance = 520;
constexpr int kSpawnFrostClearance = 700;
constexpr int kSpawnLeviathanClearance = 720;
constexpr int kSpawnSporeClearance = 680;
constexpr int kSpawnWindowMargin = 12;     // added to the requested half-width
constexpr int kSpawnSearchReach = 20000;
constexpr int kSpawnMaxRelief = 5;         // rows between the highest and lowest surface

// hi when v > hi, else max(v, lo): the lower bound wins when a run is too narrow for both.
int ClampToRun(int v, int lo, int hi) { return v > hi ? hi : std::max(v, lo); }

// The column of a lair in the run {from, to}: its middle, pushed away from the spawn when it
// would sit on it, toward the run's longer side.
int LairColumnInRun(const BiomeRun& run, int preferredX) {
    const int mid = (run.from + run.to) / 2;
    if (std::abs(mid - preferredX) >= kLairSpawnClearance) return mid;
    if (run.to - mid > mid - run.from) return std::min(mid + kLairShiftFromSpawn, run.to - kLairRunMargin);
    return std::max(mid - kLairShiftFromSpawn, run.from + kLairRunMargin);
}

// Pushes x to `clearance` columns from `axis` (on its own side) when it is closer, keeping it
// inside the run's margins.
int KeepClearOf(int x, int axis, int clearance, const BiomeRun& run) {
    if (std::abs(x - axis) >= clearance) return x;
    return ClampToRun(axis + (x >= axis ? clearance : -clearance), run.from + kLairRunMargin, run.to - kLairRunMargin);
}

// A dome cavern: half-width `radius`, `height` rows below its centre at the middle, its roof at
// 0.85 of that above. floorFor(dx, h) gives the bottom row offset for a column.
template <typename FloorFn>
bool DomeSpan(int x, int centreX, int centreY, float radius, float height, int& top, int& bottom, FloorFn floorFor) {
    const std::int64_t distance = ColumnDistance(x, centreX);
    if (distance > static_cast<std::int64_t>(radius)) return false;
    const float dx = static_cast<float>(static_cast<std::int64_t>(x) - centreX);
    const float across = dx / radius;
    const float h = height * std::sqrt(std::max(1.0f - across * across, 0.0f));
    if (h < 8.0f) return false;
    top = centreY - static_cast<int>(h * 0.85f);
    bottom = centreY + floorFor(dx, h);
    return bottom > top + 12;
}

} // namespace

CaveWorldGenerator::CaveWorldGenerator(const WorldGenSettings& settings) : m_Settings(settings) {
    ValidateWorldGenSettings(m_Settings);
    AllocateCarveGrid();
    const int preferredX = PreferredSpawnX(m_Settings.seed);
    // Each step sees the lairs placed before it: the surface rules read the volcano, the ocean
    // bands and (after its placement) the Frost Colossus arena.
    PlaceVolcano(preferredX);
    PrecomputeOceanBands();
    PlaceSlimeKing(preferredX);
    PlaceFrostColossus(preferredX);
    PlaceVoidEye(preferredX);
    PlaceDeepShark();
    PlaceSporeMother(preferredX);
    // The Sand Leviathan has no placement rule: its lair stays none.
}

std::unique_ptr<CaveWorldGenerator> MakeCaveWorldGenerator(const WorldGenSettings& settings) {
    return std::make_unique<CaveWorldGenerator>(settings);
}

void CaveWorldGenerator::AllocateCarveGrid() {
    // calloc hands out pages the system has already zeroed: building a generator does not touch
    // its 9 MB, and chunks read untouched parts of the grid without faulting them in.
    const std::size_t words = kCarveGridBits / 64;
    m_CarveGrid.reset(static_cast<std::uint64_t*>(std::calloc(words, sizeof(std::uint64_t))));
    if (!m_CarveGrid) {
        // An empty grid reads as never carved and takes no writes: the world has no caves.
        Logger::Log(LogLevel::ERROR, LogFormat("CaveWorldGenerator: could not allocate the carve grid ({} bytes).",
                                               words * sizeof(std::uint64_t)));
        return;
    }
    m_CarveGridWords = words;
}

int CaveWorldGenerator::PreferredSpawnX(std::uint64_t seed) {
    return static_cast<int>(Fmix64(seed) % 12001u) - 6000;
}

void CaveWorldGenerator::PlaceVolcano(int preferredX) {
    std::uint64_t m = m_Settings.seed * 0x9E3779B97F4A7C15ull;
    m ^= m >> 32;
    int offset = 1800 + static_cast<int>(m % 1401u);
    if ((m & 0x100u) == 0) offset = -offset;
    m_VolcanoX = preferredX + offset;
}

void CaveWorldGenerator::PlaceSlimeKing(int preferredX) {
    // The mirror image of the volcano about the spawn, deep underground.
    m_SlimeKingX = 2 * preferredX - m_VolcanoX;
    m_SlimeKingY = SurfaceHeight(m_SlimeKingX) + 530;
    int top = 0;
    int bottom = 0;
    m_SlimeKingFloorY = SlimeKingCavernSpan(m_SlimeKingX, top, bottom) ? bottom : m_SlimeKingY;
}

void CaveWorldGenerator::PlaceFrostColossus(int preferredX) {
    const std::vector<BiomeRun> sites =
        FindBiomeSites(BiomeId::Tundra, preferredX, m_Settings.seed, m_Settings.biomeNoiseFreq, 6400, 3, 600);
    if (sites.empty()) return;
    const std::uint64_t pick = ((Fmix64(m_Settings.seed) ^ 0xC19F5A1E7B3D2481ull) * 0x2545F4914F6CDD1Dull) % sites.size();
    const int x = LairColumnInRun(sites[pick], preferredX);
    // The floor comes from the untouched surface: the arena flattens the surface to it only once
    // its column is stored.
    m_FrostColossusY = SurfaceHeight(x) + 65;
    m_FrostColossusX = x;
}

void CaveWorldGenerator::PlaceVoidEye(int preferredX) {
    m_VoidEyeX = preferredX;
    m_VoidEyeY = std::min(SurfaceHeight(preferredX) - 2300, -1700);
}

void CaveWorldGenerator::PlaceDeepShark() {
    const OceanBand* widest = nullptr;
    for (const OceanBand& band : m_OceanBands) {
        if (!widest || band.to - band.from > widest->to - widest->from) widest = &band;
    }
    if (!widest || widest->to - widest->from < 600) return;
    m_DeepSharkX = (widest->from + widest->to) / 2;
    // Read after storing the column, so the row is the floor of the trench itself.
    m_DeepSharkY = SurfaceHeight(m_DeepSharkX);
}

void CaveWorldGenerator::PlaceSporeMother(int preferredX) {
    const std::uint64_t seed = m_Settings.seed;
    const float freq = m_Settings.biomeNoiseFreq;
    for (int distance = 256; distance <= 24000; distance += 64) {
        for (const int side : {-1, 1}) {
            const int c = preferredX + side * distance;
            if (BiomeAt(c, seed, freq) != BiomeId::MushroomGrotto) continue;
            const BiomeRun run = ExtendBiomeRun(BiomeId::MushroomGrotto, c, seed, freq);
            if (run.to - run.from < 600) continue;
            int x = LairColumnInRun(run, preferredX);
            x = KeepClearOf(x, m_VolcanoX, kSporeVolcanoClearance, run);
            x = KeepClearOf(x, m_SlimeKingX, kSporeSlimeKingClearance, run);
            const bool accepted = std::abs(x - preferredX) >= kLairSpawnClearance &&
                                  std::abs(x - m_VolcanoX) >= kSporeVolcanoClearance &&
                                  std::abs(x - m_SlimeKingX) >= kSporeSlimeKingClearance &&
                                  run.from + kLairRunMargin <= x && x <= run.to - kLairRunMargin;
            if (!accepted) continue;

            m_SporeMotherX = x;
            const int surface = SurfaceHeight(x);
            m_SporeMotherY = surface + 380;
            // The shaft opens on the side that faces the spawn.
            m_SporeShaftX = preferredX < x ? x - 240 : x + 240;
            m_SporeShaftTopY = SurfaceHeight(m_SporeShaftX);
            int top = 0;
            int bottom = 0;
            m_SporeMotherFloorY = SporeMotherCavernSpan(x, top, bottom) ? bottom : surface + 472;
            return;
        }
    }
}

bool CaveWorldGenerator::SlimeKingCavernSpan(int x, int& top, int& bottom) const {
    // A dome 600 columns wide with three mounds on its floor.
    return DomeSpan(x, m_SlimeKingX, m_SlimeKingY, 300.0f, 110.0f, top, bottom, [](float dx, float h) {
        const auto bump = [dx](float centre, float width) {
            const float u = (dx - centre) / width;
            return std::exp(-(u * u));
        };
        const float b = 16.0f * bump(10.0f, 30.0f) + 22.0f * bump(-105.0f, 38.0f) + 26.0f * bump(155.0f, 44.0f) +
                        5.0f * std::sin(dx * 0.017f + 2.0f) + 5.0f * std::sin(dx * 0.05f);
        return static_cast<int>(h) - static_cast<int>(std::clamp(b, 0.0f, 28.0f));
    });
}

bool CaveWorldGenerator::SporeMotherCavernSpan(int x, int& top, int& bottom) const {
    if (m_SporeMotherX == kLairNone) return false;
    // A dome 560 columns wide whose middle 181 columns share one flat floor.
    return DomeSpan(x, m_SporeMotherX, m_SporeMotherY, 280.0f, 100.0f, top, bottom, [](float dx, float h) {
        if (std::fabs(dx) <= 90.0f) return 94;
        const float b = 5.0f * std::sin(dx * 0.019f + 1.3f) + 4.0f * std::sin(dx * 0.043f);
        return static_cast<int>(h) - static_cast<int>(std::clamp(b, 0.0f, 20.0f));
    });
}

int CaveWorldGenerator::FindSpawnX(int preferredX, int halfWidth) const {
    if (IsSpawnWindowValid(preferredX, halfWidth)) return preferredX;
    // Candidates in 64 bits: a preferred column near either end of the int range skips the
    // columns beyond it instead of wrapping.
    const auto validAt = [&](std::int64_t x) {
        return x >= INT_MIN && x <= INT_MAX && IsSpawnWindowValid(static_cast<int>(x), halfWidth);
    };
    for (std::int64_t k = 1; k <= kSpawnSearchReach; ++k) {
        if (validAt(preferredX + k)) return static_cast<int>(preferredX + k);
        if (validAt(preferredX - k)) return static_cast<int>(preferredX - k);
    }
    return preferredX;
}

bool CaveWorldGenerator::IsSpawnWindowValid(int x, int halfWidth) const {
    const auto farFrom = [x](int lairX, int clearance) {
        return lairX == kLairNone || ColumnDistance(x, lairX) >= clearance;
    };
    if (!farFrom(m_VolcanoX, kSpawnVolcanoClearance) || !farFrom(m_FrostColossusX, kSpawnFrostClearance) ||
        !farFrom(m_SandLeviathanX, kSpawnLeviathanClearance) || !farFrom(m_SporeMotherX, kSpawnSporeClearance)) {
        return false;
    }
    if (OceanBandAt(x) && SurfaceHeight(x) > kSeaLevel) return false;

    const std::int64_t w = static_cast<std::int64_t>(halfWidth) + kSpawnWindowMargin;
    const std::int64_t first = x - w;
    const std::int64_t last = x + w;
    if (first < INT_MIN || last > INT_MAX) return false;  // no window hangs off the end of the columns
    int highest = INT_MAX;
    int lowest = INT_MIN;
    for (std::int64_t column = first; column <= last; ++column) {
        const int c = static_cast<int>(column);
        const int s = SurfaceHeight(c);
        highest = std::min(highest, s);
        lowest = std::max(lowest, s);
        if (lowest - highest > kSpawnMaxRelief || IsPondColumn(c) || IsCaveMouthAt(c, s)) return false;
    }
    return true;
}
