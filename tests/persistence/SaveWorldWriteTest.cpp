// SaveWorld's writing: atomic files, failures reported, and a slot left with exactly the patches
// of the world that was saved into it.
#include "tests/persistence/SaveWorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The names of every "*.tmp" file left anywhere in the folder.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
    // The walk uses error codes rather than exceptions, and the first error ends it, so a missing
    // folder yields an empty list.
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".tmp") found.push_back(it->path().string());
    }
    return found;
}

} // namespace

using SaveWorldWriteTest = SaveWorldFixture;

// Saves once, then changes the world and makes each step of the atomic write fail in turn. The
// slot's three files must keep their old bytes, no new patch may appear and no ".tmp" file may be
// left behind.
TEST_F(SaveWorldWriteTest, AFailureAtAnyStepOfTheAtomicWriteLeavesTheOldSlotWhole) {
    World world;
    MakeBasic(world);
    ChangeChunk(world, 0, 0);
    world.RevealCircle(5.0f, 5.0f, 4.0f);
    ASSERT_TRUE(Save(world));
    const std::string oldWorld = GetSlotFile("world.json");
    const std::string oldPatch = GetSlotFile("chunks/0_0.bin");
    const std::string oldMap = GetSlotFile("exploration.bin");

    world.SetCell(3, 3, Id("stone"));
    world.RevealCircle(900.0f, 5.0f, 4.0f);
    ChangeChunk(world, 1, 0);
    for (const Platform::AtomicWriteStep step : {Platform::AtomicWriteStep::Open, Platform::AtomicWriteStep::Write,
                                                 Platform::AtomicWriteStep::Sync, Platform::AtomicWriteStep::Rename}) {
        // The step enum is traced as its number.
        SCOPED_TRACE(static_cast<int>(step));
        Platform::FailAtomicWriteStepForTesting(step);
        LogCapture log;
        EXPECT_FALSE(Save(world));
        // The injected failure is cleared right after the save so it cannot reach the checks or
        // the next step.
        Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::None);
        // world.json goes first; when it fails nothing else is written.
        EXPECT_EQ(log.Messages(LogLevel::ERROR),
                  std::vector<std::string>{"SaveSystem: cannot write " + SaveSystem::GetWorldJsonPath(SaveSystem::GetSlotDirectory(kSlot))});
        EXPECT_EQ(GetSlotFile("world.json"), oldWorld);
        EXPECT_EQ(GetSlotFile("chunks/0_0.bin"), oldPatch);
        EXPECT_EQ(GetSlotFile("exploration.bin"), oldMap);
        // 1_0.bin, changed only after the first save, must not exist because the save stopped at
        // world.json.
        EXPECT_EQ(PatchNames(), std::vector<std::string>{"0_0.bin"});
        EXPECT_EQ(TemporaryFiles(m_Dir.Path()), std::vector<std::string>{});
    }
    // With no step failing, the same world saves, replacing 0_0.bin and adding 1_0.bin.
    EXPECT_TRUE(Save(world));
    EXPECT_NE(GetSlotFile("chunks/0_0.bin"), oldPatch);
    EXPECT_EQ(PatchNames(), (std::vector<std::string>{"0_0.bin", "1_0.bin"}));
}

// Here world.json is written but two later files cannot be; the save reports failure while still
// writing the files it can.
TEST_F(SaveWorldWriteTest, APatchOrMapThatCannotBeWrittenFailsTheSaveAndKeepsItsOlderVersion) {
    World world;
    MakeBasic(world);
    ChangeChunk(world, 0, 0);
    ChangeChunk(world, 2, 0);
    ASSERT_TRUE(Save(world));
    const std::string oldPatch = GetSlotFile("chunks/0_0.bin");
    const std::string oldMap = GetSlotFile("exploration.bin");
    world.SetCell(3, 3, Id("stone"));
    // World x 515 lies in chunk 2 (515 / 256 = 2) at local x 3, so chunk 2_0 gets stone at local
    // (3, 3).
    world.SetCell(515, 3, Id("stone"));
    world.RevealCircle(50.0f, 50.0f, 4.0f);

    // A folder where the temporary file would go: the system refuses to open it as a file.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(SlotFile("chunks/0_0.bin.tmp")), error);
    std::filesystem::create_directories(std::filesystem::u8path(SlotFile("exploration.bin.tmp")), error);
    ASSERT_FALSE(error);
    LogCapture log;
    EXPECT_FALSE(Save(world));
    const std::string slot = SaveSystem::GetSlotDirectory(kSlot);
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: cannot write " + SaveSystem::GetChunkPatchPath(slot, 0, 0)), 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: cannot write " + slot + "/exploration.bin"), 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
    // The info line counts only the patches actually written: of 0_0 and 2_0, just 2_0.
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved slot 2 — 1 modified chunks written."), 1);
    EXPECT_EQ(GetSlotFile("chunks/0_0.bin"), oldPatch);  // the older version stays, it is not removed
    EXPECT_EQ(GetSlotFile("exploration.bin"), oldMap);
    EXPECT_EQ(GetSlotFile("chunks/2_0.bin").size(), 458756u);
    // Cell (3, 3) is record 3 + 3 × 256 = 771, starting at byte 4 + 7 × 771 = 5401; skipping its
    // 4-byte index reaches the material byte at 5405.
    EXPECT_EQ(static_cast<std::uint8_t>(GetSlotFile("chunks/2_0.bin")[4 + 7 * (3 + 3 * 256) + 4]), Id("stone"));
}

