// BackgroundRenderer on the GPU: small test pictures written to a scratch folder, drawn into a
// 160 x 120 frame at one world unit per pixel, and read back. The pictures carry their row or
// column in the blue channel, which the noon tint leaves alone, so every pixel says which texel of
// which layer landed there: the band's place under the surface, the parallax, the last row
// stretched below the band, the haze behind a far skyline, the cross-fade and the fallbacks.
#include "render/BackgroundRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "render/DayNightCycle.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kPictureWidth = 512;
constexpr int kPictureHeight = 256;

using PfnGlIsTexture = GLboolean(APIENTRYP)(GLuint texture);
using PixelRule = std::function<void(int x, int y, std::uint8_t rgba[4])>;

// Rows of a band picture: clear above `skyline`, below it blue = row with the given alpha.
PixelRule RowsBelow(int skyline, std::uint8_t alpha = 255) {
    return [=](int, int y, std::uint8_t p[4]) {
        if (y < skyline) return;
        p[2] = static_cast<std::uint8_t>(y);
        p[3] = alpha;
    };
}

PixelRule Solid(std::uint8_t blue, int skyline = 0, std::uint8_t alpha = 255) {
    return [=](int, int y, std::uint8_t p[4]) {
        if (y < skyline) return;
        p[2] = blue;
        p[3] = alpha;
    };
}

int Mod(int v, int m) { return ((v % m) + m) % m; }

class BackgroundRendererGlTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        m_Cycle.SetTime(0.5f);
        m_Camera.m_Zoom = 1.0f;
        m_Camera.m_PixelScale = 1.0f;
        m_Backdrop.SetPictureDirectory(Directory());
    }
    void TearDown() override {
        m_Backdrop.Shutdown();
        GlTestContext::TearDown();
    }

    std::string Directory() const { return m_Pictures.Path().string() + "/"; }

    void WritePicture(int set, int layer, const PixelRule& rule) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 0);
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) rule(x, y, &rgba[(static_cast<std::size_t>(y) * kPictureWidth + x) * 4]);
        }
        const std::string path = BackgroundRenderer::PicturePath(Directory(), set, layer);
        ASSERT_NE(stbi_write_png(path.c_str(), kPictureWidth, kPictureHeight, 4, rgba.data(), kPictureWidth * 4), 0);
    }

    // Draws the backdrops over black with the camera at (x, y) and keeps the frame.
    void Draw(float cameraX, float cameraY, float surfaceY, float depth, std::uint8_t biome = 0, float dt = 0.0f) {
        m_Camera.m_X = cameraX;
        m_Camera.m_Y = cameraY;
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_Backdrop.Render(m_Camera, m_Window, surfaceY, m_Cycle, biome, depth, dt);
        m_Pixels.assign(kWidth * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
        EXPECT_EQ(glGetError(), 0u);  // GL_NO_ERROR
    }
    // Blue of the pixel at column px, row py counted from the top of the screen.
    int Blue(int px, int py) const {
        return m_Pixels[static_cast<std::size_t>(((kHeight - 1 - py) * kWidth + px) * 4 + 2)];
    }
    bool AllBlack() const {
        for (std::size_t i = 0; i < m_Pixels.size(); i += 4) {
            if (m_Pixels[i] || m_Pixels[i + 1] || m_Pixels[i + 2]) return false;
        }
        return true;
    }

    TempDir m_Pictures{"orvane-backdrops"};
    Camera m_Camera;
    DayNightCycle m_Cycle;
    BackgroundRenderer m_Backdrop;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace

TEST_F(BackgroundRendererGlTest, BandHangsFromTheSurfaceAndItsLastRowFillsTheViewBelow) {
    WritePicture(0, 2, RowsBelow(100));
    ASSERT_TRUE(m_Backdrop.Initialize());
    float tint[3];
    const float sky[3] = {0.18f, 0.5f, 0.96f};
    BackgroundRenderer::LayerTint(0, 2, sky, m_Cycle.GetAmbientLight(), tint);
    ASSERT_NEAR(tint[2], 1.0f, 1e-3f);  // noon leaves blue as it is
    // The near layer moves a quarter of the camera's height; the band's bottom is 48 below the
    // surface, so at the camera's height 0 the top screen row (world y -59.5) shows row 148.
    struct Case {
        float cameraY;
        int firstRow;    // picture row in the top screen row
        int bandEndRow;  // first screen row below the band
    };
    for (const Case& c : {Case{0.0f, 148, 108}, Case{40.0f, 158, 98}}) {
        Draw(0.0f, c.cameraY, 0.0f, 0.0f);
        for (const int px : {0, 77, 159}) {
            for (int py = 0; py < kHeight; ++py) {
                const int expected = py < c.bandEndRow ? c.firstRow + py : 255;
                ASSERT_EQ(Blue(px, py), expected) << "camera y " << c.cameraY << " at " << px << "," << py;
            }
        }
    }
}

TEST_F(BackgroundRendererGlTest, NearLayerMovesSixTenthsOfTheCamera) {
    WritePicture(0, 2, [](int x, int, std::uint8_t p[4]) {
        p[2] = static_cast<std::uint8_t>(x % 256);
        p[3] = 255;
    });
    ASSERT_TRUE(m_Backdrop.Initialize());
    for (const float cameraX : {0.0f, 100.0f, -1000.0f}) {
        Draw(cameraX, 0.0f, 0.0f, 0.0f);
        const int left = static_cast<int>(0.6f * cameraX) - kWidth / 2;
        for (int px = 0; px < kWidth; px += 7) {
            ASSERT_EQ(Blue(px, 60), Mod(left + px, kPictureWidth) % 256) << cameraX << " at " << px;
        }
    }
}

TEST_F(BackgroundRendererGlTest, FarSkylineIsBackedByHazeInItsColour) {
    WritePicture(0, 0, Solid(200, 120));
    ASSERT_TRUE(m_Backdrop.Initialize());
    ASSERT_TRUE(m_Backdrop.HasFill(0));
    EXPECT_EQ(m_Backdrop.GetTopRow(0), 120);
    // The far layer moves a twentieth of the camera's height: at -800 the view's top is world
    // y -100, twelve rows above the skyline (band top -208 + 120).
    Draw(0.0f, -800.0f, 0.0f, 0.0f);
    const float hazeBottom = -208.0f + 120.0f + 40.0f;
    for (const int py : {0, 5, 11}) {
        const float worldY = -100.0f + static_cast<float>(py) + 0.5f;
        const int texel = static_cast<int>((worldY - (hazeBottom - 420.0f)) / 420.0f * 256.0f);
        const float f = static_cast<float>(texel) / 255.0f;
        const int alpha = static_cast<int>(f * f * 255.0f);
        EXPECT_NEAR(Blue(40, py), 200 * alpha / 255, 3) << py;
        EXPECT_GT(Blue(40, py), 100) << py;
    }
    EXPECT_EQ(Blue(40, 12), 200);  // the skyline itself, solid
    EXPECT_EQ(Blue(40, 100), 200);
}

TEST_F(BackgroundRendererGlTest, FarPictureNeverSolidGetsNoHaze) {
    WritePicture(0, 0, Solid(200, 120, 150));
    ASSERT_TRUE(m_Backdrop.Initialize());
    EXPECT_FALSE(m_Backdrop.HasFill(0));
    Draw(0.0f, -800.0f, 0.0f, 0.0f);
    EXPECT_EQ(Blue(40, 5), 0);                     // clear sky above the skyline
    EXPECT_NEAR(Blue(40, 50), 200 * 150 / 255, 2); // the half-clear ground below it
}

TEST_F(BackgroundRendererGlTest, CrossFadeDrawsBothSetsByTheirShare) {
    WritePicture(0, 2, Solid(100));
    WritePicture(1, 2, Solid(200));
    ASSERT_TRUE(m_Backdrop.Initialize());
    Draw(0.0f, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(Blue(80, 60), 100);
    Draw(0.0f, 0.0f, 0.0f, 0.0f, 1, 1.0f);  // one second into the desert: half and half
    EXPECT_FLOAT_EQ(m_Backdrop.GetBlend(), 0.5f);
    EXPECT_NEAR(Blue(80, 60), 200 / 2 + 100 / 2 / 2, 2);
    Draw(0.0f, 0.0f, 0.0f, 0.0f, 1, 1.0f);
    EXPECT_EQ(Blue(80, 60), 200);
}

TEST_F(BackgroundRendererGlTest, MissingCaveSetIsDrawnAsTheForestBandAndMissingSpaceAsNothing) {
    WritePicture(0, 2, RowsBelow(100));
    ASSERT_TRUE(m_Backdrop.Initialize());
    Draw(0.0f, 0.0f, 0.0f, 0.0f);
    const std::vector<std::uint8_t> surface = m_Pixels;
    // Deep underground only the cave set has weight; it falls back to the forest band, unchanged.
    ASSERT_TRUE(m_Backdrop.Initialize());  // a fresh start, so the depth is taken as it is
    Draw(0.0f, 0.0f, 0.0f, 100.0f);
    EXPECT_TRUE(m_Pixels == surface);
    // High in space nothing stands in for the space set.
    ASSERT_TRUE(m_Backdrop.Initialize());
    Draw(0.0f, 0.0f, 0.0f, -2000.0f);
    EXPECT_TRUE(AllBlack());
}

TEST_F(BackgroundRendererGlTest, TiledSpaceSetRepeatsDownAsWellAsAcross) {
    WritePicture(13, 0, [](int x, int y, std::uint8_t p[4]) {
        p[1] = static_cast<std::uint8_t>(x % 256);
        p[2] = static_cast<std::uint8_t>(y);
        p[3] = 255;
    });
    ASSERT_TRUE(m_Backdrop.Initialize());
    // The far space layer moves 0.04 of the camera both ways and is not tinted: at (0, 3750) its
    // view is centred on world y 150, so the top screen row is world y 90.5 (row 90).
    Draw(0.0f, 3750.0f, 0.0f, -2000.0f);
    EXPECT_EQ(Blue(50, 0), 90);
    EXPECT_EQ(Blue(50, 119), 209);
    Draw(0.0f, 3750.0f + 1000.0f, 0.0f, -2000.0f);
    EXPECT_EQ(Blue(50, 0), 130);
    Draw(0.0f, 3750.0f + 3000.0f, 0.0f, -2000.0f);  // 120 further down: rows 210 .. 255, then 0 ..
    EXPECT_EQ(Blue(50, 0), 210);
    EXPECT_EQ(Blue(50, 45), 255);
    EXPECT_EQ(Blue(50, 46), 0);
    EXPECT_EQ(Blue(50, 47), 1);
}

TEST_F(BackgroundRendererGlTest, MissingFolderWarnsForEveryPictureAndStillInitializes) {
    LogCapture log;
    const std::string missing = (m_Pictures.Path() / "nowhere").string() + "/";
    m_Backdrop.SetPictureDirectory(missing);
    ASSERT_TRUE(m_Backdrop.Initialize());
    EXPECT_EQ(log.Count(LogLevel::WARN, "BackgroundRenderer: missing "), 42);
    EXPECT_EQ(log.Count(LogLevel::WARN, "BackgroundRenderer: missing " + missing +
                                            "backdrop_forest_far.png \xE2\x80\x94 layer skipped"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN, "BackgroundRenderer: missing " + missing +
                                            "backdrop_space_near.png \xE2\x80\x94 layer skipped"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN,
                        "BackgroundRenderer: forest fallback set missing \xE2\x80\x94 backdrop mostly disabled"), 1);
    for (int set = 0; set < BackgroundRenderer::kSetCount; ++set) EXPECT_FALSE(m_Backdrop.IsSetLoaded(set));
    for (const float depth : {0.0f, 100.0f, -2000.0f}) {
        ASSERT_TRUE(m_Backdrop.Initialize());
        Draw(0.0f, 0.0f, 0.0f, depth);
        EXPECT_TRUE(AllBlack()) << depth;
    }
}

TEST_F(BackgroundRendererGlTest, CorruptPictureIsSkippedLikeAMissingOne) {
    WritePicture(1, 2, Solid(200));
    {
        std::ofstream corrupt(BackgroundRenderer::PicturePath(Directory(), 1, 0), std::ios::binary);
        corrupt << "\x89PNG\r\n\x1a\n not really a picture";
    }
    LogCapture log;
    ASSERT_TRUE(m_Backdrop.Initialize());
    EXPECT_EQ(log.Count(LogLevel::WARN, "BackgroundRenderer: missing " +
                                            BackgroundRenderer::PicturePath(Directory(), 1, 0)), 1);
    EXPECT_TRUE(m_Backdrop.IsSetLoaded(1));
    EXPECT_EQ(m_Backdrop.GetLayerTexture(1, 0), 0u);
    EXPECT_NE(m_Backdrop.GetLayerTexture(1, 2), 0u);
    EXPECT_FALSE(m_Backdrop.HasFill(1));
}

TEST_F(BackgroundRendererGlTest, ShutdownAndAFreshInitializeReleaseAndReset) {
    WritePicture(0, 2, Solid(100));
    WritePicture(1, 2, Solid(200));
    ASSERT_TRUE(m_Backdrop.Initialize());
    const GLuint texture = m_Backdrop.GetLayerTexture(0, 2);
    ASSERT_NE(texture, 0u);
    Draw(0.0f, 0.0f, 0.0f, 0.0f, 1, 0.5f);  // a fade under way
    EXPECT_EQ(m_Backdrop.GetCurrentSet(), 1);
    ASSERT_TRUE(m_Backdrop.Initialize());   // world entry: the fade starts over
    EXPECT_EQ(m_Backdrop.GetCurrentSet(), 0);
    EXPECT_FLOAT_EQ(m_Backdrop.GetBlend(), 1.0f);
    m_Backdrop.Shutdown();
    static const auto isTexture = GlGetProc<PfnGlIsTexture>("glIsTexture");
    ASSERT_NE(isTexture, nullptr);
    EXPECT_FALSE(isTexture(texture));
    EXPECT_EQ(m_Backdrop.GetProgram(), 0u);
    EXPECT_EQ(m_Backdrop.GetHazeTexture(), 0u);
    EXPECT_FALSE(m_Backdrop.IsSetLoaded(0));
    // Without a program nothing is drawn and nothing fails.
    Draw(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(AllBlack());
}
