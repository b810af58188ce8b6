// Broken world files from the corpus: every one is refused with its ERROR line, and nothing of it
// reaches the settings, the position, the chunks or the explored map.
#include "tests/persistence/SaveWorldFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/persistence/corpus/slots/world";

// Every file of one corpus folder, so a file added there is tested without a code change.
std::vector<std::filesystem::path> CorpusFiles(const char* folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / folder)) files.push_back(entry.path());
    return files;
}

} // namespace

using SaveWorldCorpusTest = SaveWorldFixture;

TEST_F(SaveWorldCorpusTest, BrokenWorldFilesChangeNothing) {
    const std::vector<std::filesystem::path> files = CorpusFiles("world_json");
    ASSERT_GE(files.size(), 15u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        PutSlotFile("world.json", ReadBinaryFile(file));
        WorldGenSettings settings;
        settings.seed = 99;
        settings.surfaceOctaves = 9;
        settings.oceanEnabled = true;
        float x = 1.5f, y = 2.5f, playTime = 3.5f;
        std::string name = "kept";
        LogCapture log;
        EXPECT_FALSE(SaveSystem::LoadMeta(settings, x, y, kSlot, &name, &playTime));
        EXPECT_EQ(log.Messages(LogLevel::ERROR), std::vector<std::string>{"SaveSystem: corrupt world.json"});
        EXPECT_EQ(settings.seed, 99u);
        EXPECT_EQ(settings.surfaceOctaves, 9);
        EXPECT_TRUE(settings.oceanEnabled);
        EXPECT_EQ(x, 1.5f);
        EXPECT_EQ(y, 2.5f);
        EXPECT_EQ(playTime, 3.5f);
        EXPECT_EQ(name, "kept");
    }
}

TEST_F(SaveWorldCorpusTest, BrokenPatchesApplyNothing) {
    const std::vector<std::filesystem::path> files = CorpusFiles("patches");
    ASSERT_GE(files.size(), 8u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ExpectPatchRejected(ReadBinaryFile(file));
    }
}

TEST_F(SaveWorldCorpusTest, BrokenMapsLeaveEveryCellUnexplored) {
    const std::vector<std::filesystem::path> files = CorpusFiles("exploration");
    ASSERT_GE(files.size(), 6u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ExpectMapRejected(ReadBinaryFile(file));
    }
}

// Seeded byte flips and cuts of a good patch and a good world file: no crash, and a file that is
// refused leaves its chunk, or the caller's settings, exactly as they were.
TEST_F(SaveWorldCorpusTest, FlippedAndCutFilesAreAppliedWholeOrNotAtAll) {
    std::mt19937 random(20261213);
    const std::uint8_t stone = Id("stone");
    const std::string goodPatch = Patch({{0, stone, 0, 0}, {300, 0, 0, 0}, {70000, stone, 5, 2}, {65535, Id("sand"), 3, 1}});
    const std::string goodWorld = R"({"seed": 9, "player": {"x": 1.5, "y": -2.0}, "worldName": "Flip", "playTime": 7.0})";
    const auto mutate = [&random](std::string bytes) {
        if (random() % 3 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        }
        return bytes;
    };

    World world;
    MakeBasic(world);
    world.Chunks().GetOrCreateChunk(0, 0);
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        PutSlotFile("chunks/0_0.bin", mutate(goodPatch));
        const std::vector<Cell> before = CellsOf(*world.Chunks().FindChunk(0, 0));
        LogCapture log;
        ASSERT_TRUE(SaveSystem::LoadWorld(world, kSlot, {}));
        if (log.Count(LogLevel::ERROR, "corrupt chunk patch") > 0) {
            ASSERT_TRUE(SameCells(before, *world.Chunks().FindChunk(0, 0)));
        }

        PutSlotFile("world.json", mutate(goodWorld));
        WorldGenSettings settings;
        settings.seed = 1234;
        float x = 3.0f, y = 4.0f;
        std::string name = "kept";
        if (!SaveSystem::LoadMeta(settings, x, y, kSlot, &name, nullptr)) {
            ASSERT_EQ(settings.seed, 1234u);
            ASSERT_EQ(x, 3.0f);
            ASSERT_EQ(y, 4.0f);
            ASSERT_EQ(name, "kept");
        }
    }
}
