// PostProcessSystem on the GPU, in a 64 x 48 window: what is drawn between BeginFrame and EndFrame
// arrives on the screen graded (checked against the same arithmetic done here), a bright spot
// glows into its neighbours, framebuffer failures are reported once and end the system at the
// 120th, a new size rebuilds the images, and no pass leaves a GL error behind.
#include "render/PostProcessSystem.h"

#include "core/GlApi.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#ifndef GL_FRAMEBUFFER_BINDING
#define GL_FRAMEBUFFER_BINDING 0x8CA6
#endif
#ifndef GL_TEXTURE_WIDTH
#define GL_TEXTURE_WIDTH 0x1000
#endif
#ifndef GL_TEXTURE_HEIGHT
#define GL_TEXTURE_HEIGHT 0x1001
#endif
#ifndef GL_SCISSOR_TEST
#define GL_SCISSOR_TEST 0x0C11
#endif

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

using PfnGlIsName = GLboolean(APIENTRYP)(GLuint name);
using PfnGlGetTexLevelParameteriv = void(APIENTRYP)(GLenum target, GLint level, GLenum pname, GLint* params);

using Rgb = std::array<float, 3>;

float Luma(const Rgb& c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The composite of one pixel of a flat picture (no bloom, sharpen without effect on a flat image).
Rgb ExpectedFlat(const Rgb& scene, const PostProcessSystem::CompositeUniforms& u, int px, int py) {
    Rgb col;
    for (int i = 0; i < 3; ++i) col[i] = (scene[i] - 0.5f) * u.contrast + 0.5f + u.brightness;
    const float l = Luma(col);
    for (int i = 0; i < 3; ++i) col[i] = l + (col[i] - l) * u.saturation;
    col[0] += u.warmth;
    col[1] += 0.35f * u.warmth;
    col[2] -= u.warmth;
    const float uvX = (static_cast<float>(px) + 0.5f) / kWidth;
    const float uvY = (static_cast<float>(py) + 0.5f) / kHeight;
    const float d = std::hypot(uvX - 0.5f, uvY - 0.5f) * 1.41421356f;
    const float vignette = 1.0f - u.vignetteStrength * SmoothStep(u.vignetteRadius, 1.0f, d);
    for (float& c : col) c = std::clamp(c * vignette, 0.0f, 1.0f);
    return col;
}

class PostProcessSystemGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        ASSERT_TRUE(m_Post.Initialize());
    }
    void TearDown() override {
        m_Post.Shutdown();
        GlTestContext::TearDown();
    }

    // Makes the live grade the biome-0 preset at once, with the global set's bloom and sharpen.
    void SettleGrade() { m_Post.UpdateGrade(1000.0f, 0, 0.0f); }

    // One redirected frame: the scene is cleared to a colour, then painted by draw; the screen is
    // cleared to magenta first so a pixel the composite misses shows.
    template <typename Draw>
    void RunFrame(int width, int height, const Rgb& background, Draw draw) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Post.BeginFrame(width, height);
        ASSERT_TRUE(m_Post.IsFrameActive());
        EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(m_Post.GetSceneFramebuffer()));
        glClearColor(background[0], background[1], background[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        m_Post.EndFrame(width, height);
        EXPECT_FALSE(m_Post.IsFrameActive());
        EXPECT_EQ(BoundFramebuffer(), 0);
        EXPECT_EQ(glGetError(), 0u);  // GL_NO_ERROR
        ReadScreen();
    }
    void ReadScreen() {
        m_Pixels.assign(kWidth * kHeight * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    }
    static GLint BoundFramebuffer() {
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }
    // Channel c of the pixel at column px, row py from the bottom, 0 .. 255.
    int At(int px, int py, int c) const { return m_Pixels[static_cast<std::size_t>((py * kWidth + px) * 4 + c)]; }
    void ExpectPixel(int px, int py, const Rgb& expected) const {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(At(px, py, c), expected[c] * 255.0f, 2.0f) << "pixel " << px << "," << py << " channel " << c;
        }
    }
    // Paints a white square of side pixels with its lower left corner at (x, y) into what is bound.
    static void WhiteSquare(int x, int y, int side) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, side, side);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    static GLint TextureSide(GLuint texture, GLenum which) {
        static const auto getLevel = GlGetProc<PfnGlGetTexLevelParameteriv>("glGetTexLevelParameteriv");
        GLint value = -1;
        glBindTexture(GL_TEXTURE_2D, texture);
        if (getLevel) getLevel(GL_TEXTURE_2D, 0, which, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    PostProcessSystem m_Post;
    std::vector<std::uint8_t> m_Pixels;
};

bool FailEveryCheck(unsigned) { return false; }

} // namespace

