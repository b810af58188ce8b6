// The front end's frames: the real start-up into a 1600 x 900 window, then the splash cinematic
// frame by frame and the main menu after it, each frame closed with a glFinish so the figure is
// the work the frame asks of the renderer. Against the 16.7 ms of a 60 Hz frame; the splash's
// first frame, which builds the backdrop world, is reported apart. Needs a display (Xvfb +
// llvmpipe in CI machines).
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
    static bool Start(Application& app) {
        app.m_GameMode = true;  // as the shipped program runs
        SDL_setenv_unsafe("ORVANE_SKIP_FRONT_END", "0", 1);
        if (!app.Initialize()) return false;
        SDL_GL_SetSwapInterval(0);  // the figure is the frame's work, not the display's rhythm
        SDL_SetWindowSize(app.m_Window.GetSDLWindow(), 1600, 900);
        SDL_SyncWindow(app.m_Window.GetSDLWindow());
        return true;
    }
    static void Frame(Application& app, float dt) {
        app.ProcessEvents();
        app.Update(dt);
        app.Render(dt);
    }
    static bool InSplash(const Application& app) { return app.m_SceneState == SceneState::Splash; }
    static int Width(const Application& app) { return app.m_Window.GetWidth(); }
    static void Close(Application& app) { app.Shutdown(); }
};

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kMenuFrames = 180;

struct FrameFigures {
    double meanMs = 0.0;
    double worstMs = 0.0;
    int frames = 0;
    void Add(double ms) {
        meanMs = (meanMs * frames + ms) / (frames + 1);
        worstMs = std::max(worstMs, ms);
        ++frames;
    }
};

double TimedFrame(Application& app, PfnGlFinish finish) {
    const auto start = std::chrono::steady_clock::now();
    ApplicationTestAccess::Frame(app, kFrameSeconds);
    if (finish) finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One process, one start-up (SDL's video does not come back after a shutdown under every X
// server): the splash runs once, so one iteration measures all of it and then the menu.
void BM_FrontEndFrames(benchmark::State& state) {
    LoadShippedContent();
    const PfnGlFinish finish = GlGetProc<PfnGlFinish>("glFinish");
    Application app;
    if (!ApplicationTestAccess::Start(app)) {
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
