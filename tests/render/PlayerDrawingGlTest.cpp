// The player drawer on a real GL context: the sprite from the shipped sheet where the body stands,
// mirrored for facing; the procedural body and its one warning without a sheet; nothing for the
// dead; recompositions only when the frame changes; the held pickaxe; the composed texture
// released with the renderer.
#include "render/WorldRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/HeldSpriteLoader.h"
#include "render/PlayerAnimTiming.h"
#include "tests/render/TestImages.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"
#include "tests/world/TestTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#ifndef GL_CURRENT_PROGRAM
#define GL_CURRENT_PROGRAM 0x8B8D
#endif

namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kClear = {13, 13, 20};
using PfnGlIsTexture = GLboolean(APIENTRYP)(GLuint texture);
bool IsTexture(unsigned texture) {
    static const PfnGlIsTexture isTexture = GlGetProc<PfnGlIsTexture>("glIsTexture");
    return isTexture && isTexture(texture) == GL_TRUE;
}

const std::string kShippedData = std::string(ORVANE_SOURCE_DIR) + "/data";

class PlayerDrawingGlTest : public GlTestContext {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 96;

    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        TestTables::Load();
        PlayerAnimTiming::ResetToDefaults();
        ASSERT_TRUE(m_Renderer3D.Initialize());
        // The body at (20, 10) fills the middle of the view: 6 screen pixels per cell.
        m_Camera.m_X = 20.0f;
        m_Camera.m_Y = 15.0f;
        m_Camera.m_Zoom = 6.0f;
        m_Player.x = 20.0f;
        m_Player.y = 10.0f;
    }
    void TearDown() override {
        m_Renderer3D.Shutdown();
        GlTestContext::TearDown();
    }

    void Draw(float dt = 1.0f / 60.0f) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Renderer3D.RenderPlayer(m_Player, m_Camera, m_Window, dt);
    }
    // The whole screen, row 0 at the top.
    std::vector<Rgb> Screen() {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Rgb> screen(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = &bytes[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4];
                screen[static_cast<std::size_t>(y) * kWidth + x] = {p[0], p[1], p[2]};
            }
        }
        return screen;
    }
    // The bounding box of everything drawn: x0, y0, x1, y1 in screen pixels (inclusive); -1s when none.
    static std::array<int, 4> Drawn(const std::vector<Rgb>& screen) {
        std::array<int, 4> box = {kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (screen[static_cast<std::size_t>(y) * kWidth + x] == kClear) continue;
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
            }
        }
        if (box[2] < 0) return {-1, -1, -1, -1};
        return box;
    }
    static int Count(const std::vector<Rgb>& screen, bool (*match)(const Rgb&)) {
        return static_cast<int>(std::count_if(screen.begin(), screen.end(), match));
    }
    static bool Reddish(const Rgb& c) { return c[0] > 90 && c[1] < c[0] * 0.5 && c[2] < c[0] * 0.5; }
    static bool Bluish(const Rgb& c) { return c[2] > c[0] + 20 && c[2] > c[1]; }

    Camera m_Camera;
    WorldRenderer m_Renderer3D;
    PlayerDrawState m_Player;
    LogCapture m_Log;
};

} // namespace

TEST_F(PlayerDrawingGlTest, TheSpriteStandsOnTheBodysFeetAndMirrorsForFacing) {
    m_Renderer3D.PlayerSheet().SetDataDirectory(kShippedData);
    Draw();
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "player sprite sheet"), 0);
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "PlayerSpriteSheet"), 0);
    ASSERT_TRUE(m_Renderer3D.PlayerSheet().IsLoaded());
    const std::vector<Rgb> right = Screen();
    const std::array<int, 4> box = Drawn(right);
    // The sprite spans x 17.6 .. 22.4 and ends at the feet (y 18): screen x 33.6 .. 62.4, bottom at 66.
    EXPECT_GE(box[0], 33);
    EXPECT_LE(box[2], 63);
    EXPECT_NEAR(box[3], 65, 1);
    EXPECT_LE(box[1], 66 - 50);  // about 28 texels of 1.8 pixels tall
    EXPECT_GT(Count(right, Reddish), 100);
    EXPECT_GT(Count(right, Bluish), 50);

    m_Player.facing = -1;
    Draw();
    const std::vector<Rgb> left = Screen();
    int mismatched = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int mirrored = 2 * 48 - 1 - x;  // the view's centre line is the body's centre x
            if (mirrored < 0 || mirrored >= kWidth) continue;
            mismatched += left[static_cast<std::size_t>(y) * kWidth + x] != right[static_cast<std::size_t>(y) * kWidth + mirrored];
        }
    }
    EXPECT_LT(mismatched, 40);  // the mirror image, up to the rasteriser's edge pixels
    EXPECT_GT(Count(left, Reddish), 100);
}

