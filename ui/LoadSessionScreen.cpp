// LoadSessionScreen: slot rows, their labels and the delete confirmation.
#include "ui/LoadSessionScreen.h"

#include "ui/TipsAndFacts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One row per slot, in drawing order: centre and size as fractions of the frame, and its tile.
struct SlotRow {
    float x, y, w, h;
    TileCoord tile;
};
constexpr SlotRow kRows[SaveSystem::kSlotCount] = {
    {0.5f, 0.425f, 0.3f, 0.085f, LurrinUI::kPanelTile},
    {0.5f, 0.52f, 0.3f, 0.085f, LurrinUI::kPanelTile},
    {0.5f, 0.615f, 0.3f, 0.085f, LurrinUI::kPanelTile},
    {0.5f, 0.722f, 0.3f, 0.075f, LurrinUI::kDarkPanelTile},  // the autosave row
};

constexpr ImU32 kDarken = IM_COL32(5, 5, 18, 130);
constexpr ImU32 kTitleShadow = IM_COL32(0, 0, 0, 200);
constexpr ImU32 kTitleColour = IM_COL32(255, 210, 100, 255);
constexpr ImU32 kPanelTint = IM_COL32(255, 255, 255, 250);
constexpr ImU32 kEmptyTint = IM_COL32(150, 143, 132, 170);
constexpr ImU32 kEmptyLabel = IM_COL32(105, 98, 88, 200);
constexpr ImU32 kDeleteTint = IM_COL32(226, 130, 110, 255);
constexpr ImU32 kDeleteLabel = IM_COL32(96, 24, 12, 255);
constexpr ImU32 kConfirmTint = IM_COL32(214, 84, 62, 255);
constexpr ImU32 kConfirmLabel = IM_COL32(255, 240, 234, 255);

// The 1.4x title above the panel; the current font scaled, not a second font.
void DrawTitle(ImDrawList* drawList, float centreX, float top) {
    const char* title = "Travel Back to Your World";
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize() * 1.4f;
    const ImVec2 extent = font->CalcTextSizeA(size, 1.0e9f, 0.0f, title);
    const ImVec2 at(centreX - extent.x * 0.5f, top);
    drawList->AddText(font, size, ImVec2(at.x + 2.0f, at.y + 2.0f), kTitleShadow, title);
    drawList->AddText(font, size, at, kTitleColour, title);
}

void DrawHeading(ImDrawList* drawList, float centreX, float top) {
    const char* heading = "LOAD SESSION";
    const ImVec2 extent = ImGui::CalcTextSize(heading);
    const ImVec2 at(centreX - extent.x * 0.5f, top);
    drawList->AddText(ImVec2(at.x + 1.0f, at.y + 1.0f), MenuSkin::kLabelShadow, heading);
    drawList->AddText(at, MenuSkin::kLabel, heading);
}

// The box a row's label is centred in: the whole row, or for a label too long for it (a world
// may carry any name) a box as wide as the label from the row's left edge, so that the name's
// beginning shows and the rest is cut at the row's edge.
ImVec2 LabelArea(ImVec2 min, ImVec2 max, const char* label, float u) {
    const float margin = 12.0f * u;
    const float width = ImGui::CalcTextSize(label).x;
    if (width <= max.x - min.x - 2.0f * margin) return max;
    return ImVec2(min.x + 2.0f * margin + width, max.y);
}

// A transparent window of its own holding one control, so the control's clicks are Dear ImGui's.
void BeginControlWindow(const char* name, ImVec2 min, ImVec2 size, ImGuiWindowFlags extraFlags = 0) {
    ImGui::SetNextWindowPos(min);
    ImGui::SetNextWindowSize(size);
    ImGui::SetNextWindowBgAlpha(0.0f);
    ImGui::Begin(name, nullptr, MenuSkin::kButtonWindowFlags | extraFlags);
}

bool DrawBack(ImDrawList* drawList, float u) {
    const ImVec2 min(15.0f * u, 15.0f * u);
    const ImVec2 size(110.0f * u, 38.0f * u);
    const ImVec2 max(min.x + size.x, min.y + size.y);
    const bool hovered = ContainsPoint(min, max, ImGui::GetIO().MousePos);
    DrawMenuButtonPlate(drawList, min, max, LurrinUI::kPanelTile, hovered, u);

    PushMenuControlStyle();
    BeginControlWindow("##lsbback", min, size);
    const bool pressed = ImGui::InvisibleButton("##backbtn", size);
    DrawShadowedLabel(ImGui::GetForegroundDrawList(), min, max, "<  Back",
                      hovered ? MenuSkin::kLabelHover : MenuSkin::kLabel, MenuSkin::kLabelShadow);
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::End();
    PopMenuControlStyle();
    return pressed;
}

// The "x" of an existing slot, or "Delete" and "Keep" while it waits for confirmation.
void DrawDeleteControl(int row, ImVec2 rowMin, ImVec2 rowSize, float u, int& pendingDelete, LoadSessionInput& input) {
    const bool pending = pendingDelete == row;
    const float dh = 0.56f * rowSize.y;
    const float width = pending ? 170.0f * u : dh;
    const ImVec2 min(rowMin.x + rowSize.x - width - 8.0f * u, rowMin.y + (rowSize.y - dh) * 0.5f);
    char name[32];
    std::snprintf(name, sizeof(name), "##lsdelw%d", row);
    BeginControlWindow(name, min, ImVec2(width, dh));
    if (!pending) {
        if (LurrinUI::DrawButton("##lsdel", "x", ImVec2(dh, dh), LurrinUI::kPanelTile, kDeleteTint, kDeleteLabel,
                                 6.0f * u)) {
            input.click = true;
            pendingDelete = row;
        }
    } else {
        if (LurrinUI::DrawButton("##lsdelyes", "Delete", ImVec2(0.55f * width, dh), LurrinUI::kPanelTile, kConfirmTint,
                                 kConfirmLabel, 6.0f * u)) {
            input.click = true;
            input.deleteSlot = row;
            pendingDelete = -1;
        }
        ImGui::SameLine(0.0f, 4.0f * u);
        if (LurrinUI::DrawButton("##lsdelno", "Keep", ImVec2(0.4f * width, dh), LurrinUI::kPanelTile,
                                 MenuSkin::kPlateTint, MenuSkin::kLabel, 6.0f * u)) {
            input.click = true;
            pendingDelete = -1;
        }
    }
    ImGui::End();
}

} // namespace

