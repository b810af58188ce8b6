// WorldRenderer without a GL context: which chunks a view touches.
#include "render/WorldRenderer.h"

#include "core/Camera.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The range of a 100 x 60 pixel view at zoom 1 centred on (x, y).
ChunkRange View(float x, float y) {
    // A 100 x 60 view at zoom 1 reaches 50 units left and right of the centre and 30 up and down.
    Camera camera;
    camera.m_X = x;
    camera.m_Y = y;
    return WorldRenderer::VisibleChunks(camera, 100, 60);
}

} // namespace

TEST(WorldRendererTest, VisibleChunksIncludeBothEndsOnEitherSideOfZero) {
    struct Case {
        float x, y;
        ChunkRange expected;
        const char* what;
    };
    // For example, centre x 40 puts the left edge at -10, which floors into chunk -1, and centre
    // 462 puts the right edge at exactly 512, which counts chunk 2.
    const Case cases[] = {
        {40.0f, 30.0f, {-1, 0, 0, 0}, "left edge at -10 reaches chunk -1"},
        {462.0f, 30.0f, {1, 2, 0, 0}, "right edge exactly on 512 includes chunk 2"},
        {128.0f, 128.0f, {0, 0, 0, 0}, "inside one chunk"},
        {0.0f, 0.0f, {-1, 0, -1, 0}, "centred on the origin"},
        {-1000.0f, -300.0f, {-5, -4, -2, -2}, "negative coordinates floor downward"},
    };
    for (const Case& c : cases) {
        const ChunkRange r = View(c.x, c.y);
        EXPECT_EQ(r.cx0, c.expected.cx0) << c.what;
        EXPECT_EQ(r.cx1, c.expected.cx1) << c.what;
        EXPECT_EQ(r.cy0, c.expected.cy0) << c.what;
        EXPECT_EQ(r.cy1, c.expected.cy1) << c.what;
    }
}

TEST(WorldRendererTest, ABrokenCameraGivesAFiniteRange) {
    // Infinite, NaN and huge centres must still give an ordered span of bounded width, with no
    // particular chunks required.
    for (const float x : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3e38f, -3e38f}) {
        const ChunkRange r = View(x, 0.0f);
        EXPECT_LE(r.cx0, r.cx1 + 1) << x;
        EXPECT_LE(static_cast<long long>(r.cx1) - r.cx0, 16777215LL) << x;
        EXPECT_GT(r.cx1, -8388608) << x;
        EXPECT_LT(r.cx0, 8388608) << x;
    }
}
