// HeadlessImGui: a Dear ImGui context without a window or GPU, for tests of what code adds to draw
// lists. Frames are opened and closed by hand; the font atlas is built on the CPU.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

class HeadlessImGui {
public:
    explicit HeadlessImGui(float width = 1280.0f, float height = 720.0f);
    ~HeadlessImGui();
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    // Opens a frame that advances Dear ImGui's clock by dt seconds.
    void NewFrame(float dt = 1.0f / 60.0f);
    void EndFrame();

    // Begins a plain window at (x, y) of the given size (call End() yourself).
    void BeginWindow(const char* name, ImVec2 pos, ImVec2 size);

    // Moves the mouse and sets the left button for the next frame.
    void SetMouse(ImVec2 pos, bool leftDown);

    // Starts recording the text of every item drawn, until TakeText().
    void StartTextCapture();
    std::string TakeText();
};

// One textured or plain quad as ImDrawList::PrimRectUV/PrimRect adds it (four vertices).
struct DrawnQuad {
    ImVec2 min, max;
    ImVec2 uvMin, uvMax;
    ImU32 colour = 0;
};

// The quads among vertices [first, end) of a draw list, read four vertices at a time.
std::vector<DrawnQuad> QuadsFrom(const ImDrawList* drawList, int firstVertex);
