// The shipped crate is what the generator draws, and keeps the faint rows the sprite rules rely on.
#include "tools/PropArt.h"

#include "tests/support/GeneratedFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(PropArtTest, RegeneratingThePropsWritesTheShippedBytes) {
    TempDir out("orvane-prop-art");
    const std::vector<std::string> written = PropArt::WriteAll(out.Path());
    ASSERT_EQ(written.size(), 2u);
    // Unlike the other art tests, shipped and regenerated files are compared from the repository
    // root and out's root, not from their data folders.
    ExpectRegeneratesSameFiles(ORVANE_SOURCE_DIR, out.Path(), written, "prop_art");
}

TEST(PropArtTest, TheCrateRestsOnAFaintAndAClearShadowRow) {
    const std::vector<unsigned char> crate = PropArt::DrawCrate();
    // The crate is stored as RGBA rows of kCrateWidth pixels with alpha in the fourth byte, so (5,
    // 2) reads index (2 * kCrateWidth + 5) * 4 + 3.
    auto alpha = [&](int x, int y) { return crate[(static_cast<std::size_t>(y) * PropArt::kCrateWidth + x) * 4 + 3]; };
    int faint = 0, clear = 0, opaque = 0;
    for (int y = 0; y < PropArt::kCrateHeight; ++y) {
        for (int x = 0; x < PropArt::kCrateWidth; ++x) {
            faint += alpha(x, y) == 12;
            clear += alpha(x, y) == 8;
            opaque += alpha(x, y) == 255;
        }
    }
    // Alpha 12 must cover kCrateWidth - 2 pixels and alpha 8 must cover kCrateWidth - 6, and the
    // opaque pixels must add up to exactly kFaintShadowRow full rows.
    EXPECT_EQ(faint, PropArt::kCrateWidth - 2);
    EXPECT_EQ(clear, PropArt::kCrateWidth - 6);
    EXPECT_EQ(opaque, PropArt::kCrateWidth * PropArt::kFaintShadowRow);
    // Column 5 lies inside both shadow rows, so it checks which alpha each row carries.
    EXPECT_EQ(alpha(5, PropArt::kFaintShadowRow), 12);
    EXPECT_EQ(alpha(5, PropArt::kClearShadowRow), 8);
}

} // namespace
