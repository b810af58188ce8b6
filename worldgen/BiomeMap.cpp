// BiomeMap: biome cells with jittered borders, the biome table and the search for biome runs.
#include "worldgen/BiomeMap.h"

#include "core/FloatToInt.h"
#include "worldgen/ValueNoise.h"
#include "worldgen/WorldGenSettings.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kBorderJitterSalt = 0x5EEDB10B;
constexpr std::uint64_t kBandHashSalt = 0xB10B3B10;

// The biome each hash band gives. The order is the world's, not the enum's: changing it would
// move every biome of every saved world.
constexpr BiomeId kBandBiomes[kBiomeCount] = {
    BiomeId::Forest,         BiomeId::Rainforest, BiomeId::Jungle,        BiomeId::Vales,
    BiomeId::Desert,         BiomeId::Tundra,     BiomeId::Swamp,         BiomeId::MushroomGrotto,
    BiomeId::Mountains,      BiomeId::Volcanic,   BiomeId::CoralShallows, BiomeId::TropicalForest,
    BiomeId::CavernSurface,
};

// Surface amplitude factor, indexed by BiomeId.
constexpr float kAmplitudeFactors[kBiomeCount] = {
    1.0f,   // Forest
    1.0f,   // Desert
    1.3f,   // Tundra
    1.0f,   // Swamp
    1.0f,   // Cavern(surface)
    0.6f,   // Rainforest
    0.25f,  // Vales
    3.2f,   // Mountains
    0.7f,   // Jungle
    1.8f,   // Volcanic
    0.4f,   // MushroomGrotto
    0.15f,  // CoralShallows
    0.55f,  // TropicalForest
};

// Farthest a run is followed from its probe column, in steps of 32.
constexpr int kRunProbeStep = 32;
constexpr int kRunReach = 3000;

} // namespace

BiomeId BiomeAt(int x, std::uint64_t seed, float freq) {
    if (!IsUsableFrequency(freq)) freq = kDefaultBiomeNoiseFreq;
    const float scale = 2.4f / freq;
    const float n = ValueNoise1D(static_cast<float>(x) * freq * 3.7f, seed ^ kBorderJitterSalt);
    const int cell = FloorToInt(((n - 0.5f) * 0.36f * scale + static_cast<float>(x)) / scale);
    const float u = UnitValue(Fmix64(seed ^ ZeroExtend(cell) ^ kBandHashSalt));
    // u reaches exactly 1.0 for the top 128 hash values: that is band 13, folded into 12.
    const int band = std::min(static_cast<int>(u * 13.0f), kBiomeCount - 1);
    return kBandBiomes[band];
}

BiomeId BiomeAtPosition(float worldX, std::uint64_t seed, float freq) { return BiomeAt(FloorToInt(worldX), seed, freq); }

float BiomeAmplitudeFactor(BiomeId biome) { return kAmplitudeFactors[static_cast<int>(biome)]; }

BiomeRun ExtendBiomeRun(BiomeId biome, int c, std::uint64_t seed, float freq) {
    BiomeRun run{c, c};
    while (c - run.from < kRunReach && BiomeAt(run.from - kRunProbeStep, seed, freq) == biome) run.from -= kRunProbeStep;
    while (run.to - c < kRunReach && BiomeAt(run.to + kRunProbeStep, seed, freq) == biome) run.to += kRunProbeStep;
    return run;
}

std::vector<BiomeRun> FindBiomeSites(BiomeId biome, int x0, std::uint64_t seed, float biomeFreq, int radius,
                                     int maxCount, int minWidth) {
    std::vector<BiomeRun> sites;
    const auto nearFound = [&sites](int c) {
        return std::any_of(sites.begin(), sites.end(),
                           [c](const BiomeRun& run) { return run.from - 64 <= c && c <= run.to + 64; });
    };
    for (int distance = 256; distance <= radius && static_cast<int>(sites.size()) < maxCount; distance += 64) {
        for (const int side : {-1, 1}) {
            const int c = x0 + side * distance;
            if (nearFound(c) || BiomeAt(c, seed, biomeFreq) != biome) continue;
            const BiomeRun run = ExtendBiomeRun(biome, c, seed, biomeFreq);
            if (run.to - run.from < minWidth) continue;
            sites.push_back(run);
            if (static_cast<int>(sites.size()) >= maxCount) return sites;
        }
    }
    return sites;
}
