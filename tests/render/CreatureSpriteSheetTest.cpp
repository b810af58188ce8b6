// CreatureSpriteSheet: the manifest, cutting sheets into frames, its fallbacks, and frame lookup.
#include "render/CreatureSpriteSheet.h"

#include "tests/support/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The colour of a drawn cell, telling frames apart.
std::uint8_t CellRed(int column) { return static_cast<std::uint8_t>(40 + column); }
std::uint8_t CellGreen(int row) { return static_cast<std::uint8_t>(80 + row); }

// Writes "data/sprites/enemies/<key>.png" of columns x rows cells; a cell is painted opaque in its
// own colour when drawn(column, row), else left fully transparent.
void WriteSheet(const std::string& key, int cellW, int cellH, int columns, int rows,
                const std::function<bool(int, int)>& drawn, int extraHeight = 0) {
    // extraHeight adds fully transparent rows under the grid, so a sheet can be made whose height
    // is not a whole number of cells: phantom's 2 columns of 4 by 4 rows of 4 plus 1 gives 8x17.
    const int width = cellW * columns;
    const int height = cellH * rows + extraHeight;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < cellH * rows; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cell is found by whole-number division, e.g. cellW 4 and x 9 give column 2;
            // pixels of undrawn cells keep their zero alpha, which is what makes a cell count as
            // empty.
            if (!drawn(x / cellW, y / cellH)) continue;
            std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = CellRed(x / cellW);
            p[1] = CellGreen(y / cellH);
            p[2] = 200;
            p[3] = 255;
        }
    }
    // create_directories makes the folder with any missing parents and does nothing if it already
    // exists; the sheet path is this folder followed directly by the key and ".png", as the logged
    // "data/sprites/enemies/slime.png" shows.
    fs::create_directories(CreatureSpriteSheet::kSheetFolder);
    const std::string path = std::string(CreatureSpriteSheet::kSheetFolder) + key + ".png";
    // stbi_write_png returns 0 on failure; an ASSERT in a void helper only leaves the helper, so
    // the calling test carries on.
    ASSERT_TRUE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4));
}

void WriteManifest(const std::string& text) {
    WriteTextFile(CreatureSpriteSheet::kManifestPath, text);
}

// The red channel of a frame's first pixel: which column it was cut from.
int FrameColumn(const PixelBuffer* frame) {
    // A null frame gives -1, which no expected column equals, so a missing frame fails the
    // comparison instead of being dereferenced.
    return frame ? frame->Data()[0] - 40 : -1;
}

class CreatureSpriteSheetTest : public GlTestContext {
protected:
    void SetUp() override {
        GlTestContext::SetUp();
        CreateContext(64, 48);
    }
    void TearDown() override {
        m_Sheets.Clear();  // frames are textures: gone before the context
        GlTestContext::TearDown();
    }

    // A manifest exercising every rule, with the sheets it names.
    void WriteFullSet() {
        // Of the nine entries only slime, bat, scorpion and deer end up usable, which is the "4 of
        // 34" counted after loading; worm has a zero width, phantom's picture is too tall, cow has
        // no idle frames, and camel and dragon get no picture.
        WriteManifest(R"({
          "slime": {"cellW": 4, "cellH": 3, "moveFps": 8},
          "bat": {"cellW": 5, "cellH": 2, "moveFps": 12},
          "worm": {"cellW": 0, "cellH": 3},
          "scorpion": {"cellW": 2, "cellH": 2},
          "phantom": {"cellW": 4, "cellH": 4},
          "deer": {"cellW": 6, "cellH": 2},
          "cow": {"cellW": 2, "cellH": 2},
          "camel": {"cellW": 2, "cellH": 2},
          "dragon": {"cellW": 2, "cellH": 2}
        })");
        // Row 2's second cell is empty: the third, although drawn, is not used.
        WriteSheet("slime", 4, 3, 3, 4, [](int c, int r) { return !(r == 2 && c == 1); });
        // Rows 2 and 3 are fully transparent, so the bat has no frames there and requests for
        // those rows fall back to the idle row.
        WriteSheet("bat", 5, 2, 2, 4, [](int, int r) { return r < 2; });
        WriteSheet("worm", 4, 3, 1, 4, [](int, int) { return true; });
        WriteSheet("scorpion", 2, 2, 2, 4, [](int, int) { return true; });
        WriteSheet("phantom", 4, 4, 2, 4, [](int, int) { return true; }, 1);  // one row too tall
        WriteSheet("deer", 6, 2, 1, 4, [](int, int) { return true; });       // exactly one column wide
        // Row 0 is the idle row, and an empty one makes the whole sheet unusable even though rows
        // 1 to 3 are drawn.
        WriteSheet("cow", 2, 2, 3, 4, [](int, int r) { return r != 0; });    // no idle frames
        // camel: listed, but its picture is missing
    }

    CreatureSpriteSheet m_Sheets;
};

} // namespace

