// The post-processing pass on the GPU (Xvfb + llvmpipe on CI machines) in a 1280 x 720 window with
// vsync off, each run finished with glFinish: the redirect and composite alone around an empty
// frame (bright pass, two blur pairs at half size, the composite with sharpen, grade and vignette),
// with the default two blur iterations and with none, and the one-off rebuild of the framebuffers
// when the window size changes. To set against the 16.7 ms of a 60 Hz frame.
#include "bench/BenchWindow.h"
#include "core/GlApi.h"
#include "render/PostProcessSystem.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The system, built once in the shared window.
PostProcessSystem* System() {
    static PostProcessSystem system;
    static const bool built = SharedBenchWindow(kWidth, kHeight).ready && system.Initialize();
    return built ? &system : nullptr;
}

// state.range(0): blur iterations.
void BM_PostProcessPass(benchmark::State& state) {
    PostProcessSystem* post = System();
    if (!post) {
        state.SkipWithError("no GL context or no post-processing");
        return;
    }
    post->SetBlurIterations(static_cast<int>(state.range(0)));
    post->UpdateGrade(1.0f, 0, 0.0f);
    for (auto _ : state) {
        post->BeginFrame(kWidth, kHeight);
        post->EndFrame(kWidth, kHeight);
        FinishGl();
    }
    post->SetBlurIterations(2);
}
BENCHMARK(BM_PostProcessPass)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// A resize every run: the three images released and made again, then one pass.
void BM_PostProcessResize(benchmark::State& state) {
    PostProcessSystem* post = System();
    if (!post) {
        state.SkipWithError("no GL context or no post-processing");
        return;
    }
    int width = kWidth;
    for (auto _ : state) {
        width = width == kWidth ? kWidth - 2 : kWidth;
        post->BeginFrame(width, kHeight);
        post->EndFrame(width, kHeight);
        FinishGl();
    }
}
BENCHMARK(BM_PostProcessResize)->Unit(benchmark::kMillisecond);

} // namespace
