// Start-up cost of the interface art under the real GL driver (llvmpipe under Xvfb here): the icon
// atlas probing all 256 ids, the skin's sheet and the six radar strips, loaded from the shipped
// data/ folder and released again each iteration. The game's budget for the three is 50 ms.
#include "bench/BenchWindow.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "ui/ItemIconAtlas.h"
#include "ui/LurrinUI.h"
#include "ui/RadarIcons.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kData = std::string(ORVANE_SOURCE_DIR) + "/data";

void BM_IconAtlas(benchmark::State& state) {
    if (!SharedBenchWindow(320, 240).ready) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        ItemIconAtlas::Initialize(kData);
        state.PauseTiming();
        ItemIconAtlas::Shutdown();
        state.ResumeTiming();
    }
}

void BM_Skin(benchmark::State& state) {
    if (!SharedBenchWindow(320, 240).ready) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        LurrinUI::Load(kData);
        state.PauseTiming();
        LurrinUI::Unload();
        state.ResumeTiming();
    }
}

void BM_RadarIcons(benchmark::State& state) {
    if (!SharedBenchWindow(320, 240).ready) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        RadarIcons::Load(kData);
        state.PauseTiming();
        RadarIcons::Unload();
        state.ResumeTiming();
    }
}

// The three in start-up order, as Application::Initialize runs them.
void BM_AllThree(benchmark::State& state) {
    if (!SharedBenchWindow(320, 240).ready) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        ItemIconAtlas::Initialize(kData);
        LurrinUI::Load(kData);
        RadarIcons::Load(kData);
        state.PauseTiming();
        ItemIconAtlas::Shutdown();
        LurrinUI::Unload();
        RadarIcons::Unload();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_IconAtlas)->Name("UiArtLoad/icon_atlas_256_probes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skin)->Name("UiArtLoad/skin_sheet")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadarIcons)->Name("UiArtLoad/radar_strips")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllThree)->Name("UiArtLoad/all_three")->Unit(benchmark::kMillisecond);
