// The world of a save slot: "world.json", chunk patches and the explored map, written by
// SaveWorld and read back by LoadMeta and LoadWorld.
#include "tests/persistence/SaveWorldFixture.h"

#include "persistence/ByteStream.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using SaveWorldTest = SaveWorldFixture;

// Only chunks with the modified flag get a patch file: this chunk is created but never changed, so
// the chunks folder stays empty while world.json and the full-size exploration file are still
// written, and the log reports zero chunks.
TEST_F(SaveWorldTest, AWorldWithoutChangesWritesItsFileAndMapButNoPatch) {
    World world;
    MakeBasic(world);
    world.Chunks().GetOrCreateChunk(0, 0);  // loaded, but nobody changed it
    LogCapture log;
    EXPECT_TRUE(Save(world));
    EXPECT_TRUE(SlotFileExists("world.json"));
    EXPECT_EQ(GetSlotFile("exploration.bin").size(), kExplorationFileBytes);
    EXPECT_TRUE(PatchNames().empty());
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved slot 2 — 0 modified chunks written."), 1);
}

// Saves three changed chunks (one with negative coordinates), a revealed area plus the map's final
// bit, and non-default settings. It then reads the meta and the world back into fresh objects and
// compares them field by field and cell by cell.
TEST_F(SaveWorldTest, ChangedChunksComeBackCellForCellWithTheirSettingsAndMap) {
    World world;
    MakeBasic(world);
    ChangeChunk(world, -2, -5);  // a negative chunk
    ChangeChunk(world, 0, 0);
    ChangeChunk(world, 3, 1);
    world.RevealCircle(40.0f, 30.0f, 6.0f);
    world.ExploredBits().back() |= std::uint64_t{1} << 63;  // the last bit: x 16383, y 1439

    WorldGenSettings settings;
    settings.seed = 0x8000000000003039ull;  // above 2^63
    settings.surfaceAmplitude = 33.5f;
    settings.surfaceFrequency = 0.0125f;
    settings.surfaceOctaves = 6;
    settings.biomeNoiseFreq = 0.0021f;
    settings.oceanEnabled = true;
    settings.grassDepth = 4;
    settings.dirtDepth = 61;
    settings.stoneDepth = 222;
    Player player;
    player.x = -1234.5f;
    player.y = 777.25f;
    LogCapture log;
    ASSERT_TRUE(SaveSystem::SaveWorld(world, player, settings, kSlot, "Mossy Hollow", 3725.9f));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved slot 2 — 3 modified chunks written."), 1);
    // Patch files are named "<cx>_<cy>.bin" from the chunk coordinates, a minus sign included.
    EXPECT_EQ(PatchNames(), (std::vector<std::string>{"-2_-5.bin", "0_0.bin", "3_1.bin"}));
    // A patch holds a 4-byte record count and 7-byte records (a 4-byte index and three single
    // bytes, as the ByteWriter in the rejection test lays them out); 4 + 7 × 65536 = 458756, so
    // this patch carries a record for each cell of a 256 by 256 chunk.
    EXPECT_EQ(GetSlotFile("chunks/-2_-5.bin").size(), 458756u);
    const std::string map = GetSlotFile("exploration.bin");
    ASSERT_EQ(map.size(), kExplorationFileBytes);
    // The top bit of the final 64-bit word lands in the top bit of the file's last byte, so each
    // word is stored least significant byte first and nothing follows the map.
    EXPECT_EQ(static_cast<std::uint8_t>(map.back()), 0x80);

    WorldGenSettings loaded;
    loaded.tunnelCount = 77;  // not saved: stays as the caller had it
    float x = 0.0f, y = 0.0f, playTime = 0.0f;
    std::string name;
    // LoadMeta fills the settings and the player position, and through the two optional pointers
    // the world name and play time.
    ASSERT_TRUE(SaveSystem::LoadMeta(loaded, x, y, kSlot, &name, &playTime));
    EXPECT_EQ(loaded.seed, settings.seed);
    EXPECT_EQ(loaded.surfaceAmplitude, settings.surfaceAmplitude);
    EXPECT_EQ(loaded.surfaceFrequency, settings.surfaceFrequency);
    EXPECT_EQ(loaded.surfaceOctaves, settings.surfaceOctaves);
    EXPECT_EQ(loaded.biomeNoiseFreq, settings.biomeNoiseFreq);
    EXPECT_TRUE(loaded.oceanEnabled);
    EXPECT_EQ(loaded.grassDepth, 4);
    EXPECT_EQ(loaded.dirtDepth, 61);
    EXPECT_EQ(loaded.stoneDepth, 222);
    EXPECT_EQ(loaded.tunnelCount, 77);
    EXPECT_EQ(x, -1234.5f);
    EXPECT_EQ(y, 777.25f);
    EXPECT_EQ(name, "Mossy Hollow");
    EXPECT_EQ(playTime, 3725.9f);

    World restored;
    MakeBasic(restored);
    std::vector<std::pair<int, int>> calls;
    // The progress callback is called once per applied patch with the running count and the total,
    // so three patches give (1,3), (2,3), (3,3).
    ASSERT_TRUE(SaveSystem::LoadWorld(restored, kSlot, [&](int done, int total) { calls.emplace_back(done, total); }));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: applied 3 chunk patches from slot 2."), 1);
    for (const auto& [cx, cy] : std::vector<std::pair<int, int>>{{-2, -5}, {0, 0}, {3, 1}}) {
        SCOPED_TRACE(testing::Message() << cx << "," << cy);
        const WorldChunk* chunk = restored.Chunks().FindChunk(cx, cy);
        ASSERT_NE(chunk, nullptr);
        // A restored chunk comes back flagged as modified, so it still counts as changed when the
        // world is saved again.
        EXPECT_TRUE(chunk->IsModified());
        ExpectSameCells(*world.Chunks().FindChunk(cx, cy), *chunk);
    }
    EXPECT_EQ(restored.ExploredBits(), world.ExploredBits());
    EXPECT_TRUE(restored.HasExploredBit(16383, 1439));
    // The neighbouring bit stays clear, so exactly the one bit set in the last word survived, not
    // a whole byte or word.
    EXPECT_FALSE(restored.HasExploredBit(16382, 1439));
}

