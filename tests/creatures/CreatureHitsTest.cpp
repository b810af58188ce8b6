// The creature contract: spawning slimes and animals, and hitting them in a radius (hp loss,
// knockback, kills and their positions, hit counts, tamed horses spared or not).
#include "creatures/AnimalSystem.h"
#include "creatures/EnemySystem.h"
#include "creatures/HostileKinds.h"

#include <gtest/gtest.h>

// Tiers outside 0 to 3 take the nearest end: -2 gets tier 0's 30 hp and 9 gets tier 3's 170.
// Unlike animals, slimes spawn with activated false.
TEST(EnemySystemTest, SpawnGivesTheSizeClassItsHealth) {
    EnemySystem slimes;
    for (const int tier : {-2, 0, 1, 2, 3, 9}) slimes.Spawn(10.0f, 20.0f, tier);
    const float expected[] = {30.0f, 30.0f, 60.0f, 100.0f, 170.0f, 170.0f};
    for (int i = 0; i < 6; ++i) {
        const Enemy& slime = slimes.Entities()[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(slime.hp, expected[i]) << i;
        EXPECT_FLOAT_EQ(slime.maxHp, expected[i]);
        EXPECT_FLOAT_EQ(slime.vx, 22.0f);
        EXPECT_FLOAT_EQ(slime.homeX, 10.0f);
        EXPECT_TRUE(slime.alive);
        EXPECT_FALSE(slime.activated);
    }
    EXPECT_EQ(slimes.CountAlive(), 6);
}

TEST(EnemySystemTest, AHitKillingTwoReportsTheLaterAndCountsEveryHit) {
    EnemySystem slimes;
    slimes.Spawn(100.0f, 100.0f, 0);  // 30 hp, centre (100, 103)
    slimes.Spawn(104.0f, 100.0f, 3);  // 170 hp: survives
    slimes.Spawn(96.0f, 100.0f, 0);
    slimes.Spawn(200.0f, 100.0f, 0);  // out of reach
    float killedX = 0.0f, killedY = 0.0f;
    int hits = 0;
    // With radius 5 around (100, 103), the slimes at x 104 and x 96 are both 4 away and the one at
    // 200 is out. The 40 damage kills both 30-hp slimes and leaves the 170-hp one at 130.
    EXPECT_TRUE(slimes.DamageInRadius(100.0f, 103.0f, 5.0f, 40, &killedX, &killedY, &hits));
    EXPECT_EQ(hits, 3);
    // The kill position is the spawn point of the dead slime latest in entity order (index 2), not
    // its centre.
    EXPECT_FLOAT_EQ(killedX, 96.0f);  // the later of the two that died
    EXPECT_FLOAT_EQ(killedY, 100.0f);
    EXPECT_EQ(slimes.CountAlive(), 2);
    EXPECT_FLOAT_EQ(slimes.Entities()[1].hp, 130.0f);
    EXPECT_FLOAT_EQ(slimes.Entities()[1].hitFlash, 1.0f);
    // DamageInRadius hands the kill position back through its out-pointers and leaves the
    // death-event queue empty.
    EXPECT_FALSE(slimes.PopDeathEvent(nullptr, nullptr));  // the caller drops the loot, nothing is queued

    // Through the world's face (blasts, bodies): the same rule, no position asked for.
    hits = 0;
    // This returns false because the 130-hp slime survives 5 damage. It still counts as a hit, so
    // the return value reports only kills.
    EXPECT_FALSE(slimes.HitInRadius(104.0f, 106.0f, 1.0f, 5, &hits));
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(slimes.DamageInRadius(0.0f, 0.0f, 1.0f, 5));
}

TEST(EnemySystemTest, AHitAtTheCentrePushesBackAgainstTheFacingAndUp) {
    EnemySystem slimes;
    slimes.Spawn(50.0f, 50.0f, 0);
    // vx is cleared first, so the spawn's 22 takes no part in the knockback check.
    slimes.Entities()[0].vx = 0.0f;
    slimes.DamageInRadius(50.0f, 53.0f, 2.0f, 10);
    // With damage 10 the push is 10 * 3.4 + 70 = 104, directed against facing +1. The upward vy of
    // -55 does not come from that sum.
    EXPECT_FLOAT_EQ(slimes.Entities()[0].vx, -(10.0f * 3.4f + 70.0f));  // facing +1: pushed left
    EXPECT_FLOAT_EQ(slimes.Entities()[0].vy, -55.0f);
}

TEST(AnimalSystemTest, BlastsHitTamedHorsesAndToolsSpareThem) {
    AnimalSystem animals;
    animals.Spawn(100.0f, 100.0f, AnimalVariant::Horse);  // 80 hp, centre (100, 105.25)
    animals.Entities()[0].tamed = true;
    animals.Spawn(104.0f, 100.0f, AnimalVariant::Cow);
    // The final true spares the tamed horse, whose centre is 0.25 from the hit. The cow within
    // reach drops from 50 to 40 and gets a fleeTimer of 3.
    EXPECT_FALSE(animals.DamageInRadius(100.0f, 105.0f, 5.0f, 10, nullptr, nullptr, nullptr, true));
    EXPECT_FLOAT_EQ(animals.Entities()[0].hp, 80.0f);
    EXPECT_FLOAT_EQ(animals.Entities()[1].hp, 40.0f);
    EXPECT_FLOAT_EQ(animals.Entities()[1].fleeTimer, 3.0f);
    EXPECT_FLOAT_EQ(animals.Entities()[1].scarePercent, 0.0f);  // a cow never runs flat out

    // Without the sparing flag, 80 damage kills the 80-hp tamed horse and the 40-hp cow. The
    // horse's death sets m_TamedDeathPending.
    EXPECT_TRUE(animals.HitInRadius(100.0f, 105.0f, 5.0f, 80, nullptr));
    EXPECT_FALSE(animals.Entities()[0].alive);
    EXPECT_TRUE(animals.m_TamedDeathPending);
    EXPECT_EQ(animals.CountAlive(), 0);
}

TEST(AnimalSystemTest, AWildHorseIsTamedByItsThirdFeedingAndTheLaterOfTwoEqualHorsesIsFound) {
    AnimalSystem animals;
    animals.Spawn(90.0f, 100.0f, AnimalVariant::Horse);
    animals.Spawn(110.0f, 100.0f, AnimalVariant::Horse);
    animals.Spawn(100.0f, 100.0f, AnimalVariant::Deer);
    // Both horses stand 10 from x 100, and the tie goes to the later index, 1. With radius 5
    // neither is in reach, so the result is -1.
    EXPECT_EQ(animals.FindNearestHorse(100.0f, 105.25f, 14.0f, false), 1);
    EXPECT_EQ(animals.FindNearestHorse(100.0f, 105.25f, 5.0f, false), -1);
    EXPECT_FALSE(animals.FeedHorse(1));
    EXPECT_FALSE(animals.FeedHorse(1));
    // Only the third feeding returns true. Later feedings of a tamed horse return false.
    EXPECT_TRUE(animals.FeedHorse(1));
    EXPECT_FALSE(animals.FeedHorse(1));  // already tamed
    EXPECT_FALSE(animals.FeedHorse(2));  // not a horse
    // Index 7 is past the three animals and returns false.
    EXPECT_FALSE(animals.FeedHorse(7));
    // With the last argument true, the search still returns 1 once index 1 is tamed.
    EXPECT_EQ(animals.FindNearestHorse(100.0f, 105.25f, 14.0f, true), 1);
}

TEST(HostileKindsTest, EachKindSpawnsWithItsHealth) {
    BatSystem bats;
    // The bool argument selects between 20 hp and 70 hp.
    bats.Spawn(0.0f, 0.0f, false);
    bats.Spawn(0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(bats.Entities()[0].hp, 20.0f);
    EXPECT_FLOAT_EQ(bats.Entities()[1].hp, 70.0f);
    MeteoriteGolemSystem golems;
    golems.Spawn(5.0f, 6.0f);
    EXPECT_FLOAT_EQ(golems.Entities()[0].hp, 120.0f);
    EXPECT_EQ(golems.CountAlive(), 1);
    // After Clear, CountAlive is back to 0.
    golems.Clear();
    EXPECT_EQ(golems.CountAlive(), 0);
}
