// The backdrop pass on the GPU (Xvfb + llvmpipe on CI machines) in a 1280 x 720 window with vsync
// off, each run finished with glFinish, with the shipped pictures at noon: one surface set alone,
// and halfway through the cross-fade from the forest into the desert (both sets drawn, six layers
// and two hazes), to set against the 16.7 ms of a 60 Hz frame.
#include "bench/BenchWindow.h"
#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/BackgroundRenderer.h"
#include "render/DayNightCycle.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// state.range(0): 1 to stop halfway through a fade into the desert, 0 for the forest alone.
void BM_BackdropPass(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    static BackgroundRenderer backdrop;
    // Straight from the source tree: the shared scratch folder's data link may be another tree's.
    backdrop.SetPictureDirectory(ORVANE_SOURCE_DIR "/data/textures/backdrops/");
    if (!gl.ready || !backdrop.Initialize()) {
        state.SkipWithError("no GL context");
        return;
    }
    const bool fading = state.range(0) != 0;
    DayNightCycle cycle;
    cycle.SetTime(0.5f);
    Camera camera;
    camera.m_X = 300.0f;
    camera.m_Y = -40.0f;  // just above the ground line, as when walking
    camera.m_PixelScale = 2.0f;
    const float surfaceY = 0.0f;
    const float depth = -2.0f;
    glViewport(0, 0, kWidth, kHeight);
    backdrop.Render(camera, gl.window, surfaceY, cycle, 0, depth, 0.0f);
    if (fading) backdrop.Render(camera, gl.window, surfaceY, cycle, 1, depth, 1.0f);  // blend 0.5
    const std::uint8_t biome = fading ? 1 : 0;
    for (auto _ : state) {
        backdrop.Render(camera, gl.window, surfaceY, cycle, biome, depth, 0.0f);  // dt 0 holds the mix
        FinishGl();
    }
    state.counters["blend"] = backdrop.GetBlend();
    backdrop.Shutdown();
}
BENCHMARK(BM_BackdropPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
