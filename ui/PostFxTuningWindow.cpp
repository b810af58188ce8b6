// PostFxTuningWindow: the water section and the recolouring of the loaded water.
#include "ui/PostFxTuningWindow.h"

#include "world/WaterStyle.h"
#include "world/World.h"

#include <imgui.h>

#include <algorithm>

namespace PostFxTuningWindow {

namespace {

const ImVec4 kHeaderColor(0.15f, 0.35f, 0.72f, 1.0f);

// Typed values obey the range too: otherwise 300 typed into a byte slider wraps around to 44.
constexpr ImGuiSliderFlags kClamped = ImGuiSliderFlags_AlwaysClamp;

void SliderFloat(const char* label, float& value, float lo, float hi) {
    // Floats get three decimals and the same clamping as the byte sliders, so a typed value stays
    // within lo .. hi.
    ImGui::SliderFloat(label, &value, lo, hi, "%.3f", kClamped);
}

} // namespace

bool ColorEditBytes(const char* label, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) {
    // Each byte is scaled to 0 .. 1 for ColorEdit3; 128 becomes about 0.502.
    float colour[3] = {*red / 255.0f, *green / 255.0f, *blue / 255.0f};
    if (!ImGui::ColorEdit3(label, colour)) return false;
    std::uint8_t* channels[3] = {red, green, blue};
    // Each component is clamped to 0 .. 1 and then rounded to the nearest byte: 0.502 * 255 + 0.5
    // = 128.5, truncated to 128. A typed 1.2 becomes 255 rather than a wrapped value.
    for (int i = 0; i < 3; ++i) {
        // A component typed into the editor is not held to 0 .. 255 by the editor itself.
        *channels[i] = static_cast<std::uint8_t>(static_cast<int>(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f + 0.5f));
    }
    return true;
}

bool SliderByte(const char* label, std::uint8_t& value, int lo, int hi) {
    // ImGui::SliderInt edits an int, so it works on a copy. The byte is written only when the
    // slider reports a change.
    int copy = value;
    if (!ImGui::SliderInt(label, &copy, lo, hi, "%d", kClamped)) return false;
    // The copy is held to lo .. hi before it is narrowed to a byte.
    value = static_cast<std::uint8_t>(std::clamp(copy, lo, hi));
    return true;
}

void Draw(bool& open, World& world, WaterStyle& water) {
    // A closed window issues no Begin/End pair at all.
    if (!open) return;
    ImGui::SetNextWindowSize(ImVec2(360.0f, 760.0f), ImGuiCond_FirstUseEver);
    // Begin returns false while the window is collapsed, and End must still be called then.
    if (!ImGui::Begin("PostFX Tuning", &open)) {
        ImGui::End();
        return;
    }
    ImGui::TextColored(kHeaderColor, "Water");
    ColorEditBytes("Sea foam", &water.seaFoam[0], &water.seaFoam[1], &water.seaFoam[2]);
    ColorEditBytes("Fresh foam", &water.freshFoam[0], &water.freshFoam[1], &water.freshFoam[2]);
    ColorEditBytes("Sea deep", &water.seaDeep[0], &water.seaDeep[1], &water.seaDeep[2]);
    // Foam amounts run 0 .. 127. The attack and decay steps below start at 1, so neither can be
    // set to zero.
    SliderByte("Sea surface foam", water.seaSurfaceFoam, 0, 127);
    SliderByte("Fresh surface foam", water.freshSurfaceFoam, 0, 127);
    SliderByte("Contact foam", water.contactFoam, 0, 127);
    SliderByte("Churn boost", water.churnBoost, 0, 127);
    SliderByte("Foam attack/tick", water.foamAttackPerTick, 1, 40);
    SliderByte("Foam decay/tick", water.foamDecayPerTick, 1, 40);
    SliderFloat("Depth fade range", water.depthFadeRange, 40.0f, 800.0f);
    SliderFloat("Depth strength", water.depthStrength, 0.0f, 1.0f);
    SliderFloat("Sea shimmer x", water.seaShimmerX, 1.0f, 3.0f);
    // Slider edits change the table at once. This button has World::RebakeAllColors recolour the
    // water already loaded.
    if (ImGui::Button("Rebake visible water colors")) world.RebakeAllColors();
    ImGui::SameLine();
    ImGui::TextDisabled("(active water rebakes itself each tick)");
    ImGui::End();
}

} // namespace PostFxTuningWindow