// Before each save the slot holds stale patches, a non-patch file and a leftover temporary file.
// Saving with seed 42 must leave 1_1.bin as the only listed patch, whether the old world file
// named another seed, could not be read, was missing or matched.
TEST_F(SaveWorldWriteTest, ASlotOfAnotherWorldKeepsNoneOfItsPatches) {
    struct Case {
        const char* what;
        const char* worldFile;  // null: none
    };
    const Case cases[] = {
        {"another seed", R"({"seed": 7})"},
        {"an unreadable world file", "{\"seed\": 4"},
        {"a world file of the wrong shape", R"({"seed": "42"})"},
        {"no world file", nullptr},
        {"the same world", R"({"seed": 42})"},  // its patches of chunks no longer changed go as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        // The whole slot folder is removed so each case starts with only the files written below.
        std::filesystem::remove_all(std::filesystem::u8path(SaveSystem::GetSlotDirectory(kSlot)), error);
        if (c.worldFile) PutSlotFile("world.json", c.worldFile);
        PutSlotFile("chunks/0_0.bin", Patch({{0, Id("sand"), 0, 0}}));
        PutSlotFile("chunks/9_9.bin", Patch({{0, Id("sand"), 0, 0}}));
        PutSlotFile("chunks/notes.bin", "x");
        PutSlotFile("chunks/left_over.bin.tmp", "x");

        World world;
        MakeBasic(world);
        ChangeChunk(world, 1, 1);
        EXPECT_TRUE(Save(world, 42));
        EXPECT_EQ(PatchNames(), std::vector<std::string>{"1_1.bin"});

        World restored;
        MakeBasic(restored);
        ASSERT_TRUE(SaveSystem::LoadWorld(restored, kSlot, {}));
        // LoadWorld then builds only chunk 1_1, so none of the old files in chunks/ was applied.
        EXPECT_EQ(restored.Chunks().LoadedCount(), 1u);  // only the saved chunk was built
    }
}

// Infinite amplitude, NaN x and infinite play time each log one warning, three in all, and read
// back as the reader defaults 25, 128 and 0, while the finite y is kept.
TEST_F(SaveWorldWriteTest, NumbersThatAreNotFiniteAreSavedAsTheReadersDefaults) {
    World world;
    MakeBasic(world);
    WorldGenSettings settings;
    settings.surfaceAmplitude = std::numeric_limits<float>::infinity();
    Player player;
    player.x = std::nanf("");
    player.y = 12.0f;
    LogCapture log;
    ASSERT_TRUE(SaveSystem::SaveWorld(world, player, settings, kSlot, "Odd", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(log.Count(LogLevel::WARN), 3);

    WorldGenSettings loaded;
    float x = 0.0f, y = 0.0f, playTime = -1.0f;
    ASSERT_TRUE(SaveSystem::LoadMeta(loaded, x, y, kSlot, nullptr, &playTime));  // still a readable slot
    EXPECT_EQ(loaded.surfaceAmplitude, 25.0f);
    EXPECT_EQ(x, 128.0f);
    EXPECT_EQ(y, 12.0f);
    EXPECT_EQ(playTime, 0.0f);
}

TEST_F(SaveWorldWriteTest, AWorldNameOfAnyBytesStillSavesAReadableFile) {
    World world;
    MakeBasic(world);
    WorldGenSettings settings;
    Player player;
    // The name is given with an explicit length of 9: "Bad", two bytes that are not valid UTF-8,
    // and "Name".
    ASSERT_TRUE(SaveSystem::SaveWorld(world, player, settings, kSlot, std::string("Bad\xFF\xFEName", 9), 1.0f));
    std::string name;
    float playTime = 0.0f;
    EXPECT_TRUE(SaveSystem::ReadSlotSummary(kSlot, name, playTime));
    // Only the leading "Bad" is checked, leaving open how the two invalid bytes are stored.
    EXPECT_EQ(name.substr(0, 3), "Bad");
}
