// Cost of one empty frame (clear, user-interface frame, present) in a real window, vsync off.
// Run under X (Xvfb + llvmpipe in CI machines) with a 1280x720 window.
#include "core/Renderer.h"
#include "core/Window.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

namespace {

void BM_EmptyFrame(benchmark::State& state) {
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
    for (auto _ : state) {
        renderer.BeginFrame(window);
        renderer.EndFrame(window);
    }
    renderer.Shutdown();
    window.Destroy();
    SDL_Quit();
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Name("Frame/empty_1280x720")->Unit(benchmark::kMillisecond)->UseRealTime();
