// CraftingSystem: loading the recipe table and keeping the last good one on a bad file.
#include "gameplay/CraftingSystem.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Writes the text to recipes.json in a fresh temporary directory and returns Load's result. Each
// call uses its own directory, so loads never see one another's files.
bool LoadText(CraftingSystem& crafting, const std::string& text) {
    TempDir dir("orvane-recipes");
    WriteTextFile(dir.Path() / "recipes.json", text);
    return crafting.Load(dir.File("recipes.json"));
}

// One fully specified recipe and one with only an id, so that one load checks both parsed fields
// and defaults.
constexpr const char* kTwoRecipes = R"([
  {"id": 4, "name": "Stone Pickaxe", "category": "tools", "result_item": 149, "result_count": 1,
   "required_tier": 1, "required_station": 1,
   "ingredients": [{"item_id": 8, "count": 4}, {"item_id": 6, "count": 12}]},
  {"id": 9}
])";

} // namespace

TEST(CraftingSystemTest, LoadsRecipesInFileOrderWithDefaults) {
    CraftingSystem crafting;
    LogCapture log;
    ASSERT_TRUE(LoadText(crafting, kTwoRecipes));
    ASSERT_EQ(crafting.recipes.size(), 2u);
    const Recipe& pick = crafting.recipes[0];
    EXPECT_EQ(pick.id, 4);
    EXPECT_EQ(pick.name, "Stone Pickaxe");
    EXPECT_EQ(pick.category, "tools");
    EXPECT_EQ(pick.result_item, 149);
    EXPECT_EQ(pick.result_count, 1);
    EXPECT_EQ(pick.required_tier, 1);
    EXPECT_EQ(pick.required_station, 1);
    ASSERT_EQ(pick.ingredients.size(), 2u);
    EXPECT_EQ(pick.ingredients[0].item_id, 8);
    EXPECT_EQ(pick.ingredients[0].count, 4);
    EXPECT_EQ(pick.ingredients[1].item_id, 6);
    EXPECT_EQ(pick.ingredients[1].count, 12);

    // With only an id given, the defaults are "Unknown", "misc", a result count of 1, and 0 for
    // the item, tier and station.
    const Recipe& bare = crafting.recipes[1];
    EXPECT_EQ(bare.id, 9);
    EXPECT_EQ(bare.name, "Unknown");
    EXPECT_EQ(bare.category, "misc");
    EXPECT_EQ(bare.result_item, 0);
    EXPECT_EQ(bare.result_count, 1);
    EXPECT_EQ(bare.required_tier, 0);
    EXPECT_EQ(bare.required_station, 0);
    EXPECT_TRUE(bare.ingredients.empty());
    // Matches the prefix only; the path follows it in the real line.
    EXPECT_EQ(log.Count(LogLevel::INFO, "CraftingSystem: Loaded 2 recipes from "), 1);
}

// Ingredients given as an object rather than an array are ignored. Inside the array, a missing
// count defaults to 1 and a missing item_id to 0.
TEST(CraftingSystemTest, IngredientsOnlyCountWhenGivenAsAList) {
    CraftingSystem crafting;
    ASSERT_TRUE(LoadText(crafting, R"([
      {"id": 1, "ingredients": {"item_id": 8, "count": 2}},
      {"id": 2, "result_item": 300, "ingredients": [{"item_id": 8}, {}]}
    ])"));
    ASSERT_EQ(crafting.recipes.size(), 2u);
    EXPECT_TRUE(crafting.recipes[0].ingredients.empty());
    // Only the low byte is kept: 300 - 256 = 44.
    EXPECT_EQ(crafting.recipes[1].result_item, 44);  // kept as 8 bits
    ASSERT_EQ(crafting.recipes[1].ingredients.size(), 2u);
    EXPECT_EQ(crafting.recipes[1].ingredients[0].count, 1);
    EXPECT_EQ(crafting.recipes[1].ingredients[1].item_id, 0);
}

// Three entries are bad: a string id, an ingredient that is a number, and a bare number in place
// of an object. Each logs one error and is skipped, while the good recipes keep their file order.
TEST(CraftingSystemTest, AnUnreadableRecipeIsSkippedWithALine) {
    CraftingSystem crafting;
    LogCapture log;
    ASSERT_TRUE(LoadText(crafting, R"([
      {"id": 1, "name": "Good"},
      {"id": "two"},
      {"id": 3, "ingredients": [5]},
      42,
      {"id": 5, "name": "Also Good"}
    ])"));
    ASSERT_EQ(crafting.recipes.size(), 2u);
    EXPECT_EQ(crafting.recipes[0].name, "Good");
    EXPECT_EQ(crafting.recipes[1].name, "Also Good");
    EXPECT_EQ(log.Count(LogLevel::ERROR, "CraftingSystem: recipe "), 3);
}

// Three loads fail: a missing file, truncated JSON, and a top-level object instead of an array.
// None of them replaces the two recipes from the first load.
TEST(CraftingSystemTest, AFailedLoadKeepsTheRecipesOfTheLastGoodOne) {
    CraftingSystem crafting;
    ASSERT_TRUE(LoadText(crafting, kTwoRecipes));
    LogCapture log;
    EXPECT_FALSE(crafting.Load("no/such/recipes.json"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "CraftingSystem: Cannot open no/such/recipes.json"), 1);
    EXPECT_FALSE(LoadText(crafting, "[{\"id\": 1"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "CraftingSystem: JSON parse error: "), 1);
    // A well-formed file whose top level is an object is also rejected. This case checks only the
    // return value and the kept recipes, not the log.
    EXPECT_FALSE(LoadText(crafting, R"({"id": 1})"));
    EXPECT_EQ(crafting.recipes.size(), 2u);
}

// Unlocking 4 twice stores it once, since the ids go into a set. ClearQAUnlocks empties the set
// and also resets the unlock-all flag.
TEST(CraftingSystemTest, QaUnlocksCollectIdsOnceAndClearTogetherWithUnlockAll) {
    CraftingSystem crafting;
    crafting.UnlockRecipeForQA(4);
    crafting.UnlockRecipeForQA(4);
    crafting.UnlockRecipeForQA(9);
    EXPECT_EQ(crafting.qaUnlocked, (std::set<std::int32_t>{4, 9}));
    crafting.qaUnlockAll = true;
    crafting.ClearQAUnlocks();
    EXPECT_TRUE(crafting.qaUnlocked.empty());
    EXPECT_FALSE(crafting.qaUnlockAll);
}
