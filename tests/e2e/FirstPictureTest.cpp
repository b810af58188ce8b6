// End to end: the running game draws its generated world chunk by chunk through the camera,
// reports frame timings every 3 s (and, asked for, each slow frame by phase), and the collision
// debug view tints every non-air cell.
#include "tests/support/GameProcess.h"


#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <regex>
#include <thread>

namespace {

using Screenshot = GameScreenshot;
// Air shows the night sky (the game starts at midnight).
bool IsClear(const Rgb& c) { return IsNightSky(c); }

struct PerfLine {
    double seconds = 0.0;  // time of day of the line
    int frames = 0;
    double avg = 0.0, worst = 0.0, events = 0.0, update = 0.0, render = 0.0, furnScan = 0.0;
    int scans = -1;
    int chunks = -1;
};

// Every "[PERF]" line of the log with its fields.
std::vector<PerfLine> PerfLines(const std::string& log) {
    static const std::regex pattern(
        R"(\[(\d+):(\d+):(\d+)\.(\d+)\] \[INFO \] \[PERF\] (\d+) frames avg=([\d.]+)ms worst=([\d.]+)ms \| )"
        R"(events=([\d.]+) update=([\d.]+) render=([\d.]+) \| furnScan=([\d.]+)ms/f \((\d+) scans\) \| chunks=(\d+))");
    std::vector<PerfLine> lines;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        PerfLine line;
        line.seconds = std::stoi(m[1]) * 3600.0 + std::stoi(m[2]) * 60.0 + std::stoi(m[3]) + std::stoi(m[4]) / 1000.0;
        line.frames = std::stoi(m[5]);
        line.avg = std::stod(m[6]);
        line.worst = std::stod(m[7]);
        line.events = std::stod(m[8]);
        line.update = std::stod(m[9]);
        line.render = std::stod(m[10]);
        line.furnScan = std::stod(m[11]);
        line.scans = std::stoi(m[12]);
        line.chunks = std::stoi(m[13]);
        lines.push_back(line);
    }
    return lines;
}

// The "[PERF]" lines logged after the game entered its world: the first one's window began
// before, every later one's lies wholly in the game.
std::vector<PerfLine> InGamePerfLines(const std::string& log) {
    const size_t entered = log.find("Scene transition: Loading -> InGame");
    return entered == std::string::npos ? std::vector<PerfLine>{} : PerfLines(log.substr(entered));
}

// Waits until the log holds at least count "[PERF]" lines (of those logged in the game, if asked).
bool WaitForPerfLines(GameProcess& game, size_t count, bool inGame = false) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string log = game.Log();
        if ((inGame ? InGamePerfLines(log) : PerfLines(log)).size() >= count) return true;
        if (game.Log().find("Main loop ended") != std::string::npos) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Share of a band's sample points that show terrain (anything but air).
