// ItemRegistry: the built-in item table, the food table and lookups by id.
#include "gameplay/ItemRegistry.h"

#include "world/MaterialDatabase.h"

#include <array>

namespace {

// One slot per id 128 .. 255, at index id - 128, so any id of the uint8 range at or above
// kFirstItemId lands inside the array.
constexpr std::size_t kItemCount = 128;  // ids 128 .. 255

// Rows of kItemRows cover ids 128 .. 180; ids 181 .. 255 keep the ItemInfo defaults, so they read
// as id 0 and "Unknown".
std::array<ItemInfo, kItemCount> s_Items{};  // index = id - 128; placeholders until built
// Set by BuildItemTable so that later lookups skip the fill.
bool s_ItemsBuilt = false;
// One record per material id, refreshed from the material table on each lookup of that id: a
// reference stays valid and keeps describing its own material whatever is looked up after it.
std::array<ItemInfo, kItemCount> s_MaterialItems{};

// The eat key eats the first row whose item the bag holds, so the order is a preference.
constexpr std::array<FoodDef, 8> kFoods = {{
    {158, 40, 45.0f, "rare meat"},
    {156, 25, 30.0f, "raw meat"},
    {36, 20, 25.0f, "food"},
    {35, 20, 25.0f, "crop"},
    {57, 15, 20.0f, "mushroom stew"},
    {61, 12, 15.0f, "kelp wrap"},
    {20, 10, 12.0f, "cactus juice"},
    {15, 8, 10.0f, "slime jelly"},
}};

// Packs red into the lowest byte and sets alpha to 0xFF, the RGBA layout ItemInfo::color uses;
// Rgb(255, 200, 50) gives 0xFF32C8FF.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16) | 0xFF000000u;
}

// One row of the item table: what differs from the placeholder.
struct ItemRow {
    std::uint8_t id;
    const char* name;
    std::uint32_t color;
    std::uint8_t toolId;   // 0: not a tool
    bool edible;
    float hunger;
    float lightRadius;     // 0: gives no light
    // Copied into ItemInfo as they are; only lightRadius decides emitsLight.
    float lightR, lightG, lightB, lightIntensity;
};