TEST_F(PostProcessSystemGlTest, FlatPictureArrivesGradedAndVignetted) {
    PostFxParams* forest = m_Post.GetBiomePreset(0);
    ASSERT_NE(forest, nullptr);
    forest->contrast = 1.2f;
    forest->saturation = 1.5f;
    forest->warmth = 0.1f;
    forest->brightness = 0.01f;
    forest->vignetteStrength = 0.5f;
    forest->vignetteRadius = 0.3f;
    m_Post.GetDefaultParams().bloomStrength = 0.0f;  // the glow is checked on its own below
    SettleGrade();
    const Rgb scene = {0.6f, 0.4f, 0.2f};
    for (const float strength : {1.0f, 0.5f}) {
        m_Post.SetStrength(strength);
        RunFrame(kWidth, kHeight, scene, [] {});
        const PostProcessSystem::CompositeUniforms u = PostProcessSystem::ScaleByStrength(m_Post.GetCurrent(), strength);
        // The middle, an edge and the corners: every pixel of the window is composed.
        const std::array<std::array<int, 2>, 6> points = {{{32, 24}, {0, 0}, {63, 47}, {0, 47}, {40, 5}, {63, 24}}};
        for (const auto& [px, py] : points) ExpectPixel(px, py, ExpectedFlat(scene, u, px, py));
        // The vignette darkens the corner against the middle.
        EXPECT_LT(At(0, 0, 0), At(32, 24, 0) - 20) << strength;
    }
}

TEST_F(PostProcessSystemGlTest, BrightSpotGlowsIntoItsNeighbours) {
    PostFxParams* forest = m_Post.GetBiomePreset(0);
    forest->saturation = 1.0f;
    forest->warmth = 0.0f;
    forest->vignetteStrength = 0.0f;
    SettleGrade();
    const Rgb black = {0.0f, 0.0f, 0.0f};
    // Without bloom, the white square stays a square on black.
    m_Post.GetDefaultParams().bloomStrength = 0.0f;
    SettleGrade();
    RunFrame(kWidth, kHeight, black, [] { WhiteSquare(30, 22, 4); });
    EXPECT_EQ(At(31, 23, 0), 255);
    EXPECT_EQ(At(36, 23, 0), 0);
    EXPECT_EQ(At(31, 19, 1), 0);
    // With it, the pixels a few steps away light up, fading with distance; far away stays black.
    m_Post.GetDefaultParams().bloomStrength = 1.548f;
    SettleGrade();
    RunFrame(kWidth, kHeight, black, [] { WhiteSquare(30, 22, 4); });
    EXPECT_EQ(At(31, 23, 0), 255);
    EXPECT_GT(At(36, 23, 0), 10);
    EXPECT_GT(At(31, 19, 1), 10);
    EXPECT_GT(At(36, 23, 0), At(39, 23, 0));
    EXPECT_EQ(At(2, 2, 0), 0);
    EXPECT_EQ(At(60, 44, 2), 0);
}

