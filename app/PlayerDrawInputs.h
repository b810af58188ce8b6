// PlayerDrawInputs: the render pass's copy of the player for the player drawer.
//
// The renderer cannot see the gameplay rules, so this fills its plain record from the Player, the
// bag (worn pieces, the held item, the tool it is) and the personal gear, once per frame.
#pragma once

#include "render/PlayerDrawState.h"

#include <cstdint>

class Inventory;
class Player;

// The equipment slots the drawer shows; arms (2) and waist (3) are not drawn.
constexpr int kHelmetSlot = 0;
constexpr int kBodySlot = 1;
constexpr int kLegsSlot = 4;
constexpr int kShoesSlot = 5;

PlayerDrawState MakePlayerDrawState(const Player& player, const Inventory& inventory, const PlayerGear& gear);

// The wearable vehicle items whose durability is their fuel.
constexpr std::uint8_t kGliderItem = 135;
constexpr std::uint8_t kRocketSledItem = 138;
constexpr std::uint8_t kJetpackItem = 146;
constexpr std::uint8_t kRocketItem = 148;

// The fuel left in a piece of gear, 0 .. 1: 1.0 while it is not in use; in use, the durability /
// 100 of the first bag slot holding that item whose durability is tracked, 1.0 when there is none.
float GearFuelFraction(const Inventory& inventory, std::uint8_t item, bool inUse);