namespace LoadSessionScreen {

SlotSummaries ReadSummaries() {
    SlotSummaries slots;
    for (int slot = 0; slot < SaveSystem::kSlotCount; ++slot) {
        SlotRowSummary& row = slots[static_cast<size_t>(slot)];
        row.exists = SaveSystem::ReadSlotSummary(slot, row.worldName, row.playTime);
    }
    return slots;
}

std::string RowLabel(int slot, const SlotRowSummary& summary) {
    std::string label;
    if (slot == SaveSystem::kAutosaveSlot) {
        label = "Autosave: ";
    } else {
        label = "Slot " + std::to_string(slot + 1) + ": ";
    }
    if (!summary.exists) return label + "Empty";
    // Whole seconds; a negative time reads as none, and a huge one stays a number we can hold.
    const double seconds = std::clamp(std::floor(static_cast<double>(summary.playTime)), 0.0, 1.0e12);
    const long long whole = static_cast<long long>(seconds);
    char time[48];
    std::snprintf(time, sizeof(time), "  (%02lld:%02lld)", whole / 3600, (whole % 3600) / 60);
    return label + summary.worldName + time;
}

LoadSessionInput Draw(const SlotSummaries& slots, int& pendingDelete, float uiScale, std::uint64_t ticksMs) {
    const float u = uiScale;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const MenuFrame frame = ComputeMenuFrame(display.x, display.y);
    ImDrawList* background = ImGui::GetBackgroundDrawList();
    const float centreX = display.x * 0.5f;
    LoadSessionInput input;

    background->AddRectFilled(ImVec2(0.0f, 0.0f), display, kDarken);
    DrawTitle(background, centreX, frame.offY + 0.18f * frame.height);
    LurrinUI::DrawNineSlice(background, ImVec2(frame.offX + 0.32f * frame.width, frame.offY + 0.28f * frame.height),
                            ImVec2(frame.offX + 0.68f * frame.width, frame.offY + 0.78f * frame.height),
                            LurrinUI::kPanelTile, 16.0f * u, kPanelTint);
    DrawHeading(background, centreX, frame.offY + 0.33f * frame.height);

    if (DrawBack(background, u)) {
        input.click = true;
        input.back = true;
        pendingDelete = -1;
    }

    PushMenuControlStyle();

    const ImVec2 mouse = ImGui::GetIO().MousePos;
    for (int row = 0; row < SaveSystem::kSlotCount; ++row) {
        const SlotRow& layout = kRows[row];
        const SlotRowSummary& slot = slots[static_cast<size_t>(row)];
        const ImVec2 size(layout.w * frame.width, layout.h * frame.height);
        const ImVec2 min(frame.offX + layout.x * frame.width - size.x * 0.5f,
                         frame.offY + layout.y * frame.height - size.y * 0.5f);
        const ImVec2 max(min.x + size.x, min.y + size.y);
        const bool hovered = slot.exists && ContainsPoint(min, max, mouse);
        if (slot.exists) {
            DrawMenuButtonPlate(background, min, max, layout.tile, hovered, u);
        } else {
            LurrinUI::DrawNineSlice(background, min, max, layout.tile, 9.0f * u, kEmptyTint);
        }

        char windowName[32];
        std::snprintf(windowName, sizeof(windowName), "##lsslot%d", row);
        char buttonName[32];
        std::snprintf(buttonName, sizeof(buttonName), "##lsbtn%d", row);
        // A clicked window comes to the front; a row must never cover its own "Delete" and "Keep".
        BeginControlWindow(windowName, min, size, ImGuiWindowFlags_NoBringToFrontOnFocus);
        ImGui::BeginDisabled(!slot.exists);
        const bool pressed = ImGui::InvisibleButton(buttonName, size);
        const bool itemHovered = ImGui::IsItemHovered();
        ImGui::EndDisabled();
        // The window's own list, so a label lies under the delete control drawn after it and ends
        // at the row's edge.
        const std::string label = RowLabel(row, slot);
        const ImVec2 labelMax = LabelArea(min, max, label.c_str(), u);
        if (slot.exists) {
            DrawShadowedLabel(ImGui::GetWindowDrawList(), min, labelMax, label.c_str(),
                              hovered ? MenuSkin::kLabelHover : MenuSkin::kLabel, MenuSkin::kLabelShadow);
            if (itemHovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        } else {
            DrawShadowedLabel(ImGui::GetWindowDrawList(), min, labelMax, label.c_str(), kEmptyLabel, 0);
        }
        ImGui::End();
        if (pressed && slot.exists && pendingDelete != row) {
            input.click = true;
            input.pickSlot = row;
        }
        if (slot.exists) DrawDeleteControl(row, min, size, u, pendingDelete, input);
    }

    PopMenuControlStyle();
    DrawMenuFactLine(background, centreX, frame.offY, frame.height, ticksMs);
    return input;
}

} // namespace LoadSessionScreen
