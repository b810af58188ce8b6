// Every plant shape of the tree pass, forced onto flat ground in the middle of a chunk: it stays
// within the reach its rules give it and draws only with the materials its family names.
#include "tests/worldgen/trees/GrowthTestSupport.h"
#include "worldgen/trees/CoralGrowth.h"
#include "worldgen/trees/DesertPlants.h"
#include "worldgen/trees/ForestTrees.h"
#include "worldgen/trees/GiantMushroom.h"
#include "worldgen/trees/JungleGrowths.h"
#include "worldgen/trees/PalmTree.h"
#include "worldgen/trees/SwampTree.h"
#include "worldgen/trees/TundraTrees.h"

#include <gtest/gtest.h>

#include <functional>

using namespace GrowthTest;

namespace {

// With the ground at row kY, negative dy is above the ground and positive dy reaches into it,
// where roots go.
constexpr int kX = 128;  // the ground cell every shape grows from
// The tallest case, the giant tree, reaches dy = -61.
constexpr int kY = 200;  // room above for the giants (they need row 62 or lower)
// Streams 0 to 299 are each tried on every shape.
constexpr int kStreams = 300;

using Grow = std::function<void(WorldChunk& chunk, Pcg32Rng& rng)>;

struct ShapeCase {
    const char* name;
    const char* ground;
    Grow grow;
    // The box the changed cells must fit in for every stream. It is also checked from below, so
    // the specimens must come near it.
    int minDx, maxDx, minDy, maxDy;          // reach from the ground cell, inclusive
    std::set<std::string> materials;        // what it may write
    // Must appear among the written materials of every single specimen.
    const char* always;                     // a material every specimen shows
};

TreePalette Desert() { return {Id("cactus"), Id("dead_wood"), Id("tropical_flower")}; }
TreePalette Forest() { return {Id("wood"), Id("roots"), Id("leaves")}; }
TreePalette Tundra() { return {Id("dead_wood"), Id("ice"), 0}; }

// The int is the shape selector the builder takes. Each desert case passes one value to force one
// form.
Grow DesertShape(int shape) {
    return [shape](WorldChunk& c, Pcg32Rng& rng) {
        BuildDesertPlant(TreeCellSetter(c, 256), rng, kX, kY, Desert(), shape);
    };
}
Grow ForestShape(int shape) {
    return [shape](WorldChunk& c, Pcg32Rng& rng) {
        BuildForestTree(TreeCellSetter(c, 256), rng, kX, kY, Forest(), shape);
    };
}
Grow TundraShape(int shape) {
    return [shape](WorldChunk& c, Pcg32Rng& rng) {
        BuildTundraTree(TreeCellSetter(c, 256), rng, kX, kY, Tundra(), shape);
    };
}

std::vector<ShapeCase> Cases() {
    // One set shared by the forest shapes. Their roots may go below ground, hence the positive
    // maxDy values.
    const std::set<std::string> forest{"wood", "roots", "leaves"};
    return {
        {"saguaro", "sand", DesertShape(0), -3, 4, -16, -1, {"cactus"}, "cactus"},
        {"flowering saguaro", "sand", DesertShape(40), -3, 4, -17, -1, {"cactus", "tropical_flower"},
         "tropical_flower"},
        {"barrel cactus", "sand", DesertShape(58), -2, 2, -5, -1, {"cactus"}, "cactus"},
        {"dead snag", "sand", DesertShape(80), -4, 4, -9, -1, {"dead_wood"}, "dead_wood"},
        {"cactus clump", "sand", DesertShape(90), -5, 4, -3, -1, {"cactus"}, "cactus"},
        {"giant saguaro", "sand", DesertShape(97), -10, 10, -45, -1, {"cactus"}, "cactus"},
        {"common tree", "grass", ForestShape(0), -8, 8, -23, 3, forest, "leaves"},
        {"conifer", "grass", ForestShape(30), -7, 7, -29, 2, forest, "leaves"},
        {"sapling", "grass", ForestShape(52), -5, 5, -15, 1, forest, "roots"},
        {"forked tree", "grass", ForestShape(68), -10, 10, -35, 4, forest, "leaves"},
        {"willow", "grass", ForestShape(76), -8, 8, -20, 3, forest, "leaves"},
        {"twin tree", "grass", ForestShape(85), -7, 7, -19, 3, forest, "leaves"},
        {"fallen log", "grass", ForestShape(94), -7, 7, -5, 1, forest, "roots"},
        {"giant tree", "grass", ForestShape(97), -15, 15, -61, 4, forest, "leaves"},
        {"bent tree", "snow", TundraShape(0), -7, 7, -19, 1, {"dead_wood"}, "dead_wood"},
        {"forked snag", "snow", TundraShape(32), -7, 7, -16, 1, {"dead_wood"}, "dead_wood"},
        {"stump", "snow", TundraShape(54), -4, 4, -6, 2, {"dead_wood"}, "dead_wood"},
        {"iced bent tree", "snow", TundraShape(70), -7, 7, -19, 1, {"dead_wood", "ice"}, "ice"},
        {"arch", "snow", TundraShape(82), -6, 6, -16, 1, {"dead_wood"}, "dead_wood"},
        {"giant dead tree", "snow", TundraShape(94), -12, 12, -50, 2, {"dead_wood"}, "dead_wood"},
        {"jungle tree", "grass",
         [](WorldChunk& c, Pcg32Rng& rng) {
             BuildJungleTree(c, rng, kX, kY, Id("wood"), Id("roots"), Id("vine"), 256);
         },
         -10, 13, -50, 5, {"wood", "roots", "vine"}, "vine"},
        {"bamboo", "grass",
         [](WorldChunk& c, Pcg32Rng& rng) { BuildBamboo(TreeCellSetter(c, 256), rng, kX, kY, Id("bamboo")); },
         -7, 7, -18, -1, {"bamboo"}, "bamboo"},
        {"swamp tree", "mud",
         [](WorldChunk& c, Pcg32Rng& rng) { BuildSwampTree(c, rng, kX, kY, Id("wood"), Id("roots"), 256); },
         -13, 13, -20, 3, {"wood", "roots"}, "roots"},
        {"giant mushroom", "mycelium",
         [](WorldChunk& c, Pcg32Rng& rng) {
             BuildGiantMushroom(c, rng, kX, kY, Id("mushroom_cap"), Id("spore_block"), 256);
         },
         -10, 12, -32, -1, {"mushroom_cap", "spore_block"}, "mushroom_cap"},
        {"palm", "grass",
         [](WorldChunk& c, Pcg32Rng& rng) {
             BuildPalm(c, rng, kX, kY, Id("palm_wood"), Id("palm_leaf"), Id("coconut"), 256);
         },
         -13, 13, -35, 5, {"palm_wood", "palm_leaf", "coconut", "roots"}, "palm_leaf"},
        {"coral", "sea_sand",
         [](WorldChunk& c, Pcg32Rng& rng) { BuildCoral(c, rng, kX, kY, Id("coral"), 256); },
         -7, 7, -19, -1, {"coral"}, "coral"},
    };
}

class GrowthShapesTest : public ::testing::Test {
protected:
    void SetUp() override { LoadShippedMaterials(); }
};

} // namespace

