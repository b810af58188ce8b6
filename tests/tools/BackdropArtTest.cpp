// The shipped backdrops are what the generator draws, and they keep what the renderer relies on:
// the size, clear sky above the surface sets' skylines with solid ground below (so the far haze
// finds its skyline), opaque far walls for cave and space, and no seam where a picture repeats.
#include "render/BackgroundRenderer.h"
#include "tests/support/GeneratedFiles.h"
#include "tests/support/TempDir.h"
#include "tools/BackdropArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const std::filesystem::path kShippedData = std::filesystem::path(ORVANE_SOURCE_DIR) / "data";

std::filesystem::path Shipped(int set, int layer) {
    return kShippedData / BackgroundRenderer::PicturePath("textures/backdrops/", set, layer);
}

} // namespace

TEST(BackdropArtTest, RegeneratingTheArtWritesTheShippedBytes) {
    TempDir out("orvane-backdrop-art");
    const std::vector<std::string> written = BackdropArt::WriteAll(out.Path());
    ASSERT_EQ(written.size(), 42u);
    ExpectRegeneratesSameFiles(kShippedData, out.Path() / "data", written, "backdrop_art");
}

TEST(BackdropArtTest, SurfaceSetsAreClearAboveTheSkylineAndSolidBelow) {
    for (int set = 0; set < BackgroundRenderer::kSetCount; ++set) {
        if (BackgroundRenderer::IsTiledSet(set)) continue;
        for (int layer = 0; layer < BackgroundRenderer::kLayerCount; ++layer) {
            SCOPED_TRACE(Shipped(set, layer).filename().string());
            const LoadedPicture p(Shipped(set, layer));
            ASSERT_EQ(p.width, BackdropArt::kWidth);
            ASSERT_EQ(p.height, BackdropArt::kHeight);
            for (int x = 0; x < p.width; ++x) {
                ASSERT_EQ(p.At(x, 0)[3], 0) << "sky at column " << x;
                for (int y = p.height - 8; y < p.height; ++y) ASSERT_EQ(p.At(x, y)[3], 255) << x << "," << y;
            }
        }
        // The far layer has a skyline for the haze, with clear sky above it.
        const LoadedPicture farLayer(Shipped(set, 0));
        const BackgroundRenderer::Skyline skyline = BackgroundRenderer::AnalyseSkyline(farLayer.rgba.data(), farLayer.width, farLayer.height);
        EXPECT_TRUE(skyline.hasFill) << set;
        EXPECT_GE(skyline.topRow, 32) << set;
        EXPECT_LE(skyline.topRow, 160) << set;
    }
}

TEST(BackdropArtTest, CaveAndSpaceHaveOpaqueFarWallsAndSpaceIsDark) {
    for (const int set : {BackgroundRenderer::kCaveSet, BackgroundRenderer::kSpaceSet}) {
        const LoadedPicture farLayer(Shipped(set, 0));
        ASSERT_EQ(farLayer.width, BackdropArt::kWidth);
        ASSERT_EQ(farLayer.height, BackdropArt::kHeight);
        long luma = 0;
        for (int y = 0; y < farLayer.height; ++y) {
            for (int x = 0; x < farLayer.width; ++x) {
                ASSERT_EQ(farLayer.At(x, y)[3], 255) << set << " at " << x << "," << y;
                luma += (farLayer.At(x, y)[0] * 3 + farLayer.At(x, y)[1] * 6 + farLayer.At(x, y)[2]) / 10;
            }
        }
        EXPECT_LT(luma / (farLayer.width * farLayer.height), set == BackgroundRenderer::kSpaceSet ? 30 : 80) << set;
        // The detail layers leave most of the wall to show through.
        for (int layer = 1; layer < BackgroundRenderer::kLayerCount; ++layer) {
            const LoadedPicture p(Shipped(set, layer));
            int clear = 0;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) clear += p.At(x, y)[3] == 0 ? 1 : 0;
            }
            EXPECT_GT(clear, p.width * p.height / 2) << set << " " << layer;
        }
    }
}

// Where a picture meets its own next copy (and, for cave and space, the copy below), the jump is no
// larger than between neighbouring columns or rows inside the picture.
TEST(BackdropArtTest, PicturesRepeatWithoutASeam) {
    for (int set = 0; set < BackgroundRenderer::kSetCount; ++set) {
        for (int layer = 0; layer < BackgroundRenderer::kLayerCount; ++layer) {
            SCOPED_TRACE(Shipped(set, layer).filename().string());
            const LoadedPicture p(Shipped(set, layer));
            ASSERT_EQ(p.width, BackdropArt::kWidth);
            long seam = 0, worstInside = 0;
            for (int x = 0; x + 1 < p.width; ++x) {
                long inside = 0;
                for (int y = 0; y < p.height; ++y) inside += p.Difference(x, y, x + 1, y);
                worstInside = std::max(worstInside, inside);
            }
            for (int y = 0; y < p.height; ++y) seam += p.Difference(p.width - 1, y, 0, y);
            EXPECT_LE(seam, worstInside) << "across";
            if (!BackgroundRenderer::IsTiledSet(set)) continue;
            long seamDown = 0, worstDown = 0;
            for (int y = 0; y + 1 < p.height; ++y) {
                long inside = 0;
                for (int x = 0; x < p.width; ++x) inside += p.Difference(x, y, x, y + 1);
                worstDown = std::max(worstDown, inside);
            }
            for (int x = 0; x < p.width; ++x) seamDown += p.Difference(x, p.height - 1, x, 0);
            EXPECT_LE(seamDown, worstDown) << "down";
        }
    }
}

TEST(BackdropArtTest, EachSetHasItsOwnPalette) {
    // The average colour of the near layers' ground differs clearly between any two surface sets.
    std::vector<std::array<int, 3>> grounds;
    for (int set = 0; set < BackgroundRenderer::kSetCount; ++set) {
        if (BackgroundRenderer::IsTiledSet(set)) continue;
        const LoadedPicture p(Shipped(set, 2));
        std::array<long, 3> sum{};
        for (int y = p.height - 24; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += p.At(x, y)[c];
            }
        }
        std::array<int, 3> mean{};
        for (int c = 0; c < 3; ++c) mean[static_cast<std::size_t>(c)] = static_cast<int>(sum[static_cast<std::size_t>(c)] / (24L * p.width));
        for (const auto& other : grounds) {
            EXPECT_GT(std::abs(mean[0] - other[0]) + std::abs(mean[1] - other[1]) + std::abs(mean[2] - other[2]), 12) << set;
        }
        grounds.push_back(mean);
    }
}
