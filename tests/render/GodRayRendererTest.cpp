// GodRayRenderer without a GPU: where the sun and moon shine from and how strongly, the fade at the
// horizon, the march-step clamp, the every-second-frame map rebuild and the occlusion map itself.
#include "render/GodRayRenderer.h"

#include "core/Camera.h"
#include "tests/support/LogCapture.h"
#include "tests/world/RuleTables.h"
#include "world/WorldChunk.h"
#include "world/WorldGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace RuleTables;

namespace {

constexpr float kPi = 3.14159265358979f;

// A ragged sky line: rows above 10 + (x mod 7) count as explored from the start.
class RaggedSkyGenerator : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk& chunk) override { (void)chunk; }
    std::int64_t AlwaysExploredAbove(int x) const override { return 10 + ((x % 7) + 7) % 7; }
};

// Red and green of texel (c, r) of a map.
int Red(const std::uint8_t* map, int c, int r) { return map[(r * GodRayRenderer::kMapSize + c) * 2]; }
int Green(const std::uint8_t* map, int c, int r) { return map[(r * GodRayRenderer::kMapSize + c) * 2 + 1]; }

} // namespace

TEST(GodRayRendererTest, TheSunByDayAndTheMoonByNight) {
    struct Case {
        float t;
        float angle;
        float r, g, b;
        float base;  // with a daylight of 0.8
    };
    const float dawnG = 0.95f - 0.33f;
    const float dawnB = 0.82f - 0.52f;
    for (const Case c : {Case{0.5f, kPi / 2.0f, 1.0f, 0.95f, 0.82f, 0.8f},    // noon: high and white
                         Case{0.25f, 0.0f, 1.0f, dawnG, dawnB, 0.8f},         // sunrise: low and orange
                         Case{0.625f, kPi * 0.75f, 1.0f, 0.95f - 0.33f * (1.0f - std::sin(kPi * 0.75f)),
                              0.82f - 0.52f * (1.0f - std::sin(kPi * 0.75f)), 0.8f},
                         Case{0.75f, 0.0f, 0.55f, 0.65f, 0.9f, 0.15f},        // sunset: the moon rises
                         Case{0.0f, kPi / 2.0f, 0.55f, 0.65f, 0.9f, 0.15f},   // midnight: moon overhead
                         Case{0.9f, 0.3f * kPi, 0.55f, 0.65f, 0.9f, 0.15f}}) {
        const GodRaySource source = GodRayRenderer::LightSourceAt(c.t, 0.8f);
        EXPECT_NEAR(source.angle, c.angle, 1e-5f) << c.t;
        EXPECT_NEAR(source.r, c.r, 1e-5f) << c.t;
        EXPECT_NEAR(source.g, c.g, 1e-5f) << c.t;
        EXPECT_NEAR(source.b, c.b, 1e-5f) << c.t;
        EXPECT_FLOAT_EQ(source.baseStrength, c.base) << c.t;
        // Towards the light, y down: always upward, leftward while the light is in the east.
        const float dx = -0.8f * std::cos(c.angle);
        const float dy = -(0.75f * std::sin(c.angle) + 0.25f);
        const float length = std::sqrt(dx * dx + dy * dy);
        EXPECT_NEAR(source.dirX, dx / length, 1e-5f) << c.t;
        EXPECT_NEAR(source.dirY, dy / length, 1e-5f) << c.t;
        EXPECT_NEAR(std::hypot(source.dirX, source.dirY), 1.0f, 1e-5f);
    }
}

TEST(GodRayRendererTest, TheLightFadesOutWithin0015OfSunriseAndSunset) {
    struct Case {
        float t;
        float fade;
    };
    for (const Case c : {Case{0.25f, 0.0f}, Case{0.75f, 0.0f}, Case{0.25f + 0.0075f, 0.5f}, Case{0.75f - 0.0075f, 0.5f},
                         Case{0.25f - 0.0075f, 0.5f}, Case{0.265f, 1.0f}, Case{0.5f, 1.0f}, Case{0.0f, 1.0f}}) {
        EXPECT_NEAR(GodRayRenderer::HorizonFade(c.t), c.fade, 1e-4f) << c.t;
    }
    EXPECT_EQ(GodRayRenderer::LightSourceAt(0.25f, 1.0f).strength, 0.0f);
    EXPECT_EQ(GodRayRenderer::LightSourceAt(0.75f, 1.0f).strength, 0.0f);
    EXPECT_NEAR(GodRayRenderer::LightSourceAt(0.2575f, 0.6f).strength, 0.3f, 1e-4f);  // half the base
    EXPECT_NEAR(GodRayRenderer::LightSourceAt(0.0f, 0.05f).strength, 0.15f, 1e-6f);   // moonlight
}

