/*
 * Writes a small materials table and a two-entry structures table as JSON into a temporary
 * directory, then loads them into MaterialDatabase and StructureDatabase. The dig and drop tests
 * read those tables afterwards. The material ids and properties match the constants declared in
 * DigTables.h, and the header names the two structures 1 and 2 in the order they are written.
 */
#include "tests/gameplay/DigTables.h"

#include "tests/support/TempDir.h"
#include "world/MaterialDatabase.h"
#include "world/StructureDatabase.h"

#include <gtest/gtest.h>

namespace DigTables {

// The ASSERTs sit in a void helper, so a failed load ends only Load and marks the test failed. The
// calling test body still continues afterwards.
void Load() {
    TempDir dir("orvane-dig-tables");
    WriteTextFile(dir.Path() / "materials.json", R"([
  {"id": 0, "name": "air", "category": "Gas", "color": "#00000000", "base_health": 0},
  {"id": 1, "name": "grass", "color": "#2E8B57", "base_health": 30},
  {"id": 3, "name": "sand", "category": "Powder", "color": "#F4A460", "base_health": 15},
  {"id": 6, "name": "stone", "color": "#808080", "base_health": 80, "shovel_resistance": 0.9,
   "required_tool_type": "Pickaxe"},
  {"id": 8, "name": "wood", "color": "#A0522D", "base_health": 60, "required_tool_type": "Axe"},
  {"id": 12, "name": "copper", "color": "#FF8C28", "base_health": 10},
  {"id": 20, "name": "fern", "color": "#4A8C5C", "base_health": 200, "flora": true},
  {"id": 22, "name": "water", "category": "Liquid", "color": "#2850A0C8", "base_health": 0},
  {"id": 40, "name": "hard_rock", "color": "#505050", "base_health": 90, "required_tool_type": "Pickaxe",
   "required_tier": 2},
  {"id": 47, "name": "flint", "color": "#708090", "base_health": 40},
  {"id": 62, "name": "palm_wood", "color": "#B58A55", "base_health": 55, "required_tool_type": "Axe"},
  {"id": 70, "name": "armour", "color": "#999999", "base_health": 90, "shovel_resistance": 1.0},
  {"id": 75, "name": "clay", "color": "#AA7755", "base_health": 250}
])");
    // Structures carry no ids. The only difference between the two is the damage modifier, 2.0 and
    // 0.0.
    WriteTextFile(dir.Path() / "structures.json", R"([
  {"name": "double", "damage_modifier": 2.0},
  {"name": "zero", "damage_modifier": 0.0}
])");
    // Materials are loaded first, then structures, each from the file written just above.
    ASSERT_TRUE(MaterialDatabase::Load(dir.File("materials.json")));
    ASSERT_TRUE(StructureDatabase::Load(dir.File("structures.json")));
}

} // namespace DigTables
