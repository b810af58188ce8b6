// CellNetworkSystem: the pass timer, filling and emptying of conduit regions, the open ends that
// release water on every second pass, and regions that run beyond the scanned chunks.
#include "world/CellNetworkSystem.h"

#include "tests/world/RuleTables.h"

#include <gtest/gtest.h>

using namespace RuleTables;

namespace {

class CellNetworkSystemTest : public ::testing::Test {
protected:
    void SetUp() override { RuleTables::Load(); }

    // Exactly one region pass around (100, 100).
    void Pass() { m_Networks.Update(m_World.Get(), 100.0f, 100.0f, CellNetworkSystem::kPassSeconds); }

    TestWorld m_World{-1, 3, -1, 1};
    CellNetworkSystem m_Networks;
};

} // namespace

TEST_F(CellNetworkSystemTest, PassesRunEveryQuarterSecondAtMostOncePerCall) {
    m_World.Put(101, 100, kConduit);
    m_World.Put(100, 100, kSwamp);
    m_Networks.Update(m_World.Get(), 100.0f, 100.0f, 0.1f);
    m_Networks.Update(m_World.Get(), 100.0f, 100.0f, 0.1f);
    EXPECT_EQ(m_Networks.GetPassCount(), 0);
    EXPECT_EQ(m_World.Material(101, 100), kConduit);
    m_Networks.Update(m_World.Get(), 100.0f, 100.0f, 0.1f);
    EXPECT_EQ(m_Networks.GetPassCount(), 1);
    EXPECT_EQ(m_World.Material(101, 100), kConduitFull);
    m_Networks.Update(m_World.Get(), 100.0f, 100.0f, 2.0f);  // a long frame: still one pass
    EXPECT_EQ(m_Networks.GetPassCount(), 2);
}

TEST_F(CellNetworkSystemTest, AConduitFillsBesideASourceAndEmptiesWhenCutOff) {
    for (const std::uint8_t source : {kSwamp, kWater}) {
        TestWorld world(0, 0, 0, 0);
        CellNetworkSystem networks;
        world.Put(101, 100, kConduit);
        world.Put(100, 100, source);
        networks.Update(world.Get(), 100.0f, 100.0f, 0.25f);
        EXPECT_EQ(world.Material(101, 100), kConduitFull) << int{source};
        world.Put(100, 100, kStone);
        networks.Update(world.Get(), 100.0f, 100.0f, 0.25f);
        EXPECT_EQ(world.Material(101, 100), kConduit) << int{source};
    }
}

TEST_F(CellNetworkSystemTest, OpenEndsReleaseOneWaterCellEverySecondPass) {
    m_World.Put(100, 100, kSwamp);
    m_World.Fill(101, 110, 100, 100, kConduit);
    Pass();  // pass 1: filled, nothing released
    EXPECT_EQ(m_World.Count(101, 110, 100, 100, kConduitFull), 10);
    EXPECT_EQ(m_World.Count(90, 120, 90, 110, kWater), 0);
    Pass();  // pass 2: both ends release below themselves; the middle cells are no ends
    EXPECT_EQ(m_World.Material(101, 101), kWater);
    EXPECT_EQ(m_World.Material(110, 101), kWater);
    EXPECT_EQ(m_World.Count(90, 120, 90, 110, kWater), 2);
    Pass();  // pass 3: nothing
    EXPECT_EQ(m_World.Count(90, 120, 90, 110, kWater), 2);
    Pass();  // pass 4: below is taken; the source end has only its top left, the free end its right
    EXPECT_EQ(m_World.Material(101, 99), kWater);
    EXPECT_EQ(m_World.Material(111, 100), kWater);
    EXPECT_EQ(m_World.Count(90, 120, 90, 110, kWater), 4);
}

TEST_F(CellNetworkSystemTest, FloodFillsBreadthFirstAndListsTheOpenEnds) {
    // A plus sign around (100, 100) with arms of two cells, and a source under the lower arm.
    const int arms[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    m_World.Put(100, 100, kConduit);
    for (const auto& arm : arms) {
        m_World.Put(100 + arm[0], 100 + arm[1], kConduit);
        m_World.Put(100 + 2 * arm[0], 100 + 2 * arm[1], kConduitFull);
    }
    m_World.Put(100, 103, kSwamp);
    CellNetworkSystem::VisitedSet visited;
    std::vector<ConduitCell> cells;
    std::vector<ConduitCell> ends{{1, 1}};  // emptied first
    ASSERT_TRUE(CellNetworkSystem::FloodRegion(m_World.Get(), visited, 100, 100, cells, ends));
    const std::vector<std::pair<int, int>> order = {{100, 100}, {100, 99}, {100, 101}, {99, 100}, {101, 100},
                                                    {100, 98},  {100, 102}, {98, 100}, {102, 100}};
    ASSERT_EQ(cells.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(cells[i].x, order[i].first) << i;
        EXPECT_EQ(cells[i].y, order[i].second) << i;
    }
    // The four tips; the lower tip sits on the source but has air beside it.
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends[0].y, 98);
    EXPECT_EQ(ends[1].y, 102);
    EXPECT_EQ(ends[2].x, 98);
    EXPECT_EQ(ends[3].x, 102);
    EXPECT_EQ(visited.Size(), 9u);

    m_World.Put(100, 103, kStone);
    visited.Clear();
    EXPECT_FALSE(CellNetworkSystem::FloodRegion(m_World.Get(), visited, 98, 100, cells, ends));
    EXPECT_EQ(cells.size(), 9u);
}

TEST_F(CellNetworkSystemTest, RegionsSwitchIndependently) {
    m_World.Put(100, 100, kSwamp);
    m_World.Fill(101, 105, 100, 100, kConduit);
    m_World.Fill(107, 111, 100, 100, kConduitFull);  // one air cell between: its own region, unfed
    Pass();
    EXPECT_EQ(m_World.Count(101, 105, 100, 100, kConduitFull), 5);
    EXPECT_EQ(m_World.Count(107, 111, 100, 100, kConduit), 5);
    EXPECT_EQ(m_World.Count(90, 120, 90, 110, kWater), 0);
}

TEST_F(CellNetworkSystemTest, AConduitBeyondTheScannedChunksSwitchesAlongItsLoadedLength) {
    // Scanned around (100, 100): chunks -1 .. 0. The conduit runs on through chunks 1 to 3 and
    // into chunk 4, which is not loaded.
    m_World.Put(99, 100, kWater);
    m_World.Fill(100, 1023, 100, 100, kConduit);
    Pass();
    EXPECT_EQ(m_World.Count(100, 1023, 100, 100, kConduitFull), 924);
}

TEST_F(CellNetworkSystemTest, AStableNetworkWritesNothing) {
    m_World.Fill(99, 106, 99, 101, kStone);  // a conduit sealed in stone: no open ends
    m_World.Put(100, 100, kSwamp);
    m_World.Fill(101, 105, 100, 100, kConduit);
    Pass();
    ASSERT_EQ(m_World.Count(101, 105, 100, 100, kConduitFull), 5);
    m_World.ClearModified();
    for (int i = 0; i < 4; ++i) Pass();
    EXPECT_FALSE(m_World.Get().Chunks().FindChunk(0, 0)->IsModified());
    m_World.Put(100, 100, kStone);  // cut off: switched back, and saved with its chunk
    m_World.ClearModified();
    Pass();
    EXPECT_EQ(m_World.Count(101, 105, 100, 100, kConduit), 5);
    EXPECT_TRUE(m_World.Get().Chunks().FindChunk(0, 0)->IsModified());
}