TEST_F(PlayerDrawingGlTest, WithoutASheetTheProceduralBodyIsDrawnAfterOneWarning) {
    TempDir empty("orvane-no-sheet");
    m_Renderer3D.PlayerSheet().SetDataDirectory(empty.Path().string());
    Draw();
    Draw();
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "WorldRenderer: player sprite sheet failed to load; using legacy procedural body"), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "PlayerSpriteSheet: failed to load"), 1);  // never retried
    const std::vector<Rgb> screen = Screen();
    const std::array<int, 4> box = Drawn(screen);
    // The 4 x 8 body: x 18 .. 22, y 10 .. 18 (breathing still at idle time 0).
    EXPECT_EQ(box[0], 36);
    EXPECT_EQ(box[2], 59);
    EXPECT_EQ(box[1], 18);
    EXPECT_EQ(box[3], 65);
    EXPECT_GT(Count(screen, Reddish), 6 * 6 * 6);  // the shirt pixels
}

TEST_F(PlayerDrawingGlTest, TheDeadAreNotDrawnAndTheStateIsLeftClean) {
    m_Renderer3D.PlayerSheet().SetDataDirectory(kShippedData);
    m_Player.dead = true;
    m_Player.heldItem = 128;
    m_Player.gear.gliding = true;
    Draw();
    EXPECT_EQ(Drawn(Screen())[0], -1);
    EXPECT_EQ(m_Renderer3D.LastPlayerDrawCalls(), 0);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    m_Player.dead = false;
    Draw();
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(PlayerDrawingGlTest, StandingRecomposesOnlyWhenTheIdleFrameChanges) {
    m_Renderer3D.PlayerSheet().SetDataDirectory(kShippedData);
    PlayerAnimTiming::Load((kShippedData + "/player_anim.json").c_str());
    for (int frame = 0; frame < 120; ++frame) {
        Draw(1.0f / 60.0f);
        m_Player.idleTime += 1.0f / 60.0f;
    }
    // Two seconds of idle at 8 units per second over holds of 5 and 3: four frame changes, and the
    // first composition.
    const std::uint64_t composed = m_Renderer3D.PlayerSheet().ComposeCount();
    EXPECT_GE(composed, 4u);
    EXPECT_LE(composed, 6u);
    EXPECT_FALSE(m_Renderer3D.PlayerSheet().ComposedFrame().IsDirty());  // uploaded
}

TEST_F(PlayerDrawingGlTest, ThePickaxeIsHeldAndTheComposedTextureGoesWithTheRenderer) {
    m_Renderer3D.PlayerSheet().SetDataDirectory(kShippedData);
    HeldSpriteLoader::LoadOne(kShippedData, 128);
    m_Player.aimX = 21.5f + 4.0f;  // the grip 3 units right of the hand, at screen x 75
    m_Player.aimY = 12.5f;
    m_Player.heldItem = 128;
    m_Player.heldIsTool = true;
    m_Player.toolId = 3;
    m_Player.toolType = 1;
    Draw();
    const std::array<int, 4> box = Drawn(Screen());
    EXPECT_GE(box[2], 90);  // the pickaxe reaches well right of the body
    EXPECT_GT(m_Renderer3D.LastPlayerDrawCalls(), 1 + 60);  // the sprite and one draw per held pixel

    const unsigned texture = m_Renderer3D.PlayerSheet().ComposedFrame().GetTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_TRUE(IsTexture(texture));
    m_Renderer3D.Shutdown();
    EXPECT_EQ(m_Renderer3D.PlayerSheet().ComposedFrame().GetTexture(), 0u);
    EXPECT_FALSE(IsTexture(texture));
    EXPECT_TRUE(m_Renderer3D.PlayerSheet().IsLoaded());  // the pixels stay until the renderer goes
    ASSERT_TRUE(m_Renderer3D.Initialize());
    Draw();  // and the frame comes back with a texture of its own
    EXPECT_NE(m_Renderer3D.PlayerSheet().ComposedFrame().GetTexture(), 0u);
}

TEST_F(PlayerDrawingGlTest, TheWorstCaseDrawsEveryPieceAroundTheProceduralBody) {
    TempDir empty("orvane-no-sheet");
    m_Renderer3D.PlayerSheet().SetDataDirectory(empty.Path().string());
    m_Player.gear.gliding = m_Player.gear.sledding = m_Player.gear.jetpackOn = m_Player.gear.inRocket = true;
    m_Player.gear.sledSpeed = 300.0f;
    m_Player.gear.jetpackThrust = 1.0f;
    m_Player.gear.rocketThrust = 1.0f;
    m_Player.heldItem = 250;  // a tool without a held sprite
    m_Player.heldIsTool = true;
    m_Player.toolId = 3;
    m_Player.swing = 1.0f;
    m_Player.aimX = 40.0f;
    m_Player.aimY = 5.0f;
    Draw();
    // glider 22, body 20, sled 18, jetpack 17, rocket 37, then the tool's 2 + 5 + 4 strokes and a sparkle.
    EXPECT_EQ(m_Renderer3D.LastPlayerDrawCalls(), 22 + 20 + 18 + 17 + 37 + 11 + 2);
}

// A slime sheet of two 4 x 3 frames per row: red 40 + the sheet column, green 80 + the row; row 2
// empty.
class CreatureSpriteDrawingGlTest : public PlayerDrawingGlTest {
protected:
    void SetUp() override {
        PlayerDrawingGlTest::SetUp();
        WriteTextFile("data/sprites/enemies/_manifest.json", R"({"slime": {"cellW": 4, "cellH": 3, "moveFps": 8}})");
        WriteTestPng("data/sprites/enemies/slime.png", 8, 12, [](int x, int y) {
            if (y / 3 == 2) return TestRgba{};
            return TestRgba{static_cast<std::uint8_t>(40 + x), static_cast<std::uint8_t>(80 + y / 3), 200, 255};
        });
        ASSERT_TRUE(m_Renderer3D.CreatureSheets().Load());
        m_Camera.BuildViewProjection(m_ViewProj, kWidth, kHeight);
    }
    // Draws the slime at (20, 15), scale 2: x 16 .. 24, y 12 .. 18, screen x 24 .. 72, y 30 .. 66.
    std::vector<Rgb> DrawSlime(int row, float time, int facing, float flash = 0.0f) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Renderer3D.DrawCreatureSprite(CreatureSpriteId::Slime, row, time, 8.0f, facing, 20.0f, 15.0f, 4.0f, 3.0f,
                                        2.0f, m_ViewProj, flash, 1.0f, 1.0f, 1.0f);
        return Screen();
    }
    static Rgb At(const std::vector<Rgb>& screen, int x, int y) { return screen[static_cast<std::size_t>(y) * kWidth + x]; }
    float m_ViewProj[16] = {};
};

