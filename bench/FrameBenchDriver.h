// FrameBenchDriver: whole frames of the real game for the frame benchmarks: start-up into a window
// of a given size, one frame as the main loop runs it, and the timing of frames closed with a
// glFinish, so a figure is the work the frame asks of the renderer and not only what it queues.
#pragma once

#include "app/Application.h"
#include "core/GlApi.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>

// The benchmarks drive whole frames through the same door as the frame's tests.
class ApplicationTestAccess {
public:
    // Start-up as the shipped program does it, into a width x height window without vertical
    // sync (the figure is the frame's work, not the display's rhythm). skipFrontEnd sends the
    // splash straight to the world build.
    static bool Start(Application& app, bool skipFrontEnd, int width, int height) {
        app.m_GameMode = true;
        SDL_setenv_unsafe("ORVANE_SKIP_FRONT_END", skipFrontEnd ? "1" : "0", 1);
        if (!app.Initialize()) return false;
        SDL_GL_SetSwapInterval(0);
        SDL_SetWindowSize(app.m_Window.GetSDLWindow(), width, height);
        SDL_SyncWindow(app.m_Window.GetSDLWindow());
        return true;
    }
    static void Frame(Application& app, float dt) {
        app.ProcessEvents();
        app.Update(dt);
        app.Render(dt);
    }
    static bool InSplash(const Application& app) { return app.m_SceneState == SceneState::Splash; }
    static bool Playing(const Application& app) {
        return app.m_SceneState == SceneState::InGame && app.m_EditorPlayState == EditorPlayState::Playing;
    }
    static void SetPostProcessing(Application& app, bool on) { app.m_PostProcess.SetEnabled(on); }
    static void SetGodRays(Application& app, bool on) { app.m_GodRays.m_Enabled = on; }
    static int Width(const Application& app) { return app.m_Window.GetWidth(); }
    static void Close(Application& app) { app.Shutdown(); }
};

namespace FrameBench {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The mean and the worst of the frames added so far, in milliseconds.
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

// One frame of kFrameSeconds, closed with finish when the driver has it; its milliseconds.
inline double TimedFrame(Application& app, PfnGlFinish finish) {
    const auto start = std::chrono::steady_clock::now();
    ApplicationTestAccess::Frame(app, kFrameSeconds);
    if (finish) finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace FrameBench
