// MainMenuScreen: the main menu's panel and its three buttons, "Quick Play", "Load Session" and
// "Exit", drawn over the backdrop world.
//
// The buttons are laid out as fractions of the 16:9 menu frame; the main-menu scene file may move
// any of them by naming its identifier in "ui_elements". Drawing returns which button was clicked;
// the Application carries out the action, so this screen touches no game state.
#pragma once

#include "persistence/SceneDescriptor.h"
#include "ui/MenuFrame.h"

#include <array>
#include <cstdint>

struct MenuButtonDef {
    const char* id;      // the identifier a scene file names, e.g. "btn_options"
    const char* label;
    float x;             // horizontal centre, fraction of the frame width
    float y;             // top edge, fraction of the frame height
    float w;
    float h;
};

namespace MainMenuScreen {

enum Button : int { kNone = -1, kQuickPlay = 0, kLoadSession = 1, kExit = 2 };
constexpr int kButtonCount = 3;

// The built-in layout, each button replaced by the first element of the scene's "ui_elements"
// whose "id" equals its identifier (exact, case-sensitive).
std::array<MenuButtonDef, kButtonCount> ButtonLayout(const SceneDescriptor& scene);

// A button's rectangle in display pixels.
void ButtonRect(const MenuButtonDef& button, const MenuFrame& frame, ImVec2& min, ImVec2& max);

// Draws the panel, the buttons and the fact line for this frame (inside a user-interface frame);
// returns the button clicked, or kNone. uiScale is the front end's pixel scale.
Button Draw(const SceneDescriptor& scene, float uiScale, std::uint64_t ticksMs);

// The save slot Quick Play plays in: the first of the manual slots 0 .. 2 without a saved world,
// or 0 when all three hold one. Nothing is cleared here: a save into the slot replaces its world.
int QuickPlaySlot();

} // namespace MainMenuScreen
