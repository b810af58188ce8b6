// SkyRenderer's rules without a GPU: the horizon on screen, its colour, the glows, when stars, moon
// and sun show, where moon and sun stand on their arcs, the way to space and the fixed star field.
#include "render/SkyRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

TEST(SkyRendererTest, HorizonFollowsTheGroundLineOnScreen) {
    struct Case {
        float surfaceY, cameraY, scale;
        float horizon;
    };
    const Case cases[] = {
        {100.0f, 100.0f, 1.0f, 0.0f},     // ground line through the centre
        {50.0f, 100.0f, 1.0f, 0.5f},      // 50 pixels above the centre of a 200-pixel screen
        {100.0f, 50.0f, 2.0f, -1.0f},     // 100 pixels below the centre: the bottom edge
        {5000.0f, 0.0f, 1.0f, -1.0f},     // far below the screen: sky everywhere
        {-5000.0f, 0.0f, 1.0f, 1.0f},     // far above: no sky at all
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SkyRenderer::HorizonY(c.surfaceY, c.cameraY, c.scale, 200), c.horizon, 1e-5f) << c.surfaceY;
    }
}

TEST(SkyRendererTest, HorizonColourByPartOfTheDay) {
    const float zenith[3] = {0.18f, 0.5f, 0.96f};
    struct Case {
        float t;
        float r, g, b;
    };
    const Case cases[] = {
        {0.2f, 0.1f, 0.04f, 0.12f},   {0.26f, 0.49f, 0.27f, 0.15f},  // sunrise, half-way
        {0.5f, 0.2724f, 0.64f, 1.0f},                                // day: lighter than the zenith, capped
        {0.68f, 0.88f, 0.4f, 0.12f},  {0.74f, 0.47f, 0.215f, 0.11f}, // sunset, half-way
        {0.0f, 0.18f, 0.5f, 0.96f},   {0.9f, 0.18f, 0.5f, 0.96f},    // night: the zenith itself
    };
    for (const Case& c : cases) {
        float out[3];
        SkyRenderer::HorizonColor(c.t, zenith, out);
        EXPECT_NEAR(out[0], c.r, 1e-4f) << c.t;
        EXPECT_NEAR(out[1], c.g, 1e-4f) << c.t;
        EXPECT_NEAR(out[2], c.b, 1e-4f) << c.t;
    }
}

