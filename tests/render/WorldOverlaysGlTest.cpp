// The world overlays on a real GL context: furniture icons from the world pass, the eagle snare,
// arrows, the aim preview's fading dots and the trophy shelf, read back pixel by pixel.
#include "render/WorldRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "tests/support/GlTestContext.h"
#include "tests/world/TestTables.h"
#include "world/World.h"
#include "world/WorldGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Rgb = std::array<int, 3>;

// Every uncovered pixel reads back as this colour, and Over blends each translucent overlay onto
// it.
constexpr Rgb kClear = {13, 13, 20};
constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr float kZoom = 4.0f;  // the view shows world (0, 0) .. (32, 24), four screen pixels a unit

class EmptyGenerator : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk&) override {}
};

class WorldOverlaysGlTest : public GlTestContext {
protected:
    // The context exists before the drawer initializes, and the tables are loaded before any cell
    // is set; the empty generator leaves chunk (0, 0) all air, so only the icons and overlays add
    // colour.
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        TestTables::Load();
        m_World.SetGenerator(std::make_unique<EmptyGenerator>());
        ASSERT_NE(m_World.Chunks().GetOrCreateChunk(0, 0), nullptr);
        ASSERT_TRUE(m_Drawer.Initialize());
        m_Camera.m_X = 16.0f;
        m_Camera.m_Y = 12.0f;
        m_Camera.SetZoom(kZoom);
    }
    // The drawer and the chunks are released while the context they were made in still exists.
    void TearDown() override {
        m_Drawer.Shutdown();
        m_World.Chunks().Clear();
        GlTestContext::TearDown();
    }
    void Clear() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The colour at world point (x, y).
    Rgb At(float x, float y) {
        std::uint8_t p[4] = {};
        // Alignment 1 lets the one-pixel read skip any assumption about row padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const float left = m_Camera.m_X - kWidth / (2.0f * kZoom), top = m_Camera.m_Y - kHeight / (2.0f * kZoom);
        const int sx = static_cast<int>(std::floor((x - left) * kZoom));
        const int sy = static_cast<int>(std::floor((y - top) * kZoom));
        // GL counts rows from the bottom, so screen row 42 is read as row 96 - 1 - 42 = 53.
        glReadPixels(sx, kHeight - 1 - sy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(const Rgb& actual, const Rgb& expected, const char* what, int tolerance = 2) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(actual[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], tolerance)
                << what << " channel " << i;
        }
    }
    // The clear colour with c laid over it at alpha a.
    static Rgb Over(const Rgb& c, double a) {
        Rgb out{};
        for (std::size_t i = 0; i < 3; ++i) out[i] = static_cast<int>(std::lround(kClear[i] * (1.0 - a) + c[i] * a));
        return out;
    }

    World m_World;
    Camera m_Camera;
    WorldRenderer m_Drawer;
};

TEST_F(WorldOverlaysGlTest, TheWorldPassDrawsFurnitureIconsOverTheirAnchors) {
    m_World.SetCell(8, 12, 91);   // bed
    m_World.SetCell(16, 12, 92);  // crafting bench
    m_World.SetCell(24, 12, 90);  // fireplace
    Clear();
    // Default overlays: the icons come from the world pass itself, with no separate overlay call.
    m_Drawer.RenderWorld(m_World, m_Camera, m_Window, WorldViewOverlays{});
    ExpectNear(At(7.5f, 10.5f), {252, 250, 242}, "bed pillow");
    ExpectNear(At(10.5f, 11.5f), {161, 56, 53}, "bed blanket");
    ExpectNear(At(15.5f, 9.5f), {216, 160, 95}, "bench top corner");
    ExpectNear(At(15.5f, 10.5f), {85, 45, 20}, "bench side");
    ExpectNear(At(24.5f, 11.5f), {255, 235, 80}, "fireplace flame");
    ExpectNear(At(24.5f, 10.5f), {255, 165, 0}, "fireplace ember");
    ExpectNear(At(12.5f, 11.5f), kClear, "between the icons");

    // The bed gone from its cell: its icon goes in the same frame.
    m_World.Chunks().FindChunk(0, 0)->SetCell(8, 12, 0);
    // The cell was cleared through the chunk rather than through the world, so the icon
    // disappearing shows that the render pass checks the anchor's cell itself.
    Clear();
    m_Drawer.RenderWorld(m_World, m_Camera, m_Window, WorldViewOverlays{});
    ExpectNear(At(7.5f, 10.5f), kClear, "bed icon gone");
    ExpectNear(At(24.5f, 11.5f), {255, 235, 80}, "fireplace stays");
}

