// PlayerDrawInputs: the render pass's copy of the player for the player drawer.
//
// The renderer cannot see the gameplay rules, so this fills its plain record from the Player, the
// bag (worn pieces, the held item, the tool it is) and the personal gear, once per frame.
#pragma once

#include "render/PlayerDrawState.h"

class Inventory;
class Player;

// The equipment slots the drawer shows; arms (2) and waist (3) are not drawn.
constexpr int kHelmetSlot = 0;
constexpr int kBodySlot = 1;
constexpr int kLegsSlot = 4;
constexpr int kShoesSlot = 5;

PlayerDrawState MakePlayerDrawState(const Player& player, const Inventory& inventory, const PlayerGear& gear);
