// MaterialDatabase: reading the table, its defaults, its failures, name lookups and the colour parser.
#include "world/MaterialDatabase.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes text as a materials file in a fresh folder and loads it.
class MaterialDatabaseTest : public ::testing::Test {
protected:
    // Every call overwrites the same materials.json, so each load sees only the text given, and
    // the result of Load is passed back.
    bool LoadText(const std::string& json) {
        WriteTextFile(m_Dir.Path() / "materials.json", json);
        return MaterialDatabase::Load(m_Dir.File("materials.json"));
    }

    // A fresh temporary folder for this fixture's files.
    TempDir m_Dir{"orvane-materials"};
};

} // namespace

TEST_F(MaterialDatabaseTest, ReadsEveryKeyOfAnElement) {
    // Every key the loader reads is set here to a value that differs from its default.
    ASSERT_TRUE(LoadText(R"([{"id": 7, "name": "ore", "category": "Powder", "color": "#102030", "color_noise": 0.25,
        "base_health": 300, "density": 2.5, "shovel_resistance": 0.1, "pickaxe_resistance": 0.2,
        "axe_resistance": 0.3, "explosion_resistance": 0.4, "flammability": 0.5, "falls_when_unsupported": true,
        "flora": true, "spread_factor": 3, "required_tool_type": "Pickaxe", "required_tier": 2,
        "market_value": 12.5, "glow_radius": 20, "glow_intensity": 0.75, "glow_color": "#FF8000"}])"));
    const Material& m = MaterialDatabase::Get(7);
    EXPECT_EQ(m.id, 7);
    EXPECT_EQ(m.name, "ore");
    EXPECT_EQ(m.category, MaterialCategory::Powder);
    // "#102030" is stored with red in the lowest byte and full alpha on top: 0x10, 0x20, 0x30
    // become 0xFF302010.
    EXPECT_EQ(m.color, 0xFF302010u);
    EXPECT_FLOAT_EQ(m.colorNoise, 0.25f);
    EXPECT_EQ(m.baseHealth, 44);  // 300 keeps its low eight bits
    EXPECT_FLOAT_EQ(m.density, 2.5f);
    EXPECT_FLOAT_EQ(m.shovelResistance, 0.1f);
    EXPECT_FLOAT_EQ(m.pickaxeResistance, 0.2f);
    EXPECT_FLOAT_EQ(m.axeResistance, 0.3f);
    EXPECT_FLOAT_EQ(m.explosionResistance, 0.4f);
    EXPECT_FLOAT_EQ(m.flammability, 0.5f);
    EXPECT_TRUE(m.fallsWhenUnsupported);
    EXPECT_TRUE(m.flora);
    EXPECT_EQ(m.spreadFactor, 3);
    EXPECT_EQ(m.requiredToolType, RequiredTool::Pickaxe);
    EXPECT_EQ(m.requiredTier, 2);
    EXPECT_FLOAT_EQ(m.marketValue, 12.5f);
    EXPECT_FLOAT_EQ(m.glowRadius, 20.0f);
    EXPECT_FLOAT_EQ(m.glowIntensity, 0.75f);
    EXPECT_EQ(m.glowColor, 0xFF8000u);  // 0xRRGGBB, unlike the RGBA colour
    EXPECT_EQ(MaterialDatabase::FindIdByName("ore"), 7);
}

