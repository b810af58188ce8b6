// PlayerWorldLink: blasts hurt the player under its one damage rule unless the Meteor Shield is in
// the bag, and bodies lift it.
#include "gameplay/PlayerWorldLink.h"

#include "gameplay/Inventory.h"
#include "gameplay/Player.h"

#include <gtest/gtest.h>

TEST(PlayerWorldLinkTest, BlastDamageFollowsThePlayersRuleAndTheShieldStopsIt) {
    Player player;
    Inventory inventory;
    PlayerWorldLink link(player, inventory);
    player.damageMultiplier = 0.5f;
    link.TakeBlastDamage(41);
    EXPECT_EQ(player.hp, 80);                        // halved by the gear
    EXPECT_FLOAT_EQ(player.invulnerableTimer, 1.2f);
    link.TakeBlastDamage(41);
    EXPECT_EQ(player.hp, 80);                        // refused while invulnerable
    player.invulnerableTimer = 0.0f;
    link.TakeBlastDamage(1);
    EXPECT_EQ(player.hp, 79);                        // at least 1

    EXPECT_FALSE(link.IsBlastImmune());
    inventory.Add(PlayerWorldLink::kMeteorShieldItem, 1);
    EXPECT_TRUE(link.IsBlastImmune());

    player.y = 50.0f;
    link.MoveY(-2.5f);
    EXPECT_FLOAT_EQ(link.GetY(), 47.5f);
}
