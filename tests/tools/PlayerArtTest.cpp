// The shipped player art is what the generator draws, and it keeps the rules the drawer relies on:
// sizes, hold lists as long as the strips, the palette classes by row, feet on the bottom row.
#include "render/PlayerAnimTiming.h"
#include "render/PlayerSpriteSheet.h"
#include "tests/support/GeneratedFiles.h"
#include "tests/support/TempDir.h"
#include "tools/PlayerArt.h"

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

namespace {

const std::filesystem::path kShippedData = std::filesystem::path(ORVANE_SOURCE_DIR) / "data";

// The sheet's recolour classes (as the composer reads them).
enum class Class { None, Blue, Red, Brown };
// Sorts a pixel into a recolour class by channel ratios, testing blue, then red, then brown, so
// the first match wins; for example, (150, 30, 30) fails blue because b is not above r, then
// passes red because r is at least 80 and both g and b are below 45.
Class Classify(const std::uint8_t* p) {
    const float r = p[0], g = p[1], b = p[2];
    const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
    if (b > r && b > 1.05f * g) return Class::Blue;
    if (r >= 80 && g < 0.3f * r && b < 0.3f * r) return Class::Red;
    // For example, (100, 50, 30) has r > g > b, g at half of r, r at least 60 and luma about 62.7,
    // so it is Brown.
    if (r > g && g > b && g >= 0.3f * r && g <= 0.62f * r && r >= 60 && luma < 140.0f) return Class::Brown;
    return Class::None;
}

TEST(PlayerArtTest, RegeneratingTheArtWritesTheShippedBytes) {
    TempDir out("orvane-player-art");
    const std::vector<std::string> written = PlayerArt::WriteAll(ORVANE_SOURCE_DIR, out.Path());
    ASSERT_FALSE(written.empty());
    int icons = 0;
    ExpectRegeneratesSameFiles(kShippedData, out.Path() / "data", written, "player_art");
    // rfind at position 0 is a prefix test that counts the written paths starting with "icons/".
    for (const std::string& file : written) icons += file.rfind("icons/", 0) == 0 ? 1 : 0;
    // Apart from the icons, exactly twelve files must be written, so any extra or missing non-icon
    // output fails.
    EXPECT_EQ(written.size(), 1u + 10u + 1u + static_cast<std::size_t>(icons));
    EXPECT_GE(icons, 16);  // the tool items of the item table
}

TEST(PlayerArtTest, SheetAndStripsHaveTheirSizesAndTheTimingFitsThem) {
    const LoadedPicture sheet(kShippedData / "sprites" / "player_sheet.png");
    EXPECT_EQ(sheet.width, 128);
    EXPECT_EQ(sheet.height, 128);
    // Only the top 64 rows, two rows of eight 16-by-32 cells, carry frames; everything below them
    // must be transparent.
    for (int y = 64; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) ASSERT_EQ(sheet.At(x, y)[3], 0) << "the lower rows stay empty";
    }
    std::ifstream in(kShippedData / "player_anim.json");
    const nlohmann::json timing = nlohmann::json::parse(in);
    // Indexed by animation number, so this order has to follow the animation constants used below,
    // such as kAnimBow and kAnimWalk.
    const char* names[] = {"Idle", "Walk", "Jump", "Fall", "Swing", "Bow", "Hurt", "Swim", "Land", "Crouch"};
    for (int anim = 0; anim < kPlayerAnimCount; ++anim) {
        SCOPED_TRACE(names[anim]);
        const LoadedPicture strip(kShippedData / "sprites" / (std::string("Sprite-") + names[anim] + ".png"));
        EXPECT_EQ(strip.height, 32);
        ASSERT_EQ(strip.width % 16, 0);
        // Frames are 16 pixels wide, so a 96-pixel strip holds six.
        const int frames = strip.width / 16;
        // Bow needs at least four frames, Walk at least six, and every other animation at least
        // one.
        EXPECT_GE(frames, anim == kAnimBow ? 4 : (anim == kAnimWalk ? 6 : 1));
        const nlohmann::json& entry = timing.at(PlayerAnimTiming::AnimName(anim));
        // The timing entry must list exactly one hold per frame of its strip.
        EXPECT_EQ(entry.at("holds").size(), static_cast<std::size_t>(frames));
    }
    // The defaults it writes are the built-in ones.
    PlayerAnimTiming::ResetToDefaults();
    const float fps = PlayerAnimTiming::Get(kAnimWalk).fps;
    const float hurt = PlayerAnimTiming::Get(kAnimHurt).duration;
    PlayerAnimTiming::Load((kShippedData / "player_anim.json").string().c_str());
    EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimWalk).fps, fps);
    EXPECT_FLOAT_EQ(PlayerAnimTiming::Get(kAnimHurt).duration, hurt);
    PlayerAnimTiming::ResetToDefaults();

    // The sheet reader, pointed at the shipped folder, must find the six walk frames.
    PlayerSpriteSheet loaded;
    loaded.SetDataDirectory(kShippedData.string());
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.StripFrameCount(kAnimWalk), 6);
}

