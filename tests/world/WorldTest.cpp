// World: cells by world position across chunk borders, damage, furniture anchors, the explored map.
#include "world/World.h"
#include "tests/world/TestTables.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kBed = 91;
constexpr std::uint8_t kFireplace = 90;
constexpr int kBedAnchor = 0;  // anchors: bed, crafting bench, alchemy, assembly, fireplace, station, trading

class WorldTest : public ::testing::Test {
protected:
    // Each test loads the tables afresh, so base healths and liquid kinds match TestTables.
    void SetUp() override { TestTables::Load(); }

    // Loads the chunk holding world cell (x, y) (all air: no generator).
    WorldChunk* Load(int x, int y) {
        // Only cx and cy are used. Until a chunk is created here, World writes to its cells go
        // nowhere.
        int cx, cy, lx, ly;
        WorldToChunkCoords(x, y, cx, cy, lx, ly);
        return m_World.Chunks().GetOrCreateChunk(cx, cy);
    }

    // The RGBA texel of world cell (x, y) in its chunk's picture.
    std::uint32_t Texel(int x, int y) {
        int cx, cy, lx, ly;
        WorldToChunkCoords(x, y, cx, cy, lx, ly);
        // The chunk must already be loaded through Load, since FindChunk's result is used
        // directly. The offset (lx + ly*256)*4 follows the 256-wide row-major picture.
        const std::uint8_t* p = m_World.Chunks().FindChunk(cx, cy)->Pixels().Data() + (lx + ly * 256) * 4;
        // Red lands in the low byte, so `& 0xFF` below reads the red channel.
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }

    World m_World;
};

} // namespace

// With no chunk loaded, neither SetCell nor DamageCell creates one, and nothing is stored.
TEST_F(WorldTest, UnloadedChunksReadAsAirAndIgnoreWrites) {
    EXPECT_EQ(m_World.GetCell(5, 5).material, 0);
    m_World.SetCell(5, 5, TestTables::kPlain);
    m_World.DamageCell(5, 5, 10);
    EXPECT_EQ(m_World.Chunks().LoadedCount(), 0u);
    EXPECT_EQ(m_World.GetCell(5, 5).material, 0);
}

TEST_F(WorldTest, CellsAcrossChunkBordersAndNegativeCoordinates) {
    struct Case { int x, y, cx, cy, lx, ly; };
    // Division floors toward negative: world (-1,-1) is chunk (-1,-1) at local (255,255), and
    // (-256,300) is chunk (-1,1) at local (0,44), since 300-256 = 44.
    for (const Case c : {Case{-1, -1, -1, -1, 255, 255}, Case{0, 0, 0, 0, 0, 0}, Case{255, -256, 0, -1, 255, 0},
                         Case{-256, 300, -1, 1, 0, 44}}) {
        WorldChunk* chunk = Load(c.x, c.y);
        m_World.SetCell(c.x, c.y, TestTables::kPlain);
        EXPECT_EQ(chunk->GetChunkX(), c.cx);
        EXPECT_EQ(chunk->GetChunkY(), c.cy);
        EXPECT_EQ(chunk->GetCell(c.lx, c.ly).material, TestTables::kPlain) << c.x << "," << c.y;
        EXPECT_EQ(m_World.GetCell(c.x, c.y).material, TestTables::kPlain);
        EXPECT_EQ(m_World.GetCell(c.x, c.y).health, 30) << "written with its base health";
        // World::SetCell marks the chunk modified, which WorldChunk::SetCell alone never does.
        EXPECT_TRUE(chunk->IsModified());
    }
    EXPECT_EQ(m_World.GetCell(-2, -1).material, 0) << "the neighbour stays air";
}

TEST_F(WorldTest, DamageWearsDownClearsAndSparesIndestructibleCells) {
    WorldChunk* chunk = Load(0, 0);
    m_World.SetCell(3, 3, TestTables::kPlain);
    // Health is set below the base of 30 and the modified flag cleared, so the checks below see
    // only DamageCell's effect.
    chunk->SetCellHealth(3, 3, 12);
    chunk->SetModified(false);
    const std::uint32_t before = Texel(3, 3);
    // 12-5 leaves 7, and the later hit of 7 brings health to 0, turning the cell to air.
    m_World.DamageCell(3, 3, 5);
    EXPECT_EQ(m_World.GetCell(3, 3).health, 7);
    EXPECT_TRUE(chunk->IsModified());
    const std::uint32_t after = Texel(3, 3);
    // At 12 of 30 the cell is in the middle shading band, and at 7 it is in the darkest, so red
    // drops.
    EXPECT_LT(after & 0xFF, before & 0xFF) << "a worn cell is shaded darker";

    m_World.DamageCell(3, 3, 7);
    EXPECT_EQ(m_World.GetCell(3, 3).material, 0);

    m_World.SetCell(4, 4, TestTables::kBedrock);
    // Bedrock's base health is 0, and even a hit of 255 leaves it in place.
    m_World.DamageCell(4, 4, 255);
    EXPECT_EQ(m_World.GetCell(4, 4).material, TestTables::kBedrock);

    m_World.SetCell(5, 5, TestTables::kPlain);
    m_World.DamageCell(5, 5, 0);
    EXPECT_EQ(m_World.GetCell(5, 5).health, 30);
}

