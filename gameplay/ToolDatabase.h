// ToolDatabase: the tool records that tool items point to.
//
// 256 records indexed by tool id, read at start-up from "data/tools.json": what a tool does, how
// hard and how wide it digs, how far it reaches, its tier and how long it lasts. Record 0 ("none")
// is the empty hand. Free functions over a file-level table; loaded once on the main thread and
// read-only afterwards.
#pragma once

#include <cstdint>
#include <string>

struct Material;

enum class ToolType : std::int32_t {
    Shovel = 0,
    Pickaxe = 1,
    Axe = 2,
    Bow = 3,
    Generic = 4,
    Pump = 5,
    Flamethrower = 6,
    FreezeWand = 7,
};

struct ToolDef {
    std::uint8_t id = 0;                 // equal to its index in the table
    std::string name = "Unknown";
    ToolType type = ToolType::Generic;
    float base_power = 1.0f;             // dig damage per 1/60 s of use
    float radius = 4.0f;                 // dig radius, cells
    float range = 32.0f;                 // how far from the player the aim point may be, cells
    std::int32_t tier = 1;               // compared with materials' and recipes' required tiers
    float max_durability = 200.0f;       // durability of a newly made tool; 0 = never wears

    // The tool may dig the material: not for an undefined material (id 0), nor for one that
    // demands another kind of tool, nor above the tool's tier.
    bool CanDig(const Material& material) const;
};

// The kind of tool a material demands, as a ToolType (Generic for a demand the tools do not
// know); false when any tool will do.
bool RequiredToolType(const Material& material, ToolType& type);

namespace ToolDatabase {

// Rebuilds the table from the file; false when it cannot be read or is not an array of tools. An
// entry that cannot be read is skipped with an error line.
bool Load(const std::string& path);

// The record of a tool id. Every id has one, also before the first load.
ToolDef& Get(std::uint8_t id);

// "Shovel", "Pickaxe", ... exactly as written; any other text is Generic.
ToolType ParseToolType(const std::string& text);

} // namespace ToolDatabase