TEST_F(CreatureSpriteDrawingGlTest, AFrameIsCentredScaledAboutItsFeetAndMirrored) {
    std::vector<Rgb> screen = DrawSlime(0, 0.0f, 1);
    EXPECT_EQ(Drawn(screen), (std::array<int, 4>{24, 30, 71, 65}));
    EXPECT_EQ(At(screen, 25, 40), (Rgb{40, 80, 200}));
    EXPECT_EQ(At(screen, 70, 40), (Rgb{43, 80, 200}));
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);

    screen = DrawSlime(0, 0.0f, -1);  // the same span, its columns reversed
    EXPECT_EQ(Drawn(screen), (std::array<int, 4>{24, 30, 71, 65}));
    EXPECT_EQ(At(screen, 25, 40), (Rgb{43, 80, 200}));
    screen = DrawSlime(0, 0.0f, 0);  // facing 0 is not mirrored
    EXPECT_EQ(At(screen, 25, 40), (Rgb{40, 80, 200}));

    EXPECT_EQ(At(DrawSlime(1, 0.13f, 1), 25, 40), (Rgb{44, 81, 200}));    // frame 1 of row 1
    EXPECT_EQ(At(DrawSlime(0, -0.2f, 1), 25, 40), (Rgb{44, 80, 200}));    // -1.6 -> -1: the last frame
    EXPECT_EQ(At(DrawSlime(2, 0.0f, 1), 25, 40), (Rgb{40, 80, 200}));     // an empty row draws row 0
    const Rgb flashed = At(DrawSlime(0, 0.0f, 1, 1.5f), 25, 40);           // clamped to a full flash
    EXPECT_NEAR(flashed[0], 40 + (255 - 40) * 0.85, 2);
    EXPECT_NEAR(flashed[2], 200 + (255 - 200) * 0.85, 2);
    EXPECT_EQ(At(DrawSlime(0, 0.0f, 1, -0.2f), 25, 40), (Rgb{40, 80, 200}));
}

