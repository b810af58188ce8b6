// StructureDatabase: the table of structure overlays that a cell can carry in byte 2.
//
// Roots, cracks, crystal lattices, supports and reinforcement are stamped onto ordinary cells by
// world generation without changing their material: a structure tints the cell and divides the
// digging damage it takes. Entry 0 is the built-in "none". Loaded once from "data/structures.json"
// at start-up and read-only afterwards, from the main thread and the chunk worker alike.
#pragma once

#include <cstdint>
#include <string>

struct StructureDef {
    std::uint8_t id = 0;                 // the value stored in cell byte 2
    std::string name = "unknown";        // what generation looks it up by
    float damageModifier = 1.0f;         // digging damage is divided by it
    std::uint8_t tint[4] = {255, 255, 255, 0};  // r, g, b, a blended over the cell; a = 0: no tint
    bool debugVisible = true;            // kept for tools; no game rule reads it
    float spawnChance = 0.0f;            // chance used by generation
    int minDepth = 0;                    // depth band used by generation
    int maxDepth = 9999;
};

namespace StructureDatabase {

// Rebuilds the table from "none" plus the entries of the file; false (table unchanged) on a
// missing file, broken JSON or an entry that is not an object.
bool Load(const std::string& path);

// The entry with that id; an id beyond the table gives entry 0.
const StructureDef& Get(std::uint8_t id);

// Id of the first entry with exactly this name; 0 when there is none.
std::uint8_t FindIdByName(const std::string& name);

} // namespace StructureDatabase
