// The shipped "data/tools.json", "data/plants.json" and "data/recipes.json": they load, and every
// id they name is something the game has (a tool for each tool item, materials that exist for every
// plant cell, real items in every recipe).
#include "gameplay/CraftingSystem.h"
#include "gameplay/ItemRegistry.h"
#include "gameplay/PlantDatabase.h"
#include "gameplay/ToolDatabase.h"
#include "world/MaterialDatabase.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every table path is built from ORVANE_SOURCE_DIR plus data/, so the tests read the files as they
// ship.
const std::string kData = std::string(ORVANE_SOURCE_DIR) + "/data/";

class ShippedTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All four tables must load, because the tests below resolve material names, item ids and
        // tool ids across them.
        ASSERT_TRUE(MaterialDatabase::Load(kData + "materials.json"));
        ASSERT_TRUE(ToolDatabase::Load(kData + "tools.json"));
        ASSERT_TRUE(PlantDatabase::Load(kData + "plants.json"));
        ASSERT_TRUE(m_Crafting.Load(kData + "recipes.json"));
        // m_Log is a member, so it is already capturing when SetUp runs. Any WARN or ERROR from
        // the four loads fails every test.
        EXPECT_EQ(m_Log.Count(LogLevel::WARN), 0);
        EXPECT_EQ(m_Log.Count(LogLevel::ERROR), 0);
    }

    // An id the game can hold in the bag: a defined material or a defined item.
    static bool IsRealItem(std::uint8_t id) {
        // Id 0 is never a real item. Ids below kFirstItemId are looked up as materials, and for
        // both lookups the name "Unknown" marks an id with no definition.
        if (id == 0) return false;
        if (id >= ItemRegistry::kFirstItemId) return ItemRegistry::GetItemInfo(id).name != "Unknown";
        return MaterialDatabase::Get(id).name != "Unknown";
    }

    LogCapture m_Log;
    CraftingSystem m_Crafting;
};

} // namespace

TEST_F(ShippedTablesTest, EveryToolItemPointsAtTheToolOfItsName) {
    // Item ids run from kFirstItemId to the top of the byte range. Only the ones flagged as tools
    // are checked.
    for (int id = ItemRegistry::kFirstItemId; id <= 255; ++id) {
        const ItemInfo& item = ItemRegistry::GetItemInfo(static_cast<std::uint8_t>(id));
        if (!item.isTool) continue;
        const ToolDef& tool = ToolDatabase::Get(item.toolId);
        EXPECT_EQ(tool.name, item.name) << "item " << id;
        EXPECT_GE(tool.tier, 1) << item.name;
    }
    // Tool ids 1 to 17 must all be defined, whether or not an item points at them.
    for (int id = 1; id <= 17; ++id) EXPECT_NE(ToolDatabase::Get(static_cast<std::uint8_t>(id)).name, "Unknown") << id;
    // The starting pickaxe wears: world entry gives it this durability.
    EXPECT_GT(ToolDatabase::Get(3).max_durability, 0.0f);
}

TEST_F(ShippedTablesTest, PlantsGrowFromTheThreeSeedsIntoMaterialsThatExist) {
    for (const int group : {1, 2, 3}) {
        ASSERT_TRUE(PlantDatabase::HasSeedGroup(static_cast<std::uint8_t>(group)));
        EXPECT_EQ(PlantDatabase::GetSeedGroup(static_cast<std::uint8_t>(group)).resolves_to, group);
    }
    // Every byte id is probed, and only those with a species are checked.
    for (int id = 0; id < 256; ++id) {
        if (!PlantDatabase::HasSpecies(static_cast<std::uint8_t>(id))) continue;
        const PlantSpecies& species = PlantDatabase::GetSpecies(static_cast<std::uint8_t>(id));
        SCOPED_TRACE(species.name);
        // The declared stage_count must match the number of stages actually listed.
        EXPECT_EQ(static_cast<int>(species.stages.size()), species.stage_count);
        for (const auto& stage : species.stages) {
            for (const PlantStageCell& cell : stage) {
                // FindIdByName gives 0 for a name it does not know, so a nonzero id means the
                // cell's material exists.
                EXPECT_NE(MaterialDatabase::FindIdByName(cell.material), 0) << cell.material;
            }
        }
        EXPECT_TRUE(IsRealItem(species.yield_item));
        EXPECT_LE(species.yield_min, species.yield_max);
        // A seed_drop of 0 means the species drops no seed, so only nonzero values are checked.
        if (species.seed_drop != 0) {
            EXPECT_TRUE(IsRealItem(species.seed_drop));
        }
    }
    for (const int crop : {1, 2, 3}) EXPECT_TRUE(PlantDatabase::HasSpecies(static_cast<std::uint8_t>(crop)));
}

TEST_F(ShippedTablesTest, RecipesUseRealItemsAndKnownWindows) {
    const std::set<std::string> categories = {"tools", "building", "lighting", "vehicles", "stations", "alchemy"};
    std::set<int> ids;
    ASSERT_FALSE(m_Crafting.recipes.empty());
    for (const Recipe& recipe : m_Crafting.recipes) {
        SCOPED_TRACE(recipe.name);
        // std::set::insert reports false in .second when the id is already present, which catches
        // two recipes sharing an id.
        EXPECT_TRUE(ids.insert(recipe.id).second) << "duplicate id " << recipe.id;
        EXPECT_TRUE(categories.count(recipe.category) != 0) << recipe.category;
        // Stations are numbered 0 to 2. Any other value names a crafting window the game does not
        // have.
        EXPECT_TRUE(recipe.required_station >= 0 && recipe.required_station <= 2);
        EXPECT_TRUE(IsRealItem(recipe.result_item));
        EXPECT_GE(recipe.result_count, 1);
        EXPECT_FALSE(recipe.ingredients.empty());
        for (const RecipeIngredient& ingredient : recipe.ingredients) {
            EXPECT_TRUE(IsRealItem(ingredient.item_id)) << int(ingredient.item_id);
            EXPECT_GE(ingredient.count, 1);
        }
    }
}
