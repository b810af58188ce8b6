// WorldEntryRules: the spawn search's start, the surface animals, the scene creatures' distance,
// the starter horse's column and the loading fraction, each against the cases that matter.
#include "app/WorldEntryRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace WorldEntryRules;

TEST(WorldEntryRulesTest, PreferredSpawnColumnIsTheSeedsFinaliserWithinTheStrip) {
    // Seed 42's column, as every run of that seed starts its search from it.
    EXPECT_EQ(PreferredSpawnColumn(42), 2965);
    EXPECT_EQ(PreferredSpawnColumn(42), PreferredSpawnColumn(42));
    std::set<int> columns;
    for (std::uint64_t seed : {0ull, 1ull, 2ull, 43ull, 0xFFFFFFFFFFFFFFFFull, 123456789ull}) {
        const int column = PreferredSpawnColumn(seed);
        EXPECT_GE(column, -6000);
        EXPECT_LE(column, 6000);
        columns.insert(column);
    }
    EXPECT_EQ(PreferredSpawnColumn(0), -6000);  // the finaliser keeps 0 at 0
    EXPECT_GE(columns.size(), 5u) << "neighbouring seeds start far apart";
}

TEST(WorldEntryRulesTest, SurfaceAnimalTableGivesEachBiomeItsKinds) {
    using V = AnimalVariant;
    struct Case {
        int biome;
        int r;
        V variant;
    };
    const Case cases[] = {
        {0, 0, V::Deer},     {0, 7, V::Deer},     {0, 8, V::Cow},      {0, 10, V::Cow},    {0, 11, V::Sheep},
        {0, 12, V::Sheep},   {0, 13, V::Horse},   {0, 14, V::Horse},   {0, 15, V::Jaguar}, {13, 15, V::Jaguar},
        {200, 0, V::Deer},   {1, 13, V::Camel},   {1, 14, V::Panther}, {2, 9, V::Sheep},   {7, 10, V::Deer},
        {3, 9, V::Deer},     {3, 10, V::Panther}, {4, 10, V::Panther}, {9, 11, V::Jaguar}, {5, 7, V::Jaguar},
        {8, 8, V::Panther},  {8, 11, V::Panther}, {5, 12, V::Deer},    {6, 8, V::Cow},     {6, 9, V::Deer},
        {6, 12, V::Deer},    {6, 13, V::Horse},   {10, 7, V::Sheep},   {10, 8, V::Deer},   {11, 7, V::Cow},
        {11, 8, V::Camel},   {12, 5, V::Jaguar},  {12, 6, V::Cow},     {12, 10, V::Cow},   {12, 11, V::Deer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurfaceAnimalVariant(c.biome, c.r), c.variant) << "biome " << c.biome << " r " << c.r;
    }
}

TEST(WorldEntryRulesTest, SurfaceAnimalHashGrazesAboutAQuarterOfTheColumns) {
    int grazing = 0;
    for (int x = -16384; x < 16384; x += 60) grazing += SurfaceAnimalGrazes(SurfaceAnimalHash(42, x)) ? 1 : 0;
    // 65 of 256 low bytes pass: about 139 of the 547 columns.
    EXPECT_GT(grazing, 100);
    EXPECT_LT(grazing, 180);
    EXPECT_TRUE(SurfaceAnimalGrazes(0x40u));
    EXPECT_FALSE(SurfaceAnimalGrazes(0x41u));
    EXPECT_EQ(SurfaceAnimalRoll(0xF00u), 15);
}

TEST(WorldEntryRulesTest, SceneCreaturesStandAtLeast240CellsAwayOnTheirOwnSide) {
    EXPECT_FLOAT_EQ(SceneCreatureX(1000.0f, 100.0f), 1240.0f);
    EXPECT_FLOAT_EQ(SceneCreatureX(1000.0f, -10.0f), 760.0f);
    EXPECT_FLOAT_EQ(SceneCreatureX(1000.0f, 0.0f), 1240.0f);
    EXPECT_FLOAT_EQ(SceneCreatureX(1000.0f, 500.0f), 1500.0f);
    EXPECT_FLOAT_EQ(SceneCreatureX(1000.0f, -500.0f), 500.0f);
}

TEST(WorldEntryRulesTest, StarterHorseTakesTheFirstDryColumnOfItsSearch) {
    const int player = 1000;
    // Everything dry: 170 to the right.
    EXPECT_EQ(StarterHorseColumn(player, [](int) { return true; }), 1170);
    // Wet at 1170 only: four to the right comes before four to the left.
    EXPECT_EQ(StarterHorseColumn(player, [](int c) { return c != 1170; }), 1174);
    // Wet to the right of 1100: left of the base but not nearer the player than 110.
    EXPECT_EQ(StarterHorseColumn(player, [](int c) { return c <= 1110; }), 1110);
    // Only near the player is dry: the left-hand search, 170 and more to the left.
    EXPECT_EQ(StarterHorseColumn(player, [](int c) { return c < 1060 && c != 830; }), 826);
    // Nothing dry anywhere: the base stays.
    EXPECT_EQ(StarterHorseColumn(player, [](int) { return false; }), 1170);
}

TEST(WorldEntryRulesTest, LoadingFractionCountsUnitsAndNothingWithoutThem) {
    EXPECT_FLOAT_EQ(LoadingFraction(0, 9), 0.0f);
    EXPECT_FLOAT_EQ(LoadingFraction(3, 9), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(LoadingFraction(9, 9), 1.0f);
    EXPECT_FLOAT_EQ(LoadingFraction(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(LoadingFraction(0, -1), 0.0f);
}

} // namespace
