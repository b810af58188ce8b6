// Weather and liquid shimmer on the GPU (Xvfb + llvmpipe on CI machines), in a 1280 x 720 window
// with vsync off at zoom 3, each run finished with glFinish: the shimmer pass with a full list of
// 48 clusters (a lake beside the player, and a shore across the view), and the weather pass with every one of the 4096 drops alive over the
// view (rain and snow). And the weather's update with a full pool on the CPU, to set against the
// 16.7 ms of a 60 Hz frame.
#include "bench/BenchWindow.h"
#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Window.h"
#include "render/DayNightCycle.h"
#include "render/LiquidRenderer.h"
#include "render/WeatherSystem.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kZoom = 3.0f;
constexpr float kViewWidth = kWidth / kZoom;
constexpr float kViewHeight = kHeight / kZoom;
// Enough drops a frame (17 x 24 = 408) that the ring is overwritten long before any drop dies.
constexpr float kFloodIntensity = 17.0f;
constexpr float kFrame = 1.0f / 60.0f;

Camera ViewCamera() {
    Camera camera;
    camera.m_X = 0.0f;
    camera.m_Y = 0.0f;
    camera.SetZoom(kZoom);
    return camera;
}

void UpdateOnce(WeatherSystem& weather, const DayNightCycle& cycle, float dt) {
    weather.Update(dt, cycle, 0.0f, 0.0f, 0.0f, kViewWidth, kViewHeight);
}

// A pool full of drops spread down the view, then shown at intensity 1: ten flooded batches, each
// step long enough that the batches spread out while the oldest is younger than the shortest life
// (0.8 s for rain, 2 s for snow), so all 4096 are alive.
void FillPool(WeatherSystem& weather, WeatherType type, const DayNightCycle& cycle) {
    weather.m_Automatic = false;
    weather.SetWeather(type, kFloodIntensity);
    const float step = type == WeatherType::Snow ? 0.19f : 0.07f;
    for (int batch = 0; batch < 11; ++batch) UpdateOnce(weather, cycle, step);
    weather.SetWeather(type, 1.0f);
}

// state.range(0): 0 a lake beside the player (clusters within 40 units), 1 a shore across the
// whole view with a row of pools below it.
void BM_LiquidPass48Clusters(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    if (!gl.ready) {
        state.SkipWithError("no GL context");
        return;
    }
    LiquidRenderer liquids;
    if (!liquids.Initialize()) {
        state.SkipWithError("shimmer program did not build");
        return;
    }
    const Camera camera = ViewCamera();
    liquids.m_Time = 3.0f;
    const bool acrossView = state.range(0) != 0;
    for (int i = 0; i < LiquidRenderer::kMaxClusters; ++i) {
        const float column = static_cast<float>(i % 24) + 0.5f;
        const float x = acrossView ? -kViewWidth / 2.0f + column * kViewWidth / 24.0f : 20.0f + column * 3.3f;
        const float y = acrossView ? (i < 24 ? 10.0f : 60.0f) : (i < 24 ? 10.0f : 16.0f);
        liquids.AddCluster(x, y, 0.4f, 0.7f, 1.0f, 0.8f, 0.35f, 1.5f);
    }
    glViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        liquids.Render(camera, gl.window);
        FinishGl();
    }
    liquids.Shutdown();
}
BENCHMARK(BM_LiquidPass48Clusters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// state.range(0): the weather kind (1 rain, 3 snow).
void BM_WeatherPassFullPool(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(kWidth, kHeight);
    if (!gl.ready) {
        state.SkipWithError("no GL context");
        return;
    }
    WeatherSystem weather;
    if (!weather.Initialize()) {
        state.SkipWithError("weather program did not build");
        return;
    }
    DayNightCycle cycle;
    FillPool(weather, WeatherSystem::KindFromNumber(static_cast<int>(state.range(0))), cycle);
    const Camera camera = ViewCamera();
    glViewport(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        weather.Render(camera, gl.window);
        FinishGl();
    }
    state.counters["drops"] = static_cast<double>(weather.CountAlive());
    weather.Shutdown();
}
BENCHMARK(BM_WeatherPassFullPool)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The rules alone: 408 spawns into a full ring and 4096 drops moved (snow adds a sine each).
void BM_WeatherUpdateFullPool(benchmark::State& state) {
    WeatherSystem weather;
    DayNightCycle cycle;
    const WeatherType type = WeatherSystem::KindFromNumber(static_cast<int>(state.range(0)));
    weather.m_Automatic = false;
    weather.SetWeather(type, kFloodIntensity);
    for (int frame = 0; frame < 60; ++frame) UpdateOnce(weather, cycle, kFrame);
    for (auto _ : state) {
        UpdateOnce(weather, cycle, kFrame);
        benchmark::ClobberMemory();
    }
    state.counters["drops"] = static_cast<double>(weather.CountAlive());
}
BENCHMARK(BM_WeatherUpdateFullPool)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
