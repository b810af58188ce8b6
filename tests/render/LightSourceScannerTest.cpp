// LightSourceScanner and the light list: glowing furniture in and around the view becomes lights
// with its material's glow, the first 14 in row order; the frame's list keeps 32 in order.
#include "render/LightSourceScanner.h"

#include "render/LightingSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/world/RuleTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RuleTables;

namespace {

class LightSourceScannerTest : public ::testing::Test {
protected:
    // Every test starts from freshly loaded rule tables, so material ids such as kTorch resolve.
    void SetUp() override { RuleTables::Load(); }

    // The view: 100 x 60 cells around (100, 100), so cells 42 .. 158 by 62 .. 138 are scanned.
    void Scan() { m_Scanner.Scan(m_World.Get(), 100.0f, 100.0f, 100.0f, 60.0f); }

    TestWorld m_World{-1, 1, -1, 1};
    LightSourceScanner m_Scanner;
};

} // namespace

TEST_F(LightSourceScannerTest, ATorchLightsFromTheMiddleOfItsCellWithItsMaterialsGlow) {
    m_World.Put(120, 90, kTorch);
    Scan();
    ASSERT_EQ(m_Scanner.Lights().size(), 1u);
    const PointLight& light = m_Scanner.Lights()[0];
    // The light sits at the cell centre, (120.5, 90.5), and takes its radius of 48 and its warm
    // colour from the torch material's glow.
    EXPECT_FLOAT_EQ(light.x, 120.5f);
    EXPECT_FLOAT_EQ(light.y, 90.5f);
    EXPECT_FLOAT_EQ(light.radius, 48.0f);
    EXPECT_FLOAT_EQ(light.r, 1.0f);
    EXPECT_FLOAT_EQ(light.g, 0xB0 / 255.0f);
    EXPECT_FLOAT_EQ(light.b, 0x60 / 255.0f);
    EXPECT_FLOAT_EQ(light.intensity, 1.0f);
    // Kinds() runs parallel to Lights(), one material per light.
    EXPECT_EQ(m_Scanner.Kinds()[0], kTorch);
}

TEST_F(LightSourceScannerTest, TheViewAndAMarginOfEightCellsAreScanned) {
    struct Case {
        int x, y;
        bool found;
    };
    // Half the width plus the margin is 50 + 8 = 58 either side of x = 100, giving 42 to 158. Half
    // the height plus 8 is 30 + 8 = 38 either side of y = 100, giving 62 to 138.
    for (const Case c : {Case{42, 100, true}, Case{41, 100, false}, Case{158, 100, true}, Case{159, 100, false},
                         Case{100, 62, true}, Case{100, 61, false}, Case{100, 138, true}, Case{100, 139, false}}) {
        // A fresh world for each case keeps earlier lamps out. The scanner is reused, so each Scan
        // must replace its previous list.
        TestWorld world(-1, 1, -1, 1);
        world.Put(c.x, c.y, kCrystalLamp);
        m_Scanner.Scan(world.Get(), 100.0f, 100.0f, 100.0f, 60.0f);
        EXPECT_EQ(m_Scanner.Lights().size(), c.found ? 1u : 0u) << c.x << "," << c.y;
    }
}

TEST_F(LightSourceScannerTest, OfManyOnlyTheFirst14InRowOrderAreKept) {
    // 20 lights spread over four rows, written in scrambled order.
    for (int i = 19; i >= 0; --i) m_World.Put(60 + (i % 5) * 17, 70 + (i / 5) * 11, i % 3 == 0 ? kFireplace : kTorch);
    Scan();
    // Rows 70 and 81 are kept whole and row 92 up to its fourth light, which is i = 0 to 13.
    ASSERT_EQ(m_Scanner.Lights().size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_FLOAT_EQ(m_Scanner.Lights()[i].x, 60.5f + static_cast<float>((i % 5) * 17)) << i;
        EXPECT_FLOAT_EQ(m_Scanner.Lights()[i].y, 70.5f + static_cast<float>((i / 5) * 11)) << i;
    }
    std::vector<PointLight> fireplaces;
    m_Scanner.GetLightsOfKind(kFireplace, fireplaces);
    EXPECT_EQ(fireplaces.size(), 5u);  // 0, 3, 6, 9, 12
    // The second fireplace is i = 3, at x = 60.5 + 51. Fireplaces glow with a radius of 70.
    EXPECT_FLOAT_EQ(fireplaces[1].x, 60.5f + 3 * 17);
    EXPECT_FLOAT_EQ(fireplaces[0].radius, 70.0f);

    LightingSystem lighting;
    // BeginFrame empties the frame's list, so the 14 submitted lights are all it holds, well under
    // the cap of 32.
    lighting.BeginFrame(0.0f, 0.0f, 0.0f, 1.0f);
    m_Scanner.SubmitLights(lighting);
    ASSERT_EQ(lighting.GetLightCount(), 14);
    EXPECT_FLOAT_EQ(lighting.GetLight(13).x, m_Scanner.Lights()[13].x);
}

TEST(LightSourceScannerMissingTest, WithoutATorchInTheTableAirGivesNoLightAndTheGapIsWarnedOnce) {
    RuleTables::LoadWithout({"torch"});
    TestWorld world(-1, 1, -1, 1);
    world.Put(100, 100, kTorch);  // an id the table no longer names
    world.Put(110, 100, kAlchemyTable);
    LogCapture log;
    LightSourceScanner scanner;
    // Scanning twice checks that the missing name is warned about only once, not on every scan.
    scanner.Scan(world.Get(), 100.0f, 100.0f, 100.0f, 60.0f);
    scanner.Scan(world.Get(), 100.0f, 100.0f, 100.0f, 60.0f);
    // Only the alchemy table lights up; the torch id, with no name behind it, gives no light.
    ASSERT_EQ(scanner.Lights().size(), 1u);
    EXPECT_EQ(scanner.Kinds()[0], kAlchemyTable);
    EXPECT_EQ(log.Count(LogLevel::WARN), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "'torch' not found; nothing will match it"), 1);
}

TEST(LightingSystemListTest, AFrameKeeps32LightsInOrderAndBeginFrameEmptiesIt) {
    LightingSystem lighting;
    lighting.BeginFrame(0.0f, 0.0f, 0.0f, 1.0f);
    // Forty lights are offered; only the first 32 are kept, in order of arrival.
    for (int i = 0; i < 40; ++i) lighting.AddLight({static_cast<float>(i), 0.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_EQ(lighting.GetLightCount(), LightingSystem::kMaxLights);
    EXPECT_FLOAT_EQ(lighting.GetLight(31).x, 31.0f);
    lighting.BeginFrame(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(lighting.GetLightCount(), 0);
    PointLight fresh;
    // A default-constructed PointLight has radius 40 and intensity 1.
    EXPECT_FLOAT_EQ(fresh.radius, 40.0f);
    EXPECT_FLOAT_EQ(fresh.intensity, 1.0f);
}
