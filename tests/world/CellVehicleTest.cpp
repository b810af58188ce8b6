// CellVehicle: what a lift takes, the grid's own burning and drifting, the pushes of what leaves
// the grid, gravity by height, speed limits and bounces, the grid clock, and baking back - over
// chunks that are not loaded, and undone exactly around a save.
#include "world/CellVehicle.h"

#include "tests/world/RuleTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace RuleTables;

namespace {

class CellVehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuleTables::Load();
        CellVehicle::ResetGridClock();
    }

    // A 5 x 3 hull of slab with the console in its middle and two fuel cells, free in the air at
    // (100, 100); the vessel lifted from it.
    void BuildHull() {
        m_World.Fill(100, 104, 100, 102, kSlab);
        m_World.Put(102, 101, kConsole);
        m_World.Put(100, 100, kFuel);
        m_World.Put(104, 100, kFuel);
        ASSERT_TRUE(m_Vessel.Lift(m_World.Get(), 102, 101));
    }
    int CountInWorld(int x0, int x1, int y0, int y1) const {
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) count += m_World.Material(x, y) != kAir ? 1 : 0;
        }
        return count;
    }
    int CountInGrid() const {
        int count = 0;
        for (const Cell& cell : m_Vessel.m_Cells) count += cell.material != 0 ? 1 : 0;
        return count;
    }

    TestWorld m_World{-1, 1, -1, 1};
    CellVehicle m_Vessel;
};

} // namespace

TEST_F(CellVehicleTest, ALiftTakesExactlyTheConnectedCellsWithAMarginOfTen) {
    m_World.Put(110, 101, kSlab);  // not touching: stays
    BuildHull();
    EXPECT_EQ(CountInGrid(), 15);
    EXPECT_EQ(CountInWorld(90, 120, 90, 110), 1);
    EXPECT_EQ(m_World.Material(110, 101), kSlab);
    EXPECT_EQ(m_Vessel.m_Width, 25);
    EXPECT_EQ(m_Vessel.m_Height, 23);
    EXPECT_FLOAT_EQ(m_Vessel.m_X, 90.0f);
    EXPECT_FLOAT_EQ(m_Vessel.m_Y, 90.0f);
    EXPECT_EQ(m_Vessel.m_SeatX, 12);
    EXPECT_EQ(m_Vessel.m_SeatY, 11);
    EXPECT_EQ(m_Vessel.CellAt(12, 11).material, kConsole);
}

TEST_F(CellVehicleTest, AHullOnTheGroundTakesTheGroundAlongWithinFortyCellsAndTwoThousandInAll) {
    m_World.Fill(0, 300, 103, 160, kStone);
    BuildHull();
    EXPECT_EQ(CountInGrid(), 2000);
    EXPECT_EQ(m_World.Material(102, 103), kAir);  // the ground under the hull went along
    // Nothing further than 40 cells from the console went.
    EXPECT_EQ(m_World.Material(102 - 41, 110), kStone);
    EXPECT_EQ(m_World.Material(102 + 41, 110), kStone);
    EXPECT_EQ(m_World.Material(102, 101 + 41), kStone);
}

TEST_F(CellVehicleTest, ThrustBurnsUpToFourFuelCellsAGridStep) {
    for (const int fuel : {10, 2}) {
        CellVehicle vessel;
        TestWorld world(-1, 1, -1, 1);
        world.Fill(100, 100 + 4 * fuel, 100, 100, kSlab);
        // Four apart, so exhaust drifting a cell a step never lights a neighbour within two steps.
        for (int i = 0; i < fuel; ++i) world.Put(100 + 4 * i, 99, kFuel);
        world.Put(100, 101, kConsole);
        ASSERT_TRUE(vessel.Lift(world.Get(), 100, 101));
        ASSERT_EQ(vessel.CountMaterial(kFuel), fuel);
        vessel.GridStep(true);
        const int burnt = fuel - vessel.CountMaterial(kFuel);
        EXPECT_GE(burnt, 1) << fuel;
        EXPECT_LE(burnt, std::min(fuel, 4)) << fuel;
        int exhaust = 0;
        for (const Cell& cell : vessel.m_Cells) {
            if (cell.material != kExhaust) continue;
            ++exhaust;
            EXPECT_GE(cell.health, 29);  // fresh: 30, aged once in the same step
        }
        EXPECT_EQ(exhaust, burnt);
        vessel.GridStep(false);
        EXPECT_EQ(fuel - vessel.CountMaterial(kFuel), burnt) << "no thrust, nothing burns";
    }
}

