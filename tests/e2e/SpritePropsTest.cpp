// End to end: the furniture icons and two placements of the shipped crate in the running game.
// The "sprite-props" scenario stands a bed, a crafting bench and a fireplace on a stone floor with
// two crates beside them, at noon with the fog off; F12 saves a picture in which each crate shows
// its iron corner brackets, and the icons show their colours at their cells relative to the
// first crate. Then the starter pickaxe, held on the first crate, wears its pixels away while the
// second keeps its look.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

constexpr int kPixelsPerCell = 3;  // the default scene's zoom at the window's first size
constexpr Rgb kBracket = {150, 150, 160};

bool Near(const Rgb& a, const Rgb& b, int tolerance = 8) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

// The top-left corner of the first 2 x 2-cell block of bracket colour at or right of x0, scanning
// columns left to right (a crate's iron brackets are the only such blocks: stone is jittered).
struct Corner {
    int x = -1, y = -1;
};
Corner BracketCorner(const GameScreenshot& shot, int x0) {
    const int block = 2 * kPixelsPerCell;
    auto solid = [&](int x, int y) {
        for (int dy = 0; dy < block; ++dy) {
            for (int dx = 0; dx < block; ++dx) {
                if (!Near(shot.At(x + dx, y + dy), kBracket, 2)) return false;
            }
        }
        return true;
    };
    for (int x = std::max(x0, 0); x + block <= shot.width; ++x) {
        for (int y = 0; y + block <= shot.height; ++y) {
            if (solid(x, y)) return {x, y};
        }
    }
    return {};
}

// The worn pixels of the first crate in the game's latest report.
std::optional<int> LatestWorn(const GameProcess& game) {
    std::optional<int> worn;
    for (const std::string& message : game.LogMessages()) {
        int seconds = 0, props = 0, pixels = 0;
        if (std::sscanf(message.c_str(), "[Scenario] sprite-props after %ds: %d props, %d pixels of the first worn",
                        &seconds, &props, &pixels) == 3) {
            worn = pixels;
        }
    }
    return worn;
}

// Pixels of the rectangle (x0, y0)-(x1, y1) that differ clearly between two pictures.
int Changed(const GameScreenshot& a, const GameScreenshot& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x) changed += Near(a.At(x, y), b.At(x, y), 24) ? 0 : 1;
    }
    return changed;
}

} // namespace

TEST(SpritePropsTest, TheScreenshotShowsTheFurnitureIconsAndBothCrates) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "sprite-props"}, {"ORVANE_TIME_OF_DAY", "0.5"}, {"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] sprite-props after 2s: 2 props, 0 pixels of the first worn")) << game.Log();
    const std::string log = game.Log();
    EXPECT_NE(log.find("SpriteManager initialized."), std::string::npos);
    EXPECT_NE(log.find("furniture and crates 0 and 1"), std::string::npos) << log;
    ASSERT_NE(game.WaitForWindow(), 0u);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const GameScreenshot shot = game.TakeScreenshot();
    ASSERT_FALSE(shot.pixels.empty());

    // Each crate's top-left bracket; the second crate stands 24 cells right of the first.
    const Corner first = BracketCorner(shot, 0);
    ASSERT_GE(first.x, 0) << "no crate in the picture";
    const Corner second = BracketCorner(shot, first.x + 20 * kPixelsPerCell);
    ASSERT_GE(second.x, 0) << "only one crate in the picture";
    EXPECT_NEAR(second.x - first.x, 24 * kPixelsPerCell, 1);
    EXPECT_NEAR(second.y, first.y, 1);

    // The brackets start one cell into the crate; the crate's top-left cell is (10, -16) from the
    // spawn column and the floor, so a stage cell (dx, dy) lies at these screen pixels.
    const int originX = first.x - kPixelsPerCell - 10 * kPixelsPerCell;
    const int originY = first.y - kPixelsPerCell + 16 * kPixelsPerCell;
    auto cell = [&](int dx, int dy) {
        return shot.At(originX + dx * kPixelsPerCell + 1, originY + dy * kPixelsPerCell + 1);
    };
    struct Case {
        const char* what;
        int dx, dy;
        Rgb colour;
    };
    const Case cases[] = {
        {"bed pillow", -21, -3, {252, 250, 242}},
        {"bed blanket", -18, -2, {161, 56, 53}},
        {"bench top corner", -11, -4, {216, 160, 95}},
        {"bench inner board", -10, -4, {128, 77, 32}},
        {"fireplace flame", 0, -2, {255, 235, 80}},
        {"fireplace ember", 0, -3, {255, 165, 0}},
        {"fireplace mantel", -2, -4, {160, 105, 59}},
    };
    for (const Case& c : cases) {
        const Rgb seen = cell(c.dx, c.dy);
        EXPECT_TRUE(Near(seen, c.colour)) << c.what << ": " << seen[0] << ", " << seen[1] << ", " << seen[2];
    }

    // The pickaxe on the middle of the first crate until a good part of it is worn.
    const int crateX = originX + 10 * kPixelsPerCell, crateY = originY - 16 * kPixelsPerCell;
    ASSERT_TRUE(game.MoveMouse(crateX + 10 * kPixelsPerCell, crateY + 8 * kPixelsPerCell));
    ASSERT_TRUE(game.MouseDown(1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (LatestWorn(game).value_or(0) < 20 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(game.MouseUp(1));
    EXPECT_GE(LatestWorn(game).value_or(0), 20) << game.Log();
    game.WaitFrames(10);
    const GameScreenshot dug = game.TakeScreenshot();
    ASSERT_EQ(dug.width, shot.width);
    const int crateSize = 20 * kPixelsPerCell, crateHeight = 16 * kPixelsPerCell;
    EXPECT_GT(Changed(shot, dug, crateX, crateY, crateX + crateSize, crateY + crateHeight), 100) << "the first crate is worn";
    const int secondX = crateX + 24 * kPixelsPerCell;
    EXPECT_LT(Changed(shot, dug, secondX, crateY, secondX + crateSize, crateY + crateHeight), 10)
        << "the second crate is untouched";

    EXPECT_EQ(UnexpectedErrors(game.Log()), "") << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
