// ToolDatabase: loading the tool table, its fallbacks and the lookups.
#include "gameplay/ToolDatabase.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Writes the text as a tools file and loads it.
bool LoadText(const std::string& text) {
    // Each call writes a new tools.json into a fresh directory and loads that file, so a test sees
    // only its own text.
    TempDir dir("orvane-tools");
    WriteTextFile(dir.Path() / "tools.json", text);
    return ToolDatabase::Load(dir.File("tools.json"));
}

} // namespace

TEST(ToolDatabaseTest, LoadsEveryFieldAndDefaultsTheRest) {
    LogCapture log;
    // Id 3 sets every field. Id 9 gives only a name, so all of its other fields come from the
    // defaults checked below.
    ASSERT_TRUE(LoadText(R"([
      {"id": 3, "name": "Wooden Pickaxe", "type": "Pickaxe", "base_power": 1.5, "radius": 3.0, "range": 30.0,
       "tier": 2, "max_durability": 120.0},
      {"id": 9, "name": "Stick"}
    ])"));
    const ToolDef& pick = ToolDatabase::Get(3);
    EXPECT_EQ(pick.id, 3);
    EXPECT_EQ(pick.name, "Wooden Pickaxe");
    EXPECT_EQ(pick.type, ToolType::Pickaxe);
    EXPECT_EQ(pick.base_power, 1.5f);
    EXPECT_EQ(pick.radius, 3.0f);
    EXPECT_EQ(pick.range, 30.0f);
    EXPECT_EQ(pick.tier, 2);
    EXPECT_EQ(pick.max_durability, 120.0f);

    const ToolDef& stick = ToolDatabase::Get(9);
    // Defaults for an entry with only a name: type Generic, power 1, radius 4, range 32, tier 1
    // and durability 200.
    EXPECT_EQ(stick.type, ToolType::Generic);
    EXPECT_EQ(stick.base_power, 1.0f);
    EXPECT_EQ(stick.radius, 4.0f);
    EXPECT_EQ(stick.range, 32.0f);
    EXPECT_EQ(stick.tier, 1);
    EXPECT_EQ(stick.max_durability, 200.0f);

    // Id 0 is the bare hand, named "none" even though the file does not list it. An unlisted id
    // gives an "Unknown" record that still carries the id that was asked for.
    EXPECT_EQ(ToolDatabase::Get(0).name, "none");
    EXPECT_EQ(ToolDatabase::Get(200).name, "Unknown");
    EXPECT_EQ(ToolDatabase::Get(200).id, 200);
    // The count is of entries read, here 2.
    EXPECT_EQ(log.Count(LogLevel::INFO, "ToolDatabase: Loaded 2 tools from "), 1);
}

TEST(ToolDatabaseTest, TypeNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* text;
        ToolType type;
    };
    for (const Case c : {Case{"Shovel", ToolType::Shovel}, Case{"Pickaxe", ToolType::Pickaxe}, Case{"Axe", ToolType::Axe},
                         Case{"Bow", ToolType::Bow}, Case{"Pump", ToolType::Pump},
                         Case{"Flamethrower", ToolType::Flamethrower}, Case{"FreezeWand", ToolType::FreezeWand},
                         Case{"pickaxe", ToolType::Generic}, Case{"Generic", ToolType::Generic}, Case{"", ToolType::Generic}}) {
        // Matching is exact: "pickaxe" in lower case, the word "Generic" and an empty string all
        // fall back to Generic.
        EXPECT_EQ(ToolDatabase::ParseToolType(c.text), c.type) << c.text;
    }
}

TEST(ToolDatabaseTest, LaterEntriesWin) {
    LogCapture log;
    ASSERT_TRUE(LoadText(R"([
      {"id": 5, "name": "First"},
      {"id": 5, "name": "Second", "tier": 3}
    ])"));
    // Both the name and the tier come from the second entry, so it replaces the whole first record
    // rather than merging into it.
    EXPECT_EQ(ToolDatabase::Get(5).name, "Second");
    EXPECT_EQ(ToolDatabase::Get(5).tier, 3);
    // Distinct names: both entries of id 5 count.
    EXPECT_EQ(log.Count(LogLevel::INFO, "ToolDatabase: Loaded 2 tools from "), 1);
}

