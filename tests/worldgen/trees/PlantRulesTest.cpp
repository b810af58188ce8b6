// Rules of single plant shapes that the reach test cannot see: what a shape leaves alone, which
// draws it skips, and how its parts relate.
#include "tests/worldgen/trees/GrowthTestSupport.h"
#include "worldgen/trees/GiantMushroom.h"
#include "worldgen/trees/JungleGrowths.h"
#include "worldgen/trees/PalmTree.h"
#include "worldgen/trees/SwampTree.h"
#include "worldgen/trees/TreeShapes.h"
#include "worldgen/trees/TundraTrees.h"

#include <gtest/gtest.h>

using namespace GrowthTest;

namespace {

// The trunk column of every growth in these tests, the middle of the chunk's 256 columns.
constexpr int kX = 128;

class PlantRulesTest : public ::testing::Test {
protected:
    // Runs before each test, so every Id() lookup below finds its material.
    void SetUp() override { LoadShippedMaterials(); }

    // Every cell above the ground row filled with `filler`.
    static void FillAbove(WorldChunk& chunk, int groundRow, const char* filler) {
        // Fills rows 0 .. groundRow-1 across all 256 columns, which leaves no air anywhere above
        // the ground.
        for (int y = 0; y < groundRow; ++y) {
            for (int x = 0; x < 256; ++x) chunk.SetCell(x, y, Id(filler));
        }
    }

    static int CountOf(const WorldChunk& chunk, const char* name) {
        int count = 0;
        // The comparison adds 1 for each cell whose material matches, so the sum is the number of
        // cells of that material in the whole chunk.
        for (int i = 0; i < WorldChunk::kCellCount; ++i) count += chunk.Cells()[i].material == Id(name);
        return count;
    }
};

} // namespace

// The iced tree must use the unbranched bent tree's cells and draws exactly, plus three draws for
// the sheath, and its ice may only fill cells the bare tree left as air.
TEST_F(PlantRulesTest, AnIcedBentTreeIsABentTreeWithoutBranchAndWithIceBeside) {
    const TreePalette palette{Id("dead_wood"), Id("ice"), 0};
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        auto iced = ChunkWithGround(200, "snow");
        auto bare = ChunkWithGround(200, "snow");
        Pcg32Rng a = Stream(seed);
        Pcg32Rng b = Stream(seed);
        BuildIcedBentTree(TreeCellSetter(*iced, 256), a, kX, 200, palette);
        BentTreeInfo info;
        BuildBentTree(TreeCellSetter(*bare, 256), b, kX, 200, palette, false, info);
        for (int i = 0; i < 3; ++i) b.Next();  // side, rows and offset of the sheath
        // After the three extra draws are skipped on the bare tree's stream, both streams must
        // agree, so the sheath takes exactly three draws and nothing more.
        EXPECT_TRUE(SameStream(a, b)) << "stream " << seed;
        int ice = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                // An ice cell must be air (material 0) in the bare tree. Every other cell must
                // match the bare tree, so the sheath never covers wood or snow.
                if (iced->GetCell(x, y).material == Id("ice")) {
                    ++ice;
                    EXPECT_EQ(bare->GetCell(x, y).material, 0) << "ice over the tree at " << x << ", " << y;
                } else {
                    EXPECT_EQ(iced->GetCell(x, y).material, bare->GetCell(x, y).material) << x << ", " << y;
                }
            }
        }
        // The sheath's size for every seed tried: between 3 and 6 ice cells.
        EXPECT_GE(ice, 3);
        EXPECT_LE(ice, 6);
    }
}

TEST_F(PlantRulesTest, AStumpsOuterColumnsDifferAndItsRootsReplaceTheSnowOnBothSides) {
    const TreePalette palette{Id("dead_wood"), Id("ice"), 0};
    // Counts the dead_wood cells in column x, going up from row 199 (the row just above the
    // ground) until the first cell of another material.
    const auto height = [](const WorldChunk& chunk, int x) {
        int h = 0;
        while (chunk.GetCell(x, 199 - h).material == Id("dead_wood")) ++h;
        return h;
    };
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        auto chunk = ChunkWithGround(200, "snow");
        Pcg32Rng rng = Stream(seed);
        BuildStump(TreeCellSetter(*chunk, 256), rng, kX, 200, palette);
        // The columns just left and right of the trunk must differ in height for every one of the
        // 60 seeds.
        EXPECT_NE(height(*chunk, kX - 1), height(*chunk, kX + 1)) << "stream " << seed;
        for (const int side : {-1, 1}) {
            // Roots lie in the ground row itself, 2 and 3 columns out on both sides, where they
            // replace the snow.
            for (const int d : {2, 3}) EXPECT_EQ(chunk->GetCell(kX + side * d, 200).material, Id("dead_wood"));
        }
        // Row 201 is the first row below the ground cell under the trunk.
        EXPECT_EQ(chunk->GetCell(kX, 201).material, Id("dead_wood"));
    }
}

