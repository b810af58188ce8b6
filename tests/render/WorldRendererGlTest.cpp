// WorldRenderer on a real GL context: chunks drawn where they lie, air showing through, missing
// chunks requested and drawn once the worker delivers them, the debug tint and raw pixel buffers.
#include "render/WorldRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "tests/support/GlTestContext.h"
#include "tests/world/TestTables.h"
#include "world/World.h"
#include "world/WorldGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kClear = {13, 13, 20};      // what the test clears to, as the renderer frame does
constexpr Rgb kPlain = {100, 150, 200};   // TestTables::kPlain

// The left half of every chunk is plain material, the right half air.
class HalfGenerator : public WorldGenerator {
public:
    void GenerateChunk(WorldChunk& chunk) override {
        for (int y = 0; y < WorldChunk::kSize; ++y) {
            for (int x = 0; x < WorldChunk::kSize / 2; ++x) chunk.SetCell(x, y, TestTables::kPlain);
        }
    }
};

class WorldRendererGlTest : public GlTestContext {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(kWidth, kHeight);
        TestTables::Load();
        m_World.SetGenerator(std::make_unique<HalfGenerator>());
        ASSERT_TRUE(m_Renderer3D.Initialize());
    }
    void TearDown() override {
        m_Renderer3D.Shutdown();
        m_World.Chunks().Clear();  // chunk textures go before the context
        GlTestContext::TearDown();
    }

    // Clears like the frame does, runs the world pass with the camera centred on (x, y) at zoom 1.
    void Draw(float x, float y, const WorldViewOverlays& overlays = {}) {
        m_Camera.m_X = x;
        m_Camera.m_Y = y;
        Clear();
        m_Renderer3D.RenderWorld(m_World, m_Camera, m_Window, overlays);
    }
    void Clear() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The colour at a screen pixel, row 0 at the top.
    Rgb Pixel(int x, int y) {
        std::uint8_t p[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    static void ExpectNear(const Rgb& actual, const Rgb& expected, const char* what) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 2) << what << " channel " << i;
    }

    World m_World;
    Camera m_Camera;
    WorldRenderer m_Renderer3D;
};

} // namespace

TEST_F(WorldRendererGlTest, DrawsEachChunkWhereItLiesAndAirShowsWhatIsBeneath) {
    ASSERT_NE(m_World.Chunks().GetOrCreateChunk(0, 0), nullptr);
    ASSERT_NE(m_World.Chunks().GetOrCreateChunk(-1, 0), nullptr);
    // The view spans x 96 .. 160 of chunk 0: material left of x 128, air right of it.
    Draw(128.0f, 100.0f);
    ExpectNear(Pixel(10, 20), kPlain, "material cell");
    ExpectNear(Pixel(31, 20), kPlain, "last material column");
    ExpectNear(Pixel(32, 20), kClear, "first air column");
    ExpectNear(Pixel(60, 20), kClear, "air");
    // Across the chunk border at x 0: air of chunk -1 on the left, material of chunk 0 on the right.
    Draw(0.0f, 100.0f);
    ExpectNear(Pixel(31, 20), kClear, "right half of chunk -1");
    ExpectNear(Pixel(32, 20), kPlain, "left half of chunk 0");
}

TEST_F(WorldRendererGlTest, AMissingChunkIsRequestedAndDrawnOnceTheWorkerDeliversIt) {
    Draw(300.0f, 100.0f);  // chunk 1: not loaded yet
    ExpectNear(Pixel(10, 20), kClear, "nothing in place of a missing chunk");
    EXPECT_EQ(m_World.Chunks().LoadedCount(), 0u);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_World.Chunks().FindChunk(1, 0) == nullptr && std::chrono::steady_clock::now() < deadline) {
        m_World.Chunks().IntegrateReadyChunks();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(m_World.Chunks().FindChunk(1, 0), nullptr) << "the worker never delivered the requested chunk";
    Draw(300.0f, 100.0f);  // x 268 .. 332: material up to x 384
    ExpectNear(Pixel(10, 20), kPlain, "the delivered chunk");
}