TEST(SkyRendererTest, GlowsAtSunriseAndSunsetOnly) {
    struct Case {
        float t;
        float strength;
        float green;  // tells the two glows apart
    };
    const Case cases[] = {
        {0.1f, 0.0f, -1.0f},  {0.19f, 0.0f, 0.45f}, {0.23f, 0.5f, 0.45f}, {0.27f, 1.0f, 0.45f},
        {0.31f, 0.5f, 0.45f}, {0.5f, 0.0f, -1.0f},  {0.68f, 0.5f, 0.3f},  {0.72f, 1.0f, 0.3f},
        {0.77f, 0.5f, 0.3f},  {0.9f, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        float colour[3] = {-1.0f, -1.0f, -1.0f};
        EXPECT_NEAR(SkyRenderer::GlowStrength(c.t, colour), c.strength, 1e-4f) << c.t;
        EXPECT_FLOAT_EQ(colour[1], c.green) << c.t;
    }
}

TEST(SkyRendererTest, StarsMoonAndSunShowByTimeAndHeight) {
    struct Case {
        float t, space;
        float stars, moon, sun;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f, 0.0f},        // midnight
        {0.23f, 0.0f, 0.5f, 0.5f, 0.043f},    // dawn: stars fading, the sun coming up
        {0.2499f, 0.0f, 0.0754f, 0.0754f, 0.3147f},// the stars' last moment before they drop to 0
        {0.26f, 0.0f, 0.0f, 0.0f, 0.5f},
        {0.5f, 0.0f, 0.0f, 0.0f, 1.0f},        // noon
        {0.74f, 0.0f, 0.0f, 0.0f, 0.5f},
        {0.82f, 0.0f, 0.5f, 0.5f, 0.0f},       // dusk: stars coming out
        {0.5f, 0.45f, 0.5f, 0.275f, 0.55f},    // half-way up the stars come out even at noon
        {0.5f, 1.0f, 1.0f, 0.0f, 0.0f},        // in space: all stars, neither sun nor moon
        {0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {0.0f, 0.2f, 1.0f, 0.8f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " space " << c.space);
        const float stars = SkyRenderer::StarVisibility(c.t, c.space);
        EXPECT_NEAR(stars, c.stars, 2e-3f);
        EXPECT_NEAR(SkyRenderer::MoonVisibility(stars, c.space), c.moon, 2e-3f);
        EXPECT_NEAR(SkyRenderer::SunVisibility(c.t, c.space), c.sun, 2e-3f);
    }
}

TEST(SkyRendererTest, SunAndMoonTravelTheirArcs) {
    const float horizon = -0.2f;  // span 1.2
    struct Case {
        float t;
        SkyPoint sun, moon;
    };
    const Case cases[] = {
        {0.2499f, {-1.0f, -0.2f}, {1.0f, -0.2f}},     // sun rises left as the moon sets right
        {0.5f, {0.0f, 0.76f}, {-1.0f, -0.2f}},        // noon: the sun at the top, the moon waits left
        {0.75f, {1.0f, -0.2f}, {-1.0f, -0.2f}},       // sunset: the moon rises left
        {0.0f, {-1.0f, -0.2f}, {0.0f, 0.784f}},       // midnight: the moon at the top of its arc
        {0.125f, {-1.0f, -0.2f}, {0.7071f, 0.4958f}}, // the moon past its top, going right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const SkyPoint sun = SkyRenderer::SunCentre(c.t, horizon);
        const SkyPoint moon = SkyRenderer::MoonCentre(c.t, horizon);
        EXPECT_NEAR(sun.x, c.sun.x, 1e-3f);
        EXPECT_NEAR(sun.y, c.sun.y, 1e-3f);
        EXPECT_NEAR(moon.x, c.moon.x, 1e-3f);
        EXPECT_NEAR(moon.y, c.moon.y, 1e-3f);
    }
}

TEST(SkyRendererTest, ClimbingFadesTheSkyToSpace) {
    struct Case {
        float surfaceY, playerY;
        float blend, veil, nebulae;
    };
    const Case cases[] = {
        {100.0f, 100.0f, 0.0f, 0.0f, 0.0f},    // on the ground
        {100.0f, 400.0f, 0.0f, 0.0f, 0.0f},    // underground counts as the ground
        {100.0f, -800.0f, 0.5f, 0.44f, 0.0f},  // half-way up
        {100.0f, -1520.0f, 0.9f, 0.8624f, 0.6667f},
        {100.0f, -1700.0f, 1.0f, 0.88f, 1.0f}, // space
        {100.0f, -9000.0f, 1.0f, 0.88f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerY);
        const float blend = SkyRenderer::SpaceBlend(c.surfaceY, c.playerY);
        EXPECT_NEAR(blend, c.blend, 1e-4f);
        EXPECT_NEAR(SkyRenderer::VeilAlpha(blend), c.veil, 1e-4f);
        EXPECT_NEAR(SkyRenderer::NebulaStrength(blend), c.nebulae, 1e-4f);
    }
}

TEST(SkyRendererTest, StarFieldIsFixedAndWithinItsRanges) {
    const std::vector<SkyStar> first = SkyRenderer::BuildStarField();
    const std::vector<SkyStar> second = SkyRenderer::BuildStarField();
    ASSERT_EQ(first.size(), 220u);
    ASSERT_EQ(second.size(), 220u);
    // The first star from the seed by hand: 0xDEADBEEF * 1664525 + 1013904223 (mod 2^32), and so on.
    std::uint32_t state = 0xDEADBEEFu;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) / 16777215.0);
    };
    EXPECT_FLOAT_EQ(first[0].x, 2.0f * next() - 1.0f);
    EXPECT_FLOAT_EQ(first[0].y, 0.9f * next() + 0.08f);
    EXPECT_FLOAT_EQ(first[0].size, 2.2f * next() + 1.0f);
    EXPECT_FLOAT_EQ(first[0].brightness, 0.45f * next() + 0.55f);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
        EXPECT_GE(first[i].x, -1.0f);
        EXPECT_LE(first[i].x, 1.0f);
        EXPECT_GE(first[i].y, 0.08f);
        EXPECT_LE(first[i].y, 0.98f);
        EXPECT_GE(first[i].size, 1.0f);
        EXPECT_LE(first[i].size, 3.2f);
        EXPECT_GE(first[i].brightness, 0.55f);
        EXPECT_LE(first[i].brightness, 1.0f);
    }
}
