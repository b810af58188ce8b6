// PlayerWorldLink: the player and the bag as the world's moving matter touches them.
//
// Blasts and bodies live in the world, below the player; the game hands them this link. It reads
// and moves the player record and asks the bag for the Meteor Shield, which makes its carrier
// immune to blasts. Holds plain pointers to members of the Application. Main thread only.
#pragma once

#include "world/WorldPlayer.h"

#include <cstdint>

class Inventory;
class Player;

class PlayerWorldLink : public WorldPlayer {
public:
    static constexpr std::uint8_t kMeteorShieldItem = 168;

    PlayerWorldLink(Player& player, Inventory& inventory) : m_Player(&player), m_Inventory(&inventory) {}

    float GetX() const override;
    float GetY() const override;
    void MoveY(float dy) override;
    bool IsBlastImmune() const override;
    void TakeBlastDamage(int damage) override;

private:
    Player* m_Player;        // the player body
    Inventory* m_Inventory;  // where the shield would be carried
};
