// LurrinUI: skinned widgets with flat fall-backs.
#include "ui/LurrinUI.h"

#include <algorithm>

namespace {

constexpr ImU32 kTrackColour = IM_COL32(20, 18, 28, 220);   // empty part of a bar
constexpr ImU32 kFrameColour = IM_COL32(0, 0, 0, 255);      // one-pixel outline

// Multiplies two packed colours channel by channel (a white tint leaves the colour as it is).
ImU32 Modulate(ImU32 colour, ImU32 tint) {
    ImU32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const ImU32 a = (colour >> shift) & 0xFF;
        const ImU32 b = (tint >> shift) & 0xFF;
        result |= ((a * b + 127) / 255) << shift;
    }
    return result;
}

} // namespace

namespace LurrinUI {

float FilledWidth(float width, float fraction) {
    return width * std::clamp(fraction, 0.0f, 1.0f);
}

void DrawProgressBar(ImDrawList* drawList, ImVec2 min, ImVec2 max, float fraction, ImU32 fill, ImU32 tint) {
    if (!drawList || max.x <= min.x || max.y <= min.y) return;
    drawList->AddRectFilled(min, max, Modulate(kTrackColour, tint));
    const float filled = FilledWidth(max.x - min.x, fraction);
    if (filled > 0.0f) {
        drawList->AddRectFilled(min, ImVec2(min.x + filled, max.y), Modulate(fill, tint));
    }
    drawList->AddRect(min, max, Modulate(kFrameColour, tint));
}

} // namespace LurrinUI
