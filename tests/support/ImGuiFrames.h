// ImGuiFrames: user-interface frames driven by a test, with input the test chooses.
//
// Each frame starts the back ends like Renderer::BeginFrame and then queues the test's input,
// after the platform back end's own, so the test's mouse position and keys win. Needs the context
// of a GlTestContext.
#pragma once

#include <functional>

#include <imgui.h>

namespace ImGuiFrames {

// One frame: input (may be empty) is queued, then draw runs between the frame's begin and end.
void Run(const std::function<void(ImGuiIO&)>& input, const std::function<void()>& draw);

// A few frames without input, so that queued requests (focus, scrolling) settle.
void Settle(const std::function<void()>& draw, int frames = 3);

// A key pressed in one frame and released in the next.
void PressKey(ImGuiKey key, const std::function<void()>& draw);

// Characters typed, one frame each.
void Type(const char* text, const std::function<void()>& draw);

// A left click at (x, y): move there, press, release.
void Click(float x, float y, const std::function<void()>& draw, bool ctrl = false);

} // namespace ImGuiFrames