TEST_F(CellVehicleTest, CellsLeavingTheGridPushTheVesselTheOtherWay) {
    BuildHull();  // 13 solid cells (the fuel is a powder)
    const float dt = 0.01f;  // below a grid step: the motion uses the latest exits
    const float drag = std::pow(0.98f, 30.0f * dt);
    struct Case {
        int bottom, left, right;
        float vx, vy;
    };
    for (const Case c : {Case{1, 0, 0, 0.0f, (600.0f - 90000.0f / 13.0f) * dt * drag},
                         Case{0, 1, 0, 90000.0f / 13.0f * dt * drag, 600.0f * dt * drag},
                         Case{0, 0, 1, -90000.0f / 13.0f * dt * drag, 600.0f * dt * drag}}) {
        m_Vessel.m_Vx = m_Vessel.m_Vy = 0.0f;
        m_Vessel.m_ExitsBottom = c.bottom;
        m_Vessel.m_ExitsLeft = c.left;
        m_Vessel.m_ExitsRight = c.right;
        m_Vessel.m_ExitsTop = 5;  // no effect
        m_Vessel.Update(m_World.Get(), dt, false, false, false, false);
        EXPECT_NEAR(m_Vessel.m_Vx, c.vx, 1e-3f);
        EXPECT_NEAR(m_Vessel.m_Vy, c.vy, 1e-3f);
    }
}

TEST_F(CellVehicleTest, GravityFadesToThreePercentBy1800RowsUp) {
    BuildHull();
    const float dt = 0.01f;
    const float drag = std::pow(0.98f, 30.0f * dt);
    struct Case {
        float y;
        float gravity;
    };
    for (const Case c : {Case{50.0f, 600.0f}, Case{-900.0f, 600.0f * (1.0f - 0.97f * 0.5f)}, Case{-1800.0f, 18.0f},
                         Case{-5000.0f, 18.0f}}) {
        m_Vessel.m_Y = c.y;
        m_Vessel.m_Vx = m_Vessel.m_Vy = 0.0f;
        m_Vessel.Update(m_World.Get(), dt, false, false, false, false);
        EXPECT_NEAR(m_Vessel.m_Vy, c.gravity * dt * drag, 1e-3f) << c.y;
    }
}

TEST_F(CellVehicleTest, SpeedsAreCappedWallsBounceAFifthAndLandingATenth) {
    BuildHull();
    const float x = m_Vessel.m_X;
    const float y = m_Vessel.m_Y;
    m_Vessel.m_Vx = 5000.0f;
    m_Vessel.m_Vy = -5000.0f;
    m_Vessel.Update(m_World.Get(), 0.001f, false, false, false, false);
    EXPECT_FLOAT_EQ(m_Vessel.m_Vx, 400.0f);
    EXPECT_FLOAT_EQ(m_Vessel.m_Vy, -400.0f);

    // A wall just right of the hull (hull cells at x 100 .. 104 in world terms).
    m_World.Fill(105, 105, 80, 130, kStone);
    m_Vessel.m_X = x;
    m_Vessel.m_Y = y;
    m_Vessel.m_Vx = 200.0f;
    m_Vessel.m_Vy = 0.0f;
    m_Vessel.Update(m_World.Get(), 0.01f, false, false, false, false);
    EXPECT_FLOAT_EQ(m_Vessel.m_X, x);
    EXPECT_NEAR(m_Vessel.m_Vx, -0.2f * 200.0f * std::pow(0.98f, 0.3f), 1e-3f);

    // Ground just below the hull: landing.
    m_World.Fill(95, 104, 103, 103, kStone);
    m_Vessel.m_X = x;
    m_Vessel.m_Y = y;
    m_Vessel.m_Vx = 0.0f;
    m_Vessel.m_Vy = 150.0f;
    m_Vessel.Update(m_World.Get(), 0.01f, false, false, false, false);
    EXPECT_FLOAT_EQ(m_Vessel.m_Y, y);
    EXPECT_TRUE(m_Vessel.m_Grounded);
    EXPECT_LT(m_Vessel.m_Vy, 0.0f);
    EXPECT_NEAR(m_Vessel.m_Vy, -0.1f * (150.0f + 6.0f) * std::pow(0.98f, 0.3f), 1e-2f);
}

