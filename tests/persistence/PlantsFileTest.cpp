// The plants file: every plant comes back with its growth state and body; a file that does not
// parse, or holds a value the plant cannot take, changes nothing.
#include "persistence/SaveSystem.h"

#include "gameplay/PlantSystem.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/persistence/SlotWriterFailures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace {

// Every test starts with m_Plants holding one known plant, so a load that was refused shows up as
// that plant still being there.
class PlantsFileTest : public SlotFileFixture {
protected:
    // The one plant the running game has before a load.
    void SetUp() override {
        ::Plant kept;
        // Species 9 and the single body cell are the values ExpectTheRunningGamesPlant looks for,
        // so they must change together.
        kept.species = 9;
        kept.body = {{1, 2, 3}};
        m_Plants.m_Plants = {kept};
    }
    // Loads straight into the fixture's m_Plants and passes on SaveSystem's verdict, so callers
    // can check both the result and what the system holds afterwards.
    bool LoadSlot() { return SaveSystem::LoadPlants(m_Plants, kSlot); }
    // The ASSERT on the size returns from this helper early when the vector is empty or longer, so
    // the checks below never index element 0 of an empty vector.
    void ExpectTheRunningGamesPlant() const {
        ASSERT_EQ(m_Plants.m_Plants.size(), 1u);
        EXPECT_EQ(m_Plants.m_Plants[0].species, 9);
        EXPECT_EQ(m_Plants.m_Plants[0].body.size(), 1u);
    }

    PlantSystem m_Plants;
};

} // namespace

// Round trip of one plant with every field set away from its default, plus a default plant,
// checking the bytes on disk as well as the values read back.
TEST_F(PlantsFileTest, EveryFieldComesBack) {
    ::Plant grown;
    grown.species = 200;
    grown.seedGroup = 17;
    grown.x = -120.5f;
    grown.y = -3.25f;
    grown.stage = 4;
    grown.progress = 0.018f;
    grown.hydration = 0.75f;
    grown.age = 1234.5f;
    grown.care = 3.0f;
    grown.seed = 4000000000u;
    grown.matured = true;
    grown.giant = true;
    grown.lush = true;
    grown.producing = true;
    grown.cooldown = 12.5f;
    grown.remainingHarvests = -2;
    grown.alive = false;
    grown.needsBodyUpdate = true;  // not kept
    // Negative coordinates and a material of 255 are included so sign and top-of-range handling of
    // body cells both get checked.
    grown.body = {{-120, -4, 40}, {-121, -5, 255}};
    PlantSystem saved;
    saved.m_Plants = {grown, ::Plant{}};
    {
        // The log capture lives in its own block so the save's INFO line is not counted by the
        // capture made for the load below.
        LogCapture log;
        ASSERT_TRUE(SaveSystem::SavePlants(saved, kSlot));
        EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved 2 plants to slot 2."), 1);
    }
    const std::string text = GetSlotFile("plants.json");
    // Keys sorted, an indent of two, floats as the double they widen to.
    EXPECT_NE(text.find("[\n  {\n    \"age\": 1234.5,\n    \"alive\": false,\n    \"body\": [\n      {\n        \"mat\": 40,"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"progress\": 0.017999999225139618"), std::string::npos);
    EXPECT_NE(text.find("\"seed\": 4000000000"), std::string::npos);

    LogCapture log;
    ASSERT_TRUE(LoadSlot());
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: loaded 2 plants from slot 2."), 1);
    ASSERT_EQ(m_Plants.m_Plants.size(), 2u);
    const ::Plant& back = m_Plants.m_Plants[0];
    EXPECT_EQ(back.species, 200);
    EXPECT_EQ(back.seedGroup, 17);
    // Exact float equality is meant: a saved plant must come back bit for bit, not just close.
    EXPECT_EQ(back.x, grown.x);
    EXPECT_EQ(back.y, grown.y);
    EXPECT_EQ(back.stage, 4);
    EXPECT_EQ(back.progress, grown.progress);
    EXPECT_EQ(back.hydration, grown.hydration);
    EXPECT_EQ(back.age, grown.age);
    EXPECT_EQ(back.care, grown.care);
    EXPECT_EQ(back.seed, grown.seed);
    EXPECT_TRUE(back.matured && back.giant && back.lush && back.producing);
    EXPECT_EQ(back.cooldown, grown.cooldown);
    EXPECT_EQ(back.remainingHarvests, -2);
    EXPECT_FALSE(back.alive);
    // It was set to true before saving; coming back false shows this flag is not stored.
    EXPECT_FALSE(back.needsBodyUpdate);
    ASSERT_EQ(back.body.size(), 2u);
    EXPECT_EQ(back.body[0].x, -120);
    EXPECT_EQ(back.body[0].material, 40);
    EXPECT_EQ(back.body[1].x, -121);
    EXPECT_EQ(back.body[1].y, -5);
    EXPECT_EQ(back.body[1].material, 255);
    EXPECT_TRUE(m_Plants.m_Plants[1].alive);
}

