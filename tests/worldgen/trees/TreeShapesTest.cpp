// The shared drawing steps and the shape selectors: draws are taken exactly where the rules say,
// forced and fallback shapes match the shapes they stand for, and a shape cut off by the chunk's
// edge is the whole shape with its outside cells dropped.
#include "tests/worldgen/trees/GrowthTestSupport.h"
#include "worldgen/trees/CoralGrowth.h"
#include "worldgen/trees/DesertPlants.h"
#include "worldgen/trees/ForestTrees.h"
#include "worldgen/trees/GiantMushroom.h"
#include "worldgen/trees/JungleGrowths.h"
#include "worldgen/trees/TreeShapes.h"
#include "worldgen/trees/TundraTrees.h"

#include <gtest/gtest.h>

#include <functional>

using namespace GrowthTest;

namespace {

// Loads the materials before each test so the Id() calls in Palette() and the chunks resolve.
class TreeShapesTest : public ::testing::Test {
protected:
    void SetUp() override { LoadShippedMaterials(); }
};

// The one palette every shape in these tests is grown with, so two growths can differ only in
// shape and position.
TreePalette Palette() { return {Id("wood"), Id("roots"), Id("leaves")}; }

// A family's selector with a forced shape, and the builder that shape stands for.
using Selector = void (*)(const TreeCellSetter&, Pcg32Rng&, int, int, const TreePalette&, int);
// One case: a family selector, the shape value passed to it, and the direct builder whose cells
// and draws that shape must reproduce; name labels the trace.
struct FamilyShape {
    const char* name;
    Selector select;
    int shape;
    std::function<void(const TreeCellSetter&, Pcg32Rng&, int, int)> build;
};

// Fits BuildSaguaro to the four-argument build form, ignoring the tips it reports.
void PlainSaguaro(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y) {
    SaguaroTips tips;
    BuildSaguaro(set, rng, x, y, Palette(), tips);
}
// The bent tree with its branch (true), reporting into an info object that is then ignored.
void BranchedBentTree(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y) {
    BentTreeInfo info;
    BuildBentTree(set, rng, x, y, Palette(), true, info);
}
// Fits any builder of the plain five-argument form into a FamilyShape's build slot, with the fixed
// palette.
template <TreeShapeBuilder Build>
void Plain(const TreeCellSetter& set, Pcg32Rng& rng, int x, int y) {
    Build(set, rng, x, y, Palette());
}

// Draws the same thing twice, into two chunks, and compares cells and streams afterwards.
void ExpectSameGrowth(const std::function<void(WorldChunk&, Pcg32Rng&)>& first,
                      const std::function<void(WorldChunk&, Pcg32Rng&)>& second, std::uint64_t seed) {
    // Both chunks start the same, with grass from row 200 down, and both streams are the same, so
    // any later difference comes from the two growths.
    auto a = ChunkWithGround(200, "grass");
    auto b = ChunkWithGround(200, "grass");
    Pcg32Rng ra = Stream(seed);
    Pcg32Rng rb = Stream(seed);
    first(*a, ra);
    second(*b, rb);
    // The first chunk's snapshot compared with the second chunk: a count of 0 means every cell
    // agrees. The reference point (0, 0) only shifts the reported offsets, not the count.
    EXPECT_EQ(ChangesAround(Snapshot(*a), *b, 0, 0).count, 0) << "stream " << seed;
    EXPECT_TRUE(SameStream(ra, rb)) << "stream " << seed;
}

} // namespace