TEST(GodRayRendererTest, MarchStepsAreRoundedIntoEightToThirtyTwo) {
    struct Case {
        float setting;
        int steps;
    };
    for (const Case c : {Case{3.0f, 8}, Case{40.0f, 32}, Case{20.4f, 20}, Case{20.6f, 21}, Case{8.0f, 8}, Case{32.0f, 32},
                         Case{-5.0f, 8}, Case{std::numeric_limits<float>::quiet_NaN(), 8},
                         Case{std::numeric_limits<float>::infinity(), 32}}) {
        EXPECT_EQ(GodRayRenderer::MarchStepsFor(c.setting), c.steps) << c.setting;
    }
}

TEST(GodRayRendererTest, TheMapIsRebuiltEverySecondFrame) {
    RuleTables::Load();
    TestWorld world(-1, 0, -1, 0);
    Camera camera;
    GodRayRenderer rays;
    // Frame counter before each call, whether a map existed, whether that frame reuses it.
    EXPECT_FALSE(GodRayRenderer::ReusesMap(0, true));
    EXPECT_FALSE(GodRayRenderer::ReusesMap(1, false));
    EXPECT_TRUE(GodRayRenderer::ReusesMap(1, true));
    EXPECT_FALSE(GodRayRenderer::ReusesMap(2, true));

    const bool expected[] = {true, false, true, false, true};
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(rays.UpdateOcclusionMap(world.Get(), camera, 320, 240), expected[frame]) << frame;
    }
    EXPECT_EQ(rays.GetBuildCount(), 3);
    EXPECT_EQ(rays.GetFrameCounter(), 5);

    // A world entry starts over: the next frame builds, whatever the count was.
    rays.Shutdown();
    EXPECT_FALSE(rays.IsMapBuilt());
    EXPECT_TRUE(rays.UpdateOcclusionMap(world.Get(), camera, 320, 240));
    EXPECT_EQ(rays.GetBuildCount(), 4);
}

TEST(GodRayRendererTest, TheMapMarksSolidAndPowderCellsAndExploredOnes) {
    RuleTables::Load();
    TestWorld world(-1, 1, -1, 1);
    world.Put(10, 20, kStone);   // Solid
    world.Put(11, 20, kSand);    // Powder
    world.Put(12, 20, kWater);   // Liquid: light passes
    world.Put(13, 20, kTorch);   // Solid furniture
    world.Put(14, 20, kFire);    // Gas
    world.Get().RevealCircle(100.0f, 100.0f, 3.0f);

    static std::uint8_t map[GodRayRenderer::kMapBytes];
    // One cell a texel: texel (c, r) is cell (c, r).
    GodRayRenderer::BuildOcclusionMap(world.Get(), 0.0f, 0.0f, 192.0f, map);
    const int reds[] = {255, 255, 0, 255, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Red(map, 10 + i, 20), reds[i]) << 10 + i;
    EXPECT_EQ(Red(map, 10, 21), 0);
    EXPECT_EQ(Green(map, 10, 20), 0);
    EXPECT_EQ(Green(map, 100, 100), 255);
    EXPECT_EQ(Green(map, 102, 100), 255);
    EXPECT_EQ(Green(map, 100, 106), 0);
    EXPECT_EQ(Red(map, 100, 100), 0);

    // Two cells a texel, from (-64, -32): texel (c, r) reads the cell at its centre, (2c - 63, 2r - 31).
    GodRayRenderer::BuildOcclusionMap(world.Get(), -64.0f, -32.0f, 384.0f, map);
    EXPECT_EQ(Red(map, 36, 25), 0);    // cell (9, 19)
    world.Put(9, 19, kStone);
    world.Put(8, 18, kStone);          // between texel centres: never sampled
    GodRayRenderer::BuildOcclusionMap(world.Get(), -64.0f, -32.0f, 384.0f, map);
    EXPECT_EQ(Red(map, 36, 25), 255);
    int solid = 0;
    for (int r = 0; r < GodRayRenderer::kMapSize; ++r) {
        for (int c = 0; c < GodRayRenderer::kMapSize; ++c) solid += Red(map, c, r) != 0;
    }
    EXPECT_EQ(solid, 1);  // only (9, 19): the other solid cells lie on even rows, between centres

    // Cells of chunks that are not loaded read as air and unexplored.
    GodRayRenderer::BuildOcclusionMap(world.Get(), 5000.0f, 1000.0f, 192.0f, map);
    for (int i = 0; i < GodRayRenderer::kMapBytes; ++i) ASSERT_EQ(map[i], 0) << i;
}

