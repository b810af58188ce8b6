// CaveWorldGenerator: the surface profile, biomes, ocean bands, ponds and cave mouths of a column.
//
// Every function here is a pure function of the settings, the lairs and the ocean bands, called
// for every column of every chunk and by gameplay each frame: no allocation, no lock, no cache.
#include "worldgen/CaveWorldGenerator.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "worldgen/ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint64_t kSurfaceOctaveSeedStep = 0xDEADBEEF;  // added to the seed per octave
constexpr std::uint64_t kVolcanoRimSalt = 0x501CA204;
constexpr std::uint64_t kFrostPlateauSalt = 0xC12F0E11;
constexpr std::uint64_t kColumnBiomeSalt = 0xB10BE000;
constexpr std::uint64_t kPondSalt = 0x7A7A7A7A;
constexpr std::uint64_t kWaterVeinSalt = 0x33333333;

constexpr float kVolcanoRadius = 220.0f;     // columns from the axis the cone reaches
constexpr float kVolcanoHeight = 420.0f;     // rows at the axis, before the crater
constexpr float kCraterRadius = 25.0f;
constexpr float kCraterDepth = 35.0f;

constexpr int kMinOceanWidth = 300;          // a narrower run of CoralShallows stays land
constexpr int kVolcanoOceanClearance = 340;  // no sea this close to the volcano's axis
constexpr int kOceanShoreWidth = 120;        // columns over which the land slopes into the sea
constexpr int kShoreFloorRow = 36;           // sea floor at the end of the shore slope
constexpr float kMaxOpenSeaDepth = 1200.0f;  // rows below the shore floor
constexpr int kDeepestSeaFloor = 1390;       // stays inside the carve grid's rows

constexpr int kCaveMouthDepth = 9;           // cells from the surface row down a vein may reach

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Extra sea depth of the Deep Shark's trench, `d` columns (under 200) from its lair: three steps
// down toward the lair, the outermost easing in over 30 columns.
float SharkTrenchDepth(int d) {
    if (d < 70) return 150.0f;
    if (d < 120) return 95.0f;
    if (d < 170) return 45.0f;
    return static_cast<float>(static_cast<int>(Clamp01(static_cast<float>(200 - d) / 30.0f) * 45.0f));
}

// (v / width)^2 inside exp(-...): a bell of half-width about `width`.
float Bell(float v, float width) {
    const float u = v / width;
    return std::exp(-(u * u));
}

} // namespace

BiomeId CaveWorldGenerator::SurfaceBiome(int x) const {
    return BiomeAt(x, m_Settings.seed, m_Settings.biomeNoiseFreq);
}

BiomeId CaveWorldGenerator::ColumnBiome(int x) const {
    const float shift = ValueNoise1D(static_cast<float>(x) * 0.018f, m_Settings.seed ^ kColumnBiomeSalt) * 50.0f - 25.0f;
    return SurfaceBiome(TruncToInt(shift + static_cast<float>(x)));
}

