// HeldSpriteLoader on fixture icons: background removal on transparent and flat backgrounds, the
// grip offsets, the pointing angle, the scale, and which items are loaded.
#include "render/HeldSpriteLoader.h"

#include "tests/render/TestImages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Opaque white: flat paper in the flood-fill test, and the drawing itself on a transparent
// background in another.
constexpr TestRgba kWhite{255, 255, 255, 255};
// Dark ink, far from white, so it is never cut away as background; its red of 40 picks out the
// ring pixels when counting.
constexpr TestRgba kInk{40, 30, 20, 255};

class HeldSpriteLoaderTest : public ::testing::Test {
protected:
    // Icons are read as icons/<id>.png under the temporary directory that is handed to the loader.
    std::filesystem::path Icon(int id) const { return m_Dir.Path() / "icons" / (std::to_string(id) + ".png"); }
    // Loads one item and returns its sprite. A missing entry becomes a shared empty vector, so
    // tests can check size() without a null check.
    const std::vector<HeldPixel>& Load(int id) {
        HeldSpriteLoader::LoadOne(m_Dir.Path().string(), static_cast<std::uint8_t>(id));
        const std::vector<HeldPixel>* sprite = HeldSpriteLoader::GetSprite(static_cast<std::uint8_t>(id));
        static const std::vector<HeldPixel> kNone;
        return sprite ? *sprite : kNone;
    }
    // Each test writes its icons into its own temporary directory.
    TempDir m_Dir{"orvane-held-sprites"};
};

TEST_F(HeldSpriteLoaderTest, AnUprightBarBecomesOffsetsFromTheBottomCentre) {
    // Columns 6 to 9 over all 16 rows give 64 pixels. Offsets are listed top row first, left to
    // right: (6, 0) becomes (-1, -15) and (9, 15) becomes (2, 0), so the grip is column 7 of the
    // bottom row.
    WriteTestPng(Icon(140), 16, 16, [](int x, int) { return x >= 6 && x <= 9 ? kInk : TestRgba{}; });
    const std::vector<HeldPixel>& sprite = Load(140);
    ASSERT_EQ(sprite.size(), 64u);
    EXPECT_EQ(sprite.front().px, -1);
    EXPECT_EQ(sprite.front().py, -15);
    EXPECT_EQ(sprite.back().px, 2);
    EXPECT_EQ(sprite.back().py, 0);
    EXPECT_EQ(sprite.front().r, 40);
    // The mean offset of the 64 pixels is (0.5, -7.5), and the angle is atan2 of it, which is
    // almost straight up.
    EXPECT_NEAR(HeldSpriteLoader::GetAngle(140), std::atan2(-7.5, 0.5), 1e-5);
    EXPECT_NEAR(HeldSpriteLoader::GetAngle(140), -1.5708f, 0.07f);
    EXPECT_FLOAT_EQ(HeldSpriteLoader::GetScale(140), 1.0f);

    // A single column at x = 3, rows 3 to 19, gives 17 pixels. Its px is 0, so offsets count from
    // the drawn pixels, not from the middle of the 32-wide image.
    WriteTestPng(Icon(141), 32, 20, [](int x, int y) { return x == 3 && y > 2 ? kInk : TestRgba{}; });
    ASSERT_EQ(Load(141).size(), 17u);
    EXPECT_EQ(Load(141).front().px, 0);
    // This 32-pixel-wide icon is drawn at half scale.
    EXPECT_FLOAT_EQ(HeldSpriteLoader::GetScale(141), 0.5f);
}

