// End to end: the furniture icons and two placements of the shipped crate in the running game.
// The "sprite-props" scenario stands a bed, a crafting bench and a fireplace on a stone floor with
// two crates beside them, at noon with the fog off; F12 saves a picture in which each crate shows
// its iron corner brackets, and the icons show their colours at their cells relative to the
// first crate.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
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

} // namespace

TEST(SpritePropsTest, TheScreenshotShowsTheFurnitureIconsAndBothCrates) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "sprite-props"}, {"ORVANE_TIME_OF_DAY", "0.5"}, {"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] sprite-props after 2s: 2 props")) << game.Log();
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

    EXPECT_EQ(game.Log().find("[ERROR]"), std::string::npos) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
