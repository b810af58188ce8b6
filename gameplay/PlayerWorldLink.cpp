// PlayerWorldLink: forwarding the world's touches to the player record.
#include "gameplay/PlayerWorldLink.h"

#include "gameplay/Inventory.h"
#include "gameplay/Player.h"

float PlayerWorldLink::GetX() const { return m_Player->x; }
float PlayerWorldLink::GetY() const { return m_Player->y; }
void PlayerWorldLink::MoveY(float dy) { m_Player->y += dy; }
// Immune while the bag holds at least one Meteor Shield; Count is asked anew on each call, so
// dropping the shield ends the immunity.
bool PlayerWorldLink::IsBlastImmune() const { return m_Inventory->Count(kMeteorShieldItem) > 0; }
// TakeDamage's result, whether the hit landed, is not passed on.
void PlayerWorldLink::TakeBlastDamage(int damage) { m_Player->TakeDamage(damage); }
