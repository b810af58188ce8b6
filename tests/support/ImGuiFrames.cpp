/*
 * Drives frames of a real ImGui context through the SDL3 and OpenGL3 back ends, one full render
 * per Run. Each helper spreads an action over separate frames so the interface sees every state
 * change.
 */
#include "tests/support/ImGuiFrames.h"

#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>

namespace ImGuiFrames {

void Run(const std::function<void(ImGuiIO&)>& input, const std::function<void()>& draw) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    // Input is queued after the back ends' NewFrame calls, so it comes after whatever the platform
    // reported.
    if (input) input(ImGui::GetIO());
    ImGui::NewFrame();
    draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Settle(const std::function<void()>& draw, int frames) {
    for (int i = 0; i < frames; ++i) Run(nullptr, draw);
}

void PressKey(ImGuiKey key, const std::function<void()>& draw) {
    // Press and release go in separate frames, so the key is seen down for one frame.
    Run([key](ImGuiIO& io) { io.AddKeyEvent(key, true); }, draw);
    Run([key](ImGuiIO& io) { io.AddKeyEvent(key, false); }, draw);
}

void Type(const char* text, const std::function<void()>& draw) {
    for (const char* c = text; *c; ++c) {
        // Cast through unsigned char, so bytes of 128 or more are not sign-extended.
        const unsigned int character = static_cast<unsigned char>(*c);
        Run([character](ImGuiIO& io) { io.AddInputCharacter(character); }, draw);
    }
}

void Click(float x, float y, const std::function<void()>& draw, bool ctrl) {
    // Three frames: move (with Ctrl down), press, release. The position is repeated each frame so
    // the real pointer never wins.
    Run([x, y, ctrl](ImGuiIO& io) {
        io.AddMousePosEvent(x, y);
        if (ctrl) io.AddKeyEvent(ImGuiMod_Ctrl, true);
    }, draw);
    // The platform back end reports the real pointer every frame: the test's place goes after it.
    Run([x, y](ImGuiIO& io) {
        io.AddMousePosEvent(x, y);
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    }, draw);
    Run([x, y, ctrl](ImGuiIO& io) {
        io.AddMousePosEvent(x, y);
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
        if (ctrl) io.AddKeyEvent(ImGuiMod_Ctrl, false);
    }, draw);
}

} // namespace ImGuiFrames