int CaveWorldGenerator::SurfaceHeight(int x) const {
    const std::uint64_t seed = m_Settings.seed;
    const float column = static_cast<float>(x);

    // Octaves of 1D noise, each at twice the frequency and half the weight of the one before.
    float sum = 0.0f;
    float total = 0.0f;
    float octaveScale = 1.0f;
    for (int k = 0; k < m_Settings.surfaceOctaves; ++k) {
        const float weight = 1.0f / octaveScale;
        sum += weight * ValueNoise1D(m_Settings.surfaceFrequency * octaveScale * column,
                                     seed + static_cast<std::uint64_t>(k) * kSurfaceOctaveSeedStep);
        total += weight;
        octaveScale *= 2.0f;
    }
    const float f = (sum / total - 0.5f) * 2.0f;
    const float h = f * m_Settings.surfaceAmplitude * BiomeAmplitudeFactor(SurfaceBiome(x));
    int s = FloorToInt(h - VolcanoRise(x));

    // The Frost Colossus arena: a plateau at the arena floor within 160 columns, fading out by
    // 300, with a rim rising 255 columns out.
    if (m_FrostColossusX != kLairNone) {
        const std::int64_t d = ColumnDistance(x, m_FrostColossusX);
        if (d < 300) {
            const float distance = static_cast<float>(d);
            const float blend = SmoothStep(1.0f - Clamp01((distance - 160.0f) / 140.0f));
            const float plateau = (ValueNoise1D(column * 0.15f, seed ^ kFrostPlateauSalt) - 0.5f) * 5.0f +
                                  static_cast<float>(m_FrostColossusY);
            const float rim = 14.0f * Bell(distance - 255.0f, 28.0f);
            s = FloorToInt(plateau * blend + (1.0f - blend) * static_cast<float>(s) - rim);
        }
    }

    // The Sand Leviathan dunes: a rippled floor with a dip at the lair.
    if (m_SandLeviathanX != kLairNone && ColumnDistance(x, m_SandLeviathanX) < 320) {
        const float dx = static_cast<float>(static_cast<std::int64_t>(x) - m_SandLeviathanX);
        const float blend = SmoothStep(1.0f - Clamp01((std::fabs(dx) - 220.0f) / 100.0f));
        const float g = 4.0f * std::sin(dx * 0.037f + 1.3f) + 5.0f * std::sin(dx * 0.016f) +
                        static_cast<float>(m_SandLeviathanY) + 14.0f * Bell(dx, 130.0f);
        s = FloorToInt(g * blend + (1.0f - blend) * static_cast<float>(s));
    }

    return ApplyOceanDepth(x, s);
}

float CaveWorldGenerator::VolcanoRise(int x) const {
    const float d = static_cast<float>(ColumnDistance(x, m_VolcanoX));
    if (d >= kVolcanoRadius) return 0.0f;
    float rise = (ValueNoise1D(static_cast<float>(x) * 0.05f, m_Settings.seed ^ kVolcanoRimSalt) - 0.5f) * 20.0f +
                 (1.0f - d / kVolcanoRadius) * kVolcanoHeight;
    if (d < kCraterRadius) rise -= (1.0f - d / kCraterRadius) * kCraterDepth;
    return std::max(rise, 0.0f);
}

int CaveWorldGenerator::ApplyOceanDepth(int x, int s) const {
    const OceanBand* band = OceanBandAt(x);
    if (!band) return s;
    const int width = band->to - band->from + 1;
    const int shoreDistance = std::min(band->to - x, x - band->from);

    if (shoreDistance < kOceanShoreWidth) {
        // The land slopes down to the shore floor.
        const float k = SmoothStep(Clamp01(static_cast<float>(shoreDistance) / static_cast<float>(kOceanShoreWidth)));
        return FloorToInt((1.0f - k) * static_cast<float>(s) + k * static_cast<float>(kShoreFloorRow));
    }

    const float half = static_cast<float>(width) * 0.5f;
    const float openSpan = half - static_cast<float>(kOceanShoreWidth);
    const float t = openSpan > 1.0f ? Clamp01((static_cast<float>(shoreDistance - kOceanShoreWidth)) / openSpan) : 1.0f;
    float depth = SmoothStep(t) * std::min(kMaxOpenSeaDepth, half);

    const bool nearShark = m_DeepSharkX != kLairNone && ColumnDistance(x, m_DeepSharkX) < 200;
    if (nearShark) {
        depth += SharkTrenchDepth(static_cast<int>(ColumnDistance(x, m_DeepSharkX)));
    } else if (width > 900) {
        // Wide oceans get a narrow trench along their middle.
        const float c = std::fabs(static_cast<float>(x) - static_cast<float>(band->from + band->to) * 0.5f);
        if (c < 20.0f) depth += SmoothStep(Clamp01(1.0f - c / 20.0f)) * 200.0f;
    }
    return std::min(FloorToInt(depth + static_cast<float>(kShoreFloorRow)), kDeepestSeaFloor);
}

