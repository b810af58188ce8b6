// Vegetation and cave decorations: how long a chunk of each surface biome (and of the deep caves)
// takes to generate, and how much of that the tree pass and the cave decorations take.
//
// GenerateChunk is timed whole. The two passes cannot be stopped inside it, so each is then timed
// again on the finished chunk: the tree pass with a fresh copy of the chunk's stream over the same
// ground (close to its share inside GenerateChunk), the decorations over the finished caves (a
// lower bound: cells they hollowed are skipped the second time). Counters: median_ms of
// GenerateChunk, trees_ms and decorations_ms (medians), and each pass's share of median_ms.
#include "bench/ShippedContent.h"
#include "world/WorldChunk.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/ValueNoise.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using ChunkList = std::vector<std::pair<int, int>>;

constexpr int kSize = WorldChunk::kSize;
constexpr int kChunksPerBiome = 6;

const char* const kBiomeNames[kBiomeCount] = {"Forest",  "Desert",   "Tundra", "Swamp",   "CavernSurface",
                                              "Rainforest", "Vales", "Mountains", "Jungle", "Volcanic",
                                              "MushroomGrotto", "CoralShallows", "TropicalForest"};

CaveWorldGenerator& CarvedGenerator() {
    static CaveWorldGenerator generator{WorldGenSettings{}};
    generator.EnsureCavesCarved();
    return generator;
}

// Chunks of seed 42 whose columns nearly all belong to `biome` and whose surface lies within one
// chunk row, nearest the spawn first.
ChunkList BiomeChunks(BiomeId biome) {
    const CaveWorldGenerator& g = CarvedGenerator();
    ChunkList chunks;
    for (int distance = 0; distance < 900 && static_cast<int>(chunks.size()) < kChunksPerBiome; ++distance) {
        for (const int cx : {distance, -distance - 1}) {
            if (g.ColumnBiome(cx * kSize + kSize / 2) != biome) continue;
            int matching = 0;
            int highest = 1 << 30;
            int lowest = -(1 << 30);
            for (int x = cx * kSize; x < (cx + 1) * kSize; ++x) {
                matching += g.ColumnBiome(x) == biome;
                highest = std::min(highest, g.SurfaceHeight(x) + 1);
                lowest = std::max(lowest, g.SurfaceHeight(x) + 1);
            }
            if (matching < 230 || FloorDiv(highest, kSize) != FloorDiv(lowest, kSize)) continue;
            chunks.emplace_back(cx, FloorDiv(highest, kSize));
            if (static_cast<int>(chunks.size()) == kChunksPerBiome) break;
        }
    }
    return chunks;
}

ChunkList CaveChunks() {
    ChunkList chunks;
    for (int cx = -8; cx < 8; ++cx) chunks.emplace_back(cx, 3);
    return chunks;
}

double Median(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GenerateWithPasses(benchmark::State& state, const ChunkList& chunks) {
    CaveWorldGenerator& g = CarvedGenerator();
    std::vector<double> whole, trees, decorations;
    for (auto _ : state) {
        for (const auto& [cx, cy] : chunks) {
            state.PauseTiming();
            WorldChunk chunk(cx, cy);
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            g.GenerateChunk(chunk);
            whole.push_back(MillisSince(start));

            state.PauseTiming();
            int surface[kSize];
            BiomeId biome[kSize];
            for (int x = 0; x < kSize; ++x) {
                surface[x] = g.SurfaceHeight(cx * kSize + x);
                biome[x] = g.ColumnBiome(cx * kSize + x);
            }
            Pcg32Rng rng;
            rng.Seed(g.Settings().seed ^ ((ZeroExtend(cx) << 32) | ZeroExtend(cy)), 99);
            start = std::chrono::steady_clock::now();
            g.PlaceTrees(chunk, rng, surface, biome);
            trees.push_back(MillisSince(start));
            start = std::chrono::steady_clock::now();
            g.PlaceCaveDecorations(chunk, surface);
            decorations.push_back(MillisSince(start));
            state.ResumeTiming();
        }
    }
    const double median = Median(whole);
    state.counters["median_ms"] = median;
    state.counters["trees_ms"] = Median(trees);
    state.counters["decorations_ms"] = Median(decorations);
    state.counters["trees_share"] = Median(trees) / median;
    state.counters["decorations_share"] = Median(decorations) / median;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chunks.size()));
}

} // namespace

int main(int argc, char** argv) {
    // Log lines stay out of the figures, and "crash_log.txt" out of the source tree.
    std::freopen("/dev/null", "w", stdout);
    LoadShippedContent();

    for (int b = 0; b < kBiomeCount; ++b) {
        const ChunkList chunks = BiomeChunks(static_cast<BiomeId>(b));
        if (chunks.empty()) continue;
        benchmark::RegisterBenchmark((std::string("GenerateChunk/") + kBiomeNames[b]).c_str(),
                                     [chunks](benchmark::State& state) { GenerateWithPasses(state, chunks); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    const ChunkList caves = CaveChunks();
    benchmark::RegisterBenchmark("GenerateChunk/deep_caves",
                                 [caves](benchmark::State& state) { GenerateWithPasses(state, caves); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);

    return RunBenchmarksOnStandardError(argc, argv);
}