TEST_F(CreatureSpriteSheetTest, WithoutAManifestEveryCreatureIsDrawnProcedurally) {
    LogCapture log;
    EXPECT_FALSE(m_Sheets.Load());
    EXPECT_EQ(log.Count(LogLevel::WARN, "CreatureSpriteSheet: no data/sprites/enemies/_manifest.json \xE2\x80\x94 all "
                                        "creatures use procedural rendering"),
              1);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Slime, 0), 0);
    EXPECT_EQ(m_Sheets.GetFrame(CreatureSpriteId::Slime, 0, 0), nullptr);
}

TEST_F(CreatureSpriteSheetTest, ABrokenOrMisshapenManifestLoadsNothing) {
    LogCapture log;
    WriteManifest(R"({"slime": {"cellW": 4,)");
    EXPECT_FALSE(m_Sheets.Load());
    EXPECT_EQ(log.Count(LogLevel::ERROR, "CreatureSpriteSheet: corrupt data/sprites/enemies/_manifest.json"), 1);

    // The JSON parses, but the top level is an array rather than an object keyed by creature, so
    // no error is logged and nothing loads even though slime.png exists.
    WriteManifest(R"([{"slime": {"cellW": 4, "cellH": 3}}])");
    WriteSheet("slime", 4, 3, 1, 4, [](int, int) { return true; });
    EXPECT_FALSE(m_Sheets.Load());
    EXPECT_EQ(log.Count(LogLevel::INFO, "CreatureSpriteSheet: 0 of 34 creature sheets loaded"), 1);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Slime, 0), 0);
}

TEST_F(CreatureSpriteSheetTest, CutsRowsUpToTheirFirstEmptyCellAndSkipsUnusableSheets) {
    WriteFullSet();
    LogCapture log;
    EXPECT_TRUE(m_Sheets.Load());
    EXPECT_EQ(log.Count(LogLevel::INFO, "CreatureSpriteSheet: 4 of 34 creature sheets loaded"), 1);

    // Slime rows hold 3, 3, 1 and 3 frames: row 2 stops at its empty second cell, which gives the
    // "3/3/1/3" in the log line.
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Slime, 0), 3);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Slime, 2), 1);
    EXPECT_EQ(log.Count(LogLevel::INFO, "CreatureSpriteSheet: loaded data/sprites/enemies/slime.png (3/3/1/3 frames)"), 1);
    EXPECT_EQ(m_Sheets.GetMoveFps(CreatureSpriteId::Slime), 8.0f);
    EXPECT_EQ(m_Sheets.GetMoveFps(CreatureSpriteId::Scorpion), 0.0f);  // no "moveFps": loads with 0
    // A sheet exactly one cell wide yields one frame per row.
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Deer, 3), 1);

    EXPECT_EQ(log.Count(LogLevel::WARN, "CreatureSpriteSheet: bad cell size for 'worm'"), 1);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Worm, 0), 0);
    // The expected height is 4 rows times cellH 4, so 16; the one extra transparent row is enough
    // to reject the sheet.
    EXPECT_EQ(log.Count(LogLevel::WARN, "CreatureSpriteSheet: data/sprites/enemies/phantom.png is 8x17, expected N*4 x 16"), 1);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Phantom, 0), 0);
    EXPECT_EQ(log.Count(LogLevel::WARN, "CreatureSpriteSheet: data/sprites/enemies/cow.png has an empty idle row"), 1);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Cow, 1), 0);
    EXPECT_EQ(m_Sheets.GetFrame(CreatureSpriteId::Cow, 1, 0), nullptr);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Camel, 0), 0);
    // Counted at any level, so not even an info line may name the missing camel.
    EXPECT_EQ(log.Count("camel"), 0);  // a missing picture is not worth a line
}