// An entry without an id would overwrite the bare hand, and one beyond a byte would wrap onto an
// unrelated tool: both are skipped like any other unreadable entry.
TEST(ToolDatabaseTest, EntriesWithoutAUsableIdAreSkipped) {
    struct Case {
        const char* entry;
        std::uint8_t untouched;  // the record the entry must not reach
    };
    // Each row names the record a wrapped id would hit. 300 wraps to 300 − 256 = 44, 256 wraps to
    // 0 (the bare hand), and −1 wraps to 255.
    const Case cases[] = {
        {R"({"name": "No Id", "tier": 9})", 0},
        {R"({"id": 300, "name": "Wrapped"})", 44},
        {R"({"id": 256, "name": "Wrapped"})", 0},
        {R"({"id": -1, "name": "Negative"})", 255},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ASSERT_TRUE(LoadText(std::string("[") + c.entry + R"(, {"id": 1, "name": "Good"}])")) << c.entry;
        EXPECT_EQ(ToolDatabase::Get(1).name, "Good") << c.entry;
        EXPECT_EQ(ToolDatabase::Get(c.untouched).name, c.untouched == 0 ? "none" : "Unknown") << c.entry;
        // The entry without an id carries tier 9, so a bare hand still at tier 1 shows it was not
        // overwritten.
        EXPECT_EQ(ToolDatabase::Get(0).tier, 1) << c.entry;
        // Each skipped entry logs exactly one ERROR, and only the good entry is counted.
        EXPECT_EQ(log.Count(LogLevel::ERROR, "ToolDatabase: Error parsing a tool: "), 1) << c.entry;
        EXPECT_EQ(log.Count(LogLevel::INFO, "ToolDatabase: Loaded 1 tools from "), 1) << c.entry;
    }
}

TEST(ToolDatabaseTest, AnEntryOfTheWrongTypeIsSkippedAndTheRestLoad) {
    LogCapture log;
    ASSERT_TRUE(LoadText(R"([
      {"id": 1, "name": "Good"},
      {"id": 2, "name": "Bad", "tier": "high"},
      "not a tool",
      {"id": 3, "name": "Also Good"}
    ])"));
    EXPECT_EQ(ToolDatabase::Get(1).name, "Good");
    EXPECT_EQ(ToolDatabase::Get(2).name, "Unknown");
    EXPECT_EQ(ToolDatabase::Get(3).name, "Also Good");
    // One error comes from the string "high" where a number belongs, and one from the element that
    // is not an object. Id 2 is left "Unknown", not half loaded.
    EXPECT_EQ(log.Count(LogLevel::ERROR, "ToolDatabase: Error parsing a tool: "), 2);
}

TEST(ToolDatabaseTest, AFileThatIsNotAnArrayFailsAfterResettingTheTable) {
    ASSERT_TRUE(LoadText(R"([{"id": 7, "name": "Kept?"}])"));
    LogCapture log;
    // A root object fails after the table is reset: id 7 from the previous load is gone, but the
    // bare hand at id 0 is back.
    EXPECT_FALSE(LoadText(R"({"id": 7, "name": "Object"})"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "ToolDatabase: Root JSON must be an array."), 1);
    EXPECT_EQ(ToolDatabase::Get(7).name, "Unknown");
    EXPECT_EQ(ToolDatabase::Get(0).name, "none");
}

TEST(ToolDatabaseTest, AMissingOrBrokenFileFailsAndLeavesTheTable) {
    ASSERT_TRUE(LoadText(R"([{"id": 7, "name": "Kept"}])"));
    LogCapture log;
    // A missing file and broken JSON both fail before the table is touched, so id 7 still reads
    // "Kept" afterwards.
    EXPECT_FALSE(ToolDatabase::Load("no/such/tools.json"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "ToolDatabase: Failed to open file: no/such/tools.json"), 1);
    EXPECT_FALSE(LoadText(R"([{"id": 7,)"));
    EXPECT_EQ(log.Count(LogLevel::ERROR, "ToolDatabase: JSON parse error: "), 1);
    EXPECT_EQ(ToolDatabase::Get(7).name, "Kept");
}
