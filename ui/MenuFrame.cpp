// MenuFrame: the 16:9 frame and the shared button art of the front-end screens.
#include "ui/MenuFrame.h"

MenuFrame ComputeMenuFrame(float width, float height) {
    MenuFrame frame;
    if (height > 0.0f && width / height > MenuSkin::kAspect) {
        frame.width = height * MenuSkin::kAspect;
        frame.height = height;
    } else {
        frame.width = width;
        frame.height = width / MenuSkin::kAspect;
    }
    // Half the spare space on each side centres the frame. The offset is 0 along the axis the
    // frame fills.
    frame.offX = (width - frame.width) * 0.5f;
    frame.offY = (height - frame.height) * 0.5f;
    return frame;
}

bool ContainsPoint(ImVec2 min, ImVec2 max, ImVec2 point) {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

void DrawMenuButtonPlate(ImDrawList* drawList, ImVec2 min, ImVec2 max, TileCoord tile, bool hovered, float uiScale) {
    // The same scaled radius serves as the nine-slice corner and the outline's rounding, so the
    // hover outline follows the plate's corners.
    const float corner = 9.0f * uiScale;
    LurrinUI::DrawNineSlice(drawList, min, max, tile, corner, hovered ? MenuSkin::kPlateHoverTint : MenuSkin::kPlateTint);
    if (hovered) drawList->AddRect(min, max, MenuSkin::kHoverOutline, corner, 0, 3.0f * uiScale);
}

void DrawShadowedLabel(ImDrawList* drawList, ImVec2 min, ImVec2 max, const char* label, ImU32 colour, ImU32 shadow) {
    const ImVec2 size = ImGui::CalcTextSize(label);
    const ImVec2 at((min.x + max.x - size.x) * 0.5f, (min.y + max.y - size.y) * 0.5f);
    // A shadow colour of 0 skips the shadow pass. The shadow is drawn first so the label lands on
    // top of it.
    if (shadow != 0) drawList->AddText(ImVec2(at.x + 1.0f, at.y + 1.0f), shadow, label);
    drawList->AddText(at, colour, label);
}

void PushMenuControlStyle() {
    // Five colours and four style vars are pushed here. PopMenuControlStyle pops exactly 4 and 5,
    // so any push added here needs its count raised there.
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1.0f, 1.0f, 1.0f, 0.1f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.0f, 0.0f, 0.0f, 0.2f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
}

void PopMenuControlStyle() {
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(5);
}
