// CraftingSystem: the recipes of the game.
//
// Read from "data/recipes.json" each time a world is entered; the crafting windows list them by
// category and station. A failed load keeps the recipes of the last good one. The tier unlocks
// belong to the developer console and are not saved. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Inventory;

struct RecipeIngredient {
    std::int32_t item_id = 0;  // ItemId consumed (a table value, so kept as read)
    std::int32_t count = 1;
};

struct Recipe {
    std::int32_t id = 0;                       // what every operation finds it by
    std::string name = "Unknown";              // display name, also in log lines
    std::string category = "misc";             // window tab: tools, building, lighting, ...
    std::uint8_t result_item = 0;              // ItemId made
    std::int32_t result_count = 1;
    std::int32_t required_tier = 0;            // tool tier the player must carry; <= 0 none
    std::int32_t required_station = 0;         // 0 hand crafting, 2 alchemy table, ...
    std::vector<RecipeIngredient> ingredients;
};

class CraftingSystem {
public:
    // Replaces the recipes with those of the file; false (recipes unchanged) when the file cannot
    // be read or is not an array. A recipe that cannot be read is skipped with an error line.
    bool Load(const std::string& path);

    // Lifts the tool-tier requirement of one recipe (a developer-console aid); ingredients and the
    // station still apply. An id already lifted stays lifted once.
    void UnlockRecipeForQA(std::int32_t recipeId);
    // The recipe exists, its tool requirement is met and the bag holds every ingredient.
    bool CanCraft(std::int32_t recipeId, const Inventory& inventory) const;
    // Takes the ingredients and adds the result; false when CanCraft fails.
    bool Craft(std::int32_t recipeId, Inventory& inventory);
    // Crafts the recipe as often as the bag allows, at most 1000 times; the number of crafts.
    int CraftMax(std::int32_t recipeId, Inventory& inventory);
    // The unlocks, a tier of 0 or less, or a carried or worn tool of the tier lift the requirement.
    bool MeetsToolRequirement(std::int32_t recipeId, const Inventory& inventory) const;

    // Puts every tier requirement back: the unlock-all flag and the per-recipe lifts.
    void ClearQAUnlocks();

    std::vector<Recipe> recipes;          // in file order
    std::set<std::int32_t> qaUnlocked;    // recipe ids whose tier requirement the console lifted
    bool qaUnlockAll = false;             // the console lifted every tier requirement
};