TEST(GodRayRendererTest, TheSpanCoversTheViewAndTheRaysAndIsCappedAt2048) {
    struct Case {
        float width, height, rayLength;
        float span;
    };
    for (const Case c : {Case{1280.0f, 720.0f, 140.0f, 1560.0f}, Case{100.0f, 400.0f, 40.0f, 480.0f},
                         Case{1920.0f, 1080.0f, 140.0f, 2048.0f}, Case{10240.0f, 5760.0f, 400.0f, 2048.0f}}) {
        EXPECT_FLOAT_EQ(GodRayRenderer::MapSpanFor(c.width, c.height, c.rayLength), c.span) << c.width;
    }

    // At the lowest zoom a 1280 x 720 window shows 10240 cells across: the map stays at 2048,
    // centred on the camera and snapped to whole texels.
    RuleTables::Load();
    TestWorld world(-1, 0, -1, 0);
    Camera camera;
    camera.m_X = 37.3f;
    camera.m_Y = -12.9f;
    camera.SetZoom(Camera::kMinZoom);
    GodRayRenderer rays;
    ASSERT_TRUE(rays.UpdateOcclusionMap(world.Get(), camera, 1280, 720));
    const float texel = 2048.0f / 192.0f;
    EXPECT_FLOAT_EQ(rays.GetMapSpan(), 2048.0f);
    EXPECT_FLOAT_EQ(rays.GetMapOriginX(), std::floor((37.3f - 1024.0f) / texel) * texel);
    EXPECT_FLOAT_EQ(rays.GetMapOriginY(), std::floor((-12.9f - 1024.0f) / texel) * texel);
    EXPECT_LE(rays.GetMapOriginX(), 37.3f - 1024.0f);
    EXPECT_GT(rays.GetMapOriginX(), 37.3f - 1024.0f - texel);
}

TEST(GodRayRendererTest, TheBuildTimeIsReportedOnceAfter120Builds) {
    RuleTables::Load();
    TestWorld world(0, 0, 0, 0);
    Camera camera;
    GodRayRenderer rays;
    LogCapture log;
    for (int frame = 0; frame < 2 * 119; ++frame) rays.UpdateOcclusionMap(world.Get(), camera, 64, 48);
    EXPECT_EQ(rays.GetBuildCount(), 119);
    EXPECT_EQ(log.Count("occlusion build avg"), 0);
    rays.UpdateOcclusionMap(world.Get(), camera, 64, 48);
    EXPECT_EQ(log.Count(LogLevel::INFO, "GodRayRenderer: occlusion build avg "), 1);
    EXPECT_EQ(log.Count(" us over 120 builds"), 1);
    for (int frame = 0; frame < 2 * 130; ++frame) rays.UpdateOcclusionMap(world.Get(), camera, 64, 48);
    EXPECT_EQ(log.Count("occlusion build avg"), 1);
}

TEST(GodRayRendererTest, TheMapsExploredChannelIsTheWorldsExploredRule) {
    // The build asks the generator's sky rule once per column; the result must be what asking the
    // world cell by cell gives, sky, revealed patches and unexplored ground alike.
    RuleTables::Load();
    TestWorld world(-1, 0, -1, 0);
    world.Get().SetGenerator(std::make_unique<RaggedSkyGenerator>());
    world.Get().RevealCircle(-30.0f, 60.0f, 12.0f);
    static std::uint8_t map[GodRayRenderer::kMapBytes];
    const float originX = -100.0f;
    const float originY = -40.0f;
    const float span = 288.0f;  // 1.5 cells a texel: columns and rows are skipped unevenly
    GodRayRenderer::BuildOcclusionMap(world.Get(), originX, originY, span, map);
    int explored = 0;
    for (int r = 0; r < GodRayRenderer::kMapSize; ++r) {
        for (int c = 0; c < GodRayRenderer::kMapSize; ++c) {
            const int x = static_cast<int>(std::floor(originX + (static_cast<float>(c) + 0.5f) * 1.5f));
            const int y = static_cast<int>(std::floor(originY + (static_cast<float>(r) + 0.5f) * 1.5f));
            ASSERT_EQ(Green(map, c, r), world.Get().IsExplored(x, y) ? 255 : 0) << x << "," << y;
            explored += Green(map, c, r) != 0;
        }
    }
    EXPECT_GT(explored, 192 * 30);  // the sky rows
    EXPECT_LT(explored, 192 * 40);
    EXPECT_TRUE(world.Get().IsExplored(5, 14));   // 5 mod 7 = 5: rows above 15 are sky
    EXPECT_FALSE(world.Get().IsExplored(5, 15));
    EXPECT_TRUE(world.Get().IsExplored(-30, 60)); // revealed
}
