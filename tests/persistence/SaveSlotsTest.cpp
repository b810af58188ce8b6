// Save slots: where they live, whether one holds a game, its summary and its deletion.
#include "persistence/SaveSystem.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

// The slot folder is the base followed by "demo_slot" and the number. A base that already ends in
// a slash or backslash gets no extra separator, one that doesn't gets "/", and an empty base gives
// a bare relative name.
TEST(SaveSlotPathsTest, SlotFolderAndFilePaths) {
    struct Case {
        const char* base;
        int slot;
        const char* expected;
    };
    const Case cases[] = {
        {"saves/", 2, "saves/demo_slot2"},                              // no preference path
        {"/home/p/.local/share/Orvane/Orvane/", 3, "/home/p/.local/share/Orvane/Orvane/demo_slot3"},
        {"C:\\Users\\p\\AppData\\Roaming\\Orvane\\Orvane\\", 0, "C:\\Users\\p\\AppData\\Roaming\\Orvane\\Orvane\\demo_slot0"},
        {"/data/games", 1, "/data/games/demo_slot1"},                   // a separator is added
        {"", 1, "demo_slot1"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveSystem::SlotDirectoryUnder(c.base, c.slot), c.expected) << c.base;

    // Patch files are named "<cx>_<cy>.bin" under "chunks", and negative chunk coordinates keep
    // their minus sign.
    EXPECT_EQ(SaveSystem::GetChunkPatchPath("s", -1, 0), "s/chunks/-1_0.bin");
    EXPECT_EQ(SaveSystem::GetChunkPatchPath("s", -3, 12), "s/chunks/-3_12.bin");
    EXPECT_EQ(SaveSystem::GetWorldJsonPath("s"), "s/world.json");
    EXPECT_EQ(SaveSystem::GetBodiesPath("s"), "s/bodies.bin");
}

using SaveSlotsTest = SlotFileFixture;

TEST_F(SaveSlotsTest, SlotsLiveUnderThePreferencePath) {
    // The fixture's temporary folder serves as the preference path; its path has no trailing
    // separator, so "/" is added as in the "/data/games" case.
    EXPECT_EQ(SaveSystem::GetSlotDirectory(3), m_Dir.Path().string() + "/demo_slot3");
}

TEST_F(SaveSlotsTest, ASlotExistsExactlyWhileItsWorldFileDoes) {
    EXPECT_FALSE(SaveSystem::SlotExists(kSlot));
    // A file other than world.json does not make the slot count as existing.
    PutSlotFile("plants.json", "[]");
    EXPECT_FALSE(SaveSystem::SlotExists(kSlot));
    PutSlotFile("world.json", "not json at all");
    EXPECT_TRUE(SaveSystem::SlotExists(kSlot));  // existence looks at nothing but the file
    // The world file of slot kSlot does not make the slot below it exist.
    EXPECT_FALSE(SaveSystem::SlotExists(kSlot - 1));
}

TEST_F(SaveSlotsTest, SummaryOfWorldFiles) {
    struct Case {
        const char* text;
        bool read;
        const char* name;
        float playTime;
    };
    // "{}" reads successfully with the defaults "Unknown Land" and 0. A field of the wrong type, a
    // playTime too big for a float or a broken document makes the whole read fail.
    const Case cases[] = {
        {"{}", true, "Unknown Land", 0.0f},
        {R"({"worldName": "Mossy Hollow", "playTime": 3725.9})", true, "Mossy Hollow", 3725.9f},
        {R"({"worldName": "100% fun", "playTime": 12})", true, "100% fun", 12.0f},
        {"{\"worldName\": \"Trunc", false, "", 0.0f},        // cut off
        {"[1, 2]", false, "", 0.0f},                          // not an object
        {R"({"worldName": 7})", false, "", 0.0f},             // a name that is not text
        {R"({"playTime": "long"})", false, "", 0.0f},
        {R"({"playTime": 1e300})", false, "", 0.0f},          // beyond a float
        {"", false, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSlotFile("world.json", c.text);
        std::string name = "untouched";
        float playTime = -1.0f;
        EXPECT_EQ(SaveSystem::ReadSlotSummary(kSlot, name, playTime), c.read);
        // On failure neither output is written, not even the field that parsed correctly before
        // the bad one.
        EXPECT_EQ(name, c.read ? c.name : "untouched");
        EXPECT_EQ(playTime, c.read ? c.playTime : -1.0f);
    }
    std::string name;
    float playTime = 0.0f;
    // In this fixture only kSlot has files, so slot 0 has no world file.
    EXPECT_FALSE(SaveSystem::ReadSlotSummary(0, name, playTime));  // no world file at all
}

TEST_F(SaveSlotsTest, DeletingRemovesTheSlotAndCountsWhatWentWithIt) {
    PutSlotFile("world.json", "{}");
    PutSlotFile("chunks/0_0.bin", "x");
    LogCapture log;
    EXPECT_TRUE(SaveSystem::DeleteSlot(kSlot));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: deleted slot 2 (4 files removed)."), 1);  // 2 files, 2 folders
    EXPECT_FALSE(SaveSystem::SlotExists(kSlot));

    // Deleting a slot that is already gone still reports success, and it logs that 0 files were
    // removed.
    EXPECT_TRUE(SaveSystem::DeleteSlot(kSlot));  // nothing left to delete
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: deleted slot 2 (0 files removed)."), 1);
}
