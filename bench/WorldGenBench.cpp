// World generation costs: building a cave generator, the surface and biome of a column, fractal
// noise, carving the caves of a world, generating chunks of each kind (median and worst) and the
// chunks one worker thread delivers per second.
//
// The generator logs to standard output, so the logger's console copy goes to /dev/null and the
// figures are printed on standard error. Chunks are built with the shipped tables and tiles.
#include "bench/ShippedContent.h"
#include "core/Logger.h"
#include "world/ChunkStore.h"
#include "world/WorldChunk.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/ValueNoise.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace {

const CaveWorldGenerator& SharedGenerator() {
    static const CaveWorldGenerator generator{WorldGenSettings{}};
    return generator;
}

// The seed-42 world with its caves carved, for the chunk benchmarks.
CaveWorldGenerator& CarvedGenerator() {
    static CaveWorldGenerator generator{WorldGenSettings{}};
    generator.EnsureCavesCarved();
    return generator;
}

using ChunkList = std::vector<std::pair<int, int>>;

// Sixteen chunks of each kind in the seed-42 world.
ChunkList SurfaceChunks() {
    ChunkList chunks;
    for (int cx = 2; cx < 18; ++cx) chunks.emplace_back(cx, CarvedGenerator().SurfaceHeight(cx * 256 + 128) >> 8);
    return chunks;
}
ChunkList ChunkRow(int firstCx, int cy) {
    ChunkList chunks;
    for (int cx = firstCx; cx < firstCx + 16; ++cx) chunks.emplace_back(cx, cy);
    return chunks;
}
ChunkList DeepChunks() { return ChunkRow(-8, 4); }
ChunkList OceanChunks() {  // the widest ocean, from the sea surface down to the trench
    ChunkList chunks;
    for (int cx = -11; cx < -3; ++cx) chunks.insert(chunks.end(), {{cx, 0}, {cx, 2}});
    return chunks;
}
ChunkList SkyChunks() { return ChunkRow(-8, -3); }  // below the space line
ChunkList SpaceChunks() { return ChunkRow(2, -15); }  // an asteroid among them

void BM_CarveCaves(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto generator = std::make_unique<CaveWorldGenerator>(WorldGenSettings{});
        state.ResumeTiming();
        generator->EnsureCavesCarved();
        state.PauseTiming();
        generator.reset();
        state.ResumeTiming();
    }
}

// GenerateChunk alone (the chunk is built outside the clock), every chunk of the list each
// iteration; reports the median and the worst single chunk.
void GenerateChunks(benchmark::State& state, ChunkList (*list)()) {
    LoadShippedContent();
    CaveWorldGenerator& generator = CarvedGenerator();
    const ChunkList chunks = list();
    std::vector<double> millis;
    millis.reserve(chunks.size() * 64);
    for (auto _ : state) {
        for (const auto& [cx, cy] : chunks) {
            state.PauseTiming();
            WorldChunk chunk(cx, cy);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            generator.GenerateChunk(chunk);
            const auto elapsed = std::chrono::steady_clock::now() - start;
            millis.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        }
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["worst_ms"] = millis.back();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chunks.size()));
}

// Chunks requested from one worker thread and integrated by the main thread, as during play.
void BM_WorkerThroughput(benchmark::State& state) {
    LoadShippedContent();
    CarvedGenerator();
    ChunkList chunks;
    for (int cy = -1; cy < 3; ++cy) {
        for (int cx = -8; cx < 8; ++cx) chunks.emplace_back(cx, cy);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ChunkStore>();
        auto generator = MakeCaveWorldGenerator(WorldGenSettings{});
        generator->EnsureCavesCarved();
        std::unique_ptr<WorldGenerator> handed = std::move(generator);
        store->SetGenerator(handed);
        state.ResumeTiming();
        for (const auto& [cx, cy] : chunks) store->RequestChunk(cx, cy);
        std::size_t arrived = 0;
        while (arrived < chunks.size()) {
            arrived += store->IntegrateReadyChunks().size();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chunks.size()));
}

void BM_Construct(benchmark::State& state) {
    const WorldGenSettings settings;
    for (auto _ : state) {
        CaveWorldGenerator generator(settings);
        benchmark::DoNotOptimize(generator.m_SporeMotherX);
    }
}

// Walks the columns of the carve grid, as chunk generation does column by column.
void BM_SurfaceHeight(benchmark::State& state) {
    const CaveWorldGenerator& generator = SharedGenerator();
    int x = CaveWorldGenerator::kGridMinX;
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.SurfaceHeight(x));
        if (++x >= CaveWorldGenerator::kGridMinX + CaveWorldGenerator::GRID_W) x = CaveWorldGenerator::kGridMinX;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BiomeAt(benchmark::State& state) {
    int x = CaveWorldGenerator::kGridMinX;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BiomeAt(x, 42, kDefaultBiomeNoiseFreq));
        if (++x >= CaveWorldGenerator::kGridMinX + CaveWorldGenerator::GRID_W) x = CaveWorldGenerator::kGridMinX;
    }
    state.SetItemsProcessed(state.iterations());
}

// One sample per cell of a 256 x 256 chunk at the cave decorations' scale.
void BM_FractalNoise2D(benchmark::State& state) {
    for (auto _ : state) {
        float sum = 0.0f;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) sum += FractalNoise2D(static_cast<float>(x) * 0.05f, static_cast<float>(y) * 0.05f, 42);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}

} // namespace

BENCHMARK(BM_Construct)->Name("CaveWorldGenerator/construct")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceHeight)->Name("CaveWorldGenerator/SurfaceHeight");
BENCHMARK(BM_BiomeAt)->Name("BiomeAt");
BENCHMARK(BM_FractalNoise2D)->Name("FractalNoise2D/chunk")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarveCaves)->Name("CaveWorldGenerator/carve_caves")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(GenerateChunks, surface, SurfaceChunks)->Name("GenerateChunk/surface")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateChunks, deep, DeepChunks)->Name("GenerateChunk/deep")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateChunks, ocean, OceanChunks)->Name("GenerateChunk/ocean")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateChunks, sky, SkyChunks)->Name("GenerateChunk/sky")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateChunks, space, SpaceChunks)->Name("GenerateChunk/space")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerThroughput)->Name("ChunkStore/worker_64_chunks")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Log lines stay out of the figures, and "crash_log.txt" out of the source tree.
    std::freopen("/dev/null", "w", stdout);
    LoadShippedContent();

    return RunBenchmarksOnStandardError(argc, argv);
}
