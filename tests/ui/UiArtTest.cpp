// The shipped interface art is what the generator draws: regenerating it writes the same bytes as
// the files under data/, and the sheet has the layout the skin reads.
#include "tests/support/GeneratedFiles.h"
#include "tests/support/TempDir.h"
#include "tools/UiArt.h"

#include "gameplay/ItemRegistry.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <iterator>

namespace {

const std::filesystem::path kShippedData = std::filesystem::path(ORVANE_SOURCE_DIR) / "data";

} // namespace

TEST(UiArtTest, RegeneratingTheArtWritesTheShippedBytes) {
    TempDir out("orvane-ui-art");
    const std::vector<std::string> written = UiArt::WriteAll(ORVANE_SOURCE_DIR, out.Path());
    ASSERT_FALSE(written.empty());
    int icons = 0;
    ExpectRegeneratesSameFiles(kShippedData, out.Path() / "data", written, "ui_art");
    for (const std::string& file : written) icons += file.rfind("icons/", 0) == 0 ? 1 : 0;
    // Every shipped icon comes from a generator (none left over from an older table): this one, or
    // player_art for the tool items, whose icons are the pictures the hand holds.
    int toolIcons = 0;
    for (int id = ItemRegistry::kFirstItemId; id <= 255; ++id) {
        const ItemInfo& item = ItemRegistry::GetItemInfo(static_cast<std::uint8_t>(id));
        toolIcons += item.id == id && item.isTool ? 1 : 0;
    }
    const auto shippedIcons = std::distance(std::filesystem::directory_iterator(kShippedData / "icons"),
                                            std::filesystem::directory_iterator());
    EXPECT_EQ(shippedIcons, icons + toolIcons);
    EXPECT_GT(icons, 150);  // the material table and the item table
}

TEST(UiArtTest, TheSheetHasTheSkinsLayout) {
    const std::string path =
        (kShippedData / "lurrin_ui-pack-pixel-adventure/Tilesheets/Large tiles/Thick outline/tilemap_packed.png").string();
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_GE(width, 320);
    EXPECT_GE(height, 224);
    auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
    for (const int col : {0, 3, 9}) {
        EXPECT_EQ(alpha(col * 32 + 16, 16), 255) << "tile " << col;   // filled middle
        EXPECT_EQ(alpha(col * 32 + 1, 3), 255) << "tile " << col;     // the outline reaches the edge
    }
    for (const int x : {129, 133, 176, 219, 222}) EXPECT_EQ(alpha(x, 208), 255) << x;  // the bar art
    EXPECT_EQ(alpha(125, 208), 0);  // nothing left of the bar
    stbi_image_free(pixels);
}
