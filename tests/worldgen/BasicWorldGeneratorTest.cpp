// BasicWorldGenerator: the layer fill, a missing material and thread-independence.
#include "tests/support/LogCapture.h"
#include "world/ChunkStore.h"
#include "world/MaterialDatabase.h"
#include "worldgen/BasicWorldGenerator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Before each test the fixture reloads the shipped material file, so the three-material file that
// the missing-material test loads does not carry over into later tests.
class BasicWorldGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MaterialDatabase::Load(ORVANE_SOURCE_DIR "/data/materials.json")); }

    std::uint8_t Id(const char* name) { return MaterialDatabase::FindIdByName(name); }

    // Every cell of a generated chunk.
    std::vector<Cell> Generate(int cx, int cy) {
        WorldChunk chunk(cx, cy);
        BasicWorldGenerator().GenerateChunk(chunk);
        // Copies the cells out, so the returned vector outlives the local chunk.
        return std::vector<Cell>(chunk.Cells(), chunk.Cells() + WorldChunk::kCellCount);
    }
};

// Returns true for an empty vector; a single cell of another material makes it false.
bool AllOf(const std::vector<Cell>& cells, std::uint8_t material) {
    for (const Cell& cell : cells) {
        if (cell.material != material) return false;
    }
    return true;
}

} // namespace

TEST_F(BasicWorldGeneratorTest, LayersAroundTheWavySurface) {
    EXPECT_TRUE(AllOf(Generate(3, -2), Id("air")));        // rows -512 .. -257 lie above every surface
    EXPECT_TRUE(AllOf(Generate(-2, 2), Id("hard_stone"))); // rows 512 .. 767 lie below s + 400

    // Chunk row -1 covers world rows -256 to -1, so local row 255 is world row -1, just above the
    // surface at column 0.
    WorldChunk chunk(0, -1);
    BasicWorldGenerator().GenerateChunk(chunk);
    EXPECT_EQ(chunk.GetCell(0, 255).material, Id("air"));  // column 0, row -1: s = 0
    WorldChunk below(0, 0);
    BasicWorldGenerator().GenerateChunk(below);
    // With the surface at row 0 in column 0, these checks pin each layer boundary: rows 0 and 1
    // are grass, rows 2 to 100 are dirt, and row 101 starts stone.
    EXPECT_EQ(below.GetCell(0, 0).material, Id("grass"));
    EXPECT_EQ(below.GetCell(0, 1).material, Id("grass"));
    EXPECT_EQ(below.GetCell(0, 2).material, Id("dirt"));
    EXPECT_EQ(below.GetCell(0, 100).material, Id("dirt"));
    EXPECT_EQ(below.GetCell(0, 101).material, Id("stone"));
    EXPECT_EQ(BasicWorldGenerator::SurfaceRow(0), 0);
    EXPECT_EQ(BasicWorldGenerator::SurfaceRow(31), 19);    // sin(1.55) * 20 = 19.99
    // Here 94 * 0.05 = 4.7, and sin(4.7) * 20 = -19.99; the expected -20, beside the 19 for column
    // 31, means the row is floored, not cut toward zero.
    EXPECT_EQ(BasicWorldGenerator::SurfaceRow(94), -20);
}

// The temporary material file has no hard_stone entry. Chunk (0, 3) lies wholly inside the
// hard_stone layer, so its cells become material 0.
TEST_F(BasicWorldGeneratorTest, MissingDeepMaterialBecomesAirWithAWarningPerLookup) {
    const std::string json = R"([{"id": 1, "name": "grass"}, {"id": 2, "name": "dirt"}, {"id": 3, "name": "stone"}])";
    const std::string path = testing::TempDir() + "/basic_materials.json";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(json.c_str(), file);
    std::fclose(file);
    ASSERT_TRUE(MaterialDatabase::Load(path));

    LogCapture log;
    WorldChunk deep(0, 3);
    BasicWorldGenerator().GenerateChunk(deep);
    EXPECT_EQ(deep.GetCell(7, 7).material, 0);
    EXPECT_EQ(log.Count(LogLevel::WARN, "hard_stone"), 1);
    // A second generation adds a second warning, so a failed lookup is not remembered between
    // calls.
    BasicWorldGenerator().GenerateChunk(deep);
    EXPECT_EQ(log.Count(LogLevel::WARN, "hard_stone"), 2);
}

TEST_F(BasicWorldGeneratorTest, WorkerAndMainThreadBuildTheSameCellsInAnyOrder) {
    const std::vector<std::pair<int, int>> keys = {{0, 0}, {-1, 0}, {5, -1}, {-3, 1}, {2, 2}, {-7, -1}};
    ChunkStore worker;
    std::unique_ptr<WorldGenerator> generator = std::make_unique<BasicWorldGenerator>();
    worker.SetGenerator(generator);
    for (const auto& [cx, cy] : keys) worker.RequestChunk(cx, cy);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The 20-second deadline stops the loop if the worker never delivers all six chunks.
    while (worker.LoadedCount() < keys.size() && std::chrono::steady_clock::now() < deadline) {
        worker.IntegrateReadyChunks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(worker.LoadedCount(), keys.size());

    ChunkStore main;
    std::unique_ptr<WorldGenerator> second = std::make_unique<BasicWorldGenerator>();
    main.SetGenerator(second);
    // Building the chunks in reverse order on the main thread shows that the result does not
    // depend on the order of generation.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) main.GetOrCreateChunk(it->first, it->second);
    for (const auto& [cx, cy] : keys) {
        const WorldChunk* a = worker.FindChunk(cx, cy);
        const WorldChunk* b = main.FindChunk(cx, cy);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(0, std::memcmp(a->Cells(), b->Cells(), sizeof(Cell) * WorldChunk::kCellCount)) << cx << "," << cy;
        // The pixel buffer holds 4 bytes for each cell.
        EXPECT_EQ(0, std::memcmp(a->Pixels().Data(), b->Pixels().Data(), 4u * WorldChunk::kCellCount)) << cx << "," << cy;
    }
}