TEST_F(CreatureSpriteSheetTest, FramesHoldTheirCellsPixelsInATexture) {
    WriteFullSet();
    ASSERT_TRUE(m_Sheets.Load());
    // Row 3, frame 2 is the cell in column 2 of row 3, so every pixel should be CellRed(2),
    // CellGreen(3), blue 200, alpha 255.
    const PixelBuffer* frame = m_Sheets.GetFrame(CreatureSpriteId::Slime, 3, 2);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), 4);
    EXPECT_EQ(frame->GetHeight(), 3);
    EXPECT_NE(frame->GetTexture(), 0u);
    // Not dirty: the pixels were already uploaded to the texture when the sheet was cut.
    EXPECT_FALSE(frame->IsDirty());
    for (int i = 0; i < 4 * 3; ++i) {
        const std::uint8_t* p = frame->Data() + i * 4;
        EXPECT_EQ(p[0], CellRed(2));
        EXPECT_EQ(p[1], CellGreen(3));
        EXPECT_EQ(p[2], 200);
        EXPECT_EQ(p[3], 255);
    }
}

TEST_F(CreatureSpriteSheetTest, FrameIndicesWrapBothWaysAndEmptyRowsFallBackToIdle) {
    WriteFullSet();
    ASSERT_TRUE(m_Sheets.Load());
    struct Case {
        int index;
        int column;
    };
    // Slime's idle row has 3 frames and indices wrap modulo 3 towards negative infinity: 7 gives
    // 1, -1 gives 2, -4 gives 2 and -3 gives 0.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{7, 1}, Case{-1, 2}, Case{-4, 2}, Case{-3, 0}}) {
        EXPECT_EQ(FrameColumn(m_Sheets.GetFrame(CreatureSpriteId::Slime, 0, c.index)), c.column) << c.index;
    }
    // The bat has rows 0 and 1 only: a request for row 2 draws the idle row.
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Bat, 2), 0);
    // The fallback returns the very same frame object as the idle row, not a copy, so the pointers
    // compare equal.
    EXPECT_EQ(m_Sheets.GetFrame(CreatureSpriteId::Bat, 2, 1), m_Sheets.GetFrame(CreatureSpriteId::Bat, 0, 1));
    EXPECT_NE(m_Sheets.GetFrame(CreatureSpriteId::Bat, 1, 0), m_Sheets.GetFrame(CreatureSpriteId::Bat, 0, 0));
}

TEST_F(CreatureSpriteSheetTest, ReloadDropsASheetWhosePictureWasDeleted) {
    WriteFullSet();
    ASSERT_TRUE(m_Sheets.Load());
    ASSERT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Bat, 0), 2);
    fs::remove(std::string(CreatureSpriteSheet::kSheetFolder) + "bat.png");
    EXPECT_TRUE(m_Sheets.Reload());
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Bat, 0), 0);
    EXPECT_EQ(m_Sheets.GetFrame(CreatureSpriteId::Bat, 0, 0), nullptr);
    // The dropped sheet's speed goes back to 0 even though the manifest still gives the bat 12.
    EXPECT_EQ(m_Sheets.GetMoveFps(CreatureSpriteId::Bat), 0.0f);
    EXPECT_EQ(m_Sheets.FrameCount(CreatureSpriteId::Slime, 0), 3);
}

TEST_F(CreatureSpriteSheetTest, TheShippedManifestNamesEveryKindWithAUsableCellSize) {
    // The shipped manifest is read from the source tree and then written to the runtime path that
    // Load reads.
    const auto manifest = ReadTextFile(fs::path(ORVANE_SOURCE_DIR) / CreatureSpriteSheet::kManifestPath);
    ASSERT_FALSE(manifest.empty());
    WriteManifest(manifest);
    LogCapture log;
    // Load's result is ignored, because without any pictures no sheet loads.
    m_Sheets.Load();  // the pictures are optional art; none ship
    // No warning means every shipped cell size is usable, since a missing picture logs nothing.
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    for (int id = 0; id < CreatureSpriteSheet::kSheetCount; ++id) {
        const std::string key = CreatureSpriteSheet::Key(static_cast<CreatureSpriteId>(id));
        // The search needs this exact text, with "cellW" as the first field after the key, so it
        // depends on how the shipped file is laid out.
        EXPECT_NE(manifest.find("\"" + key + "\": {\"cellW\": "), std::string::npos) << key;
    }
}
