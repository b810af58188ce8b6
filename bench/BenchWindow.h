// BenchWindow: one window with its OpenGL context for the benchmarks that draw.
//
// Made on first use and kept for the whole program, with the shipped tables loaded first, so every
// benchmark of a program draws into the same context. Needs a display (run under Xvfb).
#pragma once

#include "core/Renderer.h"
#include "core/Window.h"

struct BenchWindow {
    Window window;
    Renderer renderer;
    bool ready = false;  // the window and its context came up
};

// The program's window, made at width x height (vsync off) the first time it is asked for.
BenchWindow& SharedBenchWindow(int width, int height);

// Waits until the GPU has finished what was sent, so a timing covers the drawing itself.
void FinishGl();