TEST(PlayerArtTest, EveryFrameIsAPlayerInTheSheetsPalette) {
    const LoadedPicture sheet(kShippedData / "sprites" / "player_sheet.png");
    for (int cell = 0; cell < 16; ++cell) {
        SCOPED_TRACE(cell);
        // Cells run eight to a row, so cell 9 starts at x 16, y 32.
        const int x0 = (cell % 8) * 16, y0 = (cell / 8) * 32;
        // top starts past the last row and bottom before the first, so a cell with no opaque pixel
        // fails the feet check.
        int top = 32, bottom = -1;
        int counts[4] = {};
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 16; ++x) {
                const std::uint8_t* p = sheet.At(x0 + x, y0 + y);
                if (p[3] == 0) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                const Class c = Classify(p);
                // Class values index counts in enum order: None, Blue, Red, Brown.
                ++counts[static_cast<int>(c)];
                if (c == Class::Brown) {
                    // Brown may only appear in rows 0 to 13 or 24 to 31, the same bands the hair
                    // and boots pieces use below.
                    EXPECT_TRUE(y <= 13 || y >= 24) << "brown at row " << y;
                }
            }
        }
        EXPECT_EQ(bottom, 31) << "feet on the bottom row";
        // From its top pixel down to the bottom row, the figure must be 27 to 30 pixels tall.
        EXPECT_GE(bottom - top + 1, 27);
        EXPECT_LE(bottom - top + 1, 30);
        EXPECT_GT(counts[static_cast<int>(Class::Red)], 20);    // shirt
        EXPECT_GT(counts[static_cast<int>(Class::Blue)], 12);   // trousers
        EXPECT_GT(counts[static_cast<int>(Class::Brown)], 20);  // hair and boots
        EXPECT_GT(counts[static_cast<int>(Class::None)], 40);   // skin, eye and outline
    }
    // Walking: no two frames of the cycle alike.
    for (int a = 2; a < 8; ++a) {
        for (int b = a + 1; b < 8; ++b) {
            int differ = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 16; ++x) differ += sheet.At(a * 16 + x, y)[3] != sheet.At(b * 16 + x, y)[3];
            }
            EXPECT_GT(differ, 4) << a << " " << b;
        }
    }
}

// The commonest colour of each piece is its mid tone, at the brightness the recolouring scales from,
// so a worn piece shows its material's own colour there.
TEST(PlayerArtTest, EachPiecesMidToneSitsAtItsReferenceBrightness) {
    const LoadedPicture sheet(kShippedData / "sprites" / "player_sheet.png");
    struct Piece {
        const char* name;
        Class cls;
        int rowFrom, rowTo;
        float reference;
        std::map<std::array<int, 3>, int> counts;
    };
    // Hair and boots share the Brown class and are told apart only by their row bands within the
    // cell.
    Piece pieces[] = {{"hair", Class::Brown, 0, 13, 48.6f, {}},
                      {"shirt", Class::Red, 0, 31, 68.6f, {}},
                      {"trousers", Class::Blue, 0, 31, 58.3f, {}},
                      {"boots", Class::Brown, 24, 31, 65.8f, {}}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const std::uint8_t* p = sheet.At(x, y);
            if (p[3] == 0) continue;
            for (Piece& piece : pieces) {
                // y % 32 maps both rows of cells onto the same in-cell row.
                if (Classify(p) == piece.cls && y % 32 >= piece.rowFrom && y % 32 <= piece.rowTo) {
                    ++piece.counts[{p[0], p[1], p[2]}];
                }
            }
        }
    }
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        // An empty map would leave max_element at end(), so the assertion stops before that is
        // dereferenced.
        ASSERT_FALSE(piece.counts.empty());
        // The colour with the highest count is taken as the mid tone, and its luma, using the
        // weights from Classify, must be within 1 of the reference.
        const auto commonest = std::max_element(piece.counts.begin(), piece.counts.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        const auto& c = commonest->first;
        EXPECT_NEAR(0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2], piece.reference, 1.0f);
    }
}

// Applies the sheet's brown-row rule to every strip and scales the colour minimums by frame count.
TEST(PlayerArtTest, StripsKeepBrownToTheHairAndBootRows) {
    const char* names[] = {"Idle", "Walk", "Jump", "Fall", "Swing", "Bow", "Hurt", "Swim", "Land", "Crouch"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const LoadedPicture strip(kShippedData / "sprites" / (std::string("Sprite-") + name + ".png"));
        ASSERT_EQ(strip.height, 32);
        int red = 0, blue = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < strip.width; ++x) {
                const std::uint8_t* p = strip.At(x, y);
                if (p[3] == 0) continue;
                const Class c = Classify(p);
                red += c == Class::Red ? 1 : 0;
                blue += c == Class::Blue ? 1 : 0;
                if (c == Class::Brown) {
                    ASSERT_TRUE(y <= 13 || y >= 24) << "brown at row " << y << " column " << x;
                }
            }
        }
        // For example, a six-frame strip, 96 pixels wide, needs more than 120 red and 72 blue
        // pixels.
        EXPECT_GT(red, 20 * strip.width / 16);
        EXPECT_GT(blue, 12 * strip.width / 16);
    }
}

TEST(PlayerArtTest, ToolIconsAreUprightOnATransparentGround) {
    // Each of these icons must be 16 by 16 with a transparent top-left corner.
    for (const int id : {128, 129, 130, 131, 132}) {
        SCOPED_TRACE(id);
        const LoadedPicture icon(kShippedData / "icons" / (std::to_string(id) + ".png"));
        ASSERT_EQ(icon.width, 16);
        ASSERT_EQ(icon.height, 16);
        EXPECT_EQ(icon.At(0, 0)[3], 0);
        EXPECT_NE(icon.At(7, 15)[3], 0);  // the handle's end at the bottom centre
        EXPECT_NE(icon.At(7, 3)[3], 0);   // the head on top
    }
}

} // namespace