void CaveWorldGenerator::PrecomputeOceanBands() {
    m_OceanBands.clear();
    if (!m_Settings.oceanEnabled) return;

    const int gridEndX = kGridMinX + GRID_W;  // first column past the grid
    const auto coral = [this](int x) { return SurfaceBiome(x) == BiomeId::CoralShallows; };
    std::vector<OceanBand> bands;
    for (int x = kGridMinX; x < gridEndX; x += 8) {
        if (!coral(x)) continue;
        int left = x;
        while (left > kGridMinX && coral(left - 1)) --left;
        int right = x;
        while (right + 8 < gridEndX && coral(right + 8)) right += 8;
        while (right + 1 < gridEndX && coral(right + 1)) ++right;
        if (right - left + 1 >= kMinOceanWidth) bands.push_back({left, right});
        x = right;  // the scan goes on at right + 8
    }
    CutOceanBands(bands, m_VolcanoX - kVolcanoOceanClearance, m_VolcanoX + kVolcanoOceanClearance);
    m_OceanBands = std::move(bands);
    Logger::Log(LogLevel::INFO, LogFormat("CaveWorldGenerator: {} ocean band(s) precomputed.", m_OceanBands.size()));
}

void CaveWorldGenerator::CutOceanBands(std::vector<OceanBand>& bands, int lo, int hi) {
    std::vector<OceanBand> kept;
    kept.reserve(bands.size() + 1);
    for (const OceanBand& band : bands) {
        if (band.to < lo || band.from > hi) {
            kept.push_back(band);
            continue;
        }
        if (lo - band.from >= kMinOceanWidth) kept.push_back({band.from, lo - 1});
        if (band.to - hi >= kMinOceanWidth) kept.push_back({hi + 1, band.to});
    }
    bands = std::move(kept);
}

const OceanBand* CaveWorldGenerator::OceanBandAt(int x) const {
    // The bands are sorted and disjoint: the candidate is the last one starting at or before x.
    const auto after = std::upper_bound(m_OceanBands.begin(), m_OceanBands.end(), x,
                                        [](int column, const OceanBand& band) { return column < band.from; });
    if (after == m_OceanBands.begin()) return nullptr;
    const OceanBand& band = *(after - 1);
    return x <= band.to ? &band : nullptr;
}

bool CaveWorldGenerator::IsOceanColumn(int x) const {
    return OceanBandAt(x) && SurfaceHeight(x) > kSeaLevel;
}

bool CaveWorldGenerator::IsPondColumn(int x) const {
    const BiomeId biome = ColumnBiome(x);
    if (biome == BiomeId::Desert || biome == BiomeId::Volcanic) return false;
    return IsPondNoiseHigh(x);
}

bool CaveWorldGenerator::IsPondNoiseHigh(int x) const {
    return ValueNoise1D(static_cast<float>(x) * 0.03f, m_Settings.seed ^ kPondSalt) > 0.72f;
}

bool CaveWorldGenerator::IsCaveMouthColumn(int x) const { return IsCaveMouthAt(x, SurfaceHeight(x)); }

bool CaveWorldGenerator::IsCaveMouthAt(int x, int s) const {
    for (int j = 0; j < kCaveMouthDepth; ++j) {
        if (IsVeinRidge(x, s + j)) return true;
    }
    return false;
}

bool CaveWorldGenerator::IsVeinRidge(int x, int y) const {
    ValueNoiseScan scan = VeinRidgeScan();
    return IsVeinRidge(VeinRidgePoint(x), VeinRidgePoint(y), scan);
}

bool CaveWorldGenerator::IsVeinRidge(LatticePoint px, LatticePoint py, ValueNoiseScan& scan) const {
    return RidgeStrength(scan.At(px, py)) > kRidgeThreshold;
}

ValueNoiseScan CaveWorldGenerator::VeinRidgeScan() const {
    return ValueNoiseScan(m_Settings.seed ^ kWaterVeinSalt);
}
