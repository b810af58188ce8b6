// End to end: the game opens on the splash cinematic. The backdrop world rises with the crystal
// title above its hills and hands over to the main menu; a key skips it at once; Escape on the
// splash ends the program cleanly.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr const char* kBuilt = "Main Menu background world generated.";
constexpr const char* kHandover = "Scene transition: Splash (world-build cinematic) -> MainMenu";

std::map<std::string, std::string> FrontEnd() { return {{"ORVANE_SKIP_FRONT_END", "0"}}; }

// Index of the first message that contains text, or -1.
int Find(const std::vector<std::string>& messages, const std::string& text) {
    for (int i = 0; i < static_cast<int>(messages.size()); ++i) {
        if (messages[i].find(text) != std::string::npos) return i;
    }
    return -1;
}

// Index of the last message that contains text, or -1.
int FindLast(const std::vector<std::string>& messages, const std::string& text) {
    for (int i = static_cast<int>(messages.size()) - 1; i >= 0; --i) {
        if (messages[i].find(text) != std::string::npos) return i;
    }
    return -1;
}

// Milliseconds of the day of the first log line that contains text ("[HH:MM:SS.mmm] ..."), or -1.
long LogTimeMs(const std::string& log, const std::string& text) {
    const std::size_t at = log.find(text);
    if (at == std::string::npos) return -1;
    const std::size_t open = log.rfind('[', log.rfind("] [", at));
    if (open == std::string::npos || open + 13 > log.size()) return -1;
    const std::string stamp = log.substr(open + 1, 12);
    return ((std::atol(stamp.substr(0, 2).c_str()) * 60 + std::atol(stamp.substr(3, 2).c_str())) * 60 +
            std::atol(stamp.substr(6, 2).c_str())) * 1000 + std::atol(stamp.substr(9, 3).c_str());
}

// The crystal of the title letters: a bright cyan, far from the sky's blue and the ground's greys.
bool IsCrystal(const Rgb& c) { return c[1] > 170 && c[2] > 190 && c[0] + 60 < c[1]; }

// Bare sky: blue above red and green.
bool IsSky(const Rgb& c) { return c[2] > c[0] + 40 && c[2] >= c[1]; }

} // namespace

TEST(SplashTest, TheWorldRisesWithTheCrystalTitleAndHandsOverToTheMenu) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, FrontEnd()));
    ASSERT_TRUE(game.WaitForLogLine(kBuilt)) << game.Log();
    // The title is in by 3.8 s of splash time and the splash ends at 5.4 s; splash time runs no
    // faster than the clock (slower when frames are slow), so pictures taken from 3.8 s after the
    // build on show the splash until the handover. The last one before it is looked at.
    std::this_thread::sleep_for(std::chrono::milliseconds(3800));
    GameScreenshot shot;
    for (int attempt = 0; attempt < 40; ++attempt) {
        GameScreenshot next = game.TakeScreenshot();
        const std::vector<std::string> messages = game.LogMessages();
        const int handover = Find(messages, kHandover);
        if (handover >= 0 && handover < FindLast(messages, "Screenshot saved")) break;
        shot = std::move(next);
        if (handover >= 0) break;
    }
    ASSERT_FALSE(shot.pixels.empty()) << "no picture of the splash";
    ASSERT_TRUE(game.WaitForLogLine(kHandover)) << game.Log();

    // World (x, y) lands at the window's centre plus 2.5 pixels a cell (the camera looks at the
    // origin at zoom 2.5). The "Z" opens with a 20-cell bar in rows -70 .. -67 from column -109.
    const int cx = shot.width / 2, cy = shot.height / 2;
    int crystal = 0;
    for (int wx = -107; wx <= -92; wx += 3) crystal += IsCrystal(shot.At(cx + wx * 5 / 2, cy - 69 * 5 / 2)) ? 1 : 0;
    EXPECT_GE(crystal, 5) << "the title's first bar";
    // Between the bar's rows and the next letter's, no crystal: a gap in column -85 .. -84.
    EXPECT_FALSE(IsCrystal(shot.At(cx - 85 * 5 / 2, cy - 69 * 5 / 2)));
    // High above, bare sky; far below, the risen ground all across.
    EXPECT_TRUE(IsSky(shot.At(cx, 10)));
    int ground = 0, samples = 0;
    for (int x = 10; x < shot.width; x += shot.width / 16, ++samples) ground += IsSky(shot.At(x, shot.height - 8)) ? 0 : 1;
    EXPECT_EQ(ground, samples);

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(SplashTest, AKeySkipsTheSplashAtOnce) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, FrontEnd()));
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_TRUE(game.WaitForLogLine(kBuilt)) << game.Log();
    // A click, held across a few frames (input is sampled once a frame), needs no keyboard focus.
    bool handedOver = false;
    for (int attempt = 0; attempt < 10 && !handedOver; ++attempt) {
        game.MoveMouse(200, 200);
        game.MouseDown(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        game.MouseUp(1);
        handedOver = game.WaitForLogLine(kHandover, std::chrono::milliseconds(400));
    }
    ASSERT_TRUE(handedOver) << game.Log();
    const std::string log = game.Log();
    const long built = LogTimeMs(log, kBuilt), handover = LogTimeMs(log, kHandover);
    ASSERT_GE(built, 0);
    ASSERT_GE(handover, built);
    EXPECT_LT(handover - built, 4000) << log;
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(SplashTest, EscapeOnTheSplashEndsTheProgramCleanly) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, FrontEnd()));
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_TRUE(game.WaitForLogLine(kBuilt)) << game.Log();
    // A window that has only just appeared may not have the keyboard yet: press until it ends.
    int exitCode = -1;
    for (int attempt = 0; attempt < 8 && exitCode == -1; ++attempt) {
        game.PressKey("Escape");
        exitCode = game.WaitForExit(std::chrono::seconds(3));
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(Find(game.LogMessages(), "Application shut down cleanly"), -1);
    EXPECT_EQ(Find(game.LogMessages(), "Scene transition: Loading"), -1);
}
