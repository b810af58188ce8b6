// The shipped horse and eagle sheets are what the generator draws, at the sizes the creature
// manifest gives them, with every row's frames filled and the rest of the row empty.
#include "tests/support/GeneratedFiles.h"
#include "tests/support/TempDir.h"
#include "tools/CreatureArt.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

const std::filesystem::path kShippedData = std::filesystem::path(ORVANE_SOURCE_DIR) / "data";

// True when any pixel in the cell at column, row has nonzero alpha; for example, column 2, row 1
// with 32 by 24 cells scans x 64 to 95 and y 24 to 47.
bool CellHasContent(const LoadedPicture& sheet, int column, int row, int cellW, int cellH) {
    for (int y = row * cellH; y < (row + 1) * cellH; ++y) {
        for (int x = column * cellW; x < (column + 1) * cellW; ++x) {
            if (sheet.At(x, y)[3] != 0) return true;
        }
    }
    return false;
}

} // namespace

TEST(CreatureArtTest, RegeneratingTheSheetsWritesTheShippedBytes) {
    TempDir out("orvane-creature-art");
    const std::vector<std::string> written = CreatureArt::WriteAll(out.Path());
    ASSERT_EQ(written.size(), 6u);  // five horse coats and the eagle
    ExpectRegeneratesSameFiles(kShippedData, out.Path() / "data", written, "creature_art");
}

TEST(CreatureArtTest, EachSheetHasTheManifestsCellsAndFullRows) {
    std::ifstream file(kShippedData / "sprites/enemies/_manifest.json");
    // With exceptions turned off, bad JSON parses to a discarded value, which is_object rejects,
    // so a broken manifest fails the assertion instead of throwing.
    const nlohmann::json manifest = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    for (const std::string& key : CreatureArt::SheetKeys()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(manifest.contains(key));
        const int cellW = manifest[key].value("cellW", 0);
        const int cellH = manifest[key].value("cellH", 0);
        const LoadedPicture sheet(kShippedData / ("sprites/enemies/" + key + ".png"));
        // Each sheet holds four rows of cells, and frames[row] says how many leading cells of that
        // row must be drawn.
        ASSERT_EQ(sheet.height, 4 * cellH);
        ASSERT_EQ(sheet.width % cellW, 0);
        const int* frames = key == "eagle" ? CreatureArt::kEagleFrames : CreatureArt::kHorseFrames;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < sheet.width / cellW; ++column) {
                // A cell must have content exactly when it lies before its row's frame count, so a
                // gap inside the frames and a drawn cell past them both fail.
                EXPECT_EQ(CellHasContent(sheet, column, row, cellW, cellH), column < frames[row])
                    << "row " << row << " column " << column;
            }
        }
    }
}

TEST(CreatureArtTest, TheFiveCoatsLookDifferent) {
    const std::vector<std::string>& keys = CreatureArt::SheetKeys();
    // The first five sheet keys are taken as the horse coats, and every pair must draw different
    // pixels.
    for (std::size_t a = 0; a < 5; ++a) {
        for (std::size_t b = a + 1; b < 5; ++b) {
            EXPECT_NE(CreatureArt::Draw(keys[a]), CreatureArt::Draw(keys[b])) << keys[a] << " " << keys[b];
        }
    }
    // A key that is not one of the sheets draws nothing.
    EXPECT_TRUE(CreatureArt::Draw("slime").empty());
}
