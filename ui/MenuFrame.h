// MenuFrame: the 16:9 frame the front-end screens are laid out in, and the skin their buttons share.
//
// The main menu and the load-session screen give every position as a fraction of one 16:9 frame
// centred in the display, so a wide window gets a centred column and a tall one a centred band.
// Their buttons are drawn art (a skinned plate, a hover outline and a shadowed label) over an
// invisible Dear ImGui button that only takes the click; the helpers here draw that art once for
// both screens.
#pragma once

#include <imgui.h>

#include "ui/LurrinUI.h"

struct MenuFrame {
    float offX = 0.0f;    // left edge in the display, pixels
    float offY = 0.0f;    // top edge
    float width = 0.0f;   // pixels
    float height = 0.0f;
};

namespace MenuSkin {

constexpr float kAspect = 1.7777778f;  // 16:9

// Button tints and label colours shared by the front-end screens.
constexpr ImU32 kPlateTint = IM_COL32(220, 205, 180, 255);
constexpr ImU32 kPlateHoverTint = IM_COL32(255, 236, 196, 255);
constexpr ImU32 kHoverOutline = IM_COL32(255, 190, 60, 150);
constexpr ImU32 kLabelShadow = IM_COL32(255, 245, 215, 150);
constexpr ImU32 kLabel = IM_COL32(64, 44, 24, 255);
constexpr ImU32 kLabelHover = IM_COL32(120, 70, 12, 255);

// The flags of the transparent windows that hold the invisible buttons.
constexpr ImGuiWindowFlags kButtonWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                                ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings;

} // namespace MenuSkin

// The centred 16:9 frame of a display of width x height.
MenuFrame ComputeMenuFrame(float width, float height);

// The point lies inside the rectangle, edges included.
bool ContainsPoint(ImVec2 min, ImVec2 max, ImVec2 point);

// A menu button's plate: the nine-slice in the hover or rest tint, and the outline while hovered.
void DrawMenuButtonPlate(ImDrawList* drawList, ImVec2 min, ImVec2 max, TileCoord tile, bool hovered, float uiScale);

// A label centred on min .. max with a shadow one pixel right and down.
void DrawShadowedLabel(ImDrawList* drawList, ImVec2 min, ImVec2 max, const char* label, ImU32 colour, ImU32 shadow);

// The style of the transparent windows that hold the front end's invisible buttons (the art is
// drawn under them): no background, border or padding. Every push is undone by PopMenuControlStyle.
void PushMenuControlStyle();
void PopMenuControlStyle();
