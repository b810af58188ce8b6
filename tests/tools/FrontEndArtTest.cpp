// The shipped front-end pictures are what the generator draws: regenerating them writes the same
// bytes as the files under data/, and each amulet strip holds six square frames.
#include "tests/support/GeneratedFiles.h"
#include "tests/support/TempDir.h"
#include "tools/FrontEndArt.h"

#include <stb_image.h>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kShippedData = std::filesystem::path(ORVANE_SOURCE_DIR) / "data";

} // namespace

TEST(FrontEndArtTest, RegeneratingThePicturesWritesTheShippedBytes) {
    TempDir out("orvane-front-end-art");
    const std::vector<std::string> written = FrontEndArt::WriteAll(out.Path());
    ASSERT_EQ(written.size(), 10u);  // seven amulets, the splash and two backgrounds
    ExpectRegeneratesSameFiles(kShippedData, out.Path() / "data", written, "front_end_art");
}

TEST(FrontEndArtTest, EachAmuletIsAStripOfSixSquareFrames) {
    for (int i = 0; i < FrontEndArt::kAmuletCount; ++i) {
        SCOPED_TRACE(i);
        const std::string path = (kShippedData / ("textures/amulets/amulet_" + std::to_string(i) + "_strip.png")).string();
        int width = 0, height = 0, channels = 0;
        ASSERT_EQ(stbi_info(path.c_str(), &width, &height, &channels), 1);
        EXPECT_EQ(height, 16);
        EXPECT_EQ(width / height, 6);
        EXPECT_EQ(width % height, 0);
    }
}