TEST_F(PlantRulesTest, APalmInFilledSpaceKeepsOnlyItsTopLeaf) {
    // With no air anywhere, fronds, crown and coconut (air only) find no room; the leaf on the
    // trunk's top is written whatever the cell holds.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        auto chunk = ChunkWithGround(200, "sand");
        // Stone fills every row above the sand, so no air is left for the fronds, crown or
        // coconut.
        FillAbove(*chunk, 200, "stone");
        Pcg32Rng rng = Stream(seed);
        BuildPalm(*chunk, rng, kX, 200, Id("palm_wood"), Id("palm_leaf"), Id("coconut"), 256);
        // Exactly one leaf survives for every seed, and it stops the test for that seed if not,
        // because the checks below need its position.
        ASSERT_EQ(CountOf(*chunk, "palm_leaf"), 1) << "stream " << seed;
        EXPECT_EQ(CountOf(*chunk, "coconut"), 0);
        int leafX = 0, leafY = 0, highestWood = 256;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                if (chunk->GetCell(x, y).material == Id("palm_leaf")) leafX = x, leafY = y;
                if (chunk->GetCell(x, y).material == Id("palm_wood")) highestWood = std::min(highestWood, y);
            }
        }
        // Rows count downward, so the leaf sits at or above the highest wood cell.
        EXPECT_LE(leafY, highestWood);
        // The leaf must touch the trunk, either directly above a wood cell or beside one.
        const bool onWood = chunk->GetCell(leafX, leafY + 1).material == Id("palm_wood") ||
                            chunk->GetCell(leafX - 1, leafY).material == Id("palm_wood") ||
                            chunk->GetCell(leafX + 1, leafY).material == Id("palm_wood");
        EXPECT_TRUE(onWood) << "stream " << seed;
    }
}

TEST_F(PlantRulesTest, PalmRootsReplaceOnlySolidGroundThatIsNotHardStone) {
    // Under the palm: hard stone in columns x-2 and x-1, air in column x, dirt in x+1 and x+2.
    int rootedDirt = 0;
    for (std::uint64_t seed = 0; seed < 80; ++seed) {
        auto chunk = ChunkWithGround(200, "sand");
        // Rows 201 .. 255 make up the whole ground below the sand row, so each column holds one
        // material from the ground's first row down.
        for (int y = 201; y < 256; ++y) {
            for (const int dx : {-2, -1}) chunk->SetCell(kX + dx, y, Id("hard_stone"));
            chunk->SetCell(kX, y, 0);
            for (const int dx : {1, 2}) chunk->SetCell(kX + dx, y, Id("dirt"));
        }
        Pcg32Rng rng = Stream(seed);
        BuildPalm(*chunk, rng, kX, 200, Id("palm_wood"), Id("palm_leaf"), Id("coconut"), 256);
        for (int y = 201; y < 256; ++y) {
            // The hard stone columns and the air column must come out unchanged: roots are not
            // written there.
            EXPECT_EQ(chunk->GetCell(kX - 2, y).material, Id("hard_stone"));
            EXPECT_EQ(chunk->GetCell(kX - 1, y).material, Id("hard_stone"));
            EXPECT_EQ(chunk->GetCell(kX, y).material, 0);
            // Roots are counted over all 80 seeds, because a single seed may not send roots into
            // the dirt columns.
            for (const int dx : {1, 2}) rootedDirt += chunk->GetCell(kX + dx, y).material == Id("roots");
        }
    }
    EXPECT_GT(rootedDirt, 0);
}

