// BackgroundRenderer's rules without a GPU: which set a biome gets, the cross-fade and its reversal,
// the depth easing and the three weights, the layer constants and tints, the spans of a layer and
// the skyline analysis of a far picture.
#include "render/BackgroundRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Fade = BackgroundRenderer::Fade;

TEST(BackgroundRendererTest, BiomesMapToTheirSetsAndUnknownOnesToForest) {
    // Forest, desert, tundra, swamp, cavern, rainforest, vales, mountains, jungle, volcanic,
    // mushroom grotto, coral shallows, tropical forest; then ids past the table.
    const int expected[] = {0, 1, 2, 4, 3, 5, 8, 9, 6, 10, 11, 12, 7};
    for (int biome = 0; biome < 13; ++biome) {
        EXPECT_EQ(BackgroundRenderer::SetForBiome(static_cast<std::uint8_t>(biome)), expected[biome]) << biome;
    }
    EXPECT_EQ(BackgroundRenderer::SetForBiome(13), 0);
    EXPECT_EQ(BackgroundRenderer::SetForBiome(255), 0);
}

TEST(BackgroundRendererTest, PicturePathsFollowSetAndLayerNames) {
    const std::string dir = BackgroundRenderer::kDefaultDirectory;
    EXPECT_EQ(BackgroundRenderer::PicturePath(dir, 0, 0), "data/textures/backdrops/backdrop_forest_far.png");
    EXPECT_EQ(BackgroundRenderer::PicturePath(dir, 3, 1), "data/textures/backdrops/backdrop_cave_mid.png");
    EXPECT_EQ(BackgroundRenderer::PicturePath(dir, 7, 2), "data/textures/backdrops/backdrop_tropical_near.png");
    EXPECT_EQ(BackgroundRenderer::PicturePath(dir, 13, 0), "data/textures/backdrops/backdrop_space_far.png");
    EXPECT_EQ(BackgroundRenderer::PicturePath(dir, 14, 0), "");
    EXPECT_EQ(BackgroundRenderer::PicturePath(dir, 0, 3), "");
}

TEST(BackgroundRendererTest, WalkingIntoTheDesertFadesItInOverTwoSeconds) {
    Fade fade;  // forest, fully shown
    BackgroundRenderer::StepFade(fade, 1, 0.5f);
    EXPECT_EQ(fade.current, 1);
    EXPECT_EQ(fade.previous, 0);
    EXPECT_FLOAT_EQ(fade.blend, 0.25f);
    BackgroundRenderer::StepFade(fade, 1, 1.0f);
    EXPECT_FLOAT_EQ(fade.blend, 0.75f);
    BackgroundRenderer::StepFade(fade, 1, 0.5f);
    EXPECT_FLOAT_EQ(fade.blend, 1.0f);
    BackgroundRenderer::StepFade(fade, 1, 5.0f);
    EXPECT_FLOAT_EQ(fade.blend, 1.0f);
    EXPECT_EQ(fade.previous, 0);
}

TEST(BackgroundRendererTest, TurningBackMidFadeReversesFromTheCurrentMix) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> steps;  // set and dt
        int current, previous;
        float blend;
    };
    const Case cases[] = {
        // One second into desert (forest 0.5, desert 0.5), back to forest: forest keeps its half
        // and grows from there rather than starting from nothing.
        {"back at half", {{1, 1.0f}, {0, 0.0f}}, 0, 1, 0.5f},
        {"back at a quarter, then on", {{1, 0.5f}, {0, 0.5f}}, 0, 1, 1.0f},
        {"back twice", {{1, 0.5f}, {0, 0.0f}, {1, 0.0f}}, 1, 0, 0.25f},
        // A third set mid-fade starts from nothing; so does a return after the fade ended.
        {"third set", {{1, 1.0f}, {2, 0.0f}}, 2, 1, 0.0f},
        {"back after the end", {{1, 2.0f}, {0, 0.0f}}, 0, 1, 0.0f},
    };
    for (const Case& c : cases) {
        Fade fade;
        for (const auto& [set, dt] : c.steps) BackgroundRenderer::StepFade(fade, static_cast<std::uint8_t>(set), dt);
        EXPECT_EQ(fade.current, c.current) << c.name;
        EXPECT_EQ(fade.previous, c.previous) << c.name;
        EXPECT_NEAR(fade.blend, c.blend, 1e-6f) << c.name;
    }
}

