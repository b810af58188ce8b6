// PlayerSpriteSheet on fixture pictures, without a window: the sheet's size rules, strips and their
// second names, cell and frame fallbacks, recolouring with its rounding, and the frame cache.
#include "render/PlayerSpriteSheet.h"

#include "render/PlayerAnimTiming.h"
#include "tests/render/TestImages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "world/MaterialDatabase.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Px = std::array<int, 4>;

Px PixelAt(const PixelBuffer& buffer, int x, int y) {
    const std::uint8_t* p = buffer.Data() + (static_cast<std::size_t>(y) * buffer.GetWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A cell's colour in the fixture sheet: grey levels that no recolour rule takes, one per cell.
TestRgba CellColour(int cell) {
    const auto level = static_cast<std::uint8_t>(20 + cell * 10);
    return {level, level, level, 255};
}

constexpr std::uint8_t kBlueId = 201;   // a worn piece whose material colour is pure blue
constexpr std::uint8_t kGreenId = 202;  // and one that is green

class PlayerSpriteSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Sheet.SetDataDirectory(m_Dir.Path().string());
        m_SavedBlue = MaterialDatabase::Get(kBlueId);
        m_SavedGreen = MaterialDatabase::Get(kGreenId);
        MaterialDatabase::Get(kBlueId).color = 0xFFFF0000u;   // RGBA, red lowest: (0, 0, 255)
        MaterialDatabase::Get(kGreenId).color = 0xFF00C800u;  // (0, 200, 0)
    }
    void TearDown() override {
        MaterialDatabase::Get(kBlueId) = m_SavedBlue;
        MaterialDatabase::Get(kGreenId) = m_SavedGreen;
    }

    std::filesystem::path Sprite(const char* file) const { return m_Dir.Path() / "sprites" / file; }

    // A 128 x 128 sheet: cells 0 .. 15 each in their own grey, except the empty ones; the special
    // pixel (if any) goes at (sx, sy).
    void WriteSheet(std::vector<int> emptyCells = {}, int width = 128, int height = 128) {
        WriteTestPng(Sprite("player_sheet.png"), width, height, [&](int x, int y) {
            const int cell = (y / 32) * 8 + x / 16;
            for (const int empty : emptyCells) {
                if (cell == empty) return TestRgba{};
            }
            return cell < 16 ? CellColour(cell) : TestRgba{};
        });
    }
    // A strip whose frame i is filled with grey 200 + i.
    void WriteStrip(const char* file, int width, int height = 32) {
        WriteTestPng(Sprite(file), width, height, [](int x, int) {
            const auto level = static_cast<std::uint8_t>(200 + x / 16);
            return TestRgba{level, level, level, 255};
        });
    }
    // A one-colour sheet for the recolour rules: every pixel of cell 0 is c.
    void WriteSolidSheet(TestRgba c) {
        WriteTestPng(Sprite("player_sheet.png"), 128, 128, [&](int x, int y) { return x < 16 && y < 32 ? c : TestRgba{}; });
        ASSERT_TRUE(m_Sheet.Load());
    }

    TempDir m_Dir{"orvane-player-sheet"};
    LogCapture m_Log;
    PlayerSpriteSheet m_Sheet;
    Material m_SavedBlue;
    Material m_SavedGreen;
};

TEST_F(PlayerSpriteSheetTest, AMissingOrMisSizedSheetFailsWithItsWarningAndLoadsNoStrips) {
    WriteStrip("Sprite-Walk.png", 48);
    EXPECT_FALSE(m_Sheet.Load());
    // The game names the file as it opens it: the data folder, then "/sprites/player_sheet.png".
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "PlayerSpriteSheet: failed to load " + m_Dir.Path().string() +
                                              "/sprites/player_sheet.png"),
              1);
    WriteSheet({}, 128, 64);
    m_Log.Clear();
    EXPECT_FALSE(m_Sheet.Load());
    EXPECT_FALSE(m_Sheet.IsLoaded());
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "player_sheet.png is 128x64, expected 128x128"), 1);
    EXPECT_EQ(m_Log.Count("Sprite-Walk"), 0);
    EXPECT_EQ(m_Sheet.StripFrameCount(kAnimWalk), 0);
    // Without a sheet every request is a transparent 16 x 32 frame.
    const PixelBuffer& frame = m_Sheet.GetAnimFrame(kAnimWalk, 1, 0, 0, 0, 0, 0, 10);
    ASSERT_EQ(frame.GetWidth(), 16);
    ASSERT_EQ(frame.GetHeight(), 32);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{8, 16}, std::pair{15, 31}}) {
        EXPECT_EQ(PixelAt(frame, x, y), (Px{0, 0, 0, 0}));
    }
}

