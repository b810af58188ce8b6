// The sky pass on the GPU (Xvfb + llvmpipe on CI machines) in a 1280 x 720 window with vsync off,
// each run finished with glFinish: at noon (gradient, sun and its halos), at midnight (the 220 stars
// re-specified and the moon) and in space (stars, veil and nebulae), to set against the 16.7 ms of
// a 60 Hz frame.
#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "render/DayNightCycle.h"
#include "render/SkyRenderer.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Context {
    Window window;
    Renderer renderer;
    SkyRenderer sky;
    bool ready = false;
};

Context& Gl() {
    static Context context;
    static const bool started = [] {
        if (!SDL_Init(SDL_INIT_VIDEO)) return false;
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        context.ready = context.window.Create(config) && context.renderer.Initialize(context.window) &&
                        context.sky.Initialize();
        return context.ready;
    }();
    (void)started;
    return context;
}

void Finish() {
    static const auto finish = GlGetProc<PfnGlFinish>("glFinish");
    if (finish) finish();
}

// state.range(0): time of day in thousandths; state.range(1): space blend in hundredths.
void BM_SkyPass(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.ready) {
        state.SkipWithError("no GL context");
        return;
    }
    DayNightCycle cycle;
    cycle.SetTime(static_cast<float>(state.range(0)) / 1000.0f);
    const float spaceBlend = static_cast<float>(state.range(1)) / 100.0f;
    Camera camera;
    camera.m_Y = 0.0f;
    const float surfaceY = 100.0f;  // the ground line in the lower half of the screen
    glViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        gl.sky.Render(camera, gl.window, surfaceY, cycle, spaceBlend);
        Finish();
    }
}
BENCHMARK(BM_SkyPass)->Args({500, 0})->Args({0, 0})->Args({500, 100})->Unit(benchmark::kMillisecond);

} // namespace
