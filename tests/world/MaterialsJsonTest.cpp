// The shipped "data/materials.json": every material the game's code asks for by name exists, and
// every id that a rule tests by number has the role that rule gives it.
#include "world/MaterialDatabase.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

const std::string kShippedTable = std::string(ORVANE_SOURCE_DIR) + "/data/materials.json";

// Every name that code resolves through FindIdByName, by the system that asks for it.
const char* const kLookedUpNames[] = {
    // cells, chunks, simulation, fire, explosions, bodies
    "air", "water", "torch", "fire", "blast_powder", "alien_lava", "magma", "fertile_ash",
    // terrain fill, volcano, biomes, lairs
    "grass", "dirt", "stone", "hard_stone", "sand", "clay", "mud", "snow", "frozen_dirt", "ice", "cactus",
    "swamp_water", "slime_jelly", "crystal", "vine", "bamboo", "tropical_soil", "ash", "volcanic_rock", "basalt",
    "obsidian", "mycelium", "mushroom_cap", "spore_block", "coral", "sea_sand", "kelp",
    // trees and growths
    "wood", "roots", "leaves", "dead_wood", "palm_wood", "palm_leaf", "coconut", "tropical_flower", "fern",
    // ores and flint
    "coal", "copper_ore", "iron_ore", "gold_ore", "flint",
    // cave decorations and their hazards
    "cave_spire", "blastcap", "blastcap_stem", "gloomspit", "lantern_vine", "lantern_bulb", "gleam_moss",
    "brittle_crust",
    // space bodies and meteors
    "meteorite_ore", "cosmic_crystal", "dark_matter", "star_fragment", "void_shard", "plasma",
    // player, plants, lights, furniture
    "rope", "wet_dirt", "crystal_lamp", "fireplace", "alchemy_table", "sprout", "ripe_crop",
    // creature loot
    "bat_wing", "worm_tooth", "scorpion_carapace", "phantom_ether",
};

using Category = MaterialCategory;

// Ids that rules test by number, with the name a rule fixes (or "" when only the role matters)
// and the categories the rule can work with.
struct NumberedRole {
    int id;
    const char* name;
    std::vector<Category> categories;
    const char* role;
};

const NumberedRole kNumberedRoles[] = {
    {0, "air", {Category::Gas}, "empty cell"},
    {1, "", {Category::Solid}, "soil that turns into 34 beside a source"},
    {2, "", {Category::Solid}, "soil; fills the ground around the starter nook"},
    {3, "sand", {Category::Powder}, "the scorpions' sand leap; poured by the sandbox"},
    {6, "", {Category::Solid}, "dug, gives flint now and then"},
    {8, "wood", {Category::Solid}, "walls of the starter nook; counted by the gathering expedition"},
    {9, "roots", {Category::Solid}, "counted by the gathering expedition"},
    {10, "coal", {Category::Solid}, "fuel of the flamethrower"},
    {13, "crystal", {Category::Solid}, "dropped by the Frost Colossus; crystal particles"},
    {15, "slime_jelly", {Category::Solid}, "food"},
    {17, "snow", {Category::Powder, Category::Solid}, "ammunition of the freeze wand"},
    {19, "ice", {Category::Solid}, "what the freeze wand makes of water"},
    {20, "", {Category::Solid}, "food"},
    {21, "", {Category::Liquid}, "water: source of soil growth and conduits"},
    {22, "water", {Category::Liquid}, "water a bucket pours and a conduit releases"},
    {26, "", {Category::Solid}, "vehicle part"},
    {27, "", {Category::Solid}, "vehicle part"},
    {28, "", {Category::Solid}, "vehicle part"},
    {29, "", {Category::Solid}, "vehicle part"},
    {34, "", {Category::Solid}, "wet soil that sprouts crops"},
    {35, "", {Category::Solid}, "last growth stage; food"},
    {36, "", {Category::Solid}, "food"},
    {37, "", {Category::Solid}, "empty conduit"},
    {38, "", {Category::Solid}, "carrying conduit"},
    {39, "", {Category::Solid}, "first growth stage"},
    {40, "", {Category::Solid}, "second growth stage"},
    {41, "", {Category::Solid}, "third growth stage"},
    {47, "flint", {Category::Solid}, "dropped by the Sand Leviathan; gathered for an expedition"},
    {48, "fire", {Category::Gas}, "burning cell; ignites vessel fuel"},
    {54, "magma", {Category::Liquid}, "pumped for an expedition; frozen by the wand"},
    {55, "", {Category::Solid}, "frozen magma; dropped by the Guardian"},
    {57, "", {Category::Solid}, "food; dropped by the Spore Mother"},
    {61, "", {Category::Solid}, "food"},
    {81, "", {Category::Powder, Category::Liquid}, "vessel fuel (a Solid one would never be visited)"},
    {82, "", {Category::Gas}, "vessel exhaust"},
    {83, "", {Category::Solid}, "vessel console"},
    {90, "fireplace", {Category::Solid}, "furniture, home and light"},
    {91, "", {Category::Solid}, "bed"},
    {92, "", {Category::Solid}, "crafting bench"},
    {93, "", {Category::Solid}, "station"},
    {94, "alchemy_table", {Category::Solid}, "furniture and light"},
    {95, "", {Category::Solid}, "assembly table"},
    {109, "", {Category::Solid}, "trading post"},
};