// Writes hand-made world.json texts and checks which values LoadMeta takes from the file and which
// defaults it uses for missing keys.
TEST_F(SaveWorldTest, WorldFileValuesAndTheReadersDefaults) {
    struct Case {
        const char* text;
        float x, y;            // the position after reading, from (5, 6)
        bool ocean;
        std::uint64_t seed;
        int octaves;
        const char* name;
    };
    const Case cases[] = {
        {"{}", 5.0f, 6.0f, false, 42, 3, "Unknown Land"},                          // no player: position kept
        {R"({"player": {}})", 128.0f, -28.0f, false, 42, 3, "Unknown Land"},       // empty player: its defaults
        {R"({"player": {"x": 9.5}})", 9.5f, -28.0f, false, 42, 3, "Unknown Land"},
        {R"({"oceanEnabled": true, "seed": 18446744073709551615})", 5.0f, 6.0f, true, 18446744073709551615ull, 3,
         "Unknown Land"},
        {R"({"surfaceOctaves": 7.9, "worldName": "Dunes", "seed": 0})", 5.0f, 6.0f, false, 0, 7, "Dunes"},  // cut to 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSlotFile("world.json", c.text);
        WorldGenSettings settings;  // a fresh record has oceans on and 4 octaves: the file's defaults differ
        // The position starts at (5, 6) so each case shows whether LoadMeta kept it, and play time
        // starts at -1 so a reset to 0 is visible.
        float x = 5.0f, y = 6.0f, playTime = -1.0f;
        std::string name;
        ASSERT_TRUE(SaveSystem::LoadMeta(settings, x, y, kSlot, &name, &playTime));
        // When "player" is missing the caller's (5, 6) stays; when it is present, each absent
        // coordinate becomes 128 or -28.
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(settings.oceanEnabled, c.ocean);
        // The seed must match exactly: 18446744073709551615, the largest 64-bit unsigned value,
        // survives without wrapping, and an explicit 0 is kept rather than replaced by the default
        // 42.
        EXPECT_EQ(settings.seed, c.seed);
        EXPECT_EQ(settings.surfaceOctaves, c.octaves);
        EXPECT_EQ(settings.surfaceAmplitude, 25.0f);
        EXPECT_EQ(settings.surfaceFrequency, 0.018f);
        EXPECT_EQ(settings.stoneDepth, 300);
        EXPECT_EQ(name, c.name);
        // Play time is absent from every text and reads back as 0.
        EXPECT_EQ(playTime, 0.0f);
    }
    // The name and play time outputs may be left out.
    PutSlotFile("world.json", R"({"worldName": "X"})");
    WorldGenSettings settings;
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(SaveSystem::LoadMeta(settings, x, y, kSlot, nullptr, nullptr));
}

