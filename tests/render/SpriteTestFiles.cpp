// SpriteTestFiles: writing the sprite tests' material table and descriptor/picture pairs.
#include "tests/render/SpriteTestFiles.h"

#include "tests/support/TempDir.h"
#include "tests/world/TestTables.h"
#include "world/MaterialDatabase.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace SpriteTestFiles {

// Builds the sprite tests' table from the world tests' table plus four materials with the numbers
// the header lists, then loads it. A failed load ends only this function, so a caller that must
// stop checks for the fatal failure itself.
void LoadMaterials() {
    nlohmann::json table = nlohmann::json::parse(TestTables::MaterialsJson());
    table.push_back({{"id", kWood}, {"name", "wood"}, {"color", "#A0522D"}, {"base_health", 60}});
    table.push_back({{"id", kOak}, {"name", "oak"}, {"color", "#806040"}, {"base_health", 100},
                     {"shovel_resistance", 0.5}, {"pickaxe_resistance", 0.25}, {"axe_resistance", 0.0}});
    table.push_back({{"id", kVine}, {"name", "vine"}, {"color", "#40A040"}, {"base_health", 40}, {"flora", true}});
    table.push_back({{"id", kSteel}, {"name", "steel"}, {"color", "#A0A0B0"}, {"base_health", 50},
                     {"shovel_resistance", 1.0}, {"pickaxe_resistance", 1.0}, {"axe_resistance", 1.0}});
    // The table is written and loaded while dir is still in scope.
    TempDir dir("orvane-sprite-tables");
    WriteTextFile(dir.Path() / "materials.json", table.dump());
    ASSERT_TRUE(MaterialDatabase::Load(dir.File("materials.json")));
}

std::string WriteSprite(const std::filesystem::path& dir, const std::string& stem, const std::string& json, int width,
                        int height, const std::function<TestRgba(int x, int y)>& pixel) {
    WriteTestPng(dir / (stem + ".png"), width, height, pixel);
    WriteTextFile(dir / (stem + ".json"), json);
    return (dir / (stem + ".json")).string();
}

// The text is built by plain concatenation, so stem and material go in unescaped and must hold no
// quote or backslash; Descriptor("crate", "oak") gives {"name": "crate", "sprite": "crate.png",
// "default_material": "oak"}.
std::string Descriptor(const std::string& stem, const std::string& material, const std::string& extra) {
    std::string text = "{\"name\": \"" + stem + "\", \"sprite\": \"" + stem + ".png\", \"default_material\": \"" +
                       material + "\"";
    // A non-empty extra is spliced in as raw member text after a comma.
    if (!extra.empty()) text += ", " + extra;
    return text + "}";
}

} // namespace SpriteTestFiles