TEST(BackgroundRendererTest, DepthEasesTowardsThePlayersDepth) {
    EXPECT_NEAR(BackgroundRenderer::SmoothDepth(0.0f, 100.0f, 0.2f), 100.0f * (1.0f - std::exp(-1.0f)), 1e-3f);
    EXPECT_FLOAT_EQ(BackgroundRenderer::SmoothDepth(40.0f, 40.0f, 0.5f), 40.0f);
    EXPECT_FLOAT_EQ(BackgroundRenderer::SmoothDepth(10.0f, 90.0f, 0.0f), 10.0f);
    // Many small steps converge on the target.
    float depth = 0.0f;
    for (int i = 0; i < 120; ++i) depth = BackgroundRenderer::SmoothDepth(depth, -500.0f, 1.0f / 30.0f);
    EXPECT_NEAR(depth, -500.0f, 1.0f);
}

TEST(BackgroundRendererTest, WeightsOfSurfaceCaveAndSpaceByDepth) {
    struct Case {
        float depth, surface, cave, space;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f},
        {40.0f, 0.0741f, 0.1983f, 0.0f},
        {48.0f, 0.0f, 0.6064f, 0.0f},
        {60.0f, 0.0f, 1.0f, 0.0f},
        {500.0f, 0.0f, 1.0f, 0.0f},
        {-300.0f, 1.0f, 0.0f, 0.0f},
        {-750.0f, 0.5f, 0.0f, 0.0f},
        {-1200.0f, 0.0f, 0.0f, 0.0f},  // nothing at all is drawn here
        {-1500.0f, 0.0f, 0.0f, 0.5f},
        {-1800.0f, 0.0f, 0.0f, 1.0f},
        {-5000.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const BackgroundRenderer::Weights w = BackgroundRenderer::WeightsAtDepth(c.depth);
        EXPECT_NEAR(w.surface, c.surface, 1e-3f) << c.depth;
        EXPECT_NEAR(w.cave, c.cave, 1e-3f) << c.depth;
        EXPECT_NEAR(w.space, c.space, 1e-3f) << c.depth;
    }
}

TEST(BackgroundRendererTest, ParallaxAndVerticalFactorsByLayer) {
    struct Case {
        int set, layer;
        float parallax, vertical;
    };
    const Case cases[] = {
        {0, 0, 0.15f, 0.05f}, {0, 1, 0.35f, 0.12f}, {0, 2, 0.60f, 0.25f},    // a surface band
        {3, 0, 0.15f, 0.15f}, {3, 1, 0.35f, 0.35f}, {3, 2, 0.60f, 0.60f},    // cave: tiled
        {13, 0, 0.04f, 0.04f}, {13, 1, 0.10f, 0.10f}, {13, 2, 0.22f, 0.22f}, // space: farther
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BackgroundRenderer::Parallax(c.set, c.layer), c.parallax) << c.set << " " << c.layer;
        EXPECT_FLOAT_EQ(BackgroundRenderer::VerticalFactor(c.set, c.layer), c.vertical) << c.set << " " << c.layer;
    }
}

TEST(BackgroundRendererTest, LayerTintFollowsSkyHueAndDaylight) {
    const float noonSky[3] = {0.18f, 0.5f, 0.96f};
    struct Case {
        int set, layer;
        float ambient;
        float r, g, b;
    };
    const Case cases[] = {
        {0, 0, 1.0f, 0.1875f, 0.5208f, 1.0f},     // far takes the sky's hue fully
        {0, 1, 1.0f, 0.35f, 0.6167f, 1.0f},       // mid at 0.8
        {0, 2, 1.0f, 0.5125f, 0.7125f, 1.0f},     // near at 0.6
        {0, 2, 0.0f, 0.15375f, 0.21375f, 0.3f},   // night keeps 0.3 of it
        {3, 0, 1.0f, 0.75f, 0.75f, 0.75f},        // cave: grey, brighter by day
        {3, 2, 0.0f, 0.4f, 0.4f, 0.4f},
        {13, 1, 0.0f, 1.0f, 1.0f, 1.0f},          // space: untinted
    };
    for (const Case& c : cases) {
        float tint[3];
        BackgroundRenderer::LayerTint(c.set, c.layer, noonSky, c.ambient, tint);
        EXPECT_NEAR(tint[0], c.r, 1e-3f) << c.set << " " << c.layer;
        EXPECT_NEAR(tint[1], c.g, 1e-3f) << c.set << " " << c.layer;
        EXPECT_NEAR(tint[2], c.b, 1e-3f) << c.set << " " << c.layer;
    }
    // A black sky cannot be divided by: the layer keeps what its strength leaves of its colour.
    const float black[3] = {0.0f, 0.0f, 0.0f};
    float tint[3];
    BackgroundRenderer::LayerTint(0, 2, black, 1.0f, tint);
    EXPECT_NEAR(tint[0], 0.4f, 1e-5f);
    EXPECT_TRUE(std::isfinite(tint[2]));
}

