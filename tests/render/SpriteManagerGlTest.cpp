// Destructible sprites on a real GL context: what reaches the screen, faint pixels, worn and dug
// pixels after the upload, and pictures beyond the driver's texture limit.
#include "render/SpriteManager.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "tests/render/SpriteTestFiles.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace SpriteTestFiles;
using Rgb = std::array<int, 3>;

// Background colour as bytes. Draw converts it to floats for glClearColor, and every pixel the
// sprites leave alone must read back as this colour, within ExpectNear's tolerance.
constexpr Rgb kClear = {13, 13, 20};
// One frame at 60 Hz, used as the dt of DamageAt.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr float kZoom = 2.0f;  // the view shows world (0, 0) .. (32, 24), two screen pixels a unit

class SpriteManagerGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        LoadMaterials();
        LogCapture log;
        // The log is captured only around Initialize, so exactly one INFO line announcing it is
        // expected.
        ASSERT_TRUE(m_Sprites.Initialize());
        EXPECT_EQ(log.Count(LogLevel::INFO, "SpriteManager initialized."), 1);
        m_Camera.m_X = 16.0f;
        m_Camera.m_Y = 12.0f;
        // Centring on (16, 12) at zoom 2 makes the 64 x 48 frame span world (0, 0) to (32, 24). At
        // treats world y as growing downward, so world (0, 0) is the top-left corner.
        m_Camera.SetZoom(kZoom);
    }
    void TearDown() override {
        m_Sprites.Clear();  // textures and program go before the context
        GlTestContext::TearDown();
    }

    void Draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Render is also where textures marked dirty get uploaded, which the wear test depends on.
        m_Sprites.Render(m_Camera, m_Window);
    }
    // The colour drawn at the centre of world unit (x, y).
    Rgb At(int x, int y) {
        // A world unit covers a 2 x 2 block of screen pixels. Reading pixel 2x + 1 samples inside
        // that block.
        std::uint8_t p[4] = {};
        // A pack alignment of 1 writes the single RGBA pixel into p with no row padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // glReadPixels counts rows from the bottom, so world y is flipped. For example, y = 0
        // reads GL row 48 - 1 - 1 = 46.
        glReadPixels(x * 2 + 1, kHeight - 1 - (y * 2 + 1), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(const Rgb& actual, const Rgb& expected, const char* what) {
        // A tolerance of 2 per channel absorbs rounding in blending and in the byte conversion.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 2) << what << " channel " << i;
    }

    // Sprite descriptors and pictures are written to this temporary directory.
    TempDir m_Files{"orvane-sprite-gl"};
    SpriteManager m_Sprites;
    Camera m_Camera;
};

TEST_F(SpriteManagerGlTest, OpaqueAndFaintPixelsAreDrawnAndTheFaintestAreNot) {
    // Columns: opaque orange, white at alpha 12, white at alpha 8.
    const std::uint8_t alphas[] = {255, 12, 8};
    // A 3 x 1 wood sprite. The callback gives column 0 opaque orange and columns 1 and 2 white at
    // the alphas above.
    const std::string path = WriteSprite(m_Files.Path(), "strip", Descriptor("strip", "wood"), 3, 1, [&](int x, int) {
        return x == 0 ? TestRgba{200, 100, 50, 255} : TestRgba{255, 255, 255, alphas[x]};
    });
    // The first placement gets index 0. At one unit a pixel, the three columns land on world x 4,
    // 5 and 6, row 3.
    ASSERT_EQ(m_Sprites.Place(path, 4.0f, 3.0f), 0);
    Draw();
    ExpectNear(At(4, 3), {200, 100, 50}, "opaque");
    // Alpha 12 blends a little white over the clear colour: 12/255 of the way.
    const auto faint = [](int c) { return static_cast<int>(c + (255 - c) * 12.0 / 255.0 + 0.5); };
    // Worked for the clear colour: red 13 + 242 * 12 / 255 rounds to 24, green likewise to 24, and
    // blue 20 + 235 * 12 / 255 rounds to 31.
    ExpectNear(At(5, 3), {faint(kClear[0]), faint(kClear[1]), faint(kClear[2])}, "alpha 12");
    // Together with the alpha 12 column, this places the drawing cutoff above alpha 8 and no
    // higher than 12.
    ExpectNear(At(6, 3), kClear, "alpha 8 is discarded");
    ExpectNear(At(7, 3), kClear, "beside the sprite");
    ExpectNear(At(4, 4), kClear, "below the sprite");
}

TEST_F(SpriteManagerGlTest, WornPixelsDarkenAndDugPixelsDisappearAfterTheNextUpload) {
    // Two 4 x 4 opaque oak blocks, one at x 0 and one at x 10, share one descriptor.
    const std::string path = WriteSprite(m_Files.Path(), "block", Descriptor("block", "oak"), 4, 4,
                                         [](int, int) { return TestRgba{200, 100, 50, 255}; });
    ASSERT_EQ(m_Sprites.Place(path, 0.0f, 0.0f), 0);
    ASSERT_EQ(m_Sprites.Place(path, 10.0f, 0.0f), 1);
    // Drawing before any damage shows the blocks first, so the second Draw must pick up the change
    // rather than a first upload.
    Draw();
    // An axe on oak: 90 of 100 points off one pixel, everything off another.
    EXPECT_TRUE(m_Sprites.DamageAt(0.5f, 0.5f, 0.0f, {SpriteToolKind::Axe, 90.0f}, kFrame));
    EXPECT_TRUE(m_Sprites.DamageAt(2.5f, 2.5f, 0.0f, {SpriteToolKind::Axe, 200.0f}, kFrame));
    // DamageAt only marks the texture dirty; the upload is left to the next Render.
    EXPECT_TRUE(m_Sprites.Instance(0).IsTextureDirty());
    Draw();
    EXPECT_FALSE(m_Sprites.Instance(0).IsTextureDirty()) << "uploaded by the render pass";
    ExpectNear(At(0, 0), {40, 20, 10}, "10 % health at 20 % brightness");
    ExpectNear(At(2, 2), kClear, "dug away");
    ExpectNear(At(1, 1), {200, 100, 50}, "untouched");
    ExpectNear(At(10, 0), {200, 100, 50}, "the second placement keeps its pixels");
    ExpectNear(At(12, 2), {200, 100, 50}, "the second placement keeps its pixels");
}

TEST_F(SpriteManagerGlTest, APictureBeyondTheTextureLimitFailsItsPlacement) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    // One pixel wider than GL_MAX_TEXTURE_SIZE allows, so the texture for this picture can't be
    // created.
    const std::string path = WriteSprite(m_Files.Path(), "wide", Descriptor("wide", "wood"), limit + 1, 1,
                                         [](int, int) { return TestRgba{255, 0, 0, 255}; });
    LogCapture log;
    // A failed placement returns -1 and adds no instance.
    EXPECT_EQ(m_Sprites.Place(path, 0.0f, 0.0f), -1);
    EXPECT_EQ(log.Count(LogLevel::ERROR, "exceeds the texture limit"), 1);
    // The count takes no level, so no "placed at" line may appear at any level.
    EXPECT_EQ(log.Count("placed at"), 0) << "never reported as placed";
    EXPECT_EQ(m_Sprites.InstanceCount(), 0);
    Draw();
    ExpectNear(At(0, 0), kClear, "nothing drawn");

    // A picture at the limit is fine.
    const std::string fits = WriteSprite(m_Files.Path(), "fits", Descriptor("fits", "wood"), limit, 1,
                                         [](int, int) { return TestRgba{255, 0, 0, 255}; });
    // Index 0 again, because the rejected picture took no slot.
    EXPECT_EQ(m_Sprites.Place(fits, 0.0f, 0.0f), 0);
    Draw();
    // The picture is limit units wide at one unit a pixel, so it runs far past the view. Its
    // leftmost unit is what shows at (0, 0).
    ExpectNear(At(0, 0), {255, 0, 0}, "the picture at the limit");
}

TEST_F(SpriteManagerGlTest, AfterClearNothingIsDrawn) {
    const std::string path = WriteSprite(m_Files.Path(), "dot", Descriptor("dot", "wood"), 1, 1,
                                         [](int, int) { return TestRgba{0, 255, 0, 255}; });
    ASSERT_EQ(m_Sprites.Place(path, 1.0f, 1.0f), 0);
    Draw();
    ExpectNear(At(1, 1), {0, 255, 0}, "placed");
    // Clear drops every placement and leaves the manager uninitialized. TearDown then calls Clear
    // a second time.
    m_Sprites.Clear();
    EXPECT_FALSE(m_Sprites.IsInitialized());
    // Render on a cleared manager must draw nothing and must not touch what is already on screen.
    Draw();
    ExpectNear(At(1, 1), kClear, "cleared");
}

} // namespace
