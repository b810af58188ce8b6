// BenchWindow: the shared window, context and GL finish of the drawing benchmarks.
#include "bench/BenchWindow.h"

#include "bench/ShippedContent.h"
#include "core/GlApi.h"

#include <SDL3/SDL.h>

BenchWindow& SharedBenchWindow(int width, int height) {
    static BenchWindow context;
    // The lambda runs once per program, so the first caller's width and height fix the window and
    // later sizes are ignored.
    static const bool started = [&] {
        LoadShippedContent();
        // On failure ready stays false, which the drawing benchmarks check before running.
        if (!SDL_Init(SDL_INIT_VIDEO)) return false;
        WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;
        context.ready = context.window.Create(config) && context.renderer.Initialize(context.window);
        return context.ready;
    }();
    (void)started;
    return context;
}

void FinishGl() {
    // Looked up once; a missing entry point makes this a no-op.
    static const auto finish = GlGetProc<PfnGlFinish>("glFinish");
    if (finish) finish();
}
