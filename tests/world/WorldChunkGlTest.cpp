// The GPU side of the world data: a chunk's texture follows its cells after a flush, and the
// atlas's preview textures hold the tiles.
#include "core/GlApi.h"
#include "tests/support/GlTestContext.h"
#include "tests/world/AtlasTestFiles.h"
#include "tests/world/TestTables.h"
#include "world/MaterialTextureAtlas.h"
#include "world/WorldChunk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Reads mip level 0 of a 2D texture back as width*height*4 RGBA bytes, then leaves no texture
// bound so later GL calls in the test see no stray binding.
std::vector<std::uint8_t> ReadTexture(unsigned int texture, int width, int height) {
    ORVANE_GL_PROC(PfnGlGetTexImage, glGetTexImage);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    // With pack alignment 1, rows come back with no padding, matching a buffer sized exactly
    // width*height*4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// A GL context, the test tables and an atlas with a tile for "plain", in the fixture's folder.
class WorldGlTest : public GlTestContext {
protected:
    // Order matters: the context must exist before any texture is made, and plain.png must be on
    // disk before MaterialTextureAtlas::Load so the atlas finds a tile for "plain". An 8x4 tile
    // makes the preview read-back non-square.
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(64, 48);
        TestTables::Load();
        std::filesystem::create_directories("data/textures");
        AtlasTestFiles::WriteGradientTile("data/textures/plain.png", 8, 4);
        MaterialTextureAtlas::Load();
    }
};

} // namespace

// Writes mark the pixel buffer dirty and FlushTexture uploads it and clears the flag, so the GPU
// copy must equal the CPU buffer byte for byte over the whole 256x256 texture.
TEST_F(WorldGlTest, AFlushedChunkTextureShowsEveryCellWritten) {
    WorldChunk chunk(2, 3);
    ASSERT_TRUE(chunk.CreateTexture());
    EXPECT_FALSE(chunk.Pixels().IsDirty());
    chunk.SetCell(0, 0, TestTables::kGrainy);
    chunk.SetCell(200, 100, TestTables::kPlain);
    chunk.SetCell(17, 255, TestTables::kWater);
    // 0x80 marks sea water and the low bits carry the shade, so the upload also covers a texel
    // painted by the water path.
    chunk.SetWaterShade(17, 255, 0x80 | 90);
    ASSERT_TRUE(chunk.Pixels().IsDirty());
    chunk.FlushTexture();
    EXPECT_FALSE(chunk.Pixels().IsDirty());
    const std::uint8_t* cpu = chunk.Pixels().Data();
    // The writes sit far apart, at (0,0), (200,100) and (17,255), so an upload that covered only
    // part of the dirty area would differ here.
    EXPECT_EQ(ReadTexture(chunk.Pixels().GetTexture(), 256, 256),
              std::vector<std::uint8_t>(cpu, cpu + WorldChunk::kCellCount * 4));
    chunk.FlushTexture();  // clean: nothing to send
    EXPECT_FALSE(chunk.Pixels().IsDirty());
}

TEST_F(WorldGlTest, PreviewTexturesHoldTheTileAndAreMadeAgainAfterAReload) {
    const unsigned int preview = MaterialTextureAtlas::GetPreviewTexture(TestTables::kPlain);
    ASSERT_NE(preview, 0u);
    // A second request returns the same texture id, and "grainy", which has no tile, gets 0.
    EXPECT_EQ(MaterialTextureAtlas::GetPreviewTexture(TestTables::kPlain), preview);  // cached
    EXPECT_EQ(MaterialTextureAtlas::GetPreviewTexture(TestTables::kGrainy), 0u);     // no tile
    std::vector<std::uint8_t> expected;
    // Each gradient texel holds red in its low byte, so shifts of 0, 8, 16 and 24 give R, G, B, A
    // in the order the RGBA read-back returns them.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t texel = AtlasTestFiles::GradientTexel(x, y);
            for (int shift = 0; shift < 32; shift += 8) expected.push_back(static_cast<std::uint8_t>(texel >> shift));
        }
    }
    EXPECT_EQ(ReadTexture(preview, 8, 4), expected);

    // Without the file, Reload must drop the cached preview, and the next request returns 0
    // instead of the old texture.
    std::filesystem::remove("data/textures/plain.png");
    MaterialTextureAtlas::Reload();
    EXPECT_EQ(MaterialTextureAtlas::GetPreviewTexture(TestTables::kPlain), 0u);
}