TEST(BackgroundRendererTest, SpansCoverTheViewInWholeRepeats) {
    struct Across {
        float left, right, from, to;
    };
    const Across across[] = {
        {-100.0f, 700.0f, -512.0f, 1024.0f},
        {0.0f, 512.0f, 0.0f, 512.0f},
        {10.0f, 20.0f, 0.0f, 512.0f},
        {-1030.0f, -1025.0f, -1536.0f, -1024.0f},
    };
    for (const Across& c : across) {
        const BackgroundRenderer::Span s = BackgroundRenderer::HorizontalSpan(c.left, c.right);
        EXPECT_FLOAT_EQ(s.from, c.from) << c.left;
        EXPECT_FLOAT_EQ(s.to, c.to) << c.left;
        EXPECT_FLOAT_EQ(s.texFrom, c.from / 512.0f) << c.left;
        EXPECT_FLOAT_EQ(s.texTo, c.to / 512.0f) << c.left;
    }
    // Tiled sets repeat every 256 rows down; a band hangs from the surface whatever the view.
    const BackgroundRenderer::Span tiled = BackgroundRenderer::VerticalSpan(true, -300.0f, 10.0f, 999.0f);
    EXPECT_FLOAT_EQ(tiled.from, -512.0f);
    EXPECT_FLOAT_EQ(tiled.to, 256.0f);
    EXPECT_FLOAT_EQ(tiled.texFrom, -2.0f);
    EXPECT_FLOAT_EQ(tiled.texTo, 1.0f);
    const BackgroundRenderer::Span band = BackgroundRenderer::VerticalSpan(false, -300.0f, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(band.from, -108.0f);
    EXPECT_FLOAT_EQ(band.to, 148.0f);
    EXPECT_FLOAT_EQ(band.texFrom, 0.0f);
    EXPECT_FLOAT_EQ(band.texTo, 1.0f);
}

namespace {

// A picture of w x h clear pixels, rows top first.
struct TestPicture {
    int width, height;
    std::vector<std::uint8_t> rgba;
    TestPicture(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    void Row(int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, int step = 1, int first = 0) {
        for (int x = first; x < width; x += step) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    }
};

} // namespace

TEST(BackgroundRendererTest, SkylineAnalysisFindsTheFirstSolidRowsAndTheirColour) {
    TestPicture p(16, 40);
    p.Row(5, 9, 9, 9, 40);                 // faint tops of distant hills: where the skyline starts
    p.Row(7, 255, 255, 255, 255, 4, 1);    // only in columns the analysis does not sample
    for (int y = 10; y < 14; ++y) p.Row(y, 255, 0, 0, 255);
    for (int y = 14; y < 40; ++y) p.Row(y, 0, 0, 255, 255);
    const BackgroundRenderer::Skyline s = BackgroundRenderer::AnalyseSkyline(p.rgba.data(), p.width, p.height);
    EXPECT_TRUE(s.hasFill);
    EXPECT_EQ(s.topRow, 5);
    EXPECT_NEAR(s.fill[0], 0.5f, 1e-5f);  // rows 10 .. 17: four red, four blue
    EXPECT_NEAR(s.fill[1], 0.0f, 1e-5f);
    EXPECT_NEAR(s.fill[2], 0.5f, 1e-5f);
}

TEST(BackgroundRendererTest, SkylineAtTheBottomAveragesTheRowsThereAre) {
    TestPicture p(8, 20);
    p.Row(17, 255, 255, 255, 255);
    p.Row(18, 0, 0, 0, 255);
    p.Row(19, 0, 0, 0, 255);
    const BackgroundRenderer::Skyline s = BackgroundRenderer::AnalyseSkyline(p.rgba.data(), p.width, p.height);
    EXPECT_TRUE(s.hasFill);
    EXPECT_EQ(s.topRow, 17);  // no fainter row above: the solid row itself
    EXPECT_NEAR(s.fill[0], 1.0f / 3.0f, 1e-5f);
}

TEST(BackgroundRendererTest, FarPictureThatNeverGetsSolidHasNoFill) {
    TestPicture p(8, 20);
    for (int y = 4; y < 20; ++y) p.Row(y, 200, 100, 50, 199);
    EXPECT_FALSE(BackgroundRenderer::AnalyseSkyline(p.rgba.data(), p.width, p.height).hasFill);
    // Half the sampled columns solid: an average of 127.5, still no fill.
    TestPicture half(8, 20);
    for (int y = 0; y < 20; ++y) half.Row(y, 1, 1, 1, 255, 8);
    EXPECT_FALSE(BackgroundRenderer::AnalyseSkyline(half.rgba.data(), half.width, half.height).hasFill);
    EXPECT_FALSE(BackgroundRenderer::AnalyseSkyline(nullptr, 8, 20).hasFill);
}