TEST_F(SaveWorldTest, AMissingWorldFileChangesNothingAndSaysNothing) {
    WorldGenSettings settings;
    settings.seed = 5;
    float x = 1.0f, y = 2.0f;
    LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadMeta(settings, x, y, kSlot, nullptr, nullptr));
    EXPECT_EQ(settings.seed, 5u);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Applying a patch over a loaded chunk: an air record gets air's base health whatever health it
// stored, a nonzero stored health is kept as wear, and a stored 0 gives the material's base
// health.
TEST_F(SaveWorldTest, AnEmptyCellKeepsTheDurabilityOfAirWhateverStateItWasSavedWith) {
    World world;
    MakeBasic(world);
    const std::uint8_t stone = Id("stone");
    WorldChunk* chunk = world.Chunks().GetOrCreateChunk(0, 0);
    chunk->SetCell(1, 2, stone);
    chunk->SetCell(2, 2, stone);
    // Records start with a cell index of x + y × 256: 513 = 1 + 2 × 256 is local cell (1, 2), and
    // 514 and 515 are (2, 2) and (3, 2).
    PutSlotFile("chunks/0_0.bin", Patch({{513, 0, 7, 0}, {514, stone, 9, 0}, {515, stone, 0, 0}}));
    // An empty callback is passed, so LoadWorld must work without progress reporting.
    ASSERT_TRUE(SaveSystem::LoadWorld(world, kSlot, {}));
    EXPECT_EQ(chunk->GetCell(1, 2).material, 0);
    EXPECT_EQ(chunk->GetCell(1, 2).health, MaterialDatabase::Get(0).baseHealth);  // not 7
    EXPECT_EQ(chunk->GetCell(2, 2).health, 9);                                    // the saved wear
    EXPECT_EQ(chunk->GetCell(3, 2).health, MaterialDatabase::Get(stone).baseHealth);  // state 0: fresh
    EXPECT_TRUE(chunk->IsModified());
}

