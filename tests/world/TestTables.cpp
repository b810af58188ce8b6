/*
 * Provides a small material table and a two-entry structure table for tests. MaterialsJson returns
 * the material text so callers can use it directly. Load writes both tables into one temporary
 * folder, loads materials and then structures, and fails the test at the first load that returns
 * false. The materials cover colour cases: plain, colour noise, zero alpha. Water 22, torch 24 and
 * fire 48 keep the ids shared with RuleTables.
 */
#include "tests/world/TestTables.h"

#include "tests/support/TempDir.h"
#include "world/MaterialDatabase.h"
#include "world/StructureDatabase.h"

#include <gtest/gtest.h>

namespace TestTables {

std::string MaterialsJson() {
    return R"([
  {"id": 0, "name": "air", "category": "Gas", "color": "#00000000", "base_health": 0},
  {"id": 1, "name": "plain", "color": "#6496C8", "base_health": 30},
  {"id": 2, "name": "grainy", "color": "#C86432", "color_noise": 0.1, "base_health": 30},
  {"id": 3, "name": "sand", "category": "Powder", "color": "#F4A460", "base_health": 15},
  {"id": 4, "name": "bright", "color": "#C8C8C8", "color_noise": 0.5, "base_health": 30},
  {"id": 5, "name": "invisible", "color": "#C8C8C800", "color_noise": 0.5},
  {"id": 6, "name": "bedrock", "color": "#202020", "base_health": 0},
  {"id": 21, "name": "swamp_water", "category": "Liquid", "color": "#3D6B4F", "base_health": 0},
  {"id": 22, "name": "water", "category": "Liquid", "color": "#2850A0C8", "base_health": 0},
  {"id": 24, "name": "torch", "color": "#FFAA44", "base_health": 5},
  {"id": 48, "name": "fire", "category": "Gas", "color": "#FF7814", "base_health": 90},
  {"id": 54, "name": "magma", "category": "Liquid", "color": "#FF5A1E", "base_health": 1},
  {"id": 104, "name": "rope", "color": "#B8925A", "base_health": 10},
  {"id": 107, "name": "plasma", "category": "Gas", "color": "#FF66FF", "base_health": 1}
])";
}

void Load() {
    TempDir dir("orvane-tables");
    WriteTextFile(dir.Path() / "materials.json", MaterialsJson());
    // In file order, "green" gets id 1 and "clear" gets id 2, with alpha 0.
    WriteTextFile(dir.Path() / "structures.json", R"([
  {"name": "green", "tint": {"r": 0, "g": 255, "b": 0, "a": 128}},
  {"name": "clear", "tint": {"a": 0}}
])");
    // If this load fails, the assertion returns before structures.json is loaded.
    ASSERT_TRUE(MaterialDatabase::Load(dir.File("materials.json")));
    ASSERT_TRUE(StructureDatabase::Load(dir.File("structures.json")));
}

} // namespace TestTables
