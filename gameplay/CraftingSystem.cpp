// CraftingSystem: loading "data/recipes.json".
#include "gameplay/CraftingSystem.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/JsonRead.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace {

// A missing item_id gives 0 and a missing count gives 1. The id is cut to its low byte, so 300
// becomes 44. A throw here leaves ReadRecipe as well, so one bad ingredient skips its whole
// recipe.
RecipeIngredient ReadIngredient(const nlohmann::json& entry) {
    if (!entry.is_object()) throw std::runtime_error("an ingredient is not an object");
    RecipeIngredient ingredient;
    ingredient.item_id = static_cast<std::uint8_t>(JsonInteger(entry, "item_id", 0));
    ingredient.count = static_cast<std::int32_t>(JsonInteger(entry, "count", 1));
    return ingredient;
}

// One element of the file; throws on a value that cannot be read as its field.
Recipe ReadRecipe(const nlohmann::json& entry) {
    // Load catches the throw and logs it with the element's index.
    if (!entry.is_object()) throw std::runtime_error("not an object");
    Recipe recipe;
    // Each field passes its own default as the fallback, so a missing key keeps it: id 0,
    // result_count 1, tier 0, station 0.
    recipe.id = static_cast<std::int32_t>(JsonInteger(entry, "id", recipe.id));
    // nlohmann's value() throws a type_error when the key holds a non-string; that is a
    // std::exception, so Load skips the recipe.
    recipe.name = entry.value("name", recipe.name);
    recipe.category = entry.value("category", recipe.category);
    // Cut to the low byte like ingredient ids: 257 becomes 1.
    recipe.result_item = static_cast<std::uint8_t>(JsonInteger(entry, "result_item", 0));  // the low byte
    recipe.result_count = static_cast<std::int32_t>(JsonInteger(entry, "result_count", recipe.result_count));
    recipe.required_tier = static_cast<std::int32_t>(JsonInteger(entry, "required_tier", recipe.required_tier));
    recipe.required_station =
        static_cast<std::int32_t>(JsonInteger(entry, "required_station", recipe.required_station));
    // Only a list counts; anything else under the key leaves the recipe without ingredients.
    const auto ingredients = entry.find("ingredients");
    // A missing or non-array "ingredients" leaves the list empty.
    if (ingredients != entry.end() && ingredients->is_array()) {
        for (const nlohmann::json& ingredient : *ingredients) recipe.ingredients.push_back(ReadIngredient(ingredient));
    }
    return recipe;
}

} // namespace

// Recipes are gathered into a local vector and moved in only after the whole pass, so every early
// return leaves the old recipes in place.
bool CraftingSystem::Load(const std::string& path) {
    nlohmann::json root;
    // ReadJsonFile fills in the format strings and logs on its own when the file cannot be opened
    // or parsed.
    if (!ReadJsonFile(path, root, "CraftingSystem: Cannot open {}", "CraftingSystem: JSON parse error: {}")) {
        return false;
    }
    if (!root.is_array()) {
        Logger::Log(LogLevel::ERROR, LogFormat("CraftingSystem: {} must hold an array of recipes", path));
        return false;
    }
    std::vector<Recipe> loaded;
    loaded.reserve(root.size());
    // Counts every element, skipped ones too, so the logged index is the 0-based position in the
    // file: a failing third recipe logs as "recipe 2".
    std::size_t index = 0;
    for (const nlohmann::json& entry : root) {
        try {
            loaded.push_back(ReadRecipe(entry));
        } catch (const std::exception& error) {
            Logger::Log(LogLevel::ERROR, LogFormat("CraftingSystem: recipe {} skipped: {}", index, error.what()));
        }
        ++index;
    }
    // An empty array still succeeds and leaves no recipes.
    recipes = std::move(loaded);
    Logger::Log(LogLevel::INFO, LogFormat("CraftingSystem: Loaded {} recipes from {}", recipes.size(), path));
    return true;
}

// A std::set, so unlocking the same id twice stores it once.
void CraftingSystem::UnlockRecipeForQA(std::int32_t recipeId) {
    qaUnlocked.insert(recipeId);
}

// Clears both the unlock-all flag and the per-recipe set, so no lift survives.
void CraftingSystem::ClearQAUnlocks() {
    qaUnlockAll = false;
    qaUnlocked.clear();
}

// Crafting itself comes with the crafting windows; until then nothing can be crafted.
bool CraftingSystem::CanCraft(std::int32_t, const Inventory&) const { return false; }

bool CraftingSystem::Craft(std::int32_t, Inventory&) { return false; }

int CraftingSystem::CraftMax(std::int32_t, Inventory&) { return 0; }

bool CraftingSystem::MeetsToolRequirement(std::int32_t, const Inventory&) const { return false; }