TEST_F(PlantRulesTest, AJungleTierAboveTheChunkMakesNoDraws) {
    constexpr int kGround = 20;  // the upper tiers of most jungle trees lie above row 0
    int skipped = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        auto chunk = ChunkWithGround(kGround, "grass");
        Pcg32Rng rng = Stream(seed);
        Pcg32Rng peek = rng;
        // Reproduces the builder's first three draws on a copy: the height (30 .. 50), one more
        // draw, then the tier count (5 .. 9).
        const int height = static_cast<int>(peek.Next() % 21u) + 30;
        peek.Next();
        const int tiers = static_cast<int>(peek.Next() % 5u) + 5;
        // Tiers are spaced evenly over the trunk above its lowest quarter. For height 40 and 5
        // tiers the step is (40 - 10) / 5 = 6, and tier i sits at row 20 - 10 - 6i. Tiers 0 and 1
        // (rows 10 and 4) are inside and tiers 2 .. 4 are above row 0, so inside = 2 and 3 tiers
        // are skipped.
        const int step = (height - height / 4) / tiers;
        int inside = 0;
        for (int i = 0; i < tiers; ++i) inside += kGround - height / 4 - i * step >= 0;
        skipped += tiers - inside;

        const Pcg32Rng start = rng;
        BuildJungleTree(*chunk, rng, kX, kGround, Id("wood"), Id("roots"), Id("vine"), 256);
        // Height, width and tier count; two vines (offset and length) per tier inside; six roots.
        EXPECT_EQ(DrawsBetween(start, rng), 3 + 4 * inside + 6) << "stream " << seed;
        // Vines hang through air only: none below the ground row.
        for (int y = kGround; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) ASSERT_NE(chunk->GetCell(x, y).material, Id("vine"));
        }
    }
    // More than 40 tiers skipped over the 40 seeds, so the skip is actually exercised and not just
    // allowed.
    EXPECT_GT(skipped, 40);
}

TEST_F(PlantRulesTest, MushroomSporesLandOnlyInAir) {
    int sporesInAir = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        auto open = ChunkWithGround(200, "mycelium");
        auto filled = ChunkWithGround(200, "mycelium");
        // Dirt fills everything above the mycelium, so no spore can land in air.
        FillAbove(*filled, 200, "dirt");
        Pcg32Rng a = Stream(seed);
        Pcg32Rng b = Stream(seed);
        BuildGiantMushroom(*open, a, kX, 200, Id("mushroom_cap"), Id("spore_block"), 256);
        BuildGiantMushroom(*filled, b, kX, 200, Id("mushroom_cap"), Id("spore_block"), 256);
        // The spore draws are taken whether or not a cell has room, so the filled chunk's tree
        // uses the same draws as the open one.
        EXPECT_TRUE(SameStream(a, b));
        EXPECT_EQ(CountOf(*filled, "spore_block"), 0) << "stream " << seed;
        sporesInAir += CountOf(*open, "spore_block");
    }
    // The spores that land in the open chunk show that the filled chunk's zero is caused by the
    // dirt.
    EXPECT_GT(sporesInAir, 0);
}

TEST_F(PlantRulesTest, ASwampTreeWithItsCrownAboveTheChunkHasNoSlabAndNoSlabDraw) {
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        auto low = ChunkWithGround(5, "mud");
        Pcg32Rng rng = Stream(seed);
        const Pcg32Rng start = rng;
        BuildSwampTree(*low, rng, kX, 5, Id("wood"), Id("roots"), 256);
        // With the ground at row 5, rows 0 .. 4 are all the rows of the tree inside the chunk, and
        // each of them must hold the trunk's single wood cell and nothing else.
        for (int y = 0; y < 5; ++y) {
            int wood = 0;
            for (int x = 0; x < 256; ++x) wood += low->GetCell(x, y).material == Id("wood");
            EXPECT_EQ(wood, 1) << "row " << y << ", stream " << seed;  // the trunk alone
        }
        // The height, and at row 1 (i = 4) one shift roll plus one side roll when it shifts.
        EXPECT_LE(DrawsBetween(start, rng), 3);
    }
}

TEST_F(PlantRulesTest, BambooShootsSproutFromTheUpperHalfOfTheStalk) {
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        auto chunk = ChunkWithGround(200, "grass");
        Pcg32Rng rng = Stream(seed);
        BuildBamboo(TreeCellSetter(*chunk, 256), rng, kX, 200, Id("bamboo"));
        int stalk = 0;
        while (chunk->GetCell(kX, 199 - stalk).material == Id("bamboo")) ++stalk;
        // Ensures the stalk has an upper half to test against, and stops the test for that seed if
        // it does not.
        ASSERT_GE(stalk, 8);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                // Skips the stalk itself, so only shoots are checked. With a stalk of 10 (rows 190
                // .. 199) every shoot must be at row 195 or higher.
                if (x == kX || chunk->GetCell(x, y).material != Id("bamboo")) continue;
                EXPECT_LE(y, 200 - stalk / 2) << "stream " << seed;
            }
        }
    }
}
