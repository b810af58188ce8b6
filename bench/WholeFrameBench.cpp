// The whole playing frame at the spawn: the real start-up into a 1280 x 720 window, the world
// built through the loading screen, then the game's update and its render pass (sky, backdrops,
// world, weather, lighting, god rays, post-processing, user interface, present) with a glFinish
// after each frame, so the figure is the work the frame asks of the renderer and not only what
// it queues. Run with post-processing on and off, against the 16.7 ms of a 60 Hz frame. Needs a
// display (Xvfb + llvmpipe in CI machines). A third arm leaves out the god rays as well.
#include "app/Application.h"
#include "bench/ShippedContent.h"
#include "core/GlApi.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

// The benchmark drives whole frames through the same door as the frame's tests.
class ApplicationTestAccess {
public:
    // Start-up as the game does it, then the splash and the loading screen until the world plays.
    static bool EnterWorldAtSpawn(Application& app) {
        app.m_GameMode = true;  // as the shipped program runs
        // Straight from the splash to the world build: the front end has its own benchmark.
        SDL_setenv_unsafe("ORVANE_SKIP_FRONT_END", "1", 1);
        if (!app.Initialize()) return false;
        SDL_GL_SetSwapInterval(0);  // the figure is the frame's work, not the display's rhythm
        SDL_SetWindowSize(app.m_Window.GetSDLWindow(), 1280, 720);
        SDL_SyncWindow(app.m_Window.GetSDLWindow());
        for (int frame = 0; frame < 20000; ++frame) {
            Frame(app, 1.0f / 60.0f);
            if (app.m_SceneState == SceneState::InGame && app.m_EditorPlayState == EditorPlayState::Playing) return true;
        }
        return false;
    }
    static void Frame(Application& app, float dt) {
        app.ProcessEvents();
        app.Update(dt);
        app.Render(dt);
    }
    static void SetPostProcessing(Application& app, bool on) { app.m_PostProcess.SetEnabled(on); }
    static void SetGodRays(Application& app, bool on) { app.m_GodRays.m_Enabled = on; }
    static int Width(const Application& app) { return app.m_Window.GetWidth(); }
    static void Close(Application& app) { app.Shutdown(); }
};

namespace {

constexpr int kMeasuredFrames = 180;

// Mean milliseconds of one frame over kMeasuredFrames, each closed with a glFinish, and the worst.
struct FrameFigures {
    double meanMs = 0.0;
    double worstMs = 0.0;
};

FrameFigures MeasureFrames(Application& app, PfnGlFinish finish) {
    FrameFigures figures;
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        ApplicationTestAccess::Frame(app, 1.0f / 60.0f);
        if (finish) finish();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        figures.meanMs += took.count() / kMeasuredFrames;
        figures.worstMs = std::max(figures.worstMs, took.count());
    }
    return figures;
}

// One process, one start-up (SDL's video does not come back after a shutdown under every X
// server): both arms are measured in the one run and reported as counters.
void BM_WholeFrameAtSpawn(benchmark::State& state) {
    LoadShippedContent();
    const PfnGlFinish finish = GlGetProc<PfnGlFinish>("glFinish");
    Application app;
    if (!ApplicationTestAccess::EnterWorldAtSpawn(app)) {
        state.SkipWithError("the world at the spawn was not entered");
        return;
    }
    // Let the chunks around the spawn stream in and the backdrops settle before measuring.
    for (int frame = 0; frame < 120; ++frame) ApplicationTestAccess::Frame(app, 1.0f / 60.0f);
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
