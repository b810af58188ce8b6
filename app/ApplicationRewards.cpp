// Application: the game rules the interface windows call back into (amulets, eating, placing).
//
// The rules themselves come with the amulets, food and furniture placement; until then a claim
// changes nothing, nothing can be eaten and no spot is found.
#include "app/Application.h"

#include "core/FloatToInt.h"

void Application::ClaimAmulet(int) {}

bool Application::EatFood(std::uint8_t) { return false; }

// The aim point is a float the cursor drives; FloorToInt keeps a point that is not a finite number
// (a broken camera) a defined column instead of an overflowing cast.
bool Application::FindPlacementSpot(int, int, int& x, int& y) {
    x = FloorToInt(m_Player.aimX);
    y = FloorToInt(m_Player.aimY);
    return false;
}
