// World generation costs: building a cave generator, the surface and biome of a column, fractal noise.
//
// The generator logs to standard output, so the logger's console copy goes to /dev/null and the
// figures are printed on standard error.
#include "app/Logger.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/ValueNoise.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

const CaveWorldGenerator& SharedGenerator() {
    static const CaveWorldGenerator generator{WorldGenSettings{}};
    return generator;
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

int main(int argc, char** argv) {
    // Log lines (and "crash_log.txt") stay out of the figures and out of the working folder.
    std::freopen("/dev/null", "w", stdout);
    const auto dir = std::filesystem::temp_directory_path() / "orvane-worldgen-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
