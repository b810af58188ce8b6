// End to end: the keyboard drives the player through a scripted course in the running game. Held
// D walks over a wall of 5 cells and stops at one of 6; Space jumps; magma costs health until the
// player dies and comes back at the spawn 3 s later; the camera keeps the player in the middle of
// the screen; A walks into a pool. The game reports the player once a second.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

namespace {

// Positions are relative to the spawn column and the floor row; standing on the floor is y -8.
struct Report {
    int seconds = 0;
    float x = 0.0f, y = 0.0f, peak = 0.0f;
    int hp = 0, ground = 0, liquid = 0, dead = 0;
};

std::optional<Report> Parse(const std::string& message) {
    Report r;
    const int read = std::sscanf(message.c_str(),
                                 "[Scenario] player-course after %ds: x %f y %f peak %f hp %d ground %d liquid %d dead %d",
                                 &r.seconds, &r.x, &r.y, &r.peak, &r.hp, &r.ground, &r.liquid, &r.dead);
    if (read != 8) return std::nullopt;
    return r;
}

// Waits for a report (newer than `after` seconds) that satisfies the test; the last one seen otherwise.
std::optional<Report> WaitForReport(const GameProcess& game, int after, const std::function<bool(const Report&)>& test,
                                    std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<Report> last;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& message : game.LogMessages()) {
            const std::optional<Report> report = Parse(message);
            if (!report || report->seconds <= after) continue;
            last = report;
            if (test(*report)) return report;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return last;
}

// The game time ("after {s}s") of the first log message that starts with prefix, or -1.
double EventTime(const GameProcess& game, const std::string& prefix) {
    for (const std::string& message : game.LogMessages()) {
        if (message.rfind(prefix, 0) != 0) continue;
        const size_t at = message.rfind(" after ");
        double seconds = -1.0;
        if (at != std::string::npos && std::sscanf(message.c_str() + at, " after %lfs", &seconds) == 1) return seconds;
    }
    return -1.0;
}

} // namespace

TEST(PlayerCourseTest, TheKeyboardWalksJumpsAndTheBodyDiesAndComesBack) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "player-course"}, {"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] player-course after 1s")) << game.Log();
    ASSERT_NE(game.WaitForWindow(), 0u);

    // D: over the wall of 5 (x 20 .. 24) and against the wall of 6 at x 60.
    ASSERT_TRUE(game.KeyDown("d"));
    std::optional<Report> walked =
        WaitForReport(game, 1, [](const Report& r) { return r.x > 57.0f && r.x < 59.0f && r.ground; }, std::chrono::seconds(60));
    ASSERT_TRUE(walked.has_value()) << game.Log();
    ASSERT_TRUE(walked->x > 57.0f) << "x " << walked->x << "\n" << game.Log();
    walked = WaitForReport(game, walked->seconds, [](const Report&) { return true; }, std::chrono::seconds(15));
    ASSERT_TRUE(game.KeyUp("d"));
    ASSERT_TRUE(walked.has_value());
    EXPECT_FLOAT_EQ(walked->x, 58.0f) << "stopped with its right edge on the wall of 6";
    EXPECT_FLOAT_EQ(walked->y, -8.0f);

    // Space: a jump far above the walls.
    ASSERT_TRUE(game.KeyDown("space"));
    const std::optional<Report> jumped =
        WaitForReport(game, walked->seconds, [](const Report& r) { return r.peak < -30.0f; }, std::chrono::seconds(30));
    ASSERT_TRUE(game.KeyUp("space"));
    ASSERT_TRUE(jumped.has_value());
    EXPECT_LT(jumped->peak, -30.0f) << game.Log();

    // D and Space over the wall of 6, then D alone into the pit where the magma burns.
    ASSERT_TRUE(game.KeyDown("d"));
    ASSERT_TRUE(game.KeyDown("space"));
    const std::optional<Report> over =
        WaitForReport(game, jumped->seconds, [](const Report& r) { return r.x > 66.0f; }, std::chrono::seconds(30));
    ASSERT_TRUE(game.KeyUp("space"));
    ASSERT_TRUE(over.has_value());
    ASSERT_GT(over->x, 66.0f) << game.Log();
    const std::optional<Report> burnt =
        WaitForReport(game, over->seconds, [](const Report& r) { return r.hp < 100; }, std::chrono::seconds(45));
    ASSERT_TRUE(burnt.has_value());
    EXPECT_LT(burnt->hp, 100) << game.Log();
    EXPECT_GT(burnt->x, 90.0f) << "at the magma end of the pit";

    // Death, and the return to the spawn point 3 s later. The magma takes some 15 s of game time to
    // burn 100 HP away, and a machine busy with other games draws few frames of at most 0.033 s.
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] player-course: died at", std::chrono::seconds(150))) << game.Log();
    ASSERT_TRUE(game.KeyUp("d"));
    ASSERT_TRUE(game.WaitForLogLine("[Scenario] player-course: back at x 0.5 y -8.0", std::chrono::seconds(60)))
        << game.Log();
    // 3 s of game time; the clock moves in frame steps of at most 0.033 s.
    const double died = EventTime(game, "[Scenario] player-course: died at");
    const double back = EventTime(game, "[Scenario] player-course: back at");
    ASSERT_GE(died, 0.0) << game.Log();
    EXPECT_NEAR(back - died, 3.0, 0.04);

    // The camera follows: the player's red shirt and blue trousers are in the middle of the picture.
    // The body blinks while the respawn's invulnerability lasts (longer in game time than the wall
    // clock when frames are slow), so a picture in a faded moment is taken again.
    int shirt = 0, trousers = 0;
    for (int attempt = 0; attempt < 6 && (shirt <= 8 || trousers <= 8); ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(attempt == 0 ? 2 : 1));
        const GameScreenshot shot = game.TakeScreenshot();
        ASSERT_FALSE(shot.pixels.empty());
        shirt = trousers = 0;
        for (int y = shot.height / 2 - 24; y <= shot.height / 2 + 24; ++y) {
            for (int x = shot.width / 2 - 12; x <= shot.width / 2 + 12; ++x) {
                const Rgb c = shot.At(x, y);
                shirt += c[0] > 100 && c[1] < c[0] * 0.35 && c[2] < c[0] * 0.35;
                trousers += c[2] > 90 && c[2] > c[0] * 2 && c[2] > c[1] * 1.5;
            }
        }
    }
    EXPECT_GT(shirt, 8);
    EXPECT_GT(trousers, 8);

    // A: into the pool on the left (the magma at the feet counted as liquid too, so the place matters).
    ASSERT_TRUE(game.KeyDown("a"));
    const std::optional<Report> swimming =
        WaitForReport(game, 0, [](const Report& r) { return r.liquid == 1 && r.x < -20.0f; }, std::chrono::seconds(45));
    ASSERT_TRUE(game.KeyUp("a"));
    ASSERT_TRUE(swimming.has_value());
    EXPECT_EQ(swimming->liquid, 1) << game.Log();
    EXPECT_LT(swimming->x, -20.0f);

    EXPECT_EQ(UnexpectedErrors(game.Log()), "");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