TEST_F(PlayerSpriteSheetTest, CellsOutsideTheGridOrEmptyBecomeCellZero) {
    WriteSheet({5});
    ASSERT_TRUE(m_Sheet.Load());
    EXPECT_EQ(m_Log.Count(LogLevel::INFO, "PlayerSpriteSheet: loaded "), 1);
    struct Case {
        int cell;
        int shown;
    };
    for (const Case c : {Case{3, 3}, Case{15, 15}, Case{9, 9}, Case{5, 0}, Case{16, 0}, Case{-1, 0}, Case{40, 0}}) {
        SCOPED_TRACE(c.cell);
        const PixelBuffer& frame = m_Sheet.GetSheetFrame(c.cell, 0, 0, 0, 0, 0, 10);
        const TestRgba want = CellColour(c.shown);
        EXPECT_EQ(PixelAt(frame, 7, 20), (Px{want.r, want.g, want.b, 255}));
    }
}

TEST_F(PlayerSpriteSheetTest, StripFramesWrapBothWays) {
    WriteSheet();
    WriteStrip("Sprite-Walk.png", 48);
    ASSERT_TRUE(m_Sheet.Load());
    EXPECT_EQ(m_Log.Count(LogLevel::INFO, "Sprite-Walk.png (3 frames)"), 1);
    ASSERT_EQ(m_Sheet.StripFrameCount(kAnimWalk), 3);
    for (const auto& [frame, shown] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{4, 1}, std::pair{-1, 2}, std::pair{-4, 2}}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(PixelAt(m_Sheet.GetAnimFrame(kAnimWalk, frame, 0, 0, 0, 0, 0, 10), 3, 3)[0], 200 + shown);
    }
    // An animation without a strip shows sheet cell 0.
    EXPECT_EQ(PixelAt(m_Sheet.GetAnimFrame(kAnimBow, 3, 0, 0, 0, 0, 0, 10), 3, 3)[0], CellColour(0).r);
}

TEST_F(PlayerSpriteSheetTest, StripsOfTheWrongSizeAreIgnoredAndSecondNamesAreTried) {
    WriteSheet();
    WriteStrip("Sprite-Jump.png", 40);            // not whole frames
    WriteStrip("Sprite-Fall.png", 32, 31);        // not 32 high
    WriteStrip("Sprite-Idle.png", 8);             // narrower than a frame
    WriteStrip("Sprite-Walking.png", 64);         // the second name of the walk
    WriteStrip("Sprite-Bowing.png", 32);          // the bow has no second name
    ASSERT_TRUE(m_Sheet.Load());
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "Sprite-Jump.png is 40x32, expected N*16x32 \xE2\x80\x94 ignored"), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "Sprite-Fall.png is 32x31, expected N*16x32 \xE2\x80\x94 ignored"), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "Sprite-Idle.png is 8x32"), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::INFO, "Sprite-Walking.png (4 frames)"), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::WARN), 3);  // missing strips are silent
    EXPECT_EQ(m_Sheet.StripFrameCount(kAnimJump), 0);
    EXPECT_EQ(m_Sheet.StripFrameCount(kAnimWalk), 4);
    EXPECT_EQ(m_Sheet.StripFrameCount(kAnimBow), 0);
    EXPECT_EQ(PixelAt(m_Sheet.GetAnimFrame(kAnimJump, 1, 0, 0, 0, 0, 0, 10), 3, 3)[0], CellColour(0).r);
}

