// Broken world files from the corpus: every one is refused with its ERROR line, and nothing of it
// reaches the settings, the position, the chunks or the explored map.
#include "tests/persistence/SaveWorldFixture.h"

#include <gtest/gtest.h>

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