TEST_F(WorldRendererGlTest, DebugViewsTintSolidCellsAndLeaveAir) {
    ASSERT_NE(m_World.Chunks().GetOrCreateChunk(0, 0), nullptr);
    struct Case {
        DebugViewMode mode;
        std::array<double, 4> overlay;  // colour 0..255 and alpha laid over a solid cell
    };
    const double luma = (kPlain[0] * 0.299 + kPlain[1] * 0.587 + kPlain[2] * 0.114) / 255.0;
    const Case cases[] = {
        {DebugViewMode::Collision, {51.0, 229.5, 255.0, 0.55}},
        {DebugViewMode::Material, {76.5, 127.5, 255.0, 0.75}},  // plain is bluest
        {DebugViewMode::Health, {(1.0 - luma) * 255.0, luma * 255.0, 25.5, 0.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        WorldViewOverlays overlays;
        overlays.debugViewMode = static_cast<int>(c.mode);
        Draw(128.0f, 100.0f, overlays);
        Rgb expected{};
        for (int i = 0; i < 3; ++i) {
            expected[static_cast<size_t>(i)] =
                static_cast<int>(std::lround(kPlain[static_cast<size_t>(i)] * (1.0 - c.overlay[3]) + c.overlay[static_cast<size_t>(i)] * c.overlay[3]));
        }
        ExpectNear(Pixel(10, 20), expected, "solid cell");
        ExpectNear(Pixel(60, 20), kClear, "air");
    }
}

TEST_F(WorldRendererGlTest, TheChunkGridOutlinesEveryVisibleChunkLoadedOrNot) {
    WorldViewOverlays overlays;
    overlays.showChunkGrid = true;
    Draw(256.0f, 100.0f, overlays);  // the border between chunks 0 and 1 runs down the middle
    const Rgb left = Pixel(31, 20);
    const Rgb right = Pixel(32, 20);
    const Rgb& line = left[0] > right[0] ? left : right;
    EXPECT_GT(line[0], 100);
    EXPECT_GT(line[1], 100);
    EXPECT_LT(line[2], 60);  // yellow over the dark clear colour
    ExpectNear(Pixel(10, 20), kClear, "inside a chunk");
    EXPECT_EQ(m_World.Chunks().LoadedCount(), 0u);
}

TEST_F(WorldRendererGlTest, APixelBufferCoversOneCellPerTexelAndAlmostClearTexelsAreDiscarded) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.Create(3, 5));
    buffer.Fill(250, 10, 10, 255);
    buffer.SetPixel(0, 0, 10, 250, 10, 0);  // alpha 0: discarded
    buffer.SetPixel(1, 0, 10, 250, 10, 2);  // alpha 2/255, below 0.01: discarded
    buffer.SetPixel(2, 0, 10, 250, 10, 3);  // alpha 3/255, above 0.01: drawn (blending is the caller's)
    ASSERT_TRUE(buffer.CreateTexture());
    m_Camera.m_X = 32.0f;  // screen pixel (x, y) shows world cell (x, y)
    m_Camera.m_Y = 24.0f;
    Clear();
    m_Renderer3D.DrawPixelBuffer(buffer, 10.0f, 20.0f, m_Camera, m_Window);
    ExpectNear(Pixel(10, 20), kClear, "alpha 0");
    ExpectNear(Pixel(11, 20), kClear, "alpha 2");
    ExpectNear(Pixel(12, 20), {10, 250, 10}, "alpha 3");
    for (int y = 21; y < 25; ++y) {
        for (int x = 10; x < 13; ++x) ExpectNear(Pixel(x, y), {250, 10, 10}, "inside");
    }
    for (const auto& [x, y] : {std::pair{9, 22}, std::pair{13, 22}, std::pair{11, 19}, std::pair{11, 25}}) {
        ExpectNear(Pixel(x, y), kClear, "outside");
    }
    buffer.Destroy();
}

TEST_F(WorldRendererGlTest, NothingIsDrawnBeforeInitializationOrAfterShutdown) {
    ASSERT_NE(m_World.Chunks().GetOrCreateChunk(0, 0), nullptr);
    m_Renderer3D.Shutdown();
    EXPECT_FALSE(m_Renderer3D.IsInitialized());
    Draw(128.0f, 100.0f);
    ExpectNear(Pixel(10, 20), kClear, "after shutdown");
    ASSERT_TRUE(m_Renderer3D.Initialize());
    EXPECT_TRUE(m_Renderer3D.Initialize());  // a second call is a no-op
    Draw(128.0f, 100.0f);
    ExpectNear(Pixel(10, 20), kPlain, "initialized again");
}
