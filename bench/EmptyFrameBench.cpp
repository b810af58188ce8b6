// Cost of one empty frame (clear, user-interface frame, present) in a real window, vsync off.
// Run under X (Xvfb + llvmpipe in CI machines) with a 1280x720 window, and with the game's own
// 1600x900 window and swap interval; the worst and the 99th-percentile frame show how much the
// present alone stalls now and then, with no game in the frame at all.
#include "core/Renderer.h"
#include "core/Window.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void BM_EmptyFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool vsync = state.range(2) != 0;
    // Started once for the process: video does not come back after SDL_Quit under every X server.
    static const bool sdlStarted = SDL_Init(SDL_INIT_VIDEO);
    if (!sdlStarted) {
        state.SkipWithError("SDL video could not start");
        return;
    }
    Window window;
    Renderer renderer;
    WindowConfig config;
    config.width = width;
    config.height = height;
    config.vsync = vsync;
    if (!window.Create(config) || !renderer.Initialize(window)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.BeginFrame(window);
        renderer.EndFrame(window);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
    state.counters["worst_ms"] = millis.back();
    renderer.Shutdown();
    window.Destroy();
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Name("Frame/empty")->Args({1280, 720, 0})->Args({1600, 900, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