TEST_F(CellVehicleTest, TheGridClockStepsOnlyWhenAThirtiethHasGathered) {
    BuildHull();
    const std::uint8_t stamps[] = {0, 1, 1};
    const float y0 = m_Vessel.m_Y;
    for (int call = 0; call < 3; ++call) {
        m_Vessel.Update(m_World.Get(), 0.02f, false, false, false, false);
        EXPECT_EQ(m_Vessel.m_Stamp, stamps[call]) << call;
    }
    EXPECT_NEAR(CellVehicle::GridClock(), 0.04f - 1.0f / 30.0f + 0.02f, 1e-5f);
    EXPECT_GT(m_Vessel.m_Y, y0);  // the motion ran in every call
}

TEST_F(CellVehicleTest, BakingWritesEveryCellWithItsByteOneOverWhateverIsThere) {
    BuildHull();
    m_Vessel.CellAt(12, 11).health = 7;  // a damaged console
    m_World.Fill(95, 110, 95, 110, kWater);
    m_Vessel.Bake(m_World.Get());
    EXPECT_EQ(m_World.Count(100, 104, 100, 102, kSlab), 12);
    EXPECT_EQ(m_World.Material(102, 101), kConsole);
    EXPECT_EQ(m_World.At(102, 101).health, 7);
    EXPECT_EQ(m_World.Material(100, 100), kFuel);
    EXPECT_EQ(m_Vessel.m_Texture.GetWidth(), 0);  // the picture is gone
}

TEST_F(CellVehicleTest, BakingOverAChunkThatIsNotLoadedKeepsEveryCell) {
    BuildHull();
    m_Vessel.m_X = 1000.0f;  // chunk 3, never loaded
    ASSERT_EQ(m_World.Get().Chunks().FindChunk(3, 0), nullptr);
    m_Vessel.Bake(m_World.Get());
    EXPECT_EQ(CountInWorld(1000, 1030, 90, 115), 15);
}

TEST_F(CellVehicleTest, BakingThenUnbakingLeavesGroundAndWaterAsTheyWere) {
    BuildHull();
    // The vessel comes down over ground beside a pool: its lower rows overlap both.
    m_World.Fill(90, 101, 102, 110, kStone);
    m_World.Fill(102, 115, 102, 110, kWater);
    m_World.Get().Chunks().FindChunk(0, 0)->SetWaterShade(110 & 255, 105 & 255, 0x85);
    std::vector<Cell> before;
    for (int y = 85; y <= 120; ++y) {
        for (int x = 85; x <= 120; ++x) before.push_back(m_World.At(x, y));
    }
    const std::vector<Cell> grid = m_Vessel.m_Cells;

    m_Vessel.Bake(m_World.Get());
    EXPECT_NE(m_World.Material(101, 102), kStone);  // overwritten by the hull
    ASSERT_TRUE(m_Vessel.Unbake(m_World.Get()));
    std::vector<Cell> after;
    for (int y = 85; y <= 120; ++y) {
        for (int x = 85; x <= 120; ++x) after.push_back(m_World.At(x, y));
    }
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Cell& a = before[i];
        const Cell& b = after[i];
        ASSERT_TRUE(a.material == b.material && a.health == b.health && a.structure == b.structure && a.stamp == b.stamp)
            << "cell " << i << ": " << int(a.material) << "/" << int(a.health) << " became " << int(b.material) << "/"
            << int(b.health);
    }
    ASSERT_EQ(m_Vessel.m_Cells.size(), grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) ASSERT_EQ(m_Vessel.m_Cells[i].material, grid[i].material) << i;
    EXPECT_EQ(m_Vessel.m_Texture.GetWidth(), m_Vessel.m_Width);  // the picture is back
    EXPECT_FALSE(m_Vessel.Unbake(m_World.Get()));              // only once per bake
}