// One row of the table below: a readable name for SCOPED_TRACE, the raw file text, and the plant
// count expected after the load.
struct PlantsCase {
    const char* name;
    const char* text;
    int plants;  // plants after the load; -1: the file is refused and the running game's plant stays
};

TEST_F(PlantsFileTest, FilesAreReadWholeOrNotAtAll) {
    // Limits being probed: 2147483648 is one past the largest int, 4294967296 is 2^32, -2147483649
    // is one below the smallest int, and 1e39 is above the largest float (about 3.4e38). A float
    // where an integer goes is accepted and truncated, but one bad value anywhere, even in the
    // last plant, refuses the whole file.
    const PlantsCase cases[] = {
        {"an empty array", "[]", 0},
        {"missing keys take their defaults", R"([{"species": 260}, {}])", 2},
        {"a float where an integer goes is cut", R"([{"stage": 1.5}])", 1},
        {"a stage past int", R"([{"stage": 2147483648}])", -1},
        {"a seed past 32 bits", R"([{"seed": 4294967296}])", -1},
        {"a negative seed", R"([{"seed": -1}])", -1},
        {"a float past float", R"([{"x": 1e39}])", -1},
        {"a string for a flag", R"([{"alive": "yes"}])", -1},
        {"a number for a flag", R"([{"giant": 1}])", -1},
        {"null for a number", R"([{"care": null}])", -1},
        {"a string for a species", R"([{"species": "fern"}])", -1},
        {"a body that is not an array", R"([{"body": {}}])", -1},
        {"a body cell that is not an object", R"([{"body": [1]}])", -1},
        {"a cell x past int", R"([{"body": [{"x": -2147483649}]}])", -1},
        {"a bad value in the last plant", R"([{}, {}, {"remaining": true}])", -1},
        {"a plant that is not an object", R"([{}, 3])", -1},
        {"the top level an object", R"({"species": 1})", -1},
        {"the top level a number", "7", -1},
        {"empty", "", -1},
        {"truncated", R"([{"species": 1, "body": [{"x")", -1},
        {"not JSON", "\x89PNG\r\n", -1},
    };
    for (const PlantsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called again on each pass because an accepted case, including the empty array,
        // replaces the running game's plant.
        SetUp();
        PutSlotFile("plants.json", c.text);
        LogCapture log;
        // The load must report success exactly for the rows that give a plant count.
        EXPECT_EQ(LoadSlot(), c.plants >= 0);
        if (c.plants < 0) {
            // A refusal logs exactly one corrupt ERROR for the file and no INFO "loaded" line.
            EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: corrupt plants.json in slot 2"), 1);
            EXPECT_EQ(log.Count(LogLevel::INFO), 0);
            ExpectTheRunningGamesPlant();
        } else {
            EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
            // A successful load replaces the plants rather than adding to them, so "[]" leaves
            // zero plants.
            EXPECT_EQ(m_Plants.m_Plants.size(), static_cast<std::size_t>(c.plants));
            EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: loaded " + std::to_string(c.plants) + " plants from slot 2."), 1);
        }
    }
}

