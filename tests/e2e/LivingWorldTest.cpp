// End to end: in the running game, a scripted box of sand, water and burning coal comes alive:
// the sand falls to the lower half, the water runs out over the floor and the fire burns the coal
// away and goes out. The game reports the cell counts once a second.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

struct Report {
    int seconds = 0;
    int sandLow = 0, sand = 0;
    int waterOnFloor = 0;
    int fire = 0;
    int coal = 0, coalPlaced = 0;
};

std::optional<Report> Parse(const std::string& message) {
    Report r;
    const int read = std::sscanf(message.c_str(),
                                 "[Scenario] living-world after %ds: sand %d of %d in the lower half, water %d on the "
                                 "floor, fire %d, coal %d of %d",
                                 &r.seconds, &r.sandLow, &r.sand, &r.waterOnFloor, &r.fire, &r.coal, &r.coalPlaced);
    if (read != 7) return std::nullopt;
    return r;
}

// The latest report in the log, if any.
std::optional<Report> Latest(const GameProcess& game) {
    std::optional<Report> latest;
    for (const std::string& message : game.LogMessages()) {
        if (auto report = Parse(message)) latest = report;
    }
    return latest;
}

} // namespace

TEST(LivingWorldTest, SandSettlesWaterSpreadsAndTheFireBurnsOut) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "living-world"}}));
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] living-world after 0s")) << game.Log();
    const std::optional<Report> start = Latest(game);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->sandLow, 0);
    EXPECT_EQ(start->sand, 200);
    EXPECT_EQ(start->waterOnFloor, 0);
    EXPECT_EQ(start->fire, 1);
    EXPECT_EQ(start->coal, start->coalPlaced - 1);

    // Settled, spread and burnt out well within the time a player would wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    std::optional<Report> now;
    for (;;) {
        now = Latest(game);
        const bool done = now && now->sandLow == now->sand && now->waterOnFloor > 20 && now->fire == 0 && now->coal == 0;
        if (done || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->sandLow, now->sand) << game.Log();
    EXPECT_GT(now->waterOnFloor, 20);  // wider than the block it fell from
    EXPECT_EQ(now->fire, 0);
    EXPECT_EQ(now->coal, 0);

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