double TerrainShare(const Screenshot& shot, int x0, int x1, int y0, int y1) {
    int terrain = 0, total = 0;
    for (int y = y0; y < y1; y += 10) {
        for (int x = x0; x < x1; x += 10) {
            ++total;
            if (!IsClear(shot.At(x, y))) ++terrain;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(terrain) / total;
}

} // namespace

TEST(FirstPictureTest, TheWorldIsDrawnChunkByChunkAndFrameTimesAreReported) {
    GameProcess game;
    // The furniture scan runs every frame in the game, so its counters report real scans; the
    // terrain itself is looked at, not its lighting, against the bare sky.
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TEST_SCENARIO", "furniture-scan"}, {"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(game.WaitForLogLine("Scene transition: Loading -> InGame (Play mode)")) << game.Log();
    // Three reports: the chunks around the walking player's body stream in beside the visible ones,
    // and on a busy machine the worker may still be at them during the first.
    ASSERT_TRUE(WaitForPerfLines(game, 3, true)) << game.Log();

    const std::vector<PerfLine> perf = PerfLines(game.Log());
    for (const PerfLine& line : perf) {
        EXPECT_GT(line.frames, 0);
        EXPECT_NEAR(line.avg, line.events + line.update + line.render, 0.1);
        EXPECT_GE(line.worst, line.avg);
        // The furniture-scan counters are reset after every report: never more than a window's frames.
        EXPECT_LE(line.scans, line.frames);
    }
    const std::vector<PerfLine> inGame = InGamePerfLines(game.Log());
    for (size_t i = 1; i < inGame.size(); ++i) {
        EXPECT_EQ(inGame[i].scans, inGame[i].frames) << "one scan in each frame of a window in the game";
        EXPECT_GT(inGame[i].furnScan, 0.0);
    }
    // About every 3 s; a window closes at the first frame after 3 s.
    EXPECT_GE(perf[1].seconds - perf[0].seconds, 2.9);
    EXPECT_LE(perf[1].seconds - perf[0].seconds, 5.0);
    // The view spans several chunks, and all of them came in.
    EXPECT_GE(perf[2].chunks, 4);
    EXPECT_EQ(perf[2].chunks, perf[1].chunks);

    const Screenshot shot = game.TakeScreenshot();
    ASSERT_EQ(shot.width, 1600);
    ASSERT_EQ(shot.height, 900);
    // Air above, ground below, in every third of the width: the view crosses chunk borders (a
    // chunk is 256 cells, the view more than 500 wide), so each third is drawn from its own chunks.
    // The camera follows the player, who stands on the surface in the middle of the picture: the
    // ground is the band under the surface (caves open up further down).
    for (const int third : {0, 1, 2}) {
        const int x0 = third * 533 + 5;
        const int x1 = x0 + 520;
        EXPECT_GE(TerrainShare(shot, x0, x1, 560, 700), 0.95) << "ground of third " << third;
        EXPECT_LE(TerrainShare(shot, x0, x1, 5, 250), 0.05) << "sky of third " << third;
    }

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const std::vector<std::string> messages = game.LogMessages();
    const auto ended = std::find(messages.begin(), messages.end(), "Main loop ended");
    ASSERT_NE(ended, messages.end()) << game.Log();
    EXPECT_NE(std::find(ended, messages.end(), "Application shut down cleanly"), messages.end());
}

TEST(FirstPictureTest, TheCollisionViewTintsEveryNonAirCellAndNothingElse) {
    GameProcess plain;
    GameProcess debug;
    // Air as the bare sky, with no backdrop hills that the collision view would leave untinted.
    LinkDataWithout(plain.WorkDir(), {"textures/backdrops"});
    LinkDataWithout(debug.WorkDir(), {"textures/backdrops"});
    ASSERT_TRUE(plain.Start({}, {{"ORVANE_FOG_OFF", "1"}}));  // the cells as drawn, without darkness
    ASSERT_TRUE(debug.Start({}, {{"ORVANE_DEBUG_VIEW", "3"}, {"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(debug.WaitForLogLine("Developer override: debug view 3")) << debug.Log();
    ASSERT_TRUE(WaitForPerfLines(plain, 1)) << plain.Log();
    ASSERT_TRUE(WaitForPerfLines(debug, 1)) << debug.Log();
    // The camera eases onto the player, and a loaded machine's slow frames advance the game only
    // so far each: both games need some frames of their own before their views agree.
    plain.WaitFrames(60);
    debug.WaitFrames(60);
    const Screenshot before = plain.TakeScreenshot();
    const Screenshot after = debug.TakeScreenshot();
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);

    // Same seed, same camera: each cell is the plain picture with (0.2, 0.9, 1.0) at 0.55 over it.
    // The two games run apart and their worlds live (water settles, fire and particles come and
    // go, chunks arrive a frame sooner or later), so a few samples may differ: nearly all must match.
    int tinted = 0, tintedRight = 0, air = 0, airRight = 0;
    for (int y = 3; y < before.height; y += 17) {
        for (int x = 3; x < before.width; x += 17) {
            const Rgb was = before.At(x, y);
            const Rgb is = after.At(x, y);
            if (IsClear(was)) {
                ++air;
                airRight += IsClear(is) ? 1 : 0;
                continue;
            }
            ++tinted;
            const double expected[3] = {was[0] * 0.45 + 51.0 * 0.55, was[1] * 0.45 + 229.5 * 0.55,
                                        was[2] * 0.45 + 255.0 * 0.55};
            bool right = true;
            for (int c = 0; c < 3; ++c) right = right && std::abs(is[c] - expected[c]) <= 3.0;
            tintedRight += right ? 1 : 0;
        }
    }
    EXPECT_GT(tinted, 500);
    EXPECT_GE(tintedRight, tinted * 95 / 100) << tintedRight << " of " << tinted << " non-air samples tinted";
    EXPECT_GE(airRight, air * 95 / 100) << airRight << " of " << air << " air samples untinted";

    plain.Signal(SIGTERM);
    debug.Signal(SIGTERM);
    EXPECT_EQ(plain.WaitForExit(), 0);
    EXPECT_EQ(debug.WaitForExit(), 0);
}

TEST(FirstPictureTest, AnUnusableDeveloperOverrideIsIgnoredWithAWarning) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_DEBUG_VIEW", "2.5"}, {"ORVANE_ZOOM", "fast"}, {"ORVANE_TIME_OF_DAY", "1.5"}}));
    ASSERT_TRUE(game.WaitForLogLine("World systems initialized")) << game.Log();
    ASSERT_TRUE(game.WaitForLogLine("Developer override ORVANE_ZOOM='fast' ignored")) << game.Log();
    EXPECT_NE(game.Log().find("Developer override ORVANE_DEBUG_VIEW='2.5' ignored (expected 0 to 4)"), std::string::npos);
    EXPECT_NE(game.Log().find("Developer override ORVANE_TIME_OF_DAY='1.5' ignored (expected 0 to 1)"), std::string::npos);
    // None of the three took effect (the harness's own post-processing and god-ray switches are applied, and logged).
    for (const char* applied : {"Developer override: debug view", "Developer override: camera zoom",
                                "Developer override: time of day"}) {
        EXPECT_EQ(game.Log().find(applied), std::string::npos) << applied;
    }
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

// The time of day is set after world entry has put the clock at the scene's start.
TEST(FirstPictureTest, TheTimeOfDayOverrideSetsTheClock) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TIME_OF_DAY", "0.25"}}));
    ASSERT_TRUE(game.WaitForLogLine("Developer override: time of day 0.250")) << game.Log();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

// The frame trace logs each slow frame with phases that add up to it (each rounded to 0.01 ms).
TEST(FirstPictureTest, TheFrameTraceBreaksSlowFramesIntoTheirPhases) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_FRAME_TRACE", "1"}}));
    ASSERT_TRUE(game.WaitForLogLine("Developer override: frame trace above 1.0ms")) << game.Log();
    ASSERT_TRUE(WaitForPerfLines(game, 1)) << game.Log();
    static const std::regex pattern(
        R"(\[FRAME\] ([\d.]+)ms \| events=([\d.]+) update=([\d.]+) draw=([\d.]+) present=([\d.]+) \| cpu=(-?[\d.]+)ms)");
    const std::string log = game.Log();
    int traced = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const double total = std::stod(m[1]);
        EXPECT_GE(total, 1.0);  // over 1 ms, printed to a tenth
        EXPECT_NEAR(total, std::stod(m[2]) + std::stod(m[3]) + std::stod(m[4]) + std::stod(m[5]), 0.1) << m[0];
        ++traced;
    }
    EXPECT_GT(traced, 10);  // a frame under llvmpipe takes longer than a millisecond
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
