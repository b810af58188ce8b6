// The world overlays' shapes and the furniture icons' anchor rules, without a GL context.
#include "render/FurnitureIcons.h"
#include "render/WorldOverlayShapes.h"

#include "tests/world/TestTables.h"
#include "world/World.h"
#include "world/WorldGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Chunks stay all air, so only the cells a test sets exist.
class EmptyGenerator : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk&) override {}
};

// Smallest and largest x and y of a vertex list.
struct Extent {
    float x0, x1, y0, y1;
};
// Reads v as interleaved x, y pairs starting from the first vertex; it needs at least two floats,
// and an odd trailing value is ignored.
Extent ExtentOf(const std::vector<float>& v) {
    Extent e{v[0], v[0], v[1], v[1]};
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        e.x0 = std::min(e.x0, v[i]);
        e.x1 = std::max(e.x1, v[i]);
        e.y0 = std::min(e.y0, v[i + 1]);
        e.y1 = std::max(e.y1, v[i + 1]);
    }
    return e;
}

TEST(WorldOverlaysTest, AnArrowPointsAlongItsFlightAndRightWhenAtRest) {
    struct Case {
        const char* what;
        float vx, vy;
        Extent shaft;  // tip at (10, 5): the shaft runs from 1 to 5 units behind it, 0.9 wide
    };
    const Case cases[] = {
        {"at rest", 0.0f, 0.0f, {5.0f, 9.0f, 4.55f, 5.45f}},
        {"flying right", 30.0f, 0.0f, {5.0f, 9.0f, 4.55f, 5.45f}},
        {"falling", 0.0f, 40.0f, {9.55f, 10.45f, 0.0f, 4.0f}},
        {"flying left", -1.0f, 0.0f, {11.0f, 15.0f, 4.55f, 5.45f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldOverlayShapes::ArrowLists lists;
        WorldOverlayShapes::BuildArrows({{10.0f, 5.0f, c.vx, c.vy}}, lists);
        // Each list holds x, y pairs: 12 floats are six vertices, and the fletchings have twice as
        // many.
        ASSERT_EQ(lists.shafts.size(), 12u);
        ASSERT_EQ(lists.fletchings.size(), 24u);
        ASSERT_EQ(lists.heads.size(), 12u);
        const Extent shaft = ExtentOf(lists.shafts);
        EXPECT_NEAR(shaft.x0, c.shaft.x0, 1e-4f);
        EXPECT_NEAR(shaft.x1, c.shaft.x1, 1e-4f);
        EXPECT_NEAR(shaft.y0, c.shaft.y0, 1e-4f);
        EXPECT_NEAR(shaft.y1, c.shaft.y1, 1e-4f);
        // Only the head's least x and greatest y are checked; both sit 0.7 from the tip in all
        // four directions.
        const Extent head = ExtentOf(lists.heads);
        EXPECT_NEAR(head.x0, 9.3f, 1e-4f);
        EXPECT_NEAR(head.y1, 5.7f, 1e-4f);
    }
}

TEST(WorldOverlaysTest, AimDotsFadeInFourQuartersOfThePath) {
    // Three points: quarters 0-0, 0-1, 1-2, 2-3, so the dots at 0, 1 and 2 get alphas 0.62, 0.38, 0.18.
    std::vector<float> alphaOfPoint(3, -1.0f);
    for (int q = 0; q < 4; ++q) {
        // Quarter ranges are half-open and stepped by two, so a quarter places dots on every
        // second point from its start.
        for (int i = WorldOverlayShapes::QuarterBegin(q, 3); i < WorldOverlayShapes::QuarterEnd(q, 3); i += 2) {
            alphaOfPoint[static_cast<std::size_t>(i)] = WorldOverlayShapes::kAimDotAlpha[q];
        }
    }
    EXPECT_FLOAT_EQ(alphaOfPoint[0], 0.62f);
    EXPECT_FLOAT_EQ(alphaOfPoint[1], 0.38f);
    EXPECT_FLOAT_EQ(alphaOfPoint[2], 0.18f);
    // Eight points: every second point of each quarter of two.
    int dots = 0;
    for (int q = 0; q < 4; ++q) {
        // Each quarter of two points yields one dot, so eight points give four dots.
        for (int i = WorldOverlayShapes::QuarterBegin(q, 8); i < WorldOverlayShapes::QuarterEnd(q, 8); i += 2) ++dots;
    }
    EXPECT_EQ(dots, 4);
}

TEST(WorldOverlaysTest, TrophiesStandFiveUnitsApartInTheirOwnColours) {
    CabinRenderInfo cabin;
    cabin.cabinX = 100.0f;
    cabin.cabinY = 50.0f;
    cabin.placed = true;
    cabin.trophy[0] = cabin.trophy[6] = true;
    std::vector<ColoredRect> squares;
    // Only trophies whose flag is set produce a square, in index order, so trophies 0 and 6 give
    // exactly two.
    WorldOverlayShapes::BuildTrophySquares(cabin, squares);
    ASSERT_EQ(squares.size(), 2u);
    // Trophy 0's square is three units on a side, at cabinX - 14 .. -11 and cabinY - 13 .. -10.
    EXPECT_FLOAT_EQ(squares[0].x0, 86.0f);
    EXPECT_FLOAT_EQ(squares[0].y0, 37.0f);
    EXPECT_FLOAT_EQ(squares[0].x1, 89.0f);
    EXPECT_FLOAT_EQ(squares[0].y1, 40.0f);
    EXPECT_FLOAT_EQ(squares[1].x0 - squares[0].x0, 30.0f);
    // 0.62 and 0.7 correspond to the 158 and 179 the GL test reads back for these trophies.
    EXPECT_FLOAT_EQ(squares[0].r, 0.62f);
    EXPECT_FLOAT_EQ(squares[1].g, 0.7f);
}

class FurnitureIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestTables::Load();
        m_World.SetGenerator(std::make_unique<EmptyGenerator>());
        // The chunk pointer is kept so tests can write cells straight into the chunk, skipping the
        // world's furniture bookkeeping.
        m_Chunk = m_World.Chunks().GetOrCreateChunk(0, 0);
        ASSERT_NE(m_Chunk, nullptr);
    }
    void TearDown() override { m_World.Chunks().Clear(); }

    // Icons for a view of (0 .. 200) x (0 .. 200).
    int Collect() {
        // Cleared first so each count and pixel list comes from this one call; the return value is
        // the number of icons, and m_Pixels holds one rect per icon pixel.
        m_Pixels.clear();
        return FurnitureIcons::CollectVisibleIcons(m_World, 0.0f, 200.0f, 0.0f, 200.0f, m_Pixels);
    }

    World m_World;
    WorldChunk* m_Chunk = nullptr;
    std::vector<ColoredRect> m_Pixels;
};

