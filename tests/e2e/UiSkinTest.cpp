// End to end: the interface skin in the running game. Start-up loads the icons, the skin and the
// radar strips and sets up the editor layout in their places; the "ui-skin" scenario draws the
// skin's tiles, a button and bars at 0, 0.5 and 1 plus a half-health bar over the player, and an
// F12 screenshot shows the tilesheet's art, or, with the art taken away, the flat fallback.
#include "app/scenarios/UiSkinScenario.h"
#include "tests/support/GameProcess.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path kShippedData = fs::path(ORVANE_SOURCE_DIR) / "data";
const std::string kSheet = "lurrin_ui-pack-pixel-adventure/Tilesheets/Large tiles/Thick outline/tilemap_packed.png";

// The shipped sheet's pixels, for the colours the art should show.
struct Sheet {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    Sheet() {
        int channels = 0;
        unsigned char* data = stbi_load((kShippedData / kSheet).string().c_str(), &width, &height, &channels, 4);
        if (!data) return;
        rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
        stbi_image_free(data);
    }
    Rgb At(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

bool Near(const Rgb& a, const Rgb& b, int tolerance = 3) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance) return false;
    }
    return true;
}

std::string Show(const Rgb& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// Index of the first log message containing text, or -1.
int IndexOf(const std::vector<std::string>& messages, const std::string& text) {
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

// Starts the showcase, waits until the world has settled and takes a screenshot.
GameScreenshot ShowcaseScreenshot(GameProcess& game) {
    EXPECT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "ui-skin"}}));
    EXPECT_TRUE(game.WaitForLogLine("[Scenario] ui-skin showcase drawn")) << game.Log();
    EXPECT_TRUE(game.WaitForLogLine("[PERF]")) << game.Log();  // a few seconds in: the player stands still
    return game.TakeScreenshot();
}

// The colours at the showcase's fixed places.
struct Probes {
    Rgb tiles[3];
    Rgb button;
    Rgb emptyBar, halfFilled, halfEmpty, fullBar;
    Rgb healthFill;
    Rgb healthTrough;
};

Probes Probe(const GameScreenshot& shot) {
    using namespace SkinShowcase;
    auto at = [&shot](float x, float y) { return shot.At(static_cast<int>(x), static_cast<int>(y)); };
    Probes p{};
    for (int i = 0; i < 3; ++i) p.tiles[i] = at(kTileLeft[i] + kTileSize / 2, kTileTop + kTileSize / 2);
    p.button = at(kButtonX + 15, kButtonY + kButtonH / 2);  // beside the label
    const float lowInBar = kBarH * 18.0f / 28.0f;           // under the fill's sheen
    p.emptyBar = at(kBarX + kBarW / 2, kBarTop[0] + lowInBar);
    p.halfFilled = at(kBarX + kBarW / 4, kBarTop[1] + lowInBar);
    p.halfEmpty = at(kBarX + kBarW * 3 / 4, kBarTop[1] + lowInBar);
    p.fullBar = at(kBarX + kBarW - 6, kBarTop[2] + lowInBar);
    // The health bar hangs 16 to 25 pixels above the screen's centre, 44 wide.
    const float cx = static_cast<float>(shot.width) / 2, cy = static_cast<float>(shot.height) / 2;
    p.healthFill = at(cx - 14, cy - 19);
    p.healthTrough = at(cx + 14, cy - 19);
    return p;
}

const Rgb kBarFill = {60, 200, 60};
const Rgb kHealthAmber = {0xe8, 0xbe, 0x3e};  // the health bar's colour between 30 and 60 percent

} // namespace