TEST_F(CreatureSpriteDrawingGlTest, AKindWithoutASheetDrawsNothingAndBindsNothing) {
    glUseProgram(0);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_Renderer3D.DrawCreatureSprite(CreatureSpriteId::Bat, 0, 0.0f, 8.0f, 1, 20.0f, 15.0f, 4.0f, 3.0f, 2.0f, m_ViewProj,
                                    0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Drawn(Screen())[0], -1);
}

// A sheet whose cells are flat greys (20 + 10 x cell), so the screen tells which cell was drawn.
TEST_F(PlayerDrawingGlTest, AnimationsWithoutAStripShowTheirSheetCellAndWithOneTheStrip) {
    TempDir data("orvane-cells");
    WriteTestPng(data.Path() / "sprites" / "player_sheet.png", 128, 128, [](int x, int y) {
        const int cell = (y / 32) * 8 + x / 16;
        const auto grey = static_cast<std::uint8_t>(20 + 10 * cell);
        return cell < 16 ? TestRgba{grey, grey, grey, 255} : TestRgba{};
    });
    struct Case {
        const char* what;
        void (*set)(PlayerDrawState&);
        int grey;
    };
    const Case cases[] = {
        {"idle, first half", [](PlayerDrawState&) {}, 20},
        {"idle, second half", [](PlayerDrawState& p) { p.idleTime = 1.0f; }, 30},
        {"walking", [](PlayerDrawState& p) { p.vx = 30.0f; p.walkPhase = 3.5f / 90.0f; }, 20 + 10 * 5},
        {"hurt", [](PlayerDrawState& p) { p.hurtFlash = 0.2f; }, 160},
        {"swimming", [](PlayerDrawState& p) { p.swimming = true; }, 170},
        {"falling", [](PlayerDrawState& p) { p.airTime = 1.0f; p.vy = 40.0f; }, 110},
    };
    const auto centre = [&](const std::vector<Rgb>& screen) { return screen[static_cast<std::size_t>(40) * kWidth + 48]; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldRenderer renderer;
        renderer.PlayerSheet().SetDataDirectory(data.Path().string());
        ASSERT_TRUE(renderer.Initialize());
        PlayerDrawState p = m_Player;
        c.set(p);
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.RenderPlayer(p, m_Camera, m_Window, 1.0f / 60.0f);
        EXPECT_EQ(centre(Screen()), (Rgb{c.grey, c.grey, c.grey}));
        renderer.Shutdown();
    }
    // With a hurt strip the strip is drawn instead of cell 14.
    WriteTestPng(data.Path() / "sprites" / "Sprite-Hurt.png", 32, 32, [](int x, int) {
        const auto grey = static_cast<std::uint8_t>(x < 16 ? 200 : 210);
        return TestRgba{grey, grey, grey, 255};
    });
    WorldRenderer renderer;
    renderer.PlayerSheet().SetDataDirectory(data.Path().string());
    ASSERT_TRUE(renderer.Initialize());
    PlayerDrawState p = m_Player;
    p.hurtFlash = 0.3f;
    renderer.RenderPlayer(p, m_Camera, m_Window, 1.0f / 60.0f);
    EXPECT_EQ(centre(Screen()), (Rgb{200, 200, 200}));
    renderer.Shutdown();
}
