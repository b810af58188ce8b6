// Player: the reset to a spawn point and the one damage rule every hit goes through.
#include "gameplay/Player.h"

#include <gtest/gtest.h>

#include <limits>

// Every field starts away from its default, so each check below shows that Reset wrote it, and the
// last four show that Reset left them alone.
TEST(PlayerTest, ResetRevivesAtTheNewSpawnPointAndKeepsSurvivalState) {
    Player player;
    player.x = 5.0f;
    player.vx = 40.0f;
    player.vy = -90.0f;
    player.hp = 0;
    player.dead = true;
    player.deathTimer = 2.5f;
    player.onGround = true;
    player.submerged = true;
    player.buried = true;
    player.buriedTimer = 0.4f;
    player.inVehicle = true;
    player.jumpHeld = true;
    player.coyoteTimer = 0.05f;
    player.jumpBufferTimer = 0.05f;
    player.landTimer = 0.1f;
    player.hunger = 42.0f;
    player.maxHpBonus = 10;
    player.magmaTimer = 0.5f;
    player.walkAnimTime = 7.0f;

    // The point passed to Reset becomes both the position and the new spawn point, as the spawnX
    // and spawnY checks show.
    player.Reset(300.0f, -40.0f);

    EXPECT_EQ(player.x, 300.0f);
    EXPECT_EQ(player.y, -40.0f);
    EXPECT_EQ(player.spawnX, 300.0f);
    EXPECT_EQ(player.spawnY, -40.0f);
    EXPECT_EQ(player.vx, 0.0f);
    EXPECT_EQ(player.vy, 0.0f);
    EXPECT_EQ(player.hp, 100);
    EXPECT_FALSE(player.dead);
    EXPECT_FALSE(player.onGround);
    EXPECT_FALSE(player.submerged);
    EXPECT_FALSE(player.buried);
    EXPECT_FALSE(player.inVehicle);
    EXPECT_FALSE(player.jumpHeld);
    EXPECT_EQ(player.deathTimer, 0.0f);
    EXPECT_EQ(player.buriedTimer, 0.0f);
    EXPECT_EQ(player.coyoteTimer, 0.0f);
    EXPECT_EQ(player.jumpBufferTimer, 0.0f);
    EXPECT_EQ(player.landTimer, 0.0f);
    // A reset grants 2 s of invulnerability, which is why the damage test below sees a hit refused
    // right after Reset.
    EXPECT_EQ(player.invulnerableTimer, 2.0f);
    // Not part of a reset: survival state and animation clocks carry over.
    EXPECT_EQ(player.hunger, 42.0f);
    EXPECT_EQ(player.maxHpBonus, 10);
    EXPECT_EQ(player.magmaTimer, 0.5f);
    EXPECT_EQ(player.walkAnimTime, 7.0f);
}

TEST(PlayerTest, TakeDamageScalesHitsButAlwaysCostsAtLeastOne) {
    struct Case {
        int amount;
        float multiplier;
        int hpAfter;
    };
    // Each hpAfter starts from the full 100 hp. For example, 10 × 1.5 = 15 gives 85, and 99 × 1.0
    // leaves exactly 1 without killing.
    const Case cases[] = {
        {10, 1.0f, 90},
        {10, 1.5f, 85},
        {10, 0.25f, 98},  // trunc(2.5)
        {1, 0.5f, 99},    // trunc(0.5) = 0, raised to 1
        {3, 0.0f, 99},    // full protection still costs 1
        {99, 1.0f, 1},
    };
    for (const Case& c : cases) {
        // A fresh Player per case is needed because the 1.2 s invulnerability from one hit would
        // refuse the next case's hit.
        Player player;
        player.damageMultiplier = c.multiplier;
        EXPECT_TRUE(player.TakeDamage(c.amount)) << c.amount << " x " << c.multiplier;
        EXPECT_EQ(player.hp, c.hpAfter) << c.amount << " x " << c.multiplier;
        EXPECT_FALSE(player.dead);
        // Every non-lethal hit sets the same 1.2 s invulnerability and 0.3 flash, whatever the
        // multiplier.
        EXPECT_FLOAT_EQ(player.invulnerableTimer, 1.2f);
        EXPECT_FLOAT_EQ(player.hurtFlash, 0.3f);
    }
}

TEST(PlayerTest, TakeDamageIsRefusedWhileInvulnerableOrDead) {
    Player player;
    ASSERT_TRUE(player.TakeDamage(10));
    EXPECT_FALSE(player.TakeDamage(10));  // the 1.2 s after a hit
    EXPECT_EQ(player.hp, 90);

    // Zeroing the timer by hand lets the next hit through without advancing time. The 500 hit
    // overkills from 90 hp.
    player.invulnerableTimer = 0.0f;
    ASSERT_TRUE(player.TakeDamage(500));
    ASSERT_TRUE(player.dead);
    player.invulnerableTimer = 0.0f;
    // A dead player refuses damage even with no invulnerability left, and hp stays at 0 rather
    // than going negative.
    EXPECT_FALSE(player.TakeDamage(5));
    EXPECT_EQ(player.hp, 0);

    // Reset revives at 100 hp, but its 2 s invulnerability still refuses the hit.
    player.Reset(0.0f, 0.0f);
    EXPECT_FALSE(player.TakeDamage(5));  // the 2 s after a reset
}

TEST(PlayerTest, ALethalHitKillsWithoutInvulnerabilityOrFlash) {
    for (const int amount : {100, 250}) {  // exactly 0 hp kills as well as overkill
        Player player;
        // deathTimer is preset to 1 so that its value of 0 afterwards shows a lethal hit restarts
        // it.
        player.deathTimer = 1.0f;
        ASSERT_TRUE(player.TakeDamage(amount));
        EXPECT_EQ(player.hp, 0);
        EXPECT_TRUE(player.dead);
        EXPECT_EQ(player.deathTimer, 0.0f);
        // A killing hit sets neither invulnerability nor flash, unlike the non-lethal hits above.
        EXPECT_EQ(player.invulnerableTimer, 0.0f);
        EXPECT_EQ(player.hurtFlash, 0.0f);
    }
}

TEST(PlayerTest, ARunawayMultiplierKillsInsteadOfOverflowing) {
    for (const float multiplier : {std::numeric_limits<float>::infinity(), 1e30f}) {
        Player player;
        player.damageMultiplier = multiplier;
        // int max times infinity or 1e30 is far outside the int range. The player must end dead at
        // exactly 0 hp, not wrapped to some other value.
        ASSERT_TRUE(player.TakeDamage(std::numeric_limits<int>::max()));
        EXPECT_TRUE(player.dead);
        EXPECT_EQ(player.hp, 0);
    }
}