TEST(UiSkinTest, TheShowcaseShowsTheTilesheetsArtAndStartUpLogsInOrder) {
    const Sheet sheet;
    ASSERT_FALSE(sheet.rgba.empty());
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});  // the panels over the bare dark, no cave wall
    const GameScreenshot shot = ShowcaseScreenshot(game);
    ASSERT_FALSE(shot.pixels.empty());

    const std::vector<std::string> messages = game.LogMessages();
    const int plants = IndexOf(messages, "PlantDatabase");
    const int icons = IndexOf(messages, "[ItemIconAtlas] Loaded ");
    const int skin = IndexOf(messages, "[LurrinUI] Loaded tilesheet data/" + kSheet + " (320x224)");
    const int radar = IndexOf(messages, "[RadarIcons] Loaded 6/6 radar icons");
    const int spawn = IndexOf(messages, "Dry/flat spawn");
    const int layout = IndexOf(messages, "EditorLayout initialized.");
    const int worldRenderer = IndexOf(messages, "WorldRenderer initialized");
    EXPECT_LT(plants, icons);
    EXPECT_LT(icons, skin);
    EXPECT_LT(skin, radar);
    EXPECT_LT(spawn, layout);
    EXPECT_LT(layout, worldRenderer);
    EXPECT_GE(plants, 0);
    EXPECT_NE(game.Log().find("[ItemIconAtlas] Loaded 1"), std::string::npos) << "the shipped icons";
    EXPECT_NE(game.Log().find("ui-skin showcase drawn (tilesheet look)"), std::string::npos);

    const Probes p = Probe(shot);
    const int tileCols[3] = {0, 3, 9};
    for (int i = 0; i < 3; ++i) {
        const Rgb art = sheet.At(tileCols[i] * 32 + 16, 16);
        EXPECT_TRUE(Near(p.tiles[i], art)) << "tile " << tileCols[i] << ": " << Show(p.tiles[i]) << " not " << Show(art);
    }
    EXPECT_TRUE(Near(p.button, sheet.At(16, 16))) << Show(p.button);
    const Rgb trough = sheet.At(176, 212);
    EXPECT_TRUE(Near(p.emptyBar, trough)) << Show(p.emptyBar);
    EXPECT_TRUE(Near(p.halfEmpty, trough)) << Show(p.halfEmpty);
    EXPECT_TRUE(Near(p.halfFilled, kBarFill)) << Show(p.halfFilled);
    EXPECT_TRUE(Near(p.fullBar, kBarFill)) << Show(p.fullBar);
    // The creatures' health bar is the skinned bar too.
    EXPECT_TRUE(Near(p.healthFill, kHealthAmber, 6)) << Show(p.healthFill);
    EXPECT_TRUE(Near(p.healthTrough, trough, 6)) << Show(p.healthTrough);

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const std::vector<std::string> after = game.LogMessages();
    EXPECT_GE(IndexOf(after, "Application shut down cleanly"), 0);
}

TEST(UiSkinTest, WithoutTheArtTheGameRunsWithTheFlatLook) {
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"lurrin_ui-pack-pixel-adventure", "icons", "textures/radar", "textures/backdrops"});
    const GameScreenshot shot = ShowcaseScreenshot(game);
    ASSERT_FALSE(shot.pixels.empty());

    const std::string log = game.Log();
    EXPECT_NE(log.find("[ItemIconAtlas] Loaded 0 item icons."), std::string::npos);
    EXPECT_NE(log.find("[ERROR] [LurrinUI] Could not load tilesheet: data/" + kSheet), std::string::npos);
    EXPECT_NE(log.find("[WARN ] [RadarIcons] Missing icon: data/textures/radar/radar_ship.png"), std::string::npos);
    EXPECT_NE(log.find("[RadarIcons] Loaded 0/6 radar icons"), std::string::npos);
    EXPECT_NE(log.find("ui-skin showcase drawn (flat look)"), std::string::npos);

    // Flat panels (40, 40, 46) at 220 of 255 over the flat window frame over the black backdrop,
    // and the bar's base (28, 18, 14) at 210 over that frame.
    const Probes p = Probe(shot);
    const Rgb flatFrame = {35, 35, 40};
    const Rgb flatPanel = {39, 39, 45};
    const Rgb flatBase = {29, 21, 18};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(p.tiles[i], flatPanel)) << i << ": " << Show(p.tiles[i]);
    EXPECT_TRUE(Near(p.button, flatPanel)) << Show(p.button);
    EXPECT_TRUE(Near(p.emptyBar, flatBase)) << Show(p.emptyBar);
    EXPECT_TRUE(Near(p.halfEmpty, flatBase)) << Show(p.halfEmpty);
    EXPECT_TRUE(Near(p.halfFilled, kBarFill)) << Show(p.halfFilled);
    EXPECT_TRUE(Near(p.fullBar, kBarFill)) << Show(p.fullBar);
    EXPECT_TRUE(Near(p.healthFill, kHealthAmber, 6)) << Show(p.healthFill);
    EXPECT_TRUE(Near(shot.At(static_cast<int>(SkinShowcase::kWindowX) + 3, 300), flatFrame))
        << Show(shot.At(static_cast<int>(SkinShowcase::kWindowX) + 3, 300));

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_NE(game.Log().find("Application shut down cleanly"), std::string::npos);
}
