// StarterNook: the shelter read back cell by cell through the world: bed, fireplace, bench,
// doorway, roof, walls, the paddock corridor, and the water around it dried or filled.
#include "app/StarterNook.h"

#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows grow downward: rock fills rows from kSurface down and the room lies at smaller y, so
// kSurface - 1 is the row just above the floor, while kLeft and kRight are the two wall columns.
constexpr int kX0 = 100;
constexpr int kSurface = 60;
constexpr int kLeft = kX0 - StarterNook::kHalfWidth;
constexpr int kRight = kX0 + StarterNook::kHalfWidth;

class StarterNookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MaterialDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/materials.json"));
        // A 3 by 3 block of chunks around the origin is created first, so every SetCell below
        // writes into a chunk that already exists.
        for (int cx = -1; cx <= 1; ++cx) {
            for (int cy = -1; cy <= 1; ++cy) m_World.Chunks().GetOrCreateChunk(cx, cy);
        }
        // Solid rock everywhere below the surface and a pool of water on both sides of the nook,
        // above and below ground, and a pocket of air in the ground.
        for (int x = 0; x < 256; ++x) {
            // Forty rows of rock under the surface across columns 0 to 255, which gives Carve
            // ground to cut into and lets the tests tell carved cells from untouched ones.
            for (int y = kSurface; y < kSurface + 40; ++y) m_World.SetCell(x, y, StarterNook::kStone);
        }
        for (int y = kSurface - 5; y < kSurface + 5; ++y) {
            // Each water column spans ten rows, five above the surface and five below it, so the
            // one column shows both the drying and the filling rule.
            m_World.SetCell(kLeft - 10, y, StarterNook::kSaltWater);
            m_World.SetCell(kRight + 30, y, StarterNook::kWater);
        }
        // Material 0 is the open, empty cell throughout these tests; this makes a single air cell
        // fifteen rows down inside the rock.
        m_World.SetCell(kLeft - 20, kSurface + 15, 0);
        // Carve runs last, after all the surroundings are in place, so the tests read what it made
        // of them.
        StarterNook::Carve(m_World, kX0, kSurface);
    }

    int At(int x, int y) const { return m_World.GetCell(x, y).material; }

    World m_World;
};

TEST_F(StarterNookTest, FurnitureStandsOnTheFloor) {
    // The bed sits 14 columns left of the centre and the fireplace 13 columns right of it, both on
    // the row directly above the floor.
    EXPECT_EQ(At(kX0 - 14, kSurface - 1), StarterNook::kBed);
    EXPECT_EQ(At(kX0 + 13, kSurface - 1), StarterNook::kFireplace);
    for (int x = kX0 - 6; x <= kX0 - 4; ++x) {
        for (int y = kSurface - 2; y <= kSurface - 1; ++y) EXPECT_EQ(At(x, y), StarterNook::kCraftingBench) << x << "," << y;
    }
    // The column just left of the 3 by 2 bench stays empty, so the bench is exactly three columns
    // wide.
    EXPECT_EQ(At(kX0 - 7, kSurface - 1), 0);
    EXPECT_EQ(At(kX0, kSurface), StarterNook::kStone) << "floor";
}

TEST_F(StarterNookTest, RoomHasRoofWallsAndADoorwayOnTheRight) {
    // The roof is row kSurface - 19, so the open room is 18 rows high; the check at kSurface - 18
    // below confirms that row is free.
    for (int x = kLeft; x <= kRight; ++x) EXPECT_EQ(At(x, kSurface - 19), StarterNook::kStone) << "roof at " << x;
    for (int y = kSurface - 18; y <= kSurface + 3; ++y) EXPECT_EQ(At(kLeft, y), StarterNook::kStone) << "left wall " << y;
    // The doorway is 14 rows tall in the right wall column, with stone above it at kSurface - 15
    // and the floor below it.
    for (int y = kSurface - 14; y <= kSurface - 1; ++y) EXPECT_EQ(At(kRight, y), 0) << "doorway " << y;
    EXPECT_EQ(At(kRight, kSurface - 15), StarterNook::kStone);
    EXPECT_EQ(At(kRight, kSurface), StarterNook::kStone);
    EXPECT_EQ(At(kX0, kSurface - 18), 0) << "head room under the roof";
}

TEST_F(StarterNookTest, CorridorLeadsToTheLowWallOfThePaddock) {
    const int end = kRight + StarterNook::kCorridorLength;
    for (int x = kRight + 1; x <= end; ++x) {
        EXPECT_EQ(At(x, kSurface), StarterNook::kStone) << "corridor floor " << x;
        EXPECT_EQ(At(x, kSurface - 14), StarterNook::kStone) << "corridor roof " << x;
        // A three-column step rises from the corridor floor. The condition x < end leaves out the
        // last column, because that column is the low wall and is checked separately.
        if (x >= kRight + 20 && x <= kRight + 22) {
            EXPECT_EQ(At(x, kSurface - 1), StarterNook::kStone) << "step " << x;
        } else if (x < end) {
            EXPECT_EQ(At(x, kSurface - 1), 0) << "corridor " << x;
        }
    }
    // The low wall is four cells tall and the cell above it is open.
    for (int y = kSurface - 4; y <= kSurface - 1; ++y) EXPECT_EQ(At(end, y), StarterNook::kStone) << "low wall " << y;
    EXPECT_EQ(At(end, kSurface - 5), 0);
    // The paddock point is 14 columns past the right wall and 12 rows above the floor.
    EXPECT_FLOAT_EQ(StarterNook::PaddockX(kX0), static_cast<float>(kRight + 14));
    EXPECT_FLOAT_EQ(StarterNook::PaddockY(kSurface), static_cast<float>(kSurface - 12));
}

TEST_F(StarterNookTest, WaterAroundDriesAboveGroundAndBecomesEarthBelow) {
    for (int y = kSurface - 5; y < kSurface; ++y) {
        EXPECT_EQ(At(kLeft - 10, y), 0) << y;
        EXPECT_EQ(At(kRight + 30, y), 0) << y;
    }
    for (int y = kSurface; y < kSurface + 5; ++y) {
        EXPECT_EQ(At(kLeft - 10, y), StarterNook::kDirt) << y;
        EXPECT_EQ(At(kRight + 30, y), StarterNook::kDirt) << y;
    }
    EXPECT_EQ(At(kLeft - 20, kSurface + 15), StarterNook::kDirt) << "air underground is filled";
    // Only the empty cell is filled; the rock directly below it is left as it was.
    EXPECT_EQ(At(kLeft - 20, kSurface + 16), StarterNook::kStone) << "rock stays rock";
}

} // namespace
