// AnimalSystem spawning: the health each kind starts with, and a kind that has no row.
#include "creatures/AnimalSystem.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

// Each case spawns at the same point and then reads Entities().back(), so Spawn must append the
// new animal at the end. The hp and maxHp checks must both equal the kind's own health.
TEST(AnimalSystemTest, EachKindSpawnsAliveAtItsOwnHealth) {
    struct Case {
        AnimalVariant variant;
        float health;
    };
    const Case cases[] = {
        {AnimalVariant::Deer, 30.0f},   {AnimalVariant::Cow, 50.0f},     {AnimalVariant::Sheep, 25.0f},
        {AnimalVariant::Camel, 45.0f},  {AnimalVariant::Jaguar, 55.0f},  {AnimalVariant::Panther, 70.0f},
        {AnimalVariant::Horse, 80.0f},
    };
    AnimalSystem animals;
    for (const Case& c : cases) {
        animals.Spawn(12.0f, -3.5f, c.variant);
        const Animal& animal = animals.Entities().back();
        // Failures are labelled with the kind's name from Kind(), so a failing row shows which
        // kind it came from.
        SCOPED_TRACE(AnimalSystem::Kind(c.variant).name);
        EXPECT_EQ(animal.variant, c.variant);
        EXPECT_FLOAT_EQ(animal.hp, c.health);
        EXPECT_FLOAT_EQ(animal.maxHp, c.health);
        EXPECT_TRUE(animal.alive);
        EXPECT_TRUE(animal.activated);
        EXPECT_FALSE(animal.tamed);
        EXPECT_EQ(animal.facing, 1);
        EXPECT_FLOAT_EQ(animal.swimStamina, 100.0f);
        EXPECT_FLOAT_EQ(animal.x, 12.0f);
        // The first Spawn argument is checked as x and the second as homeY.
        EXPECT_FLOAT_EQ(animal.homeY, -3.5f);
        // Only a range is checked for wanderTimer: 0.5 to 2.5, both ends allowed.
        EXPECT_GE(animal.wanderTimer, 0.5f);
        EXPECT_LE(animal.wanderTimer, 2.5f);
    }
    EXPECT_EQ(animals.CountAlive(), 7);
}

// Kinds arrive as raw bytes from saves and the console: one past the table must not borrow a row.
TEST(AnimalSystemTest, AKindOutsideTheTableSpawnsNothingAndWarns) {
    AnimalSystem animals;
    LogCapture log;
    // Each cast value is rejected, so nothing is added and Entities() stays empty.
    for (const int kind : {7, 200, 255}) animals.Spawn(0.0f, 0.0f, static_cast<AnimalVariant>(kind));
    EXPECT_TRUE(animals.Entities().empty());
    EXPECT_EQ(log.Count(LogLevel::WARN, "AnimalSystem: unknown animal kind 7 not spawned"), 1);
    // The first Count needs the full message for kind 7 exactly once. This one matches by prefix,
    // so a count of 3 means one warning per rejected spawn.
    EXPECT_EQ(log.Count(LogLevel::WARN, "AnimalSystem: unknown animal kind"), 3);
}
