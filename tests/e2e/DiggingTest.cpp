// End to end: the starter pickaxe digs the stone block to the right of the player in the running
// game. The left button is held on the block through xdotool: a hole opens and its debris lies in
// it as drops (a screenshot shows them there, against one taken after they are gone); the camera
// is freed with Tab and the player walks up to the block, the drops fly in and are collected into
// the bag ("Collected:" lines).
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kBlockCells = 13 * 12;
constexpr float kPixelsPerCell = 3.0f;  // the default scene's zoom at the window's first size

struct Report {
    int seconds = 0;
    int block = 0, blockCells = 0, drops = 0, stone = 0;
};

std::optional<Report> LatestReport(const GameProcess& game) {
    std::optional<Report> latest;
    for (const std::string& message : game.LogMessages()) {
        Report r;
        if (std::sscanf(message.c_str(), "[Scenario] digging after %ds: block %d of %d drops %d stone in bag %d", &r.seconds,
                        &r.block, &r.blockCells, &r.drops, &r.stone) == 5) {
            latest = r;
        }
    }
    return latest;
}

int CountLines(const GameProcess& game, const std::string& prefix) {
    int n = 0;
    for (const std::string& message : game.LogMessages()) n += message.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Pixels of the hole's floor (the block's columns 21 to 28, from 6 cells above the floor to 3
// below it) that differ clearly between two pictures taken with the same camera.
int ChangedInHole(const GameScreenshot& with, const GameScreenshot& without, float centreX, float centreY) {
    if (with.pixels.empty() || without.pixels.empty() || with.width != without.width) return -1;
    int changed = 0;
    for (float dy = -6.0f; dy <= 3.0f; dy += 1.0f / kPixelsPerCell) {
        for (float dx = 21.0f; dx <= 28.0f; dx += 1.0f / kPixelsPerCell) {
            const int x = static_cast<int>(centreX + dx * kPixelsPerCell);
            const int y = static_cast<int>(centreY + dy * kPixelsPerCell);
            if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
            const Rgb a = with.At(x, y);
            const Rgb b = without.At(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
        }
    }
    return changed;
}

// Waits for a report that satisfies the test; the latest one otherwise.
template <typename Test>
std::optional<Report> WaitForReport(const GameProcess& game, Test test, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<Report> report;
    while (std::chrono::steady_clock::now() < deadline) {
        report = LatestReport(game);
        if (report && test(*report)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return report;
}

// A key held across several frames: the game drops a press and release within one frame.
bool HoldKey(GameProcess& game, const std::string& key) {
    const bool down = game.KeyDown(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return game.KeyUp(key) && down;
}

} // namespace

TEST(DiggingTest, TheStarterPickaxeDigsAHoleAndItsDropsFlyIntoTheBag) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "digging"}}));
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] digging after 2s")) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the first picture, for the window's size
    const GameScreenshot first = game.TakeScreenshot();
    ASSERT_FALSE(first.pixels.empty());

    // The camera centres the player's chest: half a cell right of the spawn column, 4 cells above
    // the floor. Spawn-relative cell (dx, dy) is on the screen at these offsets times the scale.
    const float originX = static_cast<float>(first.width) / 2.0f - 0.5f * kPixelsPerCell;
    const float originY = static_cast<float>(first.height) / 2.0f + 4.0f * kPixelsPerCell;

    // The left button on the foot of the block, 24 cells right, 2 above the floor.
    ASSERT_TRUE(game.MoveMouse(static_cast<int>(originX + 24.5f * kPixelsPerCell),
                               static_cast<int>(originY - 1.5f * kPixelsPerCell)));
    ASSERT_TRUE(game.MouseDown(1));
    const std::optional<Report> dug =
        WaitForReport(game, [](const Report& r) { return r.block <= kBlockCells - 15 && r.drops > 0; }, std::chrono::seconds(30));
    ASSERT_TRUE(game.MouseUp(1));
    ASSERT_TRUE(dug.has_value()) << game.Log();
    EXPECT_EQ(dug->blockCells, kBlockCells);
    EXPECT_LE(dug->block, kBlockCells - 15) << "a hole where the pickaxe's disc reached";
    EXPECT_GT(dug->drops, 0);
    EXPECT_EQ(dug->stone, 0) << "out of the pull's reach, the drops wait in the hole";
    EXPECT_EQ(CountLines(game, "Collected: "), 0);

    // The drops in the hole, then Tab frees the camera so the next picture is taken from here too.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const GameScreenshot withDrops = game.TakeScreenshot();
    ASSERT_TRUE(HoldKey(game, "Tab"));

    // Walking up to the block: within 12 cells the drops fly to the player and into the bag.
    ASSERT_TRUE(game.KeyDown("d"));
    const std::optional<Report> collected =
        WaitForReport(game, [](const Report& r) { return r.drops == 0 && r.stone > 0; }, std::chrono::seconds(20));
    ASSERT_TRUE(game.KeyUp("d"));
    ASSERT_TRUE(collected.has_value()) << game.Log();
    EXPECT_EQ(collected->drops, 0) << game.Log();
    EXPECT_GT(collected->stone, 0);
    EXPECT_GE(CountLines(game, "Collected: "), 1);
    EXPECT_GE(CountLines(game, "Collected: 2x stone"), 1) << "dug stone drops in twos";

    std::this_thread::sleep_for(std::chrono::seconds(1));
    const GameScreenshot withoutDrops = game.TakeScreenshot();
    const int changed = ChangedInHole(withDrops, withoutDrops, originX, originY);
    EXPECT_GT(changed, 20) << "the drops lying in the hole, gone from the later picture";

    EXPECT_EQ(UnexpectedErrors(game.Log()), "") << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