TEST_F(MaterialDatabaseTest, MissingKeysAndUndefinedIdsTakeTheDefaults) {
    // An element with only an id and a name; every other field must take its default.
    ASSERT_TRUE(LoadText(R"([{"id": 5, "name": "bare"}])"));
    const Material& bare = MaterialDatabase::Get(5);
    EXPECT_EQ(bare.category, MaterialCategory::Solid);
    EXPECT_EQ(bare.color, 0xFFFFFFFFu);  // opaque white when the file gives no colour
    EXPECT_EQ(bare.baseHealth, 1);
    EXPECT_FLOAT_EQ(bare.density, 1.0f);
    EXPECT_EQ(bare.requiredToolType, RequiredTool::Any);
    EXPECT_EQ(bare.requiredTier, 1);
    EXPECT_EQ(bare.glowColor, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(bare.glowRadius, 0.0f);

    const Material& undefined = MaterialDatabase::Get(6);  // no element for it
    EXPECT_EQ(undefined.id, 0);
    EXPECT_EQ(undefined.name, "Unknown");
    EXPECT_EQ(undefined.category, MaterialCategory::Solid);
    EXPECT_EQ(undefined.color, 0xFF000000u);  // opaque black
    EXPECT_EQ(undefined.baseHealth, 1);

    // Air exists at id 0 even though the file defines no element for it.
    const Material& air = MaterialDatabase::Get(0);
    EXPECT_EQ(air.name, "air");
    EXPECT_EQ(air.category, MaterialCategory::Gas);

    LogCapture log;
    EXPECT_EQ(MaterialDatabase::FindIdByName("Unknown"), 0);  // the default name is never registered
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialDatabase: Material 'Unknown' not found, defaulting to air(0)"), 1);
}

// Ids are cut to eight bits: 300 becomes 44, and 256 becomes 0. An element without an id also
// lands on 0, as does {"id": 0}. Each of the last three is skipped with a warning naming it, and
// the nameless one is named "Unknown".
TEST_F(MaterialDatabaseTest, IdsKeepTheirLowEightBitsAndIdZeroIsAirsAlone) {
    LogCapture log;
    ASSERT_TRUE(LoadText(R"([{"id": 300, "name": "wrapped"}, {"id": 256, "name": "zero"}, {"name": "no_id"},
        {"id": 0}, {"id": 9, "name": "kept"}])"));
    EXPECT_EQ(MaterialDatabase::FindIdByName("wrapped"), 44);
    EXPECT_EQ(MaterialDatabase::Get(44).name, "wrapped");
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialDatabase: ID 0 is reserved for air. Skipping material: zero"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialDatabase: ID 0 is reserved for air. Skipping material: no_id"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialDatabase: ID 0 is reserved for air. Skipping material: Unknown"), 1);
    EXPECT_EQ(MaterialDatabase::Get(0).name, "air");
    EXPECT_EQ(MaterialDatabase::Get(9).name, "kept");
    EXPECT_EQ(log.Count("Loaded 3 materials"), 1);  // air, wrapped, kept
}

TEST_F(MaterialDatabaseTest, AnElementNamedAirReplacesTheAirRecord) {
    // Only an element named "air" may take id 0, and it replaces the built-in air record
    // completely.
    ASSERT_TRUE(LoadText(R"([{"id": 0, "name": "air", "color": "#112233"}])"));
    const Material& air = MaterialDatabase::Get(0);
    EXPECT_EQ(air.category, MaterialCategory::Solid);  // no "category" key: the JSON default
    // "#112233" repacks to 0xFF332211, with red in the lowest byte.
    EXPECT_EQ(air.color, 0xFF332211u);
    LogCapture log;
    EXPECT_EQ(MaterialDatabase::FindIdByName("air"), 0);
    EXPECT_EQ(log.Lines().size(), 0u);  // found, so no warning
}

// Both elements use id 4. The second replaces the whole record, so density falls back to its
// default of 1 rather than keeping 2. Both names still map to id 4.
TEST_F(MaterialDatabaseTest, TheLaterOfTwoElementsWithOneIdWinsTheRecord) {
    ASSERT_TRUE(LoadText(R"([{"id": 4, "name": "first", "density": 2}, {"id": 4, "name": "second"}])"));
    EXPECT_EQ(MaterialDatabase::Get(4).name, "second");
    EXPECT_FLOAT_EQ(MaterialDatabase::Get(4).density, 1.0f);
    EXPECT_EQ(MaterialDatabase::FindIdByName("first"), 4);
    EXPECT_EQ(MaterialDatabase::FindIdByName("second"), 4);
}

// Each text is used for both the category and the required tool. Only exact, case-sensitive names
// match; anything else, including a tool name given as a category, keeps the defaults Solid and
// Any.
TEST_F(MaterialDatabaseTest, CategoryAndToolNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* text;
        MaterialCategory category;
        RequiredTool tool;
    };
    const Case cases[] = {
        {"Gas", MaterialCategory::Gas, RequiredTool::Any},
        {"Liquid", MaterialCategory::Liquid, RequiredTool::Any},
        {"Powder", MaterialCategory::Powder, RequiredTool::Any},
        {"Solid", MaterialCategory::Solid, RequiredTool::Any},
        {"Shovel", MaterialCategory::Solid, RequiredTool::Shovel},
        {"Pickaxe", MaterialCategory::Solid, RequiredTool::Pickaxe},
        {"Axe", MaterialCategory::Solid, RequiredTool::Axe},
        {"powder", MaterialCategory::Solid, RequiredTool::Any},
        {"pickaxe", MaterialCategory::Solid, RequiredTool::Any},
        {"GAS ", MaterialCategory::Solid, RequiredTool::Any},
        {"", MaterialCategory::Solid, RequiredTool::Any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        // The same text fills both keys of a single element with id 1.
        ASSERT_TRUE(LoadText(R"([{"id": 1, "name": "m", "category": ")" + text + R"(", "required_tool_type": ")" +
                             text + R"("}])"));
        EXPECT_EQ(MaterialDatabase::Get(1).category, c.category);
        EXPECT_EQ(MaterialDatabase::Get(1).requiredToolType, c.tool);
    }
}

// A glow colour read from text keeps only red, green and blue, so the alpha of "#0000FF80" is
// dropped. Text that cannot be parsed comes out as black with no alpha, 0x000000. A glow colour
// given as a number makes the whole element fail.
TEST_F(MaterialDatabaseTest, GlowColourIsReadOnlyFromTextAndRepackedAsRgb) {
    LogCapture log;
    ASSERT_TRUE(LoadText(R"([{"id": 1, "name": "red", "glow_color": "#FF0000"},
        {"id": 2, "name": "blue_alpha", "glow_color": "#0000FF80"},
        {"id": 3, "name": "garbled", "glow_color": "warm"},
        {"id": 4, "name": "numeric", "glow_color": 5},
        {"id": 5, "name": "after"}])"));
    EXPECT_EQ(MaterialDatabase::Get(1).glowColor, 0xFF0000u);
    EXPECT_EQ(MaterialDatabase::Get(2).glowColor, 0x0000FFu);
    EXPECT_EQ(MaterialDatabase::Get(3).glowColor, 0x000000u);  // unparsable text: black
    // A number is not text: the whole element is dropped, the next one still loads.
    EXPECT_EQ(MaterialDatabase::Get(4).name, "Unknown");
    EXPECT_EQ(log.Count(LogLevel::ERROR, "MaterialDatabase: Error parsing a material: "), 1);
    EXPECT_EQ(MaterialDatabase::Get(5).name, "after");
    EXPECT_EQ(MaterialDatabase::Get(5).glowColor, 0xFFFFFFu);
}

TEST_F(MaterialDatabaseTest, AnElementWithAWronglyTypedValueIsDroppedWhole) {
    // Each entry is either a wrongly typed value or not an object at all; each is loaded before a
    // valid element with id 4.
    const char* broken[] = {
        R"({"id": 3, "name": "bad", "density": "heavy"})",
        R"({"id": 3, "name": "bad", "falls_when_unsupported": 1})",
        R"({"id": 3, "name": 12})",
        R"({"id": "3", "name": "bad"})",
        R"({"id": 3, "name": "bad", "color": 16777215})",
        R"(7)",
        R"(["id", 3])",
    };
    for (const char* element : broken) {
        SCOPED_TRACE(element);
        LogCapture log;
        ASSERT_TRUE(LoadText(std::string("[") + element + R"(, {"id": 4, "name": "good"}])"));
        EXPECT_EQ(MaterialDatabase::Get(3).name, "Unknown");
        EXPECT_EQ(MaterialDatabase::Get(4).name, "good");
        EXPECT_EQ(log.Count(LogLevel::ERROR, "MaterialDatabase: Error parsing a material: "), 1);
        // Two materials count as loaded: air and "good".
        EXPECT_EQ(log.Count("MaterialDatabase: Loaded 2 materials from "), 1);
    }
}

TEST_F(MaterialDatabaseTest, FileErrorsReportAndKeepOrResetTheTableAsDocumented) {
    // A good table is loaded first, so each case can show whether it survives a failed load.
    ASSERT_TRUE(LoadText(R"([{"id": 8, "name": "survivor"}])"));

    struct Case {
        const char* json;           // nullptr: no file at all
        const char* error;          // the ERROR line's start
        bool tableKept;             // else reset to defaults with air
    };
    // A missing file, cut-off JSON and empty text keep the earlier table. A root that is not an
    // array resets it to air alone.
    const Case cases[] = {
        {nullptr, "MaterialDatabase: Failed to open file: ", true},
        {"[{\"id\": 1,", "MaterialDatabase: JSON parse error: ", true},
        {"", "MaterialDatabase: JSON parse error: ", true},
        {R"({"id": 1, "name": "x"})", "MaterialDatabase: Root JSON must be an array of materials.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        LogCapture log;
        bool loaded = true;
        if (c.json) {
            loaded = LoadText(c.json);
        } else {
            // A file that was never written, to make the open fail.
            loaded = MaterialDatabase::Load(m_Dir.File("missing.json"));
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(log.Count(LogLevel::ERROR, c.error), 1);
        EXPECT_EQ(MaterialDatabase::Get(8).name, c.tableKept ? "survivor" : "Unknown");
        EXPECT_EQ(MaterialDatabase::Get(0).name, "air");
        // A failed load never reports a loaded count.
        EXPECT_EQ(log.Count("Loaded"), 0);
        if (!c.tableKept) {
            // The reset table is refilled so that a following case would start from the same
            // state.
            ASSERT_TRUE(LoadText(R"([{"id": 8, "name": "survivor"}])"));
        }
    }
}

// Lookups are case-sensitive and nothing is remembered between them. Each failed lookup warns
// again, so three misses give exactly three log lines.
TEST_F(MaterialDatabaseTest, UnknownNamesGiveAirWithOneWarningPerLookup) {
    ASSERT_TRUE(LoadText(R"([{"id": 2, "name": "dirt"}])"));
    LogCapture log;
    EXPECT_EQ(MaterialDatabase::FindIdByName("dirt"), 2);
    EXPECT_EQ(MaterialDatabase::FindIdByName("Dirt"), 0);  // case-sensitive
    EXPECT_EQ(MaterialDatabase::FindIdByName("lava"), 0);
    EXPECT_EQ(MaterialDatabase::FindIdByName("lava"), 0);
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialDatabase: Material 'lava' not found, defaulting to air(0)"), 2);
    EXPECT_EQ(log.Count(LogLevel::WARN, "MaterialDatabase: Material 'Dirt' not found, defaulting to air(0)"), 1);
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(MaterialDatabaseTest, LoadedCountIsTheNumberOfDistinctNamesWithAir) {
    std::string json = "[";
    // Forty elements with ids 1 to 40 and the names m1 to m40.
    for (int id = 1; id <= 40; ++id) json += (id > 1 ? "," : "") + ("{\"id\": " + std::to_string(id) + ", \"name\": \"m" + std::to_string(id) + "\"}");
    json += "]";
    {
        LogCapture log;
        ASSERT_TRUE(LoadText(json));
        // The forty elements plus air make 41.
        EXPECT_EQ(log.Count(LogLevel::INFO, "MaterialDatabase: Loaded 41 materials from " + m_Dir.File("materials.json")), 1);
    }
    {
        LogCapture log;  // a name registered twice counts once
        // Air plus the one name "twice", registered twice, makes 2. The later element's id 2 is
        // what the name finds.
        ASSERT_TRUE(LoadText(R"([{"id": 1, "name": "twice"}, {"id": 2, "name": "twice"}])"));
        EXPECT_EQ(log.Count("MaterialDatabase: Loaded 2 materials from "), 1);
        EXPECT_EQ(MaterialDatabase::FindIdByName("twice"), 2);
    }
}

// The colour is packed with red in the lowest byte and alpha in the highest. Any failure to read
// red, green and blue gives opaque black. A missing or unreadable alpha leaves the colour fully
// opaque.
TEST(ParseHexColorTest, ReadsSixOrEightDigitsInEitherCase) {
    struct Case {
        const char* text;
        std::uint32_t rgba;  // red in the lowest byte
    };
    // In "#12345678", 12, 34, 56 and 78 are packed from the low byte up, giving 0x78563412; with
    // only six digits the alpha is FF.
    const Case cases[] = {
        {"#FF8000", 0xFF0080FFu},
        {"#ff8000", 0xFF0080FFu},
        {"#FF800080", 0x800080FFu},
        {"#12345678", 0x78563412u},
        {"#123456", 0xFF563412u},
        {"#1234567", 0xFF563412u},     // 8 characters: opaque from the first six digits
        {"#1234567890", 0xFF563412u},  // 10 or more: opaque as well
        {"#abc", 0xFF000000u},         // too short: opaque black
        {"#12345", 0xFF000000u},
        {"123456789", 0xFF000000u},    // no '#'
        {"", 0xFF000000u},
        {"#GG0000", 0xFF000000u},      // a group without any hex digit
        {"#123456ZZ", 0xFF563412u},    // unreadable alpha stays opaque
        {"#1G23456", 0xFF000000u},     // "1", then no digit where the second group starts
        {"#12345G7", 0xFF053412u},     // the last group ends at the first non-digit: 12, 34, 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHexColor(c.text), c.rgba);
    }
}