TEST_F(WorldOverlaysGlTest, TheSnareStandsOnItsBaseWithTheBaitBetweenThePosts) {
    Clear();
    // An unplaced snare draws nothing; the placed one is drawn into the same frame with no Clear
    // in between.
    m_Drawer.RenderEagleSnare({16.0f, 12.0f, false}, m_Camera, m_Window);
    ExpectNear(At(16.0f, 12.5f), kClear, "an unplaced snare is not drawn");
    m_Drawer.RenderEagleSnare({16.0f, 12.0f, true}, m_Camera, m_Window);
    // Base and posts are drawn at alpha 0.95, so they are compared against the blend; the bait is
    // opaque.
    ExpectNear(At(14.0f, 12.5f), Over({115, 77, 38}, 0.95), "base");
    ExpectNear(At(13.4f, 10.5f), Over({115, 77, 38}, 0.95), "left post");
    ExpectNear(At(18.6f, 10.5f), Over({115, 77, 38}, 0.95), "right post");
    ExpectNear(At(16.0f, 11.5f), {217, 51, 38}, "bait");
    ExpectNear(At(16.0f, 9.5f), kClear, "above the bait");
}

TEST_F(WorldOverlaysGlTest, ArrowsShowShaftFletchingAndHead) {
    Clear();
    // A zero velocity points the arrow right, so with its tip at x 20 the shaft spans x 15 .. 19
    // and the fletching sits at its tail.
    m_Drawer.RenderProjectiles({{20.0f, 12.0f, 0.0f, 0.0f}}, m_Camera, m_Window);
    ExpectNear(At(20.0f, 12.0f), {242, 209, 64}, "head at the tip");
    ExpectNear(At(17.0f, 12.0f), {140, 97, 46}, "shaft behind it, to the left");
    ExpectNear(At(15.0f, 12.9f), Over({102, 82, 64}, 0.9), "fletching");
    ExpectNear(At(23.0f, 12.0f), kClear, "nothing ahead of a resting arrow");
}

TEST_F(WorldOverlaysGlTest, AimDotsFadeAlongThePath) {
    Clear();
    // The aim line well away from the dots.
    m_Drawer.RenderAimTrajectory({{4.0f, 12.0f}, {12.0f, 12.0f}, {20.0f, 12.0f}}, 2.0f, 2.0f, 30.0f, 2.0f, m_Camera,
                                 m_Window);
    // The three dots take alphas 0.62, 0.38 and 0.18 in path order; the looser tolerance of 3
    // allows for rounding in the blend.
    const Rgb dot = {255, 209, 38};
    ExpectNear(At(4.0f, 12.0f), Over(dot, 0.62), "first dot", 3);
    ExpectNear(At(12.0f, 12.0f), Over(dot, 0.38), "second dot", 3);
    ExpectNear(At(20.0f, 12.0f), Over(dot, 0.18), "third dot", 3);
}

TEST_F(WorldOverlaysGlTest, TheCabinShelfShowsTheTrophiesOfCompletedExpeditions) {
    m_Camera.m_X = 30.0f;  // the view spans x 14 .. 46
    CabinRenderInfo cabin;
    cabin.cabinX = 28.0f;  // trophy 0 at x 14 .. 17, trophy 6 at 44 .. 47, both 13 .. 10 units above
    cabin.cabinY = 24.0f;
    cabin.trophy[0] = cabin.trophy[6] = true;
    Clear();
    m_Drawer.RenderCabinTrophies(cabin, m_Camera, m_Window);
    ExpectNear(At(15.5f, 12.5f), kClear, "nothing while the cabin is not placed");
    cabin.placed = true;
    // Drawn over the unplaced call's frame, so the pixels below come only from the placed cabin.
    m_Drawer.RenderCabinTrophies(cabin, m_Camera, m_Window);
    ExpectNear(At(15.5f, 12.5f), {158, 163, 173}, "Iron Horseshoe");
    // Trophies stand five units apart, so trophy 6 lies 6 * 5 = 30 units right of trophy 0.
    ExpectNear(At(45.5f, 12.5f), {255, 179, 51}, "Guardian Core, 30 units on");
    // Trophy 1's slot, at x 19 .. 22, stays empty because its flag is false.
    ExpectNear(At(20.5f, 12.5f), kClear, "no trophy for an open expedition");
}

} // namespace
