// StructureDatabase: entries and their defaults, the built-in "none", lookups and rejected files.
#include "world/StructureDatabase.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets its own temporary folder. LoadText overwrites structures.json there and returns
// Load's result, so one test can load several files in turn.
class StructureDatabaseTest : public ::testing::Test {
protected:
    bool LoadText(const std::string& json) {
        WriteTextFile(m_Dir.Path() / "structures.json", json);
        return StructureDatabase::Load(m_Dir.File("structures.json"));
    }

    TempDir m_Dir{"orvane-structures"};
};

// All four components (r, g, b, a) are checked, and each mismatched component is reported on its
// own.
void ExpectTint(const StructureDef& def, int r, int g, int b, int a) {
    EXPECT_EQ(def.tint[0], r);
    EXPECT_EQ(def.tint[1], g);
    EXPECT_EQ(def.tint[2], b);
    EXPECT_EQ(def.tint[3], a);
}

} // namespace

// "[]" still loads successfully. Id 0 is the built-in "none", and an id past the table's end reads
// as "none".
TEST_F(StructureDatabaseTest, AnEmptyArrayLeavesOnlyNone) {
    LogCapture log;
    ASSERT_TRUE(LoadText("[]"));
    EXPECT_EQ(log.Count(LogLevel::INFO, "StructureDatabase: loaded 0 structure types."), 1);
    const StructureDef& none = StructureDatabase::Get(0);
    EXPECT_EQ(none.name, "none");
    EXPECT_FLOAT_EQ(none.damageModifier, 1.0f);
    ExpectTint(none, 255, 255, 255, 0);
    EXPECT_FALSE(none.debugVisible);
    EXPECT_EQ(none.maxDepth, 9999);
    EXPECT_EQ(StructureDatabase::Get(1).name, "none");  // beyond the table
}

// The entry at file position n gets id n + 1, because id 0 belongs to "none". The third entry has
// no name and becomes "unknown", and its unknown key is ignored. Its r of 300 reads back as 300 −
// 256 = 44.
TEST_F(StructureDatabaseTest, EntriesTakeTheirPositionAsIdAndDefaultsForMissingKeys) {
    LogCapture log;
    ASSERT_TRUE(LoadText(R"([{"name": "cracked", "damage_modifier": 0.5},
        {"name": "lattice", "tint": {"r": 120}, "debug_visible": false, "spawn_chance": 0.25,
         "min_depth": 40, "max_depth": 900},
        {"tint": {"r": 300, "g": 1, "b": 2, "a": 3}, "unknown_key": [1, 2]}])"));
    EXPECT_EQ(log.Count(LogLevel::INFO, "StructureDatabase: loaded 3 structure types."), 1);

    const StructureDef& cracked = StructureDatabase::Get(1);
    EXPECT_EQ(cracked.id, 1);
    EXPECT_FLOAT_EQ(cracked.damageModifier, 0.5f);
    ExpectTint(cracked, 255, 255, 255, 0);  // no "tint" key: no tint at all
    EXPECT_TRUE(cracked.debugVisible);
    EXPECT_FLOAT_EQ(cracked.spawnChance, 0.0f);
    EXPECT_EQ(cracked.minDepth, 0);
    EXPECT_EQ(cracked.maxDepth, 9999);

    const StructureDef& lattice = StructureDatabase::Get(2);
    ExpectTint(lattice, 120, 255, 255, 80);  // a given tint's missing parts: white at 80
    EXPECT_FALSE(lattice.debugVisible);
    EXPECT_FLOAT_EQ(lattice.spawnChance, 0.25f);
    EXPECT_EQ(lattice.minDepth, 40);
    EXPECT_EQ(lattice.maxDepth, 900);

    const StructureDef& nameless = StructureDatabase::Get(3);
    EXPECT_EQ(nameless.name, "unknown");
    ExpectTint(nameless, 44, 1, 2, 3);  // each component is kept in one byte
}

// "a" appears at ids 1 and 3, and the lookup returns 1. Names compare case-sensitively, so "A"
// returns 0, the same as a missing name. Five entries plus "none" make six, so 200 is out of
// range.
TEST_F(StructureDatabaseTest, LookupsFindTheFirstOfAName) {
    ASSERT_TRUE(LoadText(R"([{"name": "a"}, {"name": "b"}, {"name": "a"}, {"name": "c"}, {"name": "d"}])"));
    LogCapture log;
    EXPECT_EQ(StructureDatabase::FindIdByName("a"), 1);
    EXPECT_EQ(StructureDatabase::FindIdByName("d"), 5);
    EXPECT_EQ(StructureDatabase::FindIdByName("none"), 0);
    EXPECT_EQ(StructureDatabase::FindIdByName("A"), 0);
    EXPECT_EQ(StructureDatabase::FindIdByName("missing"), 0);
    EXPECT_EQ(StructureDatabase::Get(200).name, "none");  // a table of six entries
    EXPECT_EQ(log.Lines().size(), 0u);  // a missing structure is not an error
}