TEST_F(PlayerSpriteSheetTest, RecolouringFollowsThePaletteRulesAndRounds) {
    struct Case {
        const char* what;
        TestRgba source;
        int row;                       // where the pixel sits in the frame
        std::array<std::uint8_t, 4> ids;  // helmet, body, legs, shoes
        int warm;
        int alpha;
        Px expected;
    };
    const Case cases[] = {
        // luma 87.84 / 68.6 = 1.280; blue 255 x 1.28 clamps to 255.
        {"red shirt in blue", {200, 40, 40, 255}, 16, {0, kBlueId, 0, 0}, 0, 10, {0, 0, 255, 255}},
        {"red shirt bare", {200, 40, 40, 255}, 16, {0, 0, 0, 0}, 0, 10, {200, 40, 40, 255}},
        {"brown hair bare", {120, 70, 30, 255}, 5, {0, 0, 0, 0}, 0, 10, {120, 70, 30, 255}},
        // luma 80.39 / 48.6 = 1.654: green 200 x 1.654 = 330.8 clamps.
        {"brown hair in green", {120, 70, 30, 255}, 5, {kGreenId, 0, 0, 0}, 0, 10, {0, 255, 0, 255}},
        {"brown mid-body never", {120, 70, 30, 255}, 18, {kGreenId, 0, 0, kGreenId}, 0, 10, {120, 70, 30, 255}},
        // luma 80.39 / 65.8 = 1.2218: 200 x 1.2218 = 244.35 -> 244.
        {"brown boots in green", {120, 70, 30, 255}, 28, {0, 0, 0, kGreenId}, 0, 10, {0, 244, 0, 255}},
        // luma 52.71 / 58.3 = 0.9041: 200 x 0.9041 = 180.82 -> 181.
        {"blue trousers in green", {40, 50, 100, 255}, 24, {0, 0, kGreenId, 0}, 0, 10, {0, 181, 0, 255}},
        // Dark blue clamps its scale at 0.3: 200 x 0.3 = 60.
        {"dark trousers floor", {2, 2, 30, 255}, 24, {0, 0, kGreenId, 0}, 0, 10, {0, 60, 0, 255}},
        {"skin under no rule", {240, 196, 160, 255}, 10, {kGreenId, kGreenId, kGreenId, kGreenId}, 0, 10, {240, 196, 160, 255}},
        {"warm 10", {100, 100, 100, 255}, 10, {0, 0, 0, 0}, 10, 10, {128, 88, 88, 255}},
        {"alpha level 2", {100, 100, 100, 255}, 10, {0, 0, 0, 0}, 0, 2, {100, 100, 100, 51}},
        {"alpha level 1 rounds half up", {100, 100, 100, 255}, 10, {0, 0, 0, 0}, 0, 1, {100, 100, 100, 26}},
        {"levels clamp", {100, 100, 100, 255}, 10, {0, 0, 0, 0}, 15, -3, {128, 88, 88, 0}},
        {"transparent untouched", {200, 40, 40, 0}, 16, {0, kBlueId, 0, 0}, 10, 5, {200, 40, 40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestPng(Sprite("player_sheet.png"), 128, 128, [&](int x, int y) {
            if (x == 0 && y == 0) return TestRgba{1, 1, 1, 255};  // cell 0 is never empty
            return x < 16 && y == c.row ? c.source : TestRgba{};
        });
        ASSERT_TRUE(m_Sheet.Reload());
        const PixelBuffer& frame = m_Sheet.GetSheetFrame(0, c.ids[0], c.ids[1], c.ids[2], c.ids[3], c.warm, c.alpha);
        EXPECT_EQ(PixelAt(frame, 6, c.row), c.expected);
    }
}

TEST_F(PlayerSpriteSheetTest, ARepeatedRequestLeavesTheBufferCleanAndAChangeRecomposes) {
    WriteSheet();
    WriteStrip("Sprite-Walk.png", 48);
    ASSERT_TRUE(m_Sheet.Load());
    PixelBuffer& first = m_Sheet.GetAnimFrame(kAnimWalk, 1, 0, 0, 0, 0, 3, 10);
    EXPECT_TRUE(first.IsDirty());
    first.ClearDirty();  // what the caller's upload leaves
    const std::uint64_t composed = m_Sheet.ComposeCount();
    PixelBuffer& again = m_Sheet.GetAnimFrame(kAnimWalk, 4, 0, 0, 0, 0, 3, 10);  // frame 4 is frame 1
    EXPECT_EQ(&again, &first);
    EXPECT_FALSE(again.IsDirty());
    EXPECT_EQ(m_Sheet.ComposeCount(), composed);
    // Any part of the key recomposes: the frame, a worn piece, a level, or the sheet instead.
    m_Sheet.GetAnimFrame(kAnimWalk, 2, 0, 0, 0, 0, 3, 10);
    m_Sheet.GetAnimFrame(kAnimWalk, 2, 0, kBlueId, 0, 0, 3, 10);
    m_Sheet.GetAnimFrame(kAnimWalk, 2, 0, kBlueId, 0, 0, 3, 9);
    m_Sheet.GetSheetFrame(2, 0, kBlueId, 0, 0, 3, 9);
    EXPECT_EQ(m_Sheet.ComposeCount(), composed + 4);
    EXPECT_TRUE(m_Sheet.GetSheetFrame(2, 0, kBlueId, 0, 0, 3, 9).IsDirty());
    EXPECT_EQ(m_Sheet.ComposeCount(), composed + 4);
}

TEST_F(PlayerSpriteSheetTest, ReloadReadsTheFilesAgainAndDropsTheCachedFrame) {
    WriteSheet();
    ASSERT_TRUE(m_Sheet.Load());
    EXPECT_EQ(PixelAt(m_Sheet.GetSheetFrame(1, 0, 0, 0, 0, 0, 10), 0, 0)[0], CellColour(1).r);
    WriteTestPng(Sprite("player_sheet.png"), 128, 128, [](int, int) { return TestRgba{77, 77, 77, 255}; });
    EXPECT_TRUE(m_Sheet.Reload());
    EXPECT_EQ(PixelAt(m_Sheet.GetSheetFrame(1, 0, 0, 0, 0, 0, 10), 0, 0)[0], 77);
    std::filesystem::remove(Sprite("player_sheet.png"));
    EXPECT_FALSE(m_Sheet.Reload());
    EXPECT_EQ(PixelAt(m_Sheet.GetSheetFrame(1, 0, 0, 0, 0, 0, 10), 0, 0), (Px{0, 0, 0, 0}));
}

} // namespace