// Files in chunks/ ending in ".bin" count toward the progress total even when their name cannot be
// a patch; other files are neither counted nor read.
TEST_F(SaveWorldTest, ProgressCountsEveryPatchFileWhileOnlyRealPatchesApply) {
    PutSlotFile("chunks/0_0.bin", Patch({{0, Id("stone"), 0, 0}}));
    PutSlotFile("chunks/1_0.bin", Patch({{0, Id("stone"), 0, 0}}));
    PutSlotFile("chunks/notes.bin", "not a patch");  // no '_': skipped without a word
    PutSlotFile("chunks/readme.txt", "ignored");      // not ".bin": not even counted
    World world;
    MakeBasic(world);
    LogCapture log;
    std::vector<std::pair<int, int>> calls;
    ASSERT_TRUE(SaveSystem::LoadWorld(world, kSlot, [&](int done, int total) { calls.emplace_back(done, total); }));
    // The total is 3 because notes.bin is counted, yet it is skipped without a report, so the last
    // call is (2, 3) and done never reaches the total.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: applied 2 chunk patches from slot 2."), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

// Each case leaves a single patch file, named as given, in an emptied chunks folder and checks
// whether the name yields a chunk and whether a warning is logged.
TEST_F(SaveWorldTest, PatchNamesGiveTheirChunkOrAreSkipped) {
    struct Case {
        const char* name;
        bool applies;
        int cx, cy;
        bool warns;
    };
    const Case cases[] = {
        {"3_4_5.bin", true, 3, 4, false},      // reading stops at the first character that is no digit
        {"-7_+2.bin", true, -7, 2, false},
        {" 6_-1.bin", true, 6, -1, false},     // leading blanks are allowed
        {"5_9x.bin", true, 5, 9, false},
        {"a_b.bin", false, 0, 0, true},
        {"_1.bin", false, 0, 0, true},
        {"1_.bin", false, 0, 0, true},
        {"+-3_1.bin", false, 0, 0, true},
        {"99999999999_0.bin", false, 0, 0, true},   // beyond an int
        {"0_-2147483649.bin", false, 0, 0, true},
        {"12.bin", false, 0, 0, false},         // no '_': not a patch name
    };
    const std::uint8_t stone = Id("stone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // The folder is cleared first so the previous case's patch is not loaded again.
        std::filesystem::remove_all(std::filesystem::u8path(SlotFile("chunks")), error);
        PutSlotFile(std::string("chunks/") + c.name, Patch({{0, stone, 0, 0}}));
        World world;
        MakeBasic(world);
        LogCapture log;
        ASSERT_TRUE(SaveSystem::LoadWorld(world, kSlot, {}));
        EXPECT_EQ(log.Count(LogLevel::WARN, "SaveSystem: skipped chunk patch"), c.warns ? 1 : 0);
        // A skipped name builds no chunk at all, so the loaded count tells applied from skipped.
        EXPECT_EQ(world.Chunks().LoadedCount(), c.applies ? 1u : 0u);
        if (c.applies) {
            // Record index 0 is the chunk's first cell, at world position (cx × 256, cy × 256);
            // for "-7_+2.bin" that is (-1792, 512).
            EXPECT_EQ(world.GetCell(c.cx * 256, c.cy * 256).material, stone);
        }
    }
}

// Every damaged patch must be refused as a whole through ExpectPatchRejected, with none of its
// records applied.
TEST_F(SaveWorldTest, PatchesWhoseSizesDoNotAddUpAreRejectedWhole) {
    const std::uint8_t stone = Id("stone");
    std::string announcesMore = Patch({{0, stone, 0, 0}, {1, stone, 0, 0}});
    // Two records take 4 + 2 × 7 = 18 bytes; cutting 7 leaves 11, one full record under a count of
    // two.
    announcesMore.resize(announcesMore.size() - 7);  // says two records, holds one
    std::string trailing = Patch({{0, stone, 0, 0}});
    trailing += "xyz";
    std::string tooManyRecords;  // 65537 records, every byte of them present
    {
        ByteWriter writer(tooManyRecords);
        // 65537 is one more record than a 256 by 256 chunk has cells, so the count alone is too
        // large even though all 4 + 7 × 65537 bytes follow.
        writer.U32(65537);
        for (int i = 0; i < 65537; ++i) {
            writer.U32(0);
            writer.U8(stone);
            writer.U8(0);
            writer.U8(0);
        }
    }
    std::string fourBillion;
    ByteWriter(fourBillion).U32(0xFFFFFFFFu);
    // The 14 bytes after the count hold just two records, far fewer than the 4294967295 announced.
    fourBillion += std::string(14, '\x01');
    const std::pair<const char*, std::string> cases[] = {
        {"record count cut short", announcesMore},
        {"bytes after the last record", trailing},
        {"more records than cells", tooManyRecords},
        {"four billion announced", fourBillion},
        {"empty", ""},
        {"three bytes", "\x01\x00\x00"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ExpectPatchRejected(bytes);
    }
}

// A map file must hold exactly the expected bit count followed by exactly its bytes; each case
// breaks one of these and ExpectMapRejected checks that the map is refused.
TEST_F(SaveWorldTest, AMapOfAnotherSizeOrCutShortLeavesEveryCellUnexplored) {
    std::string wrongCount;
    ByteWriter(wrongCount).U32(64);
    // 64 bits fit exactly in these 8 bytes, so the file agrees with itself and is refused only
    // because its count differs.
    wrongCount += std::string(8, '\xFF');
    std::string cutShort;
    // 75038720 serves as the accepted bit count here, and only 1000 bytes follow it.
    ByteWriter(cutShort).U32(75038720u);
    cutShort += std::string(1000, '\xFF');
    std::string longer;
    ByteWriter(longer).U32(75038720u);
    // The header plus kExplorationFileBytes - 4 + 1 bytes makes the file exactly one byte longer
    // than a valid map.
    longer += std::string(kExplorationFileBytes - 4 + 1, '\xFF');
    const std::pair<const char*, std::string> cases[] = {
        {"another bit count", wrongCount},
        {"data cut short", cutShort},
        {"data past the map", longer},
        {"no bit count", "\x01\x02"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ExpectMapRejected(bytes);
    }
}

// A missing map fails on its own: patches are still applied, while the bits revealed before the
// load are cleared.
TEST_F(SaveWorldTest, NoMapFileResetsTheMapAndStillAppliesPatches) {
    PutSlotFile("chunks/0_0.bin", Patch({{0, Id("stone"), 0, 0}}));
    World world;
    MakeBasic(world);
    world.RevealCircle(10.0f, 10.0f, 3.0f);
    LogCapture log;
    ASSERT_TRUE(SaveSystem::LoadWorld(world, kSlot, {}));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: no exploration map found, reset to default."), 1);
    EXPECT_FALSE(world.HasExploredBit(10, 10));
    EXPECT_EQ(world.GetCell(0, 0).material, Id("stone"));
}

// A slot without a chunks folder loads successfully, logs no "applied" line and builds no chunk.
TEST_F(SaveWorldTest, NoChunksFolderAppliesNothingAndIsNoFailure) {
    World world;
    MakeBasic(world);
    LogCapture log;
    EXPECT_TRUE(SaveSystem::LoadWorld(world, kSlot, {}));
    EXPECT_EQ(log.Count("applied"), 0);
    EXPECT_EQ(world.Chunks().LoadedCount(), 0u);
}
