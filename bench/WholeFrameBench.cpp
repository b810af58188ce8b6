// The whole playing frame at the spawn: the real start-up into a 1280 x 720 window, the world
// built through the loading screen, then the game's update and its render pass (sky, backdrops,
// world, weather, lighting, god rays, post-processing, user interface, present) with a glFinish
// after each frame, so the figure is the work the frame asks of the renderer and not only what
// it queues. Run with post-processing on and off, against the 16.7 ms of a 60 Hz frame. Needs a
// display (Xvfb + llvmpipe in CI machines). A third arm leaves out the god rays as well.
#include "bench/FrameBenchDriver.h"
#include "bench/ShippedContent.h"

#include <benchmark/benchmark.h>

namespace {

using FrameBench::FrameFigures;

constexpr int kMeasuredFrames = 180;

// Start-up, then the splash and the loading screen until the world plays (the front end has
// its own benchmark, so the splash hands straight over to the world build).
bool EnterWorldAtSpawn(Application& app) {
    if (!ApplicationTestAccess::Start(app, true, 1280, 720)) return false;
    for (int frame = 0; frame < 20000; ++frame) {
        ApplicationTestAccess::Frame(app, FrameBench::kFrameSeconds);
        if (ApplicationTestAccess::Playing(app)) return true;
    }
    return false;
}

// kMeasuredFrames frames, each closed with a glFinish: their mean and the worst.
FrameFigures MeasureFrames(Application& app, PfnGlFinish finish) {
    FrameFigures figures;
    for (int frame = 0; frame < kMeasuredFrames; ++frame) figures.Add(FrameBench::TimedFrame(app, finish));
    return figures;
}

// One process, one start-up (SDL's video does not come back after a shutdown under every X
// server): both arms are measured in the one run and reported as counters.
void BM_WholeFrameAtSpawn(benchmark::State& state) {
    LoadShippedContent();
    const PfnGlFinish finish = GlGetProc<PfnGlFinish>("glFinish");
    Application app;
    if (!EnterWorldAtSpawn(app)) {
        state.SkipWithError("the world at the spawn was not entered");
        return;
    }
    // Let the chunks around the spawn stream in and the backdrops settle before measuring.
    for (int frame = 0; frame < 120; ++frame) ApplicationTestAccess::Frame(app, FrameBench::kFrameSeconds);
    FrameFigures on, off, bare;
    for (auto _ : state) {
        ApplicationTestAccess::SetPostProcessing(app, true);
        on = MeasureFrames(app, finish);
        ApplicationTestAccess::SetPostProcessing(app, false);
        off = MeasureFrames(app, finish);
        // And without the god rays too, to show what the costliest pass leaves.
        ApplicationTestAccess::SetGodRays(app, false);
        bare = MeasureFrames(app, finish);
        ApplicationTestAccess::SetGodRays(app, true);
        state.SetIterationTime((on.meanMs + off.meanMs + bare.meanMs) * kMeasuredFrames / 1000.0);
    }
    state.counters["postfx_on_ms"] = on.meanMs;
    state.counters["postfx_on_worst_ms"] = on.worstMs;
    state.counters["postfx_off_ms"] = off.meanMs;
    state.counters["postfx_off_worst_ms"] = off.worstMs;
    state.counters["no_postfx_no_god_rays_ms"] = bare.meanMs;
    state.counters["window_width"] = ApplicationTestAccess::Width(app);
    ApplicationTestAccess::Close(app);
}

} // namespace

BENCHMARK(BM_WholeFrameAtSpawn)->Name("Frame/whole_frame_at_spawn")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