// Every field after the colour matches the ItemInfo defaults (no tool, not edible, white light of
// intensity 1 that is off), so only id, name and colour differ from a placeholder.
constexpr ItemRow Plain(std::uint8_t id, const char* name, std::uint32_t color) {
    return {id, name, color, 0, false, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
}
// A non-zero tool id is what makes BuildItemTable set isTool; passing 0 here would give a plain
// item.
constexpr ItemRow Tool(std::uint8_t id, const char* name, std::uint32_t color, std::uint8_t tool) {
    return {id, name, color, tool, false, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
}
// Edible is set even when hunger is 0, so such an item is still consumable but restores no hunger.
constexpr ItemRow Food(std::uint8_t id, const char* name, std::uint32_t color, float hunger) {
    return {id, name, color, 0, true, hunger, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
}
// A radius above 0 turns emitsLight on; a radius of 0 keeps the colour and intensity but gives no
// light.
constexpr ItemRow Light(std::uint8_t id, const char* name, std::uint32_t color, float radius, float r, float g,
                        float b, float intensity) {
    return {id, name, color, 0, false, 0.0f, radius, r, g, b, intensity};
}

// One row per id from 128 to 180 in order; each row must have an id of at least 128, since
// BuildItemTable indexes by id - 128.
constexpr std::array<ItemRow, 53> kItemRows = {{
    Tool(128, "Wooden Pickaxe", Rgb(180, 140, 80), 3),
    Tool(129, "Copper Pickaxe", Rgb(184, 115, 51), 4),
    Tool(130, "Iron Pickaxe", Rgb(170, 170, 185), 6),
    Tool(131, "Wooden Shovel", Rgb(160, 120, 60), 1),
    Tool(132, "Wooden Axe", Rgb(140, 100, 50), 5),
    Plain(133, "Torch", Rgb(255, 200, 50)),
    Plain(134, "Mine Cart", Rgb(160, 160, 175)),
    Plain(135, "Glider", Rgb(100, 180, 240)),
    Plain(136, "Jetboat", Rgb(50, 130, 200)),
    Plain(137, "ATV", Rgb(200, 120, 40)),
    Plain(138, "Rocket Sled", Rgb(220, 60, 60)),
    Plain(139, "Submarine", Rgb(30, 180, 160)),
    Plain(140, "Hover Platform", Rgb(180, 100, 220)),
    Plain(141, "Drill Mech", Rgb(100, 70, 40)),
    Plain(142, "Fresh Crop", Rgb(124, 200, 80)),
    Plain(143, "Empty Bucket", Rgb(180, 180, 190)),
    Plain(144, "Water Bucket", Rgb(64, 164, 223)),
    Plain(145, "Fuel Canister", Rgb(255, 175, 35)),
    Plain(146, "Jetpack", Rgb(80, 95, 220)),
    Plain(147, "Oxygen Tank", Rgb(190, 230, 255)),
    Plain(148, "Rocket", Rgb(255, 70, 30)),
    Tool(149, "Stone Pickaxe", Rgb(112, 128, 144), 7),
    Tool(150, "Iron Shovel", Rgb(176, 184, 200), 8),
    Tool(151, "Copper Shovel", Rgb(184, 130, 70), 9),
    Tool(152, "Copper Axe", Rgb(184, 115, 51), 10),
    Tool(153, "Crystal Wand", Rgb(140, 200, 255), 11),
    Tool(154, "Gold Pickaxe", Rgb(255, 215, 50), 12),
    Tool(155, "Obsidian Pickaxe", Rgb(80, 50, 100), 13),
    Food(156, "Raw Meat", Rgb(200, 80, 60), 15.0f),
    Food(157, "Cooked Meat", Rgb(140, 80, 30), 40.0f),
    Food(158, "Rare Meat", Rgb(180, 50, 90), 20.0f),
    Food(159, "Exotic Meat", Rgb(220, 130, 60), 60.0f),
    Tool(160, "Bow", Rgb(150, 100, 50), 14),
    Plain(161, "Arrow", Rgb(190, 190, 200)),
    Light(162, "Crystal Lamp", Rgb(180, 240, 255), 100.0f, 0.72f, 0.92f, 1.0f, 1.3f),
    Plain(163, "Hyper Fuel", Rgb(255, 120, 220)),
    Food(164, "Warp Elixir", Rgb(140, 80, 255), 0.0f),
    Plain(165, "Gravity Boots", Rgb(90, 60, 180)),
    Plain(166, "Plasma Fuel", Rgb(80, 220, 255)),
    Food(167, "Breath Elixir", Rgb(100, 230, 180), 0.0f),
    Plain(168, "Meteor Shield", Rgb(255, 140, 50)),
    Food(169, "Void Cloak", Rgb(40, 20, 80), 0.0f),
    Light(170, "Star Map", Rgb(255, 230, 120), 50.0f, 1.0f, 0.9f, 0.5f, 0.8f),
    Plain(171, "Carrot Seed", Rgb(120, 180, 90)),
    Food(172, "Carrot", Rgb(235, 140, 40), 25.0f),
    Food(173, "Apple", Rgb(210, 50, 55), 20.0f),
    Plain(174, "Aloe Leaf", Rgb(120, 190, 110)),
    Plain(175, "Apple Seed", Rgb(150, 120, 80)),
    Plain(176, "Aloe Seed", Rgb(90, 170, 110)),
    Plain(177, "Eagle Snare", Rgb(200, 160, 90)),
    Tool(178, "Liquid Pump", Rgb(120, 140, 160), 15),
    Tool(179, "Flamethrower", Rgb(230, 110, 40), 16),
    Tool(180, "Freeze Wand", Rgb(150, 220, 255), 17),
}};

} // namespace

namespace ItemRegistry {

void BuildItemTable() {
    if (s_ItemsBuilt) return;
    // The flag is set before the fill, and the fill itself cannot fail, so the table is filled
    // exactly once per run.
    s_ItemsBuilt = true;
    for (const ItemRow& row : kItemRows) {
        // Two rows with the same id would leave the later one in place.
        ItemInfo& info = s_Items[row.id - kFirstItemId];
        info.id = row.id;
        info.name = row.name;
        info.color = row.color;
        info.isTool = row.toolId != 0;
        info.toolId = row.toolId;
        info.edible = row.edible;
        info.hungerRestore = row.hunger;
        info.emitsLight = row.lightRadius > 0.0f;
        info.lightRadius = row.lightRadius;
        info.lightR = row.lightR;
        info.lightG = row.lightG;
        info.lightB = row.lightB;
        info.lightIntensity = row.lightIntensity;
    }
}

// Ids from 128 up come from the fixed table. Lower ids, 0 included, go to the material table. Only
// id, name, colour and the tool fields are written on that path, so the edible and light fields of
// a material record keep their ItemInfo defaults.
const ItemInfo& GetItemInfo(std::uint8_t id) {
    // Lookups may come before any explicit build, so each one makes sure the table exists.
    BuildItemTable();
    if (id >= kFirstItemId) return s_Items[id - kFirstItemId];
    const Material& material = MaterialDatabase::Get(id);
    // id is below 128 here, so it indexes s_MaterialItems directly.
    ItemInfo& record = s_MaterialItems[id];
    record.id = id;
    if (record.name != material.name) record.name = material.name;  // no allocation once it is known
    record.color = material.color;
    record.isTool = false;
    record.toolId = 0;
    return record;
}

// Linear scan of the eight rows; the returned pointer points into a constant table and stays valid
// for the whole run.
const FoodDef* FindFood(std::uint8_t id) {
    for (const FoodDef& food : kFoods) {
        if (food.itemId == id) return &food;
    }
    return nullptr;
}

// Returns the table in its written order, which is the order the eat key tries the rows.
const FoodDef* GetFoodTable(std::size_t& count) {
    count = kFoods.size();
    return kFoods.data();
}

} // namespace ItemRegistry
