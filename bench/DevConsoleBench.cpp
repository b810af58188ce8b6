// The developer console and its tuning window: drawing a full history (200 lines) in a real
// 1280x720 window (the target is well under 1 ms a frame), the cost of the item and material
// commands, and the water rebake of the loaded chunks that the PostFX Tuning window triggers.
// Run under X (Xvfb + llvmpipe on CI machines).
#include "bench/ShippedContent.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "editor/DevConsole.h"
#include "gameplay/CraftingSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "world/World.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>

#include <chrono>
#include <cstdio>

namespace {

struct Targets {
    Inventory inventory;
    Player player;
    CraftingSystem crafting;
    bool fly = false;
    DevConsoleTargets targets;
    Targets() {
        targets.inventory = &inventory;
        targets.player = &player;
        targets.crafting = &crafting;
        targets.flyMode = &fly;
    }
};

// One frame with the open console over 200 history lines. "draw" times only DevConsole::Draw
// (building the window's draw lists); "frame" the whole frame with the console, rasterised and
// presented, next to "empty_frame" without it.
enum class Measure { Draw, Frame, EmptyFrame };

void ConsoleFrames(benchmark::State& state, Measure measure) {
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        state.SkipWithError("SDL video could not start");
        return;
    }
    Window window;
    Renderer renderer;
    WindowConfig config;
    config.width = 1280;
    config.height = 720;
    config.vsync = false;
    if (!window.Create(config) || !renderer.Initialize(window)) {
        state.SkipWithError("no OpenGL context");
        SDL_Quit();
        return;
    }
    DevConsole console;
    Targets t;
    for (int i = 0; i < 200; ++i) {
        console.AddLog("Line " + std::to_string(i) + ": +99999 iron_ore (id 12). Teleported to (1024, -400).", i % 3 != 0);
    }
    console.Open();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.BeginFrame(window);
        const auto drawStart = std::chrono::steady_clock::now();
        if (measure != Measure::EmptyFrame) console.Draw(t.targets);
        const auto drawEnd = std::chrono::steady_clock::now();
        renderer.EndFrame(window);
        const auto end = std::chrono::steady_clock::now();
        const auto seconds = measure == Measure::Draw ? std::chrono::duration<double>(drawEnd - drawStart)
                                                      : std::chrono::duration<double>(end - start);
        state.SetIterationTime(seconds.count());
    }
    renderer.Shutdown();
    window.Destroy();
    SDL_Quit();
}

void BM_ConsoleCommand(benchmark::State& state, const char* line) {
    LoadShippedContent();
    DevConsole console;
    Targets t;
    for (auto _ : state) {
        console.ExecuteCommand(line, t.targets);
        t.inventory.Clear();
    }
}

// The rebake the PostFX Tuning window's button runs: every loaded chunk recoloured at once. The
// loaded set while playing at 1600 x 900 is about 4 x 3 chunks around the view.
void BM_RebakeLoadedWater(benchmark::State& state) {
    LoadShippedContent();
    World world;
    WorldGenSettings settings;
    auto generator = MakeCaveWorldGenerator(settings);
    CaveWorldGenerator* cave = generator.get();
    cave->EnsureCavesCarved();
    const OceanBand& band = cave->OceanBands().front();
    const int seaChunkX = (band.from + (band.to - band.from) / 2) / 256;
    world.SetGenerator(std::move(generator));
    for (int cy = -1; cy <= 1; ++cy) {
        for (int cx = seaChunkX - 2; cx <= seaChunkX + 1; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    for (auto _ : state) world.RebakeAllColors();
    state.counters["chunks"] = static_cast<double>(world.Chunks().LoadedCount());
}

} // namespace

BENCHMARK_CAPTURE(ConsoleFrames, draw, Measure::Draw)
    ->Name("DevConsole/draw_200_lines_1280x720")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(ConsoleFrames, frame, Measure::Frame)
    ->Name("DevConsole/frame_200_lines_1280x720")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(ConsoleFrames, empty, Measure::EmptyFrame)
    ->Name("DevConsole/empty_frame_1280x720")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ConsoleCommand, give, "/give liquid pump 2")
    ->Name("DevConsole/execute_give_by_name")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConsoleCommand, infinite, "/infinite materials 2")
    ->Name("DevConsole/execute_infinite_materials")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebakeLoadedWater)->Name("World/rebake_12_loaded_chunks")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Log lines stay out of the figures, and "crash_log.txt" out of the source tree.
    std::freopen("/dev/null", "w", stdout);
    LoadShippedContent();
    return RunBenchmarksOnStandardError(argc, argv);
}