// With an object root, the values are taken in key order ("a" before "b"), not in file order.
TEST_F(StructureDatabaseTest, ARootObjectGivesItsValuesInKeyOrder) {
    ASSERT_TRUE(LoadText(R"({"b": {"name": "second"}, "a": {"name": "first"}})"));
    EXPECT_EQ(StructureDatabase::Get(1).name, "first");
    EXPECT_EQ(StructureDatabase::Get(2).name, "second");
}

// Each case first loads a valid one-entry table. It then checks that the broken input fails, logs
// exactly one matching error, leaves "kept" at id 1 and logs no "loaded" line.
TEST_F(StructureDatabaseTest, ABrokenFileIsRejectedAndTheTableKept) {
    struct Case {
        const char* json;  // nullptr: no file
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "StructureDatabase: cannot open '"},
        {"[{\"name\": ", "StructureDatabase: JSON parse error: "},
        {"42", "StructureDatabase: the root must be an array of structure types"},
        {R"([{"name": "x"}, "roots"])", "StructureDatabase: entry 1 is not an object"},
        {R"([{"name": "x", "tint": "red"}])", "StructureDatabase: entry 0: \"tint\" is not an object"},
        {R"([{"name": "x", "damage_modifier": "hard"}])", "StructureDatabase: entry 0: "},
        {R"([{"name": "x", "tint": {"r": "red"}}])", "StructureDatabase: entry 0: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(LoadText(R"([{"name": "kept"}])"));
        LogCapture log;
        // The nullptr case loads a file that was never written, which reaches the open error.
        const bool loaded = c.json ? LoadText(c.json) : StructureDatabase::Load(m_Dir.File("missing.json"));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(log.Count(LogLevel::ERROR, c.error), 1);
        EXPECT_EQ(StructureDatabase::Get(1).name, "kept");
        EXPECT_EQ(log.Count("loaded"), 0);
    }
}

// Ids fit in one byte and 0 is taken, so s1 … s255 get ids 1 … 255. Entries s256 … s300 are
// dropped with a single warning.
TEST_F(StructureDatabaseTest, TypesBeyondWhatByteTwoHoldsAreIgnored) {
    std::string json = "[";
    // This builds [{"name": "s1"},{"name": "s2"},…] with commas only between entries.
    for (int i = 1; i <= 300; ++i) json += (i > 1 ? "," : "") + ("{\"name\": \"s" + std::to_string(i) + "\"}");
    json += "]";
    LogCapture log;
    ASSERT_TRUE(LoadText(json));
    EXPECT_EQ(log.Count(LogLevel::WARN, "StructureDatabase: more than 255 structure types"), 1);
    EXPECT_EQ(log.Count(LogLevel::INFO, "StructureDatabase: loaded 255 structure types."), 1);
    EXPECT_EQ(StructureDatabase::Get(255).name, "s255");
    EXPECT_EQ(StructureDatabase::FindIdByName("s256"), 0);
}

// The test reads the repository's own data file through ORVANE_SOURCE_DIR.
TEST(ShippedStructuresTest, HoldTheStructuresGenerationPlaces) {
    ASSERT_TRUE(StructureDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/structures.json"));
    for (const char* name : {"roots", "cracked", "crystal_lattice", "wooden_support", "metal_reinforcement"}) {
        const std::uint8_t id = StructureDatabase::FindIdByName(name);
        ASSERT_NE(id, 0) << name;
        const StructureDef& def = StructureDatabase::Get(id);
        // An alpha of 0 would leave the structure without a visible tint.
        EXPECT_GT(def.tint[3], 0) << name << " would not show";
        EXPECT_GT(def.damageModifier, 0.0f) << name;  // digging damage is divided by it
    }
    // Generation places these two by chance within a depth band.
    for (const char* name : {"wooden_support", "metal_reinforcement"}) {
        // The first loop already asserted that both names exist, so this lookup does not fall back
        // to id 0.
        const StructureDef& def = StructureDatabase::Get(StructureDatabase::FindIdByName(name));
        EXPECT_GT(def.spawnChance, 0.0f) << name;
        EXPECT_LT(def.spawnChance, 1.0f) << name;
        EXPECT_LT(def.minDepth, def.maxDepth) << name;
    }
}