// For each shape, one chunk and one snapshot serve all streams. Each stream grows, is measured
// against the snapshot, and is rolled back.
TEST_F(GrowthShapesTest, EveryShapeStaysWithinItsReachAndUsesItsMaterials) {
    for (const ShapeCase& shape : Cases()) {
        SCOPED_TRACE(shape.name);
        // The running extremes start at 0, so minDx only ever records values up to 0 and maxDx
        // values from 0. maxDy is not tracked.
        int minDx = 0, maxDx = 0, minDy = 0;  // over all streams
        // Rows kY and below are filled with the shape's ground material.
        auto chunk = ChunkWithGround(kY, shape.ground);
        const std::vector<Cell> before = Snapshot(*chunk);
        for (std::uint64_t seed = 0; seed < kStreams; ++seed) {
            Pcg32Rng rng = Stream(seed);
            shape.grow(*chunk, rng);
            const Changes c = ChangesAround(before, *chunk, kX, kY);
            // Rolled back before the checks, so every stream grows on the same untouched ground.
            Restore(*chunk, before);
            // Every stream must write at least one cell.
            ASSERT_GT(c.count, 0) << "stream " << seed;
            EXPECT_GE(c.minDx, shape.minDx) << "stream " << seed;
            EXPECT_LE(c.maxDx, shape.maxDx) << "stream " << seed;
            EXPECT_GE(c.minDy, shape.minDy) << "stream " << seed;
            EXPECT_LE(c.maxDy, shape.maxDy) << "stream " << seed;
            for (const std::string& m : c.materials) {
                EXPECT_EQ(shape.materials.count(m), 1u) << m << ", stream " << seed;
            }
            EXPECT_EQ(c.materials.count(shape.always), 1u) << "stream " << seed;
            minDx = std::min(minDx, c.minDx);
            maxDx = std::max(maxDx, c.maxDx);
            minDy = std::min(minDy, c.minDy);
        }
        // The reach is what the rules allow, not a loose box: the specimens come close to it.
        EXPECT_LE(minDx, shape.minDx + 2);
        EXPECT_GE(maxDx, shape.maxDx - 2);
        EXPECT_LE(minDy, shape.minDy + 4);
    }
}
