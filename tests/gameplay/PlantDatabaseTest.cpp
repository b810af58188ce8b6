// PlantDatabase: loading species and seed groups, their defaults and the lookups of unknown ids.
#include "gameplay/PlantDatabase.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The text is written to plants.json in a fresh temporary directory and loaded by path, so each
// test goes through the real file read. PlantDatabase is used through static calls, so whatever
// the last successful Load stored is what later lookups see.
bool LoadText(const std::string& text) {
    TempDir dir("orvane-plants");
    WriteTextFile(dir.Path() / "plants.json", text);
    return PlantDatabase::Load(dir.File("plants.json"));
}

// Species 1 sets every field, including stage cells with and without a material and an empty last
// stage. Species 2 gives only an id, a name and stage_count, so it shows the defaults. The seed
// group's second candidate has no weight.
constexpr const char* kFarm = R"({
  "species": [
    {"id": 1, "name": "Carrot", "category": "Vegetable", "stage_count": 3, "growth_speed": 12.5,
     "water_min": 0.2, "water_max": 0.8, "rarity": "Rare", "yield_item": 172, "yield_min": 2, "yield_max": 4,
     "harvest_cycle": "perennial", "regrow_cooldown": 30.0, "perennial_cycles": 3, "seed_drop": 171,
     "seed_drop_chance": 0.5,
     "stages": [[{"dx": 0, "dy": 0, "material": "sprout"}],
                [{"dx": 0, "dy": 0}, {"dx": 1, "dy": -1, "material": "ripe_crop"}],
                []]},
    {"id": 2, "name": "Bare", "stage_count": 4}
  ],
  "seed_groups": [
    {"id": 1, "name": "Carrot Seed", "resolves_to": 1,
     "candidates": [{"species": 1, "weight": 9.0}, {"species": 2}]}
  ]
})";

} // namespace

TEST(PlantDatabaseTest, LoadsSpeciesAndSeedGroups) {
    LogCapture log;
    ASSERT_TRUE(LoadText(kFarm));
    ASSERT_TRUE(PlantDatabase::HasSpecies(1));
    const PlantSpecies& carrot = PlantDatabase::GetSpecies(1);
    EXPECT_EQ(carrot.name, "Carrot");
    EXPECT_EQ(carrot.stage_count, 3);
    EXPECT_EQ(carrot.growth_speed, 12.5f);
    EXPECT_EQ(carrot.water_min, 0.2f);
    EXPECT_EQ(carrot.water_max, 0.8f);
    EXPECT_EQ(carrot.rarity, PlantRarity::Rare);
    EXPECT_EQ(carrot.yield_item, 172);
    EXPECT_EQ(carrot.yield_min, 2);
    EXPECT_EQ(carrot.yield_max, 4);
    EXPECT_TRUE(carrot.perennial);
    EXPECT_EQ(carrot.regrow_cooldown, 30.0f);
    EXPECT_EQ(carrot.perennial_cycles, 3);
    EXPECT_EQ(carrot.seed_drop, 171);
    EXPECT_EQ(carrot.seed_drop_chance, 0.5f);
    ASSERT_EQ(carrot.stages.size(), 3u);
    ASSERT_EQ(carrot.stages[1].size(), 2u);
    // This cell gives no material, so it takes the default "sprout".
    EXPECT_EQ(carrot.stages[1][0].material, "sprout");  // the default cell material
    EXPECT_EQ(carrot.stages[1][1].dx, 1);
    EXPECT_EQ(carrot.stages[1][1].dy, -1);
    EXPECT_EQ(carrot.stages[1][1].material, "ripe_crop");
    EXPECT_TRUE(carrot.stages[2].empty());

    // With no stages array, stages stays empty even though stage_count is 4.
    const PlantSpecies& bare = PlantDatabase::GetSpecies(2);  // grows, but has no body cells
    EXPECT_EQ(bare.stage_count, 4);
    EXPECT_TRUE(bare.stages.empty());
    // A species without a category gets "Vegetable".
    EXPECT_EQ(bare.category, "Vegetable");

    ASSERT_TRUE(PlantDatabase::HasSeedGroup(1));
    const SeedGroup& seed = PlantDatabase::GetSeedGroup(1);
    EXPECT_EQ(seed.name, "Carrot Seed");
    EXPECT_EQ(seed.resolves_to, 1);
    ASSERT_EQ(seed.candidates.size(), 2u);
    EXPECT_EQ(seed.candidates[0].weight, 9.0f);
    EXPECT_EQ(seed.candidates[1].species, 2);
    // A candidate without a weight gets 1.0.
    EXPECT_EQ(seed.candidates[1].weight, 1.0f);
    // The summary line is logged exactly once per load and counts species and seed groups.
    EXPECT_EQ(log.Count(LogLevel::INFO, "PlantDatabase: loaded 2 species, 1 seed groups"), 1);
}

