// LurrinUI: the game's user-interface skin.
//
// Skinned widgets drawn straight into a Dear ImGui draw list. Without the skin's tilesheet every
// widget falls back to flat rectangles, so the interface never depends on the art being present.
#pragma once

#include <imgui.h>

namespace LurrinUI {

// Draws a progress bar over the rectangle [min, max] filled to fraction (clamped to 0 .. 1) in the
// fill colour, tinted; colours are packed ABGR (alpha in the top byte). Nothing when the draw list
// is null or the rectangle is empty.
void DrawProgressBar(ImDrawList* drawList, ImVec2 min, ImVec2 max, float fraction, ImU32 fill, ImU32 tint);

// Width in pixels of the filled part of a bar of the given width.
float FilledWidth(float width, float fraction);

} // namespace LurrinUI
