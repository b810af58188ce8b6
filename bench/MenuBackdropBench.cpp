// The front end's backdrop: building the menu backdrop world (it stalls the frame that asks for
// it; the budget is 250 ms in all), with its eight chunk generations measured apart, and the
// update of one splash frame across the whole cinematic.
//
// Built with the shipped tables over the seed-42 cave world, its caves carved before timing starts
// (a world that is played has carved them long before). The logger's console copy goes to
// /dev/null and the figures to standard error.
#include "audio/SFXManager.h"
#include "bench/ShippedContent.h"
#include "core/Camera.h"
#include "creatures/AnimalSystem.h"
#include "gameplay/DropSystem.h"
#include "gameplay/Player.h"
#include "render/ParticleSystem.h"
#include "ui/MenuBackdropWorld.h"
#include "ui/SplashCinematic.h"
#include "world/CellSimulation.h"
#include "world/World.h"
#include "worldgen/CaveWorldGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The Application's systems the backdrop lives in.
struct BackdropSystems {
    World world;
    Camera camera;
    Player player;
    AnimalSystem animals;
    ParticleSystem particles;
    DropSystem drops;
    CellSimulation cells;
    SFXManager sfx;
    MenuBackdropWorld backdrop{
        MenuBackdropSystems{&world, &camera, &player, &animals, &particles, &drops, &cells, &sfx}};

    explicit BackdropSystems(bool generated) {
        if (!generated) return;
        auto generator = MakeCaveWorldGenerator(WorldGenSettings{});
        generator->EnsureCavesCarved();
        world.SetGenerator(std::move(generator));
    }
};

void BM_BuildMenuBackdropWorld(benchmark::State& state) {
    BackdropSystems systems(state.range(0) != 0);
    for (auto _ : state) systems.backdrop.Build(true);
}

// The eight chunk generations alone: what the build costs beyond its own rules.
void BM_EightChunkGenerations(benchmark::State& state) {
    BackdropSystems systems(true);
    for (auto _ : state) {
        systems.world.Chunks().Clear();
        for (int cy = -1; cy <= 0; ++cy) {
            for (int cx = -2; cx <= 1; ++cx) benchmark::DoNotOptimize(systems.world.Chunks().GetOrCreateChunk(cx, cy));
        }
    }
}

// One 60 Hz frame of the cinematic's update, averaged over the whole 5.4 s (the first frame builds
// the backdrop and is measured by the build above, so it is left out).
void BM_SplashFrameUpdate(benchmark::State& state) {
    BackdropSystems systems(true);
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SplashCinematic splash;
        splash.Update(systems.backdrop, 1.0f / 60.0f, false);
        state.ResumeTiming();
        while (!splash.Finished()) {
            splash.Update(systems.backdrop, 1.0f / 60.0f, false);
            ++frames;
        }
    }
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_BuildMenuBackdropWorld)->Arg(1)->Name("BuildMenuBackdropWorld/with_generation")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMenuBackdropWorld)->Arg(0)->Name("BuildMenuBackdropWorld/rules_only")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightChunkGenerations)->Name("BuildMenuBackdropWorld/eight_chunk_generations")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplashFrameUpdate)->Name("SplashCinematic/whole_cinematic_60hz")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::freopen("/dev/null", "w", stdout);
    LoadShippedContent();
    return RunBenchmarksOnStandardError(argc, argv);
}