TEST_F(PostProcessSystemGlTest, BelowAThousandthOfStrengthNothingIsRedirected) {
    m_Post.SetStrength(0.0005f);
    EXPECT_FALSE(m_Post.IsActive());
    m_Post.BeginFrame(kWidth, kHeight);
    EXPECT_FALSE(m_Post.IsFrameActive());
    EXPECT_EQ(BoundFramebuffer(), 0);
    EXPECT_EQ(m_Post.GetSceneFramebuffer(), 0u);
    EXPECT_EQ(m_Post.GetFramebufferWidth(), 0);
    // What is drawn lands on the screen unchanged, and EndFrame leaves it alone.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_Post.EndFrame(kWidth, kHeight);
    ReadScreen();
    ExpectPixel(0, 0, {0.2f, 0.4f, 0.6f});
    ExpectPixel(32, 24, {0.2f, 0.4f, 0.6f});
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(PostProcessSystemGlTest, FramebufferFailuresWarnOnceAndTheHundredTwentiethSwitchesItOff) {
    LogCapture log;
    m_Post.SetFramebufferCheckForTests(&FailEveryCheck);
    for (int frame = 1; frame < PostProcessSystem::kFailuresBeforeGivingUp; ++frame) {
        m_Post.BeginFrame(kWidth, kHeight);
        ASSERT_FALSE(m_Post.IsFrameActive());
        ASSERT_EQ(BoundFramebuffer(), 0) << frame;  // the frame draws straight to the screen
        ASSERT_TRUE(m_Post.IsActive()) << frame;
    }
    EXPECT_EQ(m_Post.GetSceneFramebuffer(), 0u);
    EXPECT_EQ(m_Post.GetSceneTexture(), 0u);
    EXPECT_EQ(log.Messages(LogLevel::WARN),
              std::vector<std::string>{"PostProcessSystem: FBO creation failed (64x48) \xE2\x80\x94 retrying next frame."});
    m_Post.BeginFrame(kWidth, kHeight);
    EXPECT_FALSE(m_Post.IsActive());
    for (int frame = 0; frame < 10; ++frame) m_Post.BeginFrame(kWidth, kHeight);  // off: no more attempts
    EXPECT_EQ(log.Messages(LogLevel::WARN),
              (std::vector<std::string>{
                  "PostProcessSystem: FBO creation failed (64x48) \xE2\x80\x94 retrying next frame.",
                  "PostProcessSystem: FBO creation failed 120 frames in a row \xE2\x80\x94 disabling post-FX."}));
    EXPECT_EQ(BoundFramebuffer(), 0);
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(PostProcessSystemGlTest, ASuccessEndsTheRunOfFailures) {
    LogCapture log;
    m_Post.SetFramebufferCheckForTests(&FailEveryCheck);
    for (int frame = 0; frame < 100; ++frame) m_Post.BeginFrame(kWidth, kHeight);
    EXPECT_EQ(m_Post.GetConsecutiveFailures(), 100);
    m_Post.SetFramebufferCheckForTests(nullptr);
    m_Post.BeginFrame(kWidth, kHeight);
    ASSERT_TRUE(m_Post.IsFrameActive());
    m_Post.EndFrame(kWidth, kHeight);
    EXPECT_EQ(m_Post.GetConsecutiveFailures(), 0);
    // A later run (a new size) is a new run: warned again, and counted from 1.
    m_Post.SetFramebufferCheckForTests(&FailEveryCheck);
    for (int frame = 0; frame < 119; ++frame) m_Post.BeginFrame(32, 24);
    EXPECT_TRUE(m_Post.IsActive());
    EXPECT_EQ(log.Count(LogLevel::WARN, "retrying next frame"), 2);
    EXPECT_EQ(log.Count(LogLevel::WARN, "disabling post-FX"), 0);
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(PostProcessSystemGlTest, NewSizeRebuildsTheImages) {
    const Rgb grey = {0.5f, 0.5f, 0.5f};
    RunFrame(kWidth, kHeight, grey, [] {});
    EXPECT_EQ(TextureSide(m_Post.GetSceneTexture(), GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(TextureSide(m_Post.GetSceneTexture(), GL_TEXTURE_HEIGHT), 48);
    EXPECT_EQ(TextureSide(m_Post.GetBloomTextureA(), GL_TEXTURE_WIDTH), 32);
    EXPECT_EQ(TextureSide(m_Post.GetBloomTextureB(), GL_TEXTURE_HEIGHT), 24);
    const GLuint firstScene = m_Post.GetSceneTexture();
    // The same size again keeps the images.
    RunFrame(kWidth, kHeight, grey, [] {});
    EXPECT_EQ(m_Post.GetSceneTexture(), firstScene);

    struct Size {
        int width, height, bloomWidth, bloomHeight;
    };
    for (const Size s : {Size{30, 20, 15, 10}, Size{3, 3, 1, 1}, Size{kWidth, kHeight, 32, 24}}) {
        RunFrame(s.width, s.height, grey, [] {});
        EXPECT_EQ(m_Post.GetFramebufferWidth(), s.width);
        EXPECT_EQ(m_Post.GetFramebufferHeight(), s.height);
        EXPECT_EQ(TextureSide(m_Post.GetSceneTexture(), GL_TEXTURE_WIDTH), s.width);
        EXPECT_EQ(TextureSide(m_Post.GetSceneTexture(), GL_TEXTURE_HEIGHT), s.height);
        EXPECT_EQ(TextureSide(m_Post.GetBloomTextureA(), GL_TEXTURE_WIDTH), s.bloomWidth);
        EXPECT_EQ(TextureSide(m_Post.GetBloomTextureA(), GL_TEXTURE_HEIGHT), s.bloomHeight);
        EXPECT_EQ(TextureSide(m_Post.GetBloomTextureB(), GL_TEXTURE_WIDTH), s.bloomWidth);
        // The composite covers exactly the new size; the rest of the screen keeps its magenta.
        const int inside = std::min(s.width, s.height) - 1;
        EXPECT_NE(At(inside, inside, 1), 0) << s.width;
        if (s.width < kWidth) {
            EXPECT_EQ(At(s.width, 0, 0), 255) << s.width;
            EXPECT_EQ(At(s.width, 0, 1), 0) << s.width;
        }
        EXPECT_EQ(glGetError(), 0u);
    }
}

TEST_F(PostProcessSystemGlTest, InitializingAgainReleasesTheOldImagesRefillsThePresetsAndStillDraws) {
    static const auto isTexture = GlGetProc<PfnGlIsName>("glIsTexture");
    static const auto isFramebuffer = GlGetProc<PfnGlIsName>("glIsFramebuffer");
    ASSERT_NE(isTexture, nullptr);
    ASSERT_NE(isFramebuffer, nullptr);
    const Rgb grey = {0.5f, 0.5f, 0.5f};
    RunFrame(kWidth, kHeight, grey, [] {});
    const GLuint scene = m_Post.GetSceneTexture();
    const GLuint framebuffer = m_Post.GetSceneFramebuffer();
    // A tuned global look carries over; the biome presets start again from the table on top of it.
    m_Post.GetDefaultParams().vignetteStrength = 0.3f;
    m_Post.GetBiomePreset(0)->saturation = 2.0f;
    ASSERT_TRUE(m_Post.Initialize());
    EXPECT_FALSE(isTexture(scene));
    EXPECT_FALSE(isFramebuffer(framebuffer));
    EXPECT_EQ(m_Post.GetFramebufferWidth(), 0);
    EXPECT_FLOAT_EQ(m_Post.GetBiomePreset(0)->saturation, 1.08f);
    EXPECT_FLOAT_EQ(m_Post.GetBiomePreset(0)->vignetteStrength, 0.3f);
    EXPECT_FLOAT_EQ(m_Post.GetBiomePreset(4)->vignetteStrength, 0.22f);
    EXPECT_FLOAT_EQ(m_Post.GetCavernPreset().vignetteStrength, 0.28f);
    EXPECT_FLOAT_EQ(m_Post.GetCurrent().vignetteStrength, 0.3f);
    RunFrame(kWidth, kHeight, grey, [] {});
    EXPECT_NE(m_Post.GetSceneTexture(), 0u);
    m_Post.Shutdown();
    EXPECT_FALSE(m_Post.IsActive());
    EXPECT_EQ(m_Post.GetSceneTexture(), 0u);
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(PostProcessSystemGlTest, SwitchedOffMidFrameHandsTheScreenBack) {
    m_Post.BeginFrame(kWidth, kHeight);
    ASSERT_NE(BoundFramebuffer(), 0);
    m_Post.SetEnabled(false);  // the tuning window's switch between the two calls
    m_Post.EndFrame(kWidth, kHeight);
    EXPECT_EQ(BoundFramebuffer(), 0);
    EXPECT_FALSE(m_Post.IsFrameActive());
    EXPECT_EQ(glGetError(), 0u);
}
