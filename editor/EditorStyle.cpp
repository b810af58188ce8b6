// EditorStyle: the parchment style's two tables.
#include "editor/EditorStyle.h"

#include <imgui.h>

namespace {

// One row of the table: the Dear ImGui colour slot and the value Apply writes into it.
struct ColourRow {
    ImGuiCol slot;
    ImVec4 value;  // red, green, blue, alpha as 0 .. 1
};

// Slots not listed here keep whatever value the style already held. ChildBg has alpha 0, so child
// windows show their parent window's background rather than a fill of their own.
constexpr ColourRow kColours[] = {
    {ImGuiCol_Text, {0.22f, 0.14f, 0.06f, 1.00f}},
    {ImGuiCol_TextDisabled, {0.48f, 0.39f, 0.27f, 1.00f}},
    {ImGuiCol_WindowBg, {0.90f, 0.82f, 0.65f, 0.95f}},
    {ImGuiCol_ChildBg, {0.00f, 0.00f, 0.00f, 0.00f}},
    {ImGuiCol_PopupBg, {0.94f, 0.87f, 0.71f, 0.98f}},
    {ImGuiCol_Border, {0.36f, 0.24f, 0.13f, 0.65f}},
    {ImGuiCol_BorderShadow, {0.00f, 0.00f, 0.00f, 0.12f}},
    {ImGuiCol_FrameBg, {0.88f, 0.79f, 0.61f, 1.00f}},
    {ImGuiCol_FrameBgHovered, {0.94f, 0.87f, 0.71f, 1.00f}},
    {ImGuiCol_FrameBgActive, {0.98f, 0.93f, 0.80f, 1.00f}},
    {ImGuiCol_TitleBg, {0.66f, 0.49f, 0.30f, 1.00f}},
    {ImGuiCol_TitleBgActive, {0.80f, 0.64f, 0.43f, 1.00f}},
    {ImGuiCol_TitleBgCollapsed, {0.66f, 0.49f, 0.30f, 0.75f}},
    {ImGuiCol_MenuBarBg, {0.88f, 0.79f, 0.61f, 1.00f}},
    {ImGuiCol_ScrollbarBg, {0.74f, 0.63f, 0.46f, 0.55f}},
    {ImGuiCol_ScrollbarGrab, {0.66f, 0.49f, 0.30f, 1.00f}},
    {ImGuiCol_ScrollbarGrabHovered, {0.88f, 0.74f, 0.53f, 1.00f}},
    {ImGuiCol_ScrollbarGrabActive, {0.36f, 0.24f, 0.13f, 1.00f}},
    {ImGuiCol_CheckMark, {0.34f, 0.52f, 0.20f, 1.00f}},
    {ImGuiCol_SliderGrab, {0.90f, 0.66f, 0.24f, 1.00f}},
    {ImGuiCol_SliderGrabActive, {0.97f, 0.76f, 0.32f, 1.00f}},
    {ImGuiCol_Button, {0.80f, 0.64f, 0.43f, 1.00f}},
    {ImGuiCol_ButtonHovered, {0.88f, 0.74f, 0.53f, 1.00f}},
    {ImGuiCol_ButtonActive, {0.66f, 0.49f, 0.30f, 1.00f}},
    {ImGuiCol_Header, {0.66f, 0.49f, 0.30f, 0.55f}},
    {ImGuiCol_HeaderHovered, {0.88f, 0.74f, 0.53f, 0.80f}},
    {ImGuiCol_HeaderActive, {0.66f, 0.49f, 0.30f, 0.95f}},
    {ImGuiCol_Separator, {0.36f, 0.24f, 0.13f, 0.55f}},
    {ImGuiCol_SeparatorHovered, {0.66f, 0.49f, 0.30f, 1.00f}},
    {ImGuiCol_SeparatorActive, {0.36f, 0.24f, 0.13f, 1.00f}},
    {ImGuiCol_ResizeGrip, {0.66f, 0.49f, 0.30f, 0.35f}},
    {ImGuiCol_ResizeGripHovered, {0.88f, 0.74f, 0.53f, 0.70f}},
    {ImGuiCol_ResizeGripActive, {0.36f, 0.24f, 0.13f, 0.90f}},
    {ImGuiCol_TabHovered, {0.88f, 0.74f, 0.53f, 1.00f}},
    {ImGuiCol_Tab, {0.66f, 0.49f, 0.30f, 1.00f}},
    {ImGuiCol_TabSelected, {0.94f, 0.87f, 0.71f, 1.00f}},
    {ImGuiCol_TabDimmed, {0.66f, 0.49f, 0.30f, 0.70f}},
    {ImGuiCol_TabDimmedSelected, {0.88f, 0.79f, 0.61f, 0.90f}},
    {ImGuiCol_TextSelectedBg, {0.90f, 0.66f, 0.24f, 0.35f}},
    {ImGuiCol_DragDropTarget, {0.97f, 0.76f, 0.32f, 0.95f}},
    {ImGuiCol_NavCursor, {0.90f, 0.66f, 0.24f, 1.00f}},
};

} // namespace

namespace EditorStyle {

// Apply only assigns fields, so calling it again on the same style gives the same result, and
// every field not named here is left untouched.
void Apply(ImGuiStyle& style) {
    // With the global alpha at 1, the translucency of windows and popups comes only from the alpha
    // column of the colour table, for example 0.95 on WindowBg.
    style.Alpha = 1.0f;
    style.WindowPadding = ImVec2(14.0f, 12.0f);
    style.WindowRounding = 10.0f;
    // Windows have no border, while popups and frames keep a 1-pixel outline drawn in the Border
    // colour.
    style.WindowBorderSize = 0.0f;
    // 0.5 on both axes centres each title in its bar.
    style.WindowTitleAlign = ImVec2(0.5f, 0.5f);
    style.ChildRounding = 8.0f;
    style.ChildBorderSize = 0.0f;
    style.PopupRounding = 8.0f;
    style.PopupBorderSize = 1.0f;
    style.FramePadding = ImVec2(9.0f, 5.0f);
    style.FrameRounding = 6.0f;
    style.FrameBorderSize = 1.0f;
    style.ItemSpacing = ImVec2(8.0f, 6.0f);
    style.ItemInnerSpacing = ImVec2(6.0f, 4.0f);
    style.ScrollbarSize = 16.0f;
    // Rounding of 8 on a 16-pixel scrollbar is half its width, so the ends of the grab are fully
    // round; GrabRounding 6 against GrabMinSize 12 does the same for slider grabs.
    style.ScrollbarRounding = 8.0f;
    style.GrabMinSize = 12.0f;
    style.GrabRounding = 6.0f;
    style.TabRounding = 7.0f;
    // ImGuiCol values index style.Colors directly, so each row overwrites exactly its own slot.
    for (const ColourRow& row : kColours) style.Colors[row.slot] = row.value;
}

} // namespace EditorStyle