TEST_F(HeldSpriteLoaderTest, AFlatBackgroundIsCutAwayButEnclosedPixelsStay) {
    // White paper, an ink ring with white inside it, and off-white specks at the border.
    WriteTestPng(Icon(142), 16, 16, [](int x, int y) {
        const bool ring = x >= 4 && x <= 11 && y >= 4 && y <= 11 && (x == 4 || x == 11 || y == 4 || y == 11);
        if (ring) return kInk;
        if (y == 0 && x == 8) return TestRgba{250, 250, 250, 255};  // within 8: background
        if (y == 15 && x == 8) return TestRgba{240, 240, 240, 255};  // beyond 8: kept
        return kWhite;
    });
    const std::vector<HeldPixel>& sprite = Load(142);
    const auto count = [&](std::uint8_t r) {
        return std::count_if(sprite.begin(), sprite.end(), [&](const HeldPixel& p) { return p.r == r; });
    };
    // The ring's 8 by 8 outline has 28 pixels and the 6 by 6 white inside it has 36. The fill from
    // the border cannot reach that white, so it stays.
    EXPECT_EQ(count(40), 28);    // the ring
    EXPECT_EQ(count(255), 36);   // the white enclosed by it
    EXPECT_EQ(count(250), 0);
    // The 250 speck is within 8 of the background and goes. The 240 speck is 15 off and is kept
    // even on the border: 28 + 36 + 1 = 65.
    EXPECT_EQ(count(240), 1);
    EXPECT_EQ(sprite.size(), 65u);
}

TEST_F(HeldSpriteLoaderTest, ATransparentCornerMeansNoFloodFill) {
    // White pixels on a transparent background are the drawing itself.
    WriteTestPng(Icon(143), 16, 16, [](int x, int y) { return y >= 8 && x < 4 ? kWhite : TestRgba{255, 255, 255, 0}; });
    // Rows 8 to 15 by columns 0 to 3 keep all 32 white pixels, because the transparent corner
    // turns the fill off.
    EXPECT_EQ(Load(143).size(), 32u);
}

TEST_F(HeldSpriteLoaderTest, AnEmptyOrMissingIconGivesNoEntry) {
    WriteTestPng(Icon(144), 16, 16, [](int, int) { return TestRgba{}; });
    // Neither an all-transparent icon nor a missing file yields an entry. Their angle and scale
    // fall back to -1.5708 (straight up) and 1.
    EXPECT_TRUE(Load(144).empty());
    EXPECT_TRUE(Load(145).empty());  // no file
    EXPECT_FLOAT_EQ(HeldSpriteLoader::GetAngle(144), -1.5708f);
    EXPECT_FLOAT_EQ(HeldSpriteLoader::GetScale(145), 1.0f);
}

TEST_F(HeldSpriteLoaderTest, LoadAllTakesToolsAndTwoMoreAndCountsItsOwnPassOnly) {
    for (const int id : {130, 153, 160, 200, 210}) {
        WriteTestPng(Icon(id), 16, 16, [](int x, int) { return x == 8 ? kInk : TestRgba{}; });
    }
    LogCapture log;
    const auto isTool = [](std::uint8_t item) { return item == 130 || item == 210; };
    HeldSpriteLoader::LoadAll(m_Dir.Path().string(), isTool);
    // Tools 130 and 210 plus 153 and 160 make four; 200 is left out.
    EXPECT_EQ(log.Count(LogLevel::INFO, "HeldSpriteLoader: loaded 4 held sprites."), 1);
    EXPECT_EQ(HeldSpriteLoader::GetSprite(200), nullptr);  // neither a tool nor 153 or 160
    EXPECT_FLOAT_EQ(HeldSpriteLoader::GetAngle(200), -1.5708f);
    EXPECT_FLOAT_EQ(HeldSpriteLoader::GetScale(200), 1.0f);
    std::filesystem::remove(Icon(210));
    HeldSpriteLoader::LoadAll(m_Dir.Path().string(), isTool);
    // With 210's icon gone, this pass loads three and drops 210's old sprite. The log line reports
    // this pass's count, not a running total.
    EXPECT_EQ(log.Count(LogLevel::INFO, "HeldSpriteLoader: loaded 3 held sprites."), 1);
    EXPECT_EQ(HeldSpriteLoader::GetSprite(210), nullptr);
    HeldSpriteLoader::LoadAll(m_Dir.Path().string(), nullptr);  // no tool table: only 153 and 160
    EXPECT_EQ(log.Count(LogLevel::INFO, "HeldSpriteLoader: loaded 2 held sprites."), 1);
}

} // namespace