TEST_F(FurnitureIconsTest, EachFurnitureDrawsItsIconAroundTheAnchor) {
    struct Case {
        std::uint8_t material;
        int pixels;
        float dx, dy;  // one pixel of the icon, relative to the anchor
        int r, g, b;
    };
    const Case cases[] = {
        {91, 20, -1.0f, -2.0f, 252, 250, 242},  // bed: the pillow
        {91, 20, 3.0f, 0.3f, 85, 45, 20},       // bed: a leg a third of a cell down
        {92, 14, -1.0f, -3.0f, 216, 160, 95},   // crafting bench: top corner
        {94, 14, 0.0f, -2.0f, 80, 200, 120},    // alchemy table: the green flask
        {95, 14, 1.0f, -2.0f, 176, 170, 160},   // assembly table
        {90, 20, 0.0f, -1.0f, 255, 235, 80},    // fireplace: the flame's heart
        {93, 13, 0.0f, -4.0f, 220, 245, 250},   // station: its tip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.material));
        // Resets the anchors so the previous case's furniture does not carry over into this one.
        m_World.ResetFurniture();
        m_World.SetCell(50, 60, c.material);
        EXPECT_EQ(Collect(), 1);
        EXPECT_EQ(static_cast<int>(m_Pixels.size()), c.pixels);
        const auto found = std::find_if(m_Pixels.begin(), m_Pixels.end(), [&](const ColoredRect& p) {
            return p.x0 == 50.0f + c.dx && p.y0 == 60.0f + c.dy;
        });
        ASSERT_NE(found, m_Pixels.end());
        // Colours are stored in 0 .. 1 and scaled back to bytes for comparison.
        EXPECT_NEAR(found->r * 255.0f, c.r, 0.01f);
        EXPECT_NEAR(found->g * 255.0f, c.g, 0.01f);
        EXPECT_NEAR(found->b * 255.0f, c.b, 0.01f);
        EXPECT_FLOAT_EQ(found->a, 1.0f);
        // Every icon pixel covers exactly one cell.
        EXPECT_FLOAT_EQ(found->x1 - found->x0, 1.0f);
        m_World.SetCell(50, 60, 0);
    }
}

TEST_F(FurnitureIconsTest, AnAnchorWhoseCellIsGoneLosesItsFlag) {
    m_World.SetCell(50, 60, 91);   // bed
    m_World.SetCell(80, 60, 90);   // fireplace
    // Set by hand so the test can see which kind of lost anchor clears the flag again.
    m_World.m_FurnitureScanComplete = true;
    // Burnt away behind the world's back (the cell rules write the chunk directly).
    m_Chunk->SetCell(80, 60, 0);
    EXPECT_EQ(Collect(), 1);
    EXPECT_FALSE(m_World.GetAnchor(World::FurnitureIndex(90)).found);
    EXPECT_TRUE(m_World.m_FurnitureScanComplete) << "the fireplace is not looked for again at once";
    m_Chunk->SetCell(50, 60, 0);
    EXPECT_EQ(Collect(), 0);
    EXPECT_FALSE(m_World.GetAnchor(World::FurnitureIndex(91)).found);
    EXPECT_FALSE(m_World.m_FurnitureScanComplete) << "a lost bed is looked for again by the next scan";
}

TEST_F(FurnitureIconsTest, AnAnchorInAnUnloadedChunkStaysFoundAndUndrawn) {
    FurnitureAnchor& bed = m_World.GetAnchor(World::FurnitureIndex(91));
    bed = {300.0f, 20.0f, true};  // chunk (1, 0) is not loaded
    EXPECT_EQ(FurnitureIcons::CollectVisibleIcons(m_World, 250.0f, 350.0f, 0.0f, 100.0f, m_Pixels), 0);
    // A furniture piece in an unloaded chunk cannot be checked, so it is not taken as gone.
    EXPECT_TRUE(bed.found);
}

TEST_F(FurnitureIconsTest, IconsReachTenCellsBeyondTheView) {
    struct Case {
        int x;
        int icons;
    };
    // The view starts at x 20.
    for (const Case& c : {Case{11, 1}, Case{10, 1}, Case{9, 0}}) {
        SCOPED_TRACE(c.x);
        m_World.ResetFurniture();
        m_World.SetCell(c.x, 60, 92);
        m_Pixels.clear();
        // With the view starting at x 20, furniture at x 10 is still collected but furniture at x
        // 9 is not: the margin of ten cells is inclusive.
        EXPECT_EQ(FurnitureIcons::CollectVisibleIcons(m_World, 20.0f, 200.0f, 0.0f, 200.0f, m_Pixels), c.icons);
        m_World.SetCell(c.x, 60, 0);
    }
}

} // namespace