// The drop rule makes nothing of these ids, so loot and digging rewards must live elsewhere.
bool NeverDrops(int id) {
    return id == 21 || id == 22 || (id >= 24 && id <= 30) || (id >= 36 && id <= 41) || id == 48 || id == 54 ||
           (id >= 67 && id <= 96) || id == 100 || id > 106;
}

class MaterialsJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogCapture log;
        ASSERT_TRUE(MaterialDatabase::Load(kShippedTable));
        for (const LoggedLine& line : log.Lines()) {
            EXPECT_EQ(line.level, LogLevel::INFO) << line.message;  // no element skipped or dropped
        }
    }
};

} // namespace

TEST_F(MaterialsJsonTest, EveryLookedUpNameResolvesWithoutAWarning) {
    LogCapture log;
    for (const char* name : kLookedUpNames) {
        const std::uint8_t id = MaterialDatabase::FindIdByName(name);
        EXPECT_TRUE(id != 0 || std::string(name) == "air") << name;
        EXPECT_EQ(MaterialDatabase::Get(id).name, name);
    }
    EXPECT_EQ(log.Count("not found"), 0);
}

TEST_F(MaterialsJsonTest, EveryNumberedIdHasItsRole) {
    for (const NumberedRole& r : kNumberedRoles) {
        SCOPED_TRACE(std::to_string(r.id) + ": " + r.role);
        const Material& m = MaterialDatabase::Get(static_cast<std::uint8_t>(r.id));
        EXPECT_EQ(m.id, r.id) << "not defined";
        if (*r.name) {
            EXPECT_EQ(m.name, r.name);
        }
        EXPECT_NE(std::find(r.categories.begin(), r.categories.end(), m.category), r.categories.end())
            << "category " << static_cast<int>(m.category);
    }
}

TEST_F(MaterialsJsonTest, CellStateBytesFitTheirRules) {
    // Byte 1 of water holds its shade; bit 7 is the sea flag, so a fresh cell must not set it.
    for (const std::uint8_t water : {std::uint8_t{21}, std::uint8_t{22}}) {
        EXPECT_LT(MaterialDatabase::Get(water).baseHealth, 128) << int{water};
    }
    // A fire written by the world burns for its base health in fire ticks.
    const Material& fire = MaterialDatabase::Get(MaterialDatabase::FindIdByName("fire"));
    EXPECT_GE(fire.baseHealth, 60);
    EXPECT_LE(fire.baseHealth, 120);
    // The cell simulation tests these by rule, under their categories.
    EXPECT_EQ(MaterialDatabase::Get(MaterialDatabase::FindIdByName("blast_powder")).category, Category::Powder);
    EXPECT_EQ(MaterialDatabase::Get(MaterialDatabase::FindIdByName("alien_lava")).category, Category::Liquid);
}

TEST_F(MaterialsJsonTest, LightSourcesGlow) {
    for (const char* name : {"torch", "crystal_lamp", "fireplace", "alchemy_table"}) {
        const Material& m = MaterialDatabase::Get(MaterialDatabase::FindIdByName(name));
        EXPECT_GT(m.glowRadius, 0.0f) << name;
        EXPECT_GT(m.glowIntensity, 0.0f) << name;
        EXPECT_NE(m.glowColor, 0u) << name;
    }
}

TEST_F(MaterialsJsonTest, LootAndDigRewardsHaveIdsThatDrop) {
    for (const char* name : {"slime_jelly", "bat_wing", "worm_tooth", "scorpion_carapace", "phantom_ether",
                             "cosmic_crystal", "void_shard", "meteorite_ore", "flint", "wood", "palm_wood"}) {
        EXPECT_FALSE(NeverDrops(MaterialDatabase::FindIdByName(name))) << name;
    }
    for (const int bossLoot : {13, 47, 55, 57}) EXPECT_FALSE(NeverDrops(bossLoot)) << bossLoot;
}

TEST_F(MaterialsJsonTest, ArmourPiecesNameTheirEquipmentSlot) {
    // The equipment screen picks a slot by the first of these words in the lower-cased name.
    const char* const kSlotWords[] = {"helmet", "body", "arms", "waist", "legs", "shoes"};
    for (const int first : {68, 74, 84}) {
        for (int slot = 0; slot < 6; ++slot) {
            std::string name = MaterialDatabase::Get(static_cast<std::uint8_t>(first + slot)).name;
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            int found = -1;
            for (int word = 0; word < 6 && found < 0; ++word) {
                if (name.find(kSlotWords[word]) != std::string::npos) found = word;
            }
            EXPECT_EQ(found, slot) << first + slot << " " << name;
        }
    }
}