TEST_F(WorldTest, AnyHitClearsWater) {
    Load(0, 0);
    // One hit of 1 clears water. Swamp instead loses 1 durability, going from 3 to 2.
    m_World.SetCell(6, 6, TestTables::kWater);
    m_World.DamageCell(6, 6, 1);
    EXPECT_EQ(m_World.GetCell(6, 6).material, 0);
    WorldChunk* chunk = m_World.Chunks().FindChunk(0, 0);
    m_World.SetCell(7, 7, TestTables::kSwamp);  // another liquid: byte 1 is its durability
    chunk->SetCellHealth(7, 7, 3);
    m_World.DamageCell(7, 7, 1);
    EXPECT_EQ(m_World.GetCell(7, 7).material, TestTables::kSwamp);
    EXPECT_EQ(m_World.GetCell(7, 7).health, 2);
}

TEST_F(WorldTest, FurnitureAnchorsFollowWritesAndScans) {
    Load(0, 0);
    // The second chunk, (1,0), gives the fireplace at x = 300 somewhere to go.
    Load(300, 0);
    m_World.SetCell(10, 10, kBed);
    m_World.SetCell(11, 10, kBed);
    EXPECT_TRUE(m_World.GetAnchor(kBedAnchor).found);
    EXPECT_EQ(m_World.GetAnchor(kBedAnchor).x, 11.0f) << "anchored at the last cell written";

    m_World.SetCell(11, 10, TestTables::kPlain);
    // Overwriting the anchored cell clears the anchor and marks the scan incomplete, without
    // looking for the other bed cell.
    EXPECT_FALSE(m_World.GetAnchor(kBedAnchor).found);
    EXPECT_FALSE(m_World.m_FurnitureScanComplete);

    // The scan finds the remaining bed cell at (10,10) and counts one scan. Once the scan is
    // complete, later calls do nothing.
    m_World.ScanFurniture();
    EXPECT_TRUE(m_World.GetAnchor(kBedAnchor).found);
    EXPECT_EQ(m_World.GetAnchor(kBedAnchor).x, 10.0f);
    EXPECT_EQ(m_World.GetAnchor(kBedAnchor).y, 10.0f);
    EXPECT_EQ(m_World.m_FurnitureScanCount, 1);
    m_World.ScanFurniture();  // complete: not again
    EXPECT_EQ(m_World.m_FurnitureScanCount, 1);

    // After the reset, the fireplace write sets anchor 4 directly. The scan still runs (count 2)
    // and finds the bed again.
    m_World.ResetFurniture();
    m_World.SetCell(300, 5, kFireplace);  // written after the reset: found without a scan
    m_World.ScanFurniture();
    EXPECT_TRUE(m_World.GetAnchor(kBedAnchor).found);
    EXPECT_EQ(m_World.GetAnchor(4).x, 300.0f);
    EXPECT_EQ(m_World.m_FurnitureScanCount, 2);
    EXPECT_GE(m_World.m_FurnitureScanMs, 0.0);
}

TEST_F(WorldTest, RevealCircleSetsTheCellsInsideOnly) {
    // Only the 2x2 block of cells 0..1 is revealed. The loop checks that the ring around it stays
    // unexplored.
    m_World.RevealCircle(0.5f, 0.5f, 1.0f);
    for (int y = -2; y <= 3; ++y) {
        for (int x = -2; x <= 3; ++x) {
            const bool inside = (x == 0 || x == 1) && (y == 0 || y == 1);
            EXPECT_EQ(m_World.IsExplored(x, y), inside) << x << "," << y;
        }
    }
    m_World.ResetExploration();
    EXPECT_FALSE(m_World.IsExplored(0, 0));
}

TEST_F(WorldTest, ExploredMapEdges) {
    // Cells outside the map, x beyond -16384..16383 or y from 1440, read as explored.
    EXPECT_TRUE(m_World.IsExplored(20000, 0));
    EXPECT_TRUE(m_World.IsExplored(0, 1500));
    EXPECT_TRUE(m_World.IsExplored(-16385, 0));
    EXPECT_FALSE(m_World.IsExplored(16383, 1439));
    // The reveal is clipped at the map edge: (16381,2) lies within radius 3 of the centre, while
    // (16383,4) does not.
    m_World.RevealCircle(16383.0f, 0.0f, 3.0f);  // half outside the map
    EXPECT_TRUE(m_World.IsExplored(16383, 0));
    EXPECT_TRUE(m_World.IsExplored(16381, 2));
    EXPECT_FALSE(m_World.IsExplored(16383, 4));
    m_World.RevealCircle(-16384.0f, 1439.0f, 2.0f);
    EXPECT_TRUE(m_World.IsExplored(-16384, 1439));
    // A huge centre must be clipped before conversion to cell indices.
    m_World.RevealCircle(1e30f, 0.0f, 5.0f);  // far outside: nothing, and no overflow
}

// With a generator set, rows down to three below the surface count as explored, and surface+4 is
// the first hidden row until a reveal.
TEST_F(WorldTest, CaveWorldCountsTheSkyAndTopRowsAsExplored) {
    WorldGenSettings settings;
    auto generator = MakeCaveWorldGenerator(settings);
    const int surface = generator->SurfaceHeight(100);
    m_World.SetGenerator(std::move(generator));
    EXPECT_TRUE(m_World.IsExplored(100, surface - 50));
    EXPECT_TRUE(m_World.IsExplored(100, surface + 3));
    EXPECT_FALSE(m_World.IsExplored(100, surface + 4));
    m_World.RevealCircle(100.0f, static_cast<float>(surface + 4), 0.5f);
    EXPECT_TRUE(m_World.IsExplored(100, surface + 4));
}
