// The player drawer's shapes as rectangle and stroke lists, without a window: shaded rectangles and
// their jitter clamps, the procedural body, the four gear overlays and the held item's geometry.
#include "render/HeldItemShapes.h"
#include "render/HeldSpriteLoader.h"
#include "render/PlayerProceduralBody.h"
#include "render/PlayerVehicleOverlays.h"
#include "render/WorldRenderer.h"

#include "tests/render/TestImages.h"
#include "tests/support/TempDir.h"
#include "world/MaterialDatabase.h"
#include "world/ShadeJitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kEps = 1e-4f;

float Width(const ColoredRect& r) { return r.x1 - r.x0; }
float Height(const ColoredRect& r) { return r.y1 - r.y0; }

TEST(ShadedRectTest, JitterComesFromTheCellUnderTheTopLeftCornerAndClamps) {
    std::vector<ColoredRect> rects;
    WorldRenderer::AddShadedRect(rects, 0.0f, 0.0f, 2.0f, 3.0f, 0.5f, 0.5f, 0.5f, 1.0f);
    WorldRenderer::AddShadedRect(rects, 0.9f, 0.9f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f);
    WorldRenderer::AddShadedRect(rects, -0.5f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_FLOAT_EQ(rects[0].r, rects[1].r);  // same cell (0, 0)
    EXPECT_FLOAT_EQ(rects[2].r, std::clamp(ShadeJitter(-1, 0) * 0.08f + 1.0f, 0.0f, 2.0f) * 0.5f);
    EXPECT_FLOAT_EQ(rects[0].r, (ShadeJitter(0, 0) * 0.08f + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(rects[0].x0, 0.0f);
    EXPECT_FLOAT_EQ(rects[0].x1, 2.0f);
    EXPECT_FLOAT_EQ(rects[0].y0, 0.0f);
    EXPECT_FLOAT_EQ(rects[0].y1, 3.0f);

    // Find cells that brighten and darken, then check the clamps and that alpha is never jittered.
    int up = -1, down = -1;
    for (int x = 0; x < 64; ++x) {
        if (up < 0 && ShadeJitter(x, 7) > 0.5f) up = x;
        if (down < 0 && ShadeJitter(x, 7) < -0.5f) down = x;
    }
    ASSERT_GE(up, 0);
    ASSERT_GE(down, 0);
    rects.clear();
    WorldRenderer::AddShadedRectStrong(rects, static_cast<float>(up), 7.0f, 1, 1, 1.0f, 0.0f, 0.5f, 1.0f);
    WorldRenderer::AddShadedRectJitter(rects, static_cast<float>(down), 7.0f, 1, 1, 0.0f, 1.0f, 1.0f, 0.4f, 5.0f);
    WorldRenderer::AddShadedRectFade(rects, static_cast<float>(up), 7.0f, 1, 1, 0.5f, 0.5f, 0.5f, 0.8f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(rects[0].r, 1.0f);
    EXPECT_FLOAT_EQ(rects[0].g, 0.0f);
    EXPECT_FLOAT_EQ(rects[0].b, (ShadeJitter(up, 7) * 0.10f + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(rects[0].a, 1.0f);
    EXPECT_FLOAT_EQ(rects[1].g, 0.0f);  // jitter 5 darkens past zero: clamped
    EXPECT_FLOAT_EQ(rects[1].a, 0.4f);
    EXPECT_FLOAT_EQ(rects[2].r, 0.5f);  // no jitter
    EXPECT_FLOAT_EQ(rects[2].a, 0.4f);  // a x alpha factor

    rects.clear();
    WorldRenderer::AddPixelRect(rects, 3.5f, -2.0f, 2.0f, 0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(rects[0].x1, 4.5f);
    EXPECT_FLOAT_EQ(rects[0].y1, -1.0f);
    EXPECT_FLOAT_EQ(rects[0].r, 2.0f);  // pixels are not clamped
}

// A body standing still at (20, 10), facing right, no breathing (idle time 0).
PlayerDrawState Standing() {
    PlayerDrawState p;
    p.x = 20.0f;
    p.y = 10.0f;
    return p;
}

// The unjittered colour of a body pixel is recovered by undoing the grain of its cell.
float Unjittered(const ColoredRect& r, float channel, float jitter) {
    return channel / (ShadeJitter(static_cast<int>(std::floor(r.x0)), static_cast<int>(std::floor(r.y0))) * jitter + 1.0f);
}

TEST(ProceduralBodyTest, TwentyPixelsInOrderMirroredForFacing) {
    PlayerDrawState p = Standing();
    std::vector<ColoredRect> right;
    AppendProceduralPlayerBody(p, MakePlayerPassContext(p), right);
    ASSERT_EQ(right.size(), 20u);
    // Hair, face, the eye at column 2 of row 1, arms at 0 and 3 of row 2, the toe at 2.8 of row 7.
    EXPECT_FLOAT_EQ(right[0].x0, 19.0f);
    EXPECT_FLOAT_EQ(right[0].y0, 10.0f);
    EXPECT_FLOAT_EQ(right[4].x0, 20.0f);
    EXPECT_FLOAT_EQ(right[4].y0, 11.0f);
    EXPECT_FLOAT_EQ(right[4].r, 0.07f);
    EXPECT_FLOAT_EQ(right[11].x0, 18.0f);
    EXPECT_FLOAT_EQ(right[12].x0, 21.0f);
    EXPECT_NEAR(right[19].x0, 18.0f + 2.8f, kEps);
    EXPECT_FLOAT_EQ(right[19].y0, 17.0f);
    for (const ColoredRect& r : right) {
        EXPECT_FLOAT_EQ(Width(r), 1.0f);
        EXPECT_FLOAT_EQ(Height(r), 1.0f);
        EXPECT_FLOAT_EQ(r.a, 1.0f);
    }
    EXPECT_NEAR(Unjittered(right[0], right[0].r, 0.08f), 0.36f, kEps);

    p.facing = -1;
    std::vector<ColoredRect> left;
    AppendProceduralPlayerBody(p, MakePlayerPassContext(p), left);
    ASSERT_EQ(left.size(), 20u);
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_NEAR(left[i].x0 - 18.0f, 3.0f - (right[i].x0 - 18.0f), kEps) << i;  // eye and toe on the left
        EXPECT_FLOAT_EQ(left[i].y0, right[i].y0);
    }
}

TEST(ProceduralBodyTest, LegsStrideArmsSwingAndTheBlinkFades) {
    PlayerDrawState p = Standing();
    p.walking = true;
    p.walkPhase = std::numbers::pi_v<float> / 18.0f;  // sin(9 x phase) = 1: the widest stride, top of the bob
    std::vector<ColoredRect> rects;
    const PlayerPassContext pass = MakePlayerPassContext(p);
    EXPECT_NEAR(pass.armSwing, 1.3f, kEps);
    EXPECT_NEAR(pass.y0, 9.0f, kEps);
    AppendProceduralPlayerBody(p, pass, rects);
    EXPECT_NEAR(rects[13].x0, 18.0f, kEps);  // left leg: 1 - 1.3 clamps to column 0
    EXPECT_NEAR(rects[15].x0, 21.0f, kEps);  // right leg: 2 + 1.3 clamps to 3
    EXPECT_NEAR(rects[19].x0, 21.0f, kEps);  // the toe: min(3 + 0.8, 3)

    p = Standing();
    p.invulnerable = 1.0f;  // sin(50) < 0: the dark half of the blink
    rects.clear();
    AppendProceduralPlayerBody(p, MakePlayerPassContext(p), rects);
    for (const ColoredRect& r : rects) EXPECT_FLOAT_EQ(r.a, 0.25f);
    p.invulnerable = 0.03f;  // sin(1.5) > 0
    EXPECT_FLOAT_EQ(MakePlayerPassContext(p).alpha, 1.0f);
}

TEST(ProceduralBodyTest, WornPiecesTakeTheirMaterialColourAndTheShirtWarms) {
    constexpr std::uint8_t kHelmet = 203;
    const Material saved = MaterialDatabase::Get(kHelmet);
    MaterialDatabase::Get(kHelmet).color = 0xFF336699u;  // (0x99, 0x66, 0x33)
    MaterialDatabase::Get(kHelmet).colorNoise = 0.0f;
    PlayerDrawState p = Standing();
    p.helmet = kHelmet;
    p.body = kHelmet;
    p.swing = 1.0f;
    std::vector<ColoredRect> rects;
    AppendProceduralPlayerBody(p, MakePlayerPassContext(p), rects);
    MaterialDatabase::Get(kHelmet) = saved;
    EXPECT_FLOAT_EQ(rects[0].r, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(rects[0].g, 0x66 / 255.0f);
    // Without grain the colour is used as it is; the GL clamps what leaves 0 .. 1.
    EXPECT_FLOAT_EQ(rects[5].r, 0x99 / 255.0f + 0.55f);
    EXPECT_FLOAT_EQ(rects[5].b, 0x33 / 255.0f - 0.44f);
    EXPECT_FLOAT_EQ(rects[11].r, (0x99 / 255.0f + 0.55f) * 0.8f);  // the arms, in shade
}

TEST(GearOverlayTest, TheGliderShowsItsWearAndSitsBehindThePlayer) {
    PlayerDrawState p = Standing();
    const PlayerPassContext pass = MakePlayerPassContext(p);
    struct Case {
        float life;
        float r, g, b;
    };
    // Half worn is the fresh branch at its start: yellow (0.9, 0.85, 0.1).
    for (const Case c : {Case{0.5f, 0.9f, 0.85f, 0.1f}, Case{0.4999f, 0.9f, 0.85f, 0.05f}, Case{1.2f, 0.05f, 0.85f, 0.8f}, Case{0.0f, 0.95f, 0.25f, 0.05f}}) {
        SCOPED_TRACE(c.life);
        p.gear.gliderLife = c.life;
        std::vector<ColoredRect> rects;
        PlayerVehicleOverlays::AppendGlider(p, pass, rects);
        ASSERT_EQ(rects.size(), 9u + 4u + 5u + 4u);
        // idle time 0: the pulse is 0.55 exactly.
        EXPECT_NEAR(rects[0].r, c.r * 0.55f, kEps);
        EXPECT_NEAR(rects[0].g, c.g * 0.55f, kEps);
        EXPECT_NEAR(rects[0].b, c.b * 0.55f, kEps);
        EXPECT_NEAR(rects[13].r, 0.45f * c.r, kEps);  // the mast, dark
    }
    std::vector<ColoredRect> right;
    PlayerVehicleOverlays::AppendGlider(p, pass, right);
    EXPECT_FLOAT_EQ(right[13].x0, pass.x0 - 1.5f);
    EXPECT_LT(right[0].x0, right[13].x0);  // the canopy lies behind the mast
    p.facing = -1;
    std::vector<ColoredRect> left;
    PlayerVehicleOverlays::AppendGlider(p, MakePlayerPassContext(p), left);
    EXPECT_FLOAT_EQ(left[13].x0, pass.x0 + 3.5f);
    EXPECT_GT(left[0].x0, left[13].x0);
}

TEST(GearOverlayTest, SledJetpackAndRocketFlamesFollowTheirThrust) {
    PlayerDrawState p = Standing();
    const PlayerPassContext pass = MakePlayerPassContext(p);
    std::vector<ColoredRect> rects;
    PlayerVehicleOverlays::AppendSled(p, pass, rects);
    ASSERT_EQ(rects.size(), 6u + 2u + 4u + 2u + 1u + 1u);  // standing: one pilot glow
    EXPECT_FLOAT_EQ(rects.back().r, 0.9f);
    EXPECT_FLOAT_EQ(rects.back().a, 0.25f);
    p.gear.sledSpeed = -400.0f;
    for (const float phase : {0.0f, 0.3f, 1.7f}) {
        p.walkPhase = phase;
        rects.clear();
        PlayerVehicleOverlays::AppendSled(p, pass, rects);
        ASSERT_EQ(rects.size(), 6u + 2u + 4u + 2u + 1u + 3u);
        const float length = Width(rects[15]);
        EXPECT_GE(length, 6.0f * 0.4f - kEps);
        EXPECT_LE(length, 6.0f + kEps);
        EXPECT_FLOAT_EQ(rects[15].x1, pass.x0 - 3.0f);  // behind the player, ending at the nozzle
    }

    for (const auto& [thrust, flames] : {std::pair{0.04f, false}, std::pair{0.05f, true}}) {
        p.gear.jetpackThrust = thrust;
        rects.clear();
        PlayerVehicleOverlays::AppendJetpack(p, pass, rects);
        EXPECT_EQ(rects.size(), 8u + 1u + 2u + (flames ? 6u : 2u)) << thrust;
    }

    p.gear.rocketThrust = 1.0f;
    rects.clear();
    PlayerVehicleOverlays::AppendRocket(p, pass, rects);
    ASSERT_EQ(rects.size(), 24u + 2u + 6u + 1u + 4u);
    for (std::size_t i = rects.size() - 4; i < rects.size(); ++i) {
        EXPECT_FLOAT_EQ(rects[i].y0, pass.y0 + 1.5f);
        EXPECT_GE(Height(rects[i]), 9.0f * 0.2f - kEps);
        EXPECT_LE(Height(rects[i]), 9.0f + kEps);
    }
    EXPECT_LT(Width(rects[rects.size() - 4]), Width(rects.back()));  // the bright core first, the wide glow last
}

// Held items: a 16 x 16 icon of a vertical bar over columns 6 .. 9 loaded for item 131.
class HeldItemTest : public ::testing::Test {
protected:
    static constexpr std::uint8_t kSpriteItem = 131;
    void SetUp() override {
        WriteTestPng(m_Dir.Path() / "icons" / "131.png", 16, 16, [](int x, int) {
            return x >= 6 && x <= 9 ? TestRgba{200, 100, 50, 255} : TestRgba{};
        });
        HeldSpriteLoader::LoadOne(m_Dir.Path().string(), kSpriteItem);
        ASSERT_NE(HeldSpriteLoader::GetSprite(kSpriteItem), nullptr);
    }
    TempDir m_Dir{"orvane-held"};
};

// A player at (20, 10) facing right, aiming dx to the right of its hand at (21.5, 12.5).
PlayerDrawState Aiming(float dx, std::uint8_t item, std::uint8_t tool) {
    PlayerDrawState p = Standing();
    p.aimX = 21.5f + dx;
    p.aimY = 12.5f;
    p.heldItem = item;
    p.toolId = tool;
    p.heldIsTool = tool != 0;
    return p;
}

TEST_F(HeldItemTest, ASpriteIsGrippedAtTheHandAndTurnedOntoTheAim) {
    HeldItemDrawing drawing;
    HeldItemShapes::Build(Aiming(10.0f, kSpriteItem, 0), 1.0f, drawing);  // a sprite draws whatever the tool id
    ASSERT_EQ(drawing.squares.size(), 64u);
    EXPECT_TRUE(drawing.strokes.empty());
    // The grip pixel (px 0, py 0): 7.5 units right of the hand; squares 0.68 wide.
    const auto grip = std::find_if(drawing.squares.begin(), drawing.squares.end(), [](const ColoredRect& r) {
        return std::fabs((r.x0 + r.x1) / 2 - 29.0f) < 0.05f && std::fabs((r.y0 + r.y1) / 2 - 12.5f) < 0.05f;
    });
    ASSERT_NE(grip, drawing.squares.end());
    EXPECT_NEAR(Width(*grip), 0.68f, kEps);
    // The bar, drawn upright, now points along the aim: it spans about 15 x 0.4 units to the right.
    float minX = 1e9f, maxX = -1e9f;
    for (const ColoredRect& r : drawing.squares) {
        minX = std::min(minX, (r.x0 + r.x1) / 2);
        maxX = std::max(maxX, (r.x0 + r.x1) / 2);
    }
    EXPECT_NEAR(maxX - minX, 15.0f * 0.4f, 0.1f);
    EXPECT_GT(minX, 28.5f);
    EXPECT_NEAR(drawing.squares[0].r, 200.0f / 255.0f, kEps);

    HeldItemShapes::Build(Aiming(30.0f, kSpriteItem, 0), 0.25f, drawing);  // 0.75 x 30 > 14
    EXPECT_FLOAT_EQ(drawing.squares[0].a, 0.25f);
    const auto farGrip = std::find_if(drawing.squares.begin(), drawing.squares.end(), [](const ColoredRect& r) {
        return std::fabs((r.x0 + r.x1) / 2 - 35.5f) < 0.05f && std::fabs((r.y0 + r.y1) / 2 - 12.5f) < 0.05f;
    });
    EXPECT_NE(farGrip, drawing.squares.end());
}

TEST_F(HeldItemTest, AnAimOnTheHandPointsAlongPlusX) {
    PlayerDrawState p = Aiming(0.0f, kSpriteItem, 0);
    const HeldItemShapes::Aim aim = HeldItemShapes::AimFromHand(p);
    EXPECT_FLOAT_EQ(aim.ux, 1.0f);
    EXPECT_FLOAT_EQ(aim.uy, 0.0f);
    EXPECT_FLOAT_EQ(aim.len, 0.001f);
    HeldItemDrawing drawing;
    HeldItemShapes::Build(p, 1.0f, drawing);
    ASSERT_EQ(drawing.squares.size(), 64u);
    float minX = 1e9f, maxX = -1e9f;
    for (const ColoredRect& r : drawing.squares) {
        ASSERT_TRUE(std::isfinite(r.x0) && std::isfinite(r.y0));
        minX = std::min(minX, r.x0);
        maxX = std::max(maxX, r.x1);
    }
    EXPECT_GT(maxX - minX, 5.0f);  // laid out along +x, not collapsed onto one point
}

TEST(HeldToolTest, SwingMotionByToolKind) {
    const HeldItemShapes::SwingMotion pick = HeldItemShapes::Motion(1, 1.0f, std::numbers::pi_v<float> / 28.0f);
    EXPECT_NEAR(pick.angle, 0.55f, kEps);
    EXPECT_NEAR(pick.reach, 1.6f, kEps);
    const HeldItemShapes::SwingMotion shovel = HeldItemShapes::Motion(0, 0.5f, 0.0f);
    EXPECT_NEAR(shovel.reach, 0.5f * 3.0f * 0.5f, kEps);
    const HeldItemShapes::SwingMotion idle = HeldItemShapes::Motion(2, 0.01f, 0.1f);
    EXPECT_EQ(idle.angle, 0.0f);
    EXPECT_EQ(idle.reach, 0.0f);
    EXPECT_EQ(HeldItemShapes::Motion(4, 1.0f, 0.2f).reach, 0.0f);
}

TEST(HeldToolTest, AToolWithoutASpriteIsDrawnFromItsTableRow) {
    HeldItemDrawing drawing;
    // Tool 9 has no row of its own: black handle and head; a bar head (fill and outline).
    HeldItemShapes::Build(Aiming(10.0f, 200, 9), 1.0f, drawing);
    ASSERT_EQ(drawing.strokes.size(), 2u + 5u + 2u);
    EXPECT_EQ(drawing.strokes[2].r, 0.0f);
    EXPECT_EQ(drawing.strokes[7].kind, HeldStroke::Kind::Triangles);
    EXPECT_EQ(drawing.strokes[7].r, 0.0f);
    EXPECT_EQ(drawing.strokes[8].pointCount, 3);
    // The tip at 0.7 x 10 = 7 units from the hand.
    const HeldStroke& arm = drawing.strokes[0];
    EXPECT_FLOAT_EQ(arm.points[2], 21.5f + 3.5f);

    // Aim 2 units away: R = 1.4, the dashes run from the fist back toward the tip.
    HeldItemShapes::Build(Aiming(2.0f, 200, 3), 1.0f, drawing);
    EXPECT_EQ(drawing.strokes.size(), 2u + 5u + 4u);  // spike: three lines and the white point
    EXPECT_GT(drawing.strokes[2].points[0], drawing.strokes[6].points[2]);
    EXPECT_NEAR(drawing.strokes[7].points[0], 21.5f + 1.4f, kEps);

    // Not a tool and no sprite: nothing; no tool id: nothing.
    PlayerDrawState food = Aiming(10.0f, 200, 3);
    food.heldIsTool = false;
    HeldItemShapes::Build(food, 1.0f, drawing);
    EXPECT_TRUE(drawing.strokes.empty());
    HeldItemShapes::Build(Aiming(10.0f, 200, 0), 1.0f, drawing);
    EXPECT_TRUE(drawing.strokes.empty());
}

TEST(HeldToolTest, ASparkleShowsOnlyAboveATenthOfASwing) {
    HeldItemDrawing drawing;
    PlayerDrawState p = Aiming(10.0f, 200, 5);  // blade
    p.swing = 0.1f;
    HeldItemShapes::Build(p, 1.0f, drawing);
    EXPECT_EQ(drawing.strokes.size(), 2u + 5u + 2u);
    p.swing = 0.11f;
    HeldItemShapes::Build(p, 1.0f, drawing);
    ASSERT_EQ(drawing.strokes.size(), 2u + 5u + 2u + 2u);
    const HeldStroke& across = drawing.strokes[9];
    EXPECT_NEAR((across.points[2] - across.points[0]) / 2.0f, 1.83f, kEps);
    EXPECT_NEAR(across.a, 0.9f * 0.11f, kEps);
    EXPECT_NEAR(drawing.strokes[7].r, 0.7f + 0.4f * 0.11f, kEps);  // the head brightens with the swing
}

} // namespace