// Ids keep their low 8 bits: 260 - 256 = 4, 513 - 512 = 1, 300 - 256 = 44, and -1 becomes 255.
// Stage 2.9 is truncated to 2, and absent keys take the defaults checked below.
TEST_F(PlantsFileTest, DefaultsAndTheLowBitsOfIds) {
    PutSlotFile("plants.json",
                R"([{"species": 260, "group": 513, "stage": 2.9, "body": [{"mat": 300}]}, {"x": 2, "species": -1}])");
    ASSERT_TRUE(LoadSlot());
    ASSERT_EQ(m_Plants.m_Plants.size(), 2u);
    const ::Plant& first = m_Plants.m_Plants[0];
    EXPECT_EQ(first.species, 4);
    EXPECT_EQ(first.seedGroup, 1);
    EXPECT_EQ(first.stage, 2);
    ASSERT_EQ(first.body.size(), 1u);
    EXPECT_EQ(first.body[0].material, 44);
    EXPECT_EQ(first.body[0].x, 0);
    EXPECT_TRUE(first.alive);  // no "alive": a living plant
    const ::Plant& second = m_Plants.m_Plants[1];
    EXPECT_TRUE(second.body.empty());  // no "body": no body cells
    EXPECT_EQ(second.x, 2.0f);
    EXPECT_EQ(second.species, 255);
    EXPECT_EQ(second.seed, 0u);
    EXPECT_FALSE(second.matured || second.giant || second.lush || second.producing);
}

// With no file the load returns false, writes no log line and leaves the running plant alone.
TEST_F(PlantsFileTest, AMissingFileChangesNothingAndSaysNothing) {
    LogCapture log;
    EXPECT_FALSE(LoadSlot());
    ExpectTheRunningGamesPlant();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlantsFileTest, AFailedWriteKeepsTheOldFile) {
    // Hands this file name and the plants writer to the shared failed-write helper used for the
    // slot files.
    ExpectFailedWritesKeepTheOldFile(kSlot, "plants.json", [&] { return SaveSystem::SavePlants(m_Plants, kSlot); });
}

TEST_F(PlantsFileTest, EveryFileOfTheBrokenCorpusIsRefused) {
    const std::filesystem::path folder = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/persistence/corpus/slots/plants";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path());
    ASSERT_FALSE(error) << error.message();
    // directory_iterator gives no fixed order, so sorting keeps the order of traces and failures
    // the same on every filesystem.
    std::sort(files.begin(), files.end());
    // Requiring at least ten files stops an empty or misplaced corpus from passing without testing
    // anything.
    ASSERT_GE(files.size(), 10u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        SetUp();
        PutSlotFile("plants.json", ReadBinaryFile(file));
        LogCapture log;
        EXPECT_FALSE(LoadSlot());
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: corrupt plants.json in slot 2"), 1);
        ExpectTheRunningGamesPlant();
    }
}

// Saves three plants, then reloads 2000 damaged copies: every fourth round truncates the file and
// the others flip a single bit. The fixed seed 77 makes any failing round repeatable.
TEST_F(PlantsFileTest, FlippedAndCutFilesNeverApplyHalfAFile) {
    PlantSystem saved;
    saved.m_Plants.resize(3);
    saved.m_Plants[1].body = {{5, 6, 7}, {8, 9, 10}};
    saved.m_Plants[2].seed = 77;
    ASSERT_TRUE(SaveSystem::SavePlants(saved, kSlot));
    const std::string good = GetSlotFile("plants.json");
    std::mt19937 random(77u);
    for (int round = 0; round < 2000; ++round) {
        std::string text = good;
        // random() % size is at most size - 1, so a truncated copy is always shorter than the
        // original and may be empty.
        if (round % 4 == 3) text.resize(random() % text.size());
        else text[random() % text.size()] ^= static_cast<char>(1u << (random() % 8));
        PutSlotFile("plants.json", text);
        SetUp();
        SCOPED_TRACE(round);
        // A damaged file either changes nothing or, if it still parses, gives at most the three
        // plants that were saved.
        if (!LoadSlot()) {
            ExpectTheRunningGamesPlant();
        } else {
            ASSERT_LE(m_Plants.m_Plants.size(), 3u);
        }
    }
}
