// The front end's frames: the real start-up into a 1600 x 900 window, then the splash cinematic
// frame by frame and the main menu after it, each frame closed with a glFinish so the figure is
// the work the frame asks of the renderer. Against the 16.7 ms of a 60 Hz frame; the splash's
// first frame, which builds the backdrop world, is reported apart. Needs a display (Xvfb +
// llvmpipe in CI machines).
#include "bench/FrameBenchDriver.h"
#include "bench/ShippedContent.h"

#include <benchmark/benchmark.h>

namespace {

using FrameBench::FrameFigures;
using FrameBench::TimedFrame;

constexpr int kMenuFrames = 180;

// One process, one start-up (SDL's video does not come back after a shutdown under every X
// server): the splash runs once, so one iteration measures all of it and then the menu.
void BM_FrontEndFrames(benchmark::State& state) {
    LoadShippedContent();
    const PfnGlFinish finish = GlGetProc<PfnGlFinish>("glFinish");
    Application app;
    if (!ApplicationTestAccess::Start(app, false, 1600, 900)) {
        state.SkipWithError("the game did not start");
        return;
    }
    double buildFrameMs = 0.0;
    FrameFigures splash, menu;
    for (auto _ : state) {
        buildFrameMs = TimedFrame(app, finish);
        while (ApplicationTestAccess::InSplash(app) && splash.frames < 1000) splash.Add(TimedFrame(app, finish));
        for (int frame = 0; frame < kMenuFrames; ++frame) menu.Add(TimedFrame(app, finish));
        state.SetIterationTime((buildFrameMs + splash.meanMs * splash.frames + menu.meanMs * menu.frames) / 1000.0);
    }
    state.counters["splash_build_frame_ms"] = buildFrameMs;
    state.counters["splash_ms"] = splash.meanMs;
    state.counters["splash_worst_ms"] = splash.worstMs;
    state.counters["splash_frames"] = splash.frames;
    state.counters["menu_ms"] = menu.meanMs;
    state.counters["menu_worst_ms"] = menu.worstMs;
    state.counters["window_width"] = ApplicationTestAccess::Width(app);
    ApplicationTestAccess::Close(app);
}

} // namespace

BENCHMARK(BM_FrontEndFrames)->Name("Frame/front_end_1600x900")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
