/*
 * Wraps one Dear ImGui context, created in the constructor and destroyed in the destructor, with
 * no platform or renderer back end. Tests open frames with NewFrame, add widgets, and close frames
 * with EndFrame, which builds the draw data. Text capture routes ImGui's clipboard logging into a
 * file-scope string.
 */
#include "tests/support/HeadlessImGui.h"

#include <imgui_internal.h>

namespace {

// Shared by every instance; it holds only the most recent capture.
std::string g_Clipboard;  // where the text capture lands

void CaptureClipboard(ImGuiContext*, const char* text) {
    g_Clipboard = text ? text : "";
}

} // namespace

HeadlessImGui::HeadlessImGui(float width, float height) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    // Null names keep ImGui from writing ini or log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigInputTrickleEventQueue = false;  // a move and a press given together land in one frame
    // No renderer: claim texture support so the atlas is built on demand and never uploaded.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    ImGui::GetPlatformIO().Platform_SetClipboardTextFn = &CaptureClipboard;
    ImGui::StyleColorsLight();
}

HeadlessImGui::~HeadlessImGui() {
    // Closes a frame a test left open before the context is destroyed.
    if (ImGui::GetCurrentContext()->WithinFrameScope) ImGui::EndFrame();
    ImGui::DestroyContext();
}

void HeadlessImGui::NewFrame(float dt) {
    ImGui::GetIO().DeltaTime = dt;
    ImGui::NewFrame();
}

void HeadlessImGui::EndFrame() {
    ImGui::Render();
}

void HeadlessImGui::BeginWindow(const char* name, ImVec2 pos, ImVec2 size) {
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
}

void HeadlessImGui::SetMouse(ImVec2 pos, bool leftDown) {
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(pos.x, pos.y);
    io.AddMouseButtonEvent(0, leftDown);
}

void HeadlessImGui::StartTextCapture() {
    g_Clipboard.clear();
    ImGui::LogToClipboard();
}

std::string HeadlessImGui::TakeText() {
    // LogFinish hands the logged text to CaptureClipboard, so g_Clipboard holds it by the time it
    // is returned.
    ImGui::LogFinish();
    return g_Clipboard;
}

std::vector<DrawnQuad> QuadsFrom(const ImDrawList* drawList, int firstVertex) {
    std::vector<DrawnQuad> quads;
    // Groups vertices by fours from firstVertex and takes vertices 0 and 2 as opposite corners,
    // with the first vertex's colour. For example, firstVertex 8 with 16 vertices gives quads at 8
    // and 12.
    for (int i = firstVertex; i + 3 < drawList->VtxBuffer.Size; i += 4) {
        const ImDrawVert& a = drawList->VtxBuffer[i];
        const ImDrawVert& b = drawList->VtxBuffer[i + 2];
        quads.push_back({a.pos, b.pos, a.uv, b.uv, a.col});
    }
    return quads;
}
