// UiCapture: the flags from Dear ImGui's IO record.
#include "app/UiCapture.h"

#include <imgui.h>

UiCapture ReadImGuiCapture() {
    const ImGuiIO& io = ImGui::GetIO();
    return {io.WantCaptureMouse, io.WantCaptureKeyboard, io.WantTextInput};
}