// GetSpecies and GetSeedGroup never fail for an unknown id; they return default records, so
// HasSpecies or HasSeedGroup is the way to tell that an id is absent.
TEST(PlantDatabaseTest, UnknownIdsGiveTheDefaultRecords) {
    ASSERT_TRUE(LoadText(kFarm));
    EXPECT_FALSE(PlantDatabase::HasSpecies(77));
    const PlantSpecies& unknown = PlantDatabase::GetSpecies(77);
    EXPECT_EQ(unknown.stage_count, 1);
    EXPECT_EQ(unknown.growth_speed, 20.0f);
    EXPECT_EQ(unknown.water_min, 0.3f);
    EXPECT_EQ(unknown.water_max, 1.0f);
    EXPECT_EQ(unknown.yield_item, 0);
    EXPECT_EQ(unknown.yield_min, 1);
    EXPECT_EQ(unknown.yield_max, 1);
    EXPECT_TRUE(unknown.name.empty());
    EXPECT_FALSE(PlantDatabase::HasSeedGroup(9));
    EXPECT_EQ(PlantDatabase::GetSeedGroup(9).resolves_to, 0);
    EXPECT_TRUE(PlantDatabase::GetSeedGroup(9).candidates.empty());
}

// Text values are matched case for case. "Perennial" and "perennial_ish" both leave perennial
// false; "Legendary" parses, while "legendary" falls back to Common. The second record with id 3
// replaces the first, and id 300 keeps only its low byte, 300 - 256 = 44, so two distinct species
// remain.
TEST(PlantDatabaseTest, TextsAreExactLaterIdsWinAndIdsKeepTheirLowByte) {
    LogCapture log;
    ASSERT_TRUE(LoadText(R"({"species": [
      {"id": 3, "name": "Old", "harvest_cycle": "Perennial", "rarity": "legendary"},
      {"id": 3, "name": "New", "harvest_cycle": "perennial_ish", "rarity": "Legendary"},
      {"id": 300, "name": "Wrapped"}
    ]})"));
    const PlantSpecies& species = PlantDatabase::GetSpecies(3);
    EXPECT_EQ(species.name, "New");
    EXPECT_FALSE(species.perennial);
    EXPECT_EQ(species.rarity, PlantRarity::Legendary);
    EXPECT_EQ(PlantDatabase::GetSpecies(44).name, "Wrapped");
    EXPECT_EQ(PlantDatabase::ParseRarity("legendary"), PlantRarity::Common);
    EXPECT_EQ(log.Count(LogLevel::INFO, "PlantDatabase: loaded 2 species, 0 seed groups"), 1);
}

// Each bad file makes Load return false and log one "bad JSON" error. Every lookup still shows
// kFarm's tables, so a failed load does not leave species 5 or 6 behind, and the seed group keeps
// both candidates.
TEST(PlantDatabaseTest, ABadFileFailsAndLeavesTheTablesAsTheyWere) {
    ASSERT_TRUE(LoadText(kFarm));
    struct Case {
        const char* text;
        const char* why;
    };
    for (const Case c : {Case{R"({"species": [{"id": 1,)", "broken JSON"},
                         Case{R"({"species": [{"id": 5}, "carrot"]})", "a species that is not an object"},
                         Case{R"({"species": [{"id": 6}], "seed_groups": [{"id": 1, "candidates": [3]}]})",
                              "a candidate that is not an object"},
                         Case{R"({"species": [{"id": 6, "growth_speed": "fast"}]})", "a value of the wrong type"},
                         Case{R"([1, 2])", "a root that is not an object"}}) {
        SCOPED_TRACE(c.why);
        LogCapture log;
        EXPECT_FALSE(LoadText(c.text));
        EXPECT_EQ(log.Count(LogLevel::ERROR, "PlantDatabase: bad JSON "), 1);
        EXPECT_EQ(PlantDatabase::GetSpecies(1).name, "Carrot");
        EXPECT_FALSE(PlantDatabase::HasSpecies(5));
        EXPECT_FALSE(PlantDatabase::HasSpecies(6));
        EXPECT_EQ(PlantDatabase::GetSeedGroup(1).candidates.size(), 2u);
    }
    LogCapture log;
    // A file that cannot be opened also returns false, with an error that names the path.
    EXPECT_FALSE(PlantDatabase::Load("no/such/plants.json"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "PlantDatabase: cannot open no/such/plants.json"), 1);
}
