// ItemRegistry: what every value of the shared item id space is.
//
// Ids 1 .. 127 are materials and are described by MaterialDatabase; ids 128 .. 255 are the items
// of a fixed table built into the program (tools, vehicles, lights, fuels, elixirs, food, seeds).
// The registry also holds the fixed food table of the eat actions. Free functions over file-level
// tables; the item table is built on the first lookup. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ItemInfo {
    std::uint8_t id = 0;                 // the item's id (0 in the placeholders)
    std::string name = "Unknown";        // display name
    std::uint32_t color = 0xFFC8C8C8u;   // RGBA, red in the lowest byte
    bool isTool = false;                 // a tool of ToolDatabase
    std::uint8_t toolId = 0;             // its ToolDatabase id when isTool
    bool edible = false;                 // the eat action of the game update consumes it
    float hungerRestore = 0.0f;          // hunger points that eating it restores
    bool emitsLight = false;             // lights its surroundings while held
    float lightRadius = 0.0f;            // cells
    float lightR = 1.0f;                 // light colour, 0 .. 1
    float lightG = 1.0f;
    float lightB = 1.0f;
    float lightIntensity = 1.0f;
};

struct FoodDef {
    std::uint8_t itemId;   // ItemId
    std::int32_t heal;     // health restored
    float hunger;          // hunger restored
    const char* name;      // lower case, for messages
};

namespace ItemRegistry {

constexpr std::uint8_t kFirstItemId = 128;  // ids below are materials

// The record of any id. A material id has a record of its own, refreshed from the material table
// on each lookup of it, so references to two materials never alias.
const ItemInfo& GetItemInfo(std::uint8_t id);

// Fills the item table; runs once (the first lookup calls it).
void BuildItemTable();

// The first food row of the item, or null when it is not food.
const FoodDef* FindFood(std::uint8_t id);

// The food table in eating-preference order; count is set to its size.
const FoodDef* GetFoodTable(std::size_t& count);

} // namespace ItemRegistry