// A selector called with a forced shape must take its one choosing draw and then behave exactly as
// the direct builder.
TEST_F(TreeShapesTest, AForcedShapeStillTakesTheSelectorsDraw) {
    const FamilyShape cases[] = {
        {"saguaro", BuildDesertPlant, 0, PlainSaguaro},
        {"barrel cactus", BuildDesertPlant, 58, Plain<BuildBarrelCactus>},
        {"cactus clump", BuildDesertPlant, 96, Plain<BuildCactusClump>},
        {"conifer", BuildForestTree, 30, Plain<BuildConifer>},
        {"fallen log", BuildForestTree, 96, Plain<BuildFallenLog>},
        {"bent tree", BuildTundraTree, 31, BranchedBentTree},
        {"arch", BuildTundraTree, 93, Plain<BuildArchTree>},
    };
    for (const FamilyShape& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            ExpectSameGrowth(
                [&](WorldChunk& chunk, Pcg32Rng& rng) {
                    c.select(TreeCellSetter(chunk, 256), rng, 128, 200, Palette(), c.shape);
                },
                [&](WorldChunk& chunk, Pcg32Rng& rng) {
                    // Skips the single draw the selector spends on choosing a shape, before the
                    // direct builder starts.
                    rng.Next();
                    c.build(TreeCellSetter(chunk, 256), rng, 128, 200);
                },
                seed);
        }
    }
}

TEST_F(TreeShapesTest, AGiantWithoutRoomGrowsAsItsFamilysCommonShape) {
    struct Giant {
        const char* name;
        Selector select;
        int giantShape;
        int commonShape;
        int sideRoom;  // columns it needs on each side
        int minRow;    // the lowest ground row that leaves it room above
    };
    const Giant giants[] = {
        {"giant saguaro", BuildDesertPlant, 97, 0, 10, 47},
        {"giant tree", BuildForestTree, 99, 0, 14, 62},
        {"giant dead tree", BuildTundraTree, 94, 0, 12, 52},
    };
    for (const Giant& g : giants) {
        SCOPED_TRACE(g.name);
        const auto grow = [&g](int shape, int x, int y) {
            return [&g, shape, x, y](WorldChunk& chunk, Pcg32Rng& rng) {
                g.select(TreeCellSetter(chunk, 256), rng, x, y, Palette(), shape);
            };
        };
        struct Spot {
            int x, y;
        };
        // Each spot is just short of room: one column too close to the left edge (sideRoom - 1),
        // to the right edge (256 - sideRoom), or one row too high (minRow - 1). For the giant tree
        // these are x 13, x 242 and ground row 61. There the giant must grow exactly as the common
        // shape.
        for (const Spot s : {Spot{g.sideRoom - 1, 200}, Spot{256 - g.sideRoom, 200}, Spot{128, g.minRow - 1}}) {
            for (std::uint64_t seed = 0; seed < 10; ++seed) {
                ExpectSameGrowth(grow(g.giantShape, s.x, s.y), grow(g.commonShape, s.x, s.y), seed);
            }
        }
        // With room (at the edge of it) the giant grows: taller than any common shape of its family.
        for (const Spot s : {Spot{g.sideRoom, g.minRow}, Spot{255 - g.sideRoom, 200}}) {
            auto chunk = ChunkWithGround(s.y, "grass");
            const std::vector<Cell> before = Snapshot(*chunk);
            Pcg32Rng rng = Stream(1);
            grow(g.giantShape, s.x, s.y)(*chunk, rng);
            // The giant must reach more than 27 rows above its ground cell.
            EXPECT_LT(ChangesAround(before, *chunk, s.x, s.y).minDy, -27);
        }
    }
}

