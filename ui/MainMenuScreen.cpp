// MainMenuScreen: layout, drawing and the slot choice of Quick Play.
#include "ui/MainMenuScreen.h"

#include "persistence/SaveSystem.h"
#include "ui/TipsAndFacts.h"

#include <cstdio>

namespace {

// The built-in layout, in the same order as the Button enum: Draw casts the loop index straight to
// Button, so entry i must be button i. Here x is the centre and y the top edge, so Quick Play
// spans 0.37 .. 0.63 of the frame width and 0.575 .. 0.65 of its height.
constexpr std::array<MenuButtonDef, MainMenuScreen::kButtonCount> kDefaultButtons = {{
    {"btn_play", "Quick Play", 0.5f, 0.575f, 0.26f, 0.075f},
    {"btn_options", "Load Session", 0.5f, 0.675f, 0.26f, 0.075f},
    {"btn_exit", "Exit", 0.5f, 0.77f, 0.26f, 0.075f},
}};

// The parchment panel behind the buttons, fractions of the frame.
constexpr float kPanelLeft = 0.33f;
// The panel runs from 0.51 to 0.88 of the height and encloses the default buttons, which run from
// 0.575 to 0.845. A scene that moves a button leaves the panel where it is.
constexpr float kPanelTop = 0.51f;
constexpr float kPanelRight = 0.67f;
constexpr float kPanelBottom = 0.88f;
constexpr ImU32 kPanelTint = IM_COL32(255, 255, 255, 250);

} // namespace

namespace MainMenuScreen {

std::array<MenuButtonDef, kButtonCount> ButtonLayout(const SceneDescriptor& scene) {
    std::array<MenuButtonDef, kButtonCount> buttons = kDefaultButtons;
    for (MenuButtonDef& button : buttons) {
        for (const SceneUiElement& element : scene.uiElements) {
            // Only the first matching element counts, because of the break. It replaces all four
            // geometry fields, while the id and label stay the built-in ones.
            if (element.id != button.id) continue;
            button.x = element.x;
            button.y = element.y;
            button.w = element.w;
            button.h = element.h;
            break;
        }
    }
    return buttons;
}

void ButtonRect(const MenuButtonDef& button, const MenuFrame& frame, ImVec2& min, ImVec2& max) {
    // Worked example with a 1600 x 900 frame at offset 0 and the Quick Play entry: min = ((0.5 -
    // 0.13) * 1600, 0.575 * 900) = (592, 517.5), and max = (592 + 416, 517.5 + 67.5) = (1008,
    // 585).
    min = ImVec2(frame.offX + (button.x - button.w * 0.5f) * frame.width, frame.offY + button.y * frame.height);
    max = ImVec2(min.x + button.w * frame.width, min.y + button.h * frame.height);
}

Button Draw(const SceneDescriptor& scene, float uiScale, std::uint64_t ticksMs) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const MenuFrame frame = ComputeMenuFrame(display.x, display.y);
    ImDrawList* background = ImGui::GetBackgroundDrawList();
    ImDrawList* foreground = ImGui::GetForegroundDrawList();

    LurrinUI::DrawNineSlice(background,
                            ImVec2(frame.offX + kPanelLeft * frame.width, frame.offY + kPanelTop * frame.height),
                            ImVec2(frame.offX + kPanelRight * frame.width, frame.offY + kPanelBottom * frame.height),
                            LurrinUI::kPanelTile, 16.0f * uiScale, kPanelTint);

    // Paired with PopMenuControlStyle after the loop. The loop has no early exit, so the push and
    // pop always balance.
    PushMenuControlStyle();

    Button clicked = kNone;
    const std::array<MenuButtonDef, kButtonCount> buttons = ButtonLayout(scene);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    for (int i = 0; i < kButtonCount; ++i) {
        ImVec2 min, max;
        ButtonRect(buttons[i], frame, min, max);
        // The plate's hover look comes from a plain rectangle test on the mouse position, made
        // before the button's window exists this frame.
        const bool hovered = ContainsPoint(min, max, mouse);
        DrawMenuButtonPlate(background, min, max, LurrinUI::kPanelTile, hovered, uiScale);

        // Each button gets its own window, named by its index, and an invisible button named by
        // its identifier. The "##" prefix keeps both names from showing as text.
        char windowName[32];
        std::snprintf(windowName, sizeof(windowName), "##menubtn%d", i);
        char buttonName[48];
        std::snprintf(buttonName, sizeof(buttonName), "##%s", buttons[i].id);
        const ImVec2 size(max.x - min.x, max.y - min.y);
        ImGui::SetNextWindowPos(min);
        ImGui::SetNextWindowSize(size);
        ImGui::Begin(windowName, nullptr, MenuSkin::kButtonWindowFlags);
        const bool pressed = ImGui::InvisibleButton(buttonName, size);
        // The label goes to the foreground list so it draws above the button's window. The plate,
        // on the background list, draws below it.
        DrawShadowedLabel(foreground, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), buttons[i].label,
                          hovered ? MenuSkin::kLabelHover : MenuSkin::kLabel, MenuSkin::kLabelShadow);
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::End();
        // If two buttons report a press in the same frame, the higher index wins.
        if (pressed) clicked = static_cast<Button>(i);
    }

    PopMenuControlStyle();
    // The fact line is centred on the display's width, not the frame's, and is drawn after the
    // style is popped.
    DrawMenuFactLine(background, display.x * 0.5f, frame.offY, frame.height, ticksMs);
    return clicked;
}

int QuickPlaySlot() {
    // Scans the slots below the autosave slot's index. For example, with slots 0 and 1 saved and
    // slot 2 empty, the result is 2.
    for (int slot = 0; slot < SaveSystem::kAutosaveSlot; ++slot) {
        if (!SaveSystem::SlotExists(slot)) return slot;
    }
    return 0;
}

} // namespace MainMenuScreen