TEST_F(TreeShapesTest, AShapeCutOffAtTheEdgeKeepsItsInsideCellsAndDraws) {
    // Shapes whose draws do not depend on where they stand, grown at the chunk's edges and, shifted,
    // in its middle: inside the chunk the cells agree, and the streams end in the same place.
    using Grow = std::function<void(WorldChunk&, Pcg32Rng&, int x)>;
    // Wraps a family selector with a forced shape into a grow call at column x on ground row 200.
    const auto family = [](Selector select, int shape) -> Grow {
        return [select, shape](WorldChunk& c, Pcg32Rng& rng, int x) {
            select(TreeCellSetter(c, 256), rng, x, 200, Palette(), shape);
        };
    };
    const std::pair<const char*, Grow> shapes[] = {
        {"saguaro", family(BuildDesertPlant, 40)},  {"dead snag", family(BuildDesertPlant, 80)},
        {"common tree", family(BuildForestTree, 0)}, {"forked tree", family(BuildForestTree, 68)},
        {"willow", family(BuildForestTree, 76)},     {"fallen log", family(BuildForestTree, 94)},
        {"bent tree", family(BuildTundraTree, 0)},   {"stump", family(BuildTundraTree, 54)},
        {"bamboo", [](WorldChunk& c, Pcg32Rng& rng, int x) { BuildBamboo(TreeCellSetter(c, 256), rng, x, 200, 5); }},
        {"coral", [](WorldChunk& c, Pcg32Rng& rng, int x) { BuildCoral(c, rng, x, 200, 5, 256); }},
        {"giant mushroom", [](WorldChunk& c, Pcg32Rng& rng, int x) { BuildGiantMushroom(c, rng, x, 200, 5, 6, 256); }},
    };
    for (const auto& [name, grow] : shapes) {
        SCOPED_TRACE(name);
        // Each edge copy is also grown 128 - edgeX columns to the right (126 for column 2, -125
        // for column 253), so that copy stands in the middle column with room all round.
        for (const int edgeX : {2, 253}) {
            const int shift = 128 - edgeX;
            for (std::uint64_t seed = 0; seed < 20; ++seed) {
                auto edge = ChunkWithGround(200, "grass");
                auto middle = ChunkWithGround(200, "grass");
                Pcg32Rng atEdge = Stream(seed);
                Pcg32Rng inMiddle = Stream(seed);
                grow(*edge, atEdge, edgeX);
                grow(*middle, inMiddle, edgeX + shift);
                // The edge must not change how many draws a shape takes, even when some of its
                // cells fall outside the chunk.
                EXPECT_TRUE(SameStream(atEdge, inMiddle)) << "stream " << seed;
                for (int y = 0; y < 256; ++y) {
                    for (int x = 0; x < 256; ++x) {
                        const int mx = x + shift;
                        // An edge cell whose shifted column lies outside the middle chunk has
                        // nothing to compare against. For edgeX 253 these are the columns below
                        // 125.
                        if (mx < 0 || mx > 255) continue;
                        ASSERT_EQ(edge->GetCell(x, y).material, middle->GetCell(mx, y).material)
                            << "stream " << seed << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST_F(TreeShapesTest, WanderDrawsOnlyAfterItsForcedCells) {
    // A ground row past 255 gives a chunk of air with no ground at all.
    auto chunk = ChunkWithGround(256, "air");
    const TreeCellSetter set(*chunk, 256);
    const TreeBrush brush{set, Id("wood")};
    struct Case {
        int forced;
        float chance;
        int length;
        int draws;
    };
    // In every case the draws come to length - forced, or 0 when the forced cells cover the whole
    // length. For example {2, 0.3, 5, 3} takes 5 - 2 = 3 draws, and {0, 0.0, 4, 4} still draws 4
    // times although a chance of 0 never steps.
    for (const Case c : {Case{2, 0.3f, 5, 3}, Case{0, 0.0f, 4, 4}, Case{6, 0.5f, 6, 0}, Case{1, 1.0f, 3, 2}}) {
        Pcg32Rng rng = Stream(7);
        const Pcg32Rng start = rng;
        int x = 100;
        int y = 100;
        Wander(brush, rng, {0, -1, 1, 0, c.forced, c.chance, 90, 110}, x, y, c.length);
        EXPECT_EQ(DrawsBetween(start, rng), c.draws) << "forced " << c.forced;
        // Every cell moves the walk one row up, whatever the draws decide.
        EXPECT_EQ(y, 100 - c.length);
        // A chance of 0 never steps; forced cells always do.
        if (c.chance == 0.0f) {
            EXPECT_EQ(x, 100 + c.forced);
        }
        if (c.forced >= c.length) {
            EXPECT_EQ(x, 100 + c.length);
        }
    }
    // The column is held to its range.
    Pcg32Rng rng = Stream(7);
    // Ten forced steps from column 108 would reach 118. The range 90 .. 110 stops the walk at 110.
    int x = 108;
    int y = 50;
    Wander(brush, rng, {0, -1, 1, 0, 10, 0.0f, 90, 110}, x, y, 10);
    EXPECT_EQ(x, 110);
}

TEST_F(TreeShapesTest, LeafHolesStayOpenWithoutChangingTheDraws) {
    auto plain = ChunkWithGround(256, "air");
    auto holed = ChunkWithGround(256, "air");
    LeafHoles none;
    LeafHoles holes;
    holes.Add(100, 100, 2);   // the centre and its ring of radius sqrt(2)
    holes.Add(104, 98, 0);    // a single cell
    Pcg32Rng a = Stream(3);
    Pcg32Rng b = Stream(3);
    FillLeafBlob(TreeCellSetter(*plain, 256), a, Id("leaves"), 100, 100, 6, 4, none, 0.82f, 0.2f);
    FillLeafBlob(TreeCellSetter(*holed, 256), b, Id("leaves"), 100, 100, 6, 4, holes, 0.82f, 0.2f);
    // The holes must not change how many draws the blob takes.
    EXPECT_TRUE(SameStream(a, b));
    for (int y = 90; y <= 110; ++y) {
        for (int x = 90; x <= 110; ++x) {
            const bool inHole = holes.Contains(x, y);
            // Inside a hole the cell stays air. Everywhere else the holed blob matches the plain
            // one.
            EXPECT_EQ(holed->GetCell(x, y).material, inHole ? 0 : plain->GetCell(x, y).material) << x << ", " << y;
        }
    }
    EXPECT_EQ(plain->GetCell(100, 100).material, Id("leaves"));  // the blob's middle is never dropped
    // (101, 101) is sqrt(2) from the hole's centre, so it is inside the ring and stays open.
    EXPECT_EQ(holed->GetCell(101, 101).material, 0);
    // (102, 100) is 2 from the centre, outside a ring of sqrt(2), so its leaf is kept.
    EXPECT_EQ(holed->GetCell(102, 100).material, Id("leaves"));
}

TEST_F(TreeShapesTest, RootsOfCertainChanceTakeNoDraws) {
    // Dirt from row 101 down, so the roots drawn from ground row 100 land in dirt.
    auto chunk = ChunkWithGround(101, "dirt");
    const TreeBrush roots{TreeCellSetter(*chunk, 256), Id("roots")};
    Pcg32Rng rng = Stream(5);
    const Pcg32Rng start = rng;
    SpreadRoots(roots, rng, 100, 100, {0, 6, 1.0f, false, 3, 1.0f, 0});
    // With certain chances nothing is left to decide, so the roots take no draws at all.
    EXPECT_EQ(DrawsBetween(start, rng), 0);
    for (int k = 1; k <= 6; ++k) {
        // Six side roots in row 101 on each side of column 100.
        EXPECT_EQ(chunk->GetCell(100 - k, 101).material, Id("roots"));
        EXPECT_EQ(chunk->GetCell(100 + k, 101).material, Id("roots"));
    }
    EXPECT_EQ(chunk->GetCell(100, 101).material, Id("dirt"));  // no tap root
    // The slanting root reaches (97, 103) but no further out or deeper than (96, 104).
    EXPECT_EQ(chunk->GetCell(97, 103).material, Id("roots"));
    EXPECT_EQ(chunk->GetCell(96, 104).material, Id("dirt"));

    // Forest roots: one draw per side root, two more per slanting pair within half the spread.
    Pcg32Rng forest = Stream(5);
    const Pcg32Rng forestStart = forest;
    DrawRoots(TreeCellSetter(*chunk, 256), forest, Id("roots"), 50, 100, 4, 3);
    // For a spread of 4 there are 4 side roots per side, one draw each (8 draws), and 2 slanting
    // pairs within half the spread, two draws each (4 draws).
    EXPECT_EQ(DrawsBetween(forestStart, forest), 2 * 4 + 2 * 2);
    // The three cells straight below the trunk are always roots: the tap root.
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(chunk->GetCell(50, 100 + d).material, Id("roots"));
}
