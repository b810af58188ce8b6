// End to end: the sky behind the world follows the clock. At noon the air above the ground is a
// bright blue with the sun high in the middle; at midnight it is dark with the moon there instead,
// while the ground itself (fog switched off) is drawn alike.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

GameScreenshot ShotAt(const char* timeOfDay) {
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});  // the sky itself, with no hills before it
    if (!game.Start({}, {{"ORVANE_TIME_OF_DAY", timeOfDay}, {"ORVANE_FOG_OFF", "1"}})) return {};
    if (!game.WaitForLogLine("Developer override: time of day")) return {};
    game.WaitFrames(30);
    GameScreenshot shot = game.TakeScreenshot();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    return shot;
}

} // namespace

TEST(SkyTest, NoonAndMidnightSkiesDifferAboveTheSameGround) {
    const GameScreenshot noon = ShotAt("0.5");
    const GameScreenshot midnight = ShotAt("0");
    ASSERT_FALSE(noon.pixels.empty());
    ASSERT_FALSE(midnight.pixels.empty());
    ASSERT_EQ(noon.width, midnight.width);
    ASSERT_EQ(noon.height, midnight.height);
    const int w = noon.width;
    // The top corners: the day's zenith blue against the night's.
    for (const int x : {5, w - 6}) {
        const Rgb day = noon.At(x, 5), night = midnight.At(x, 5);
        EXPECT_GE(day[2], 220) << x;
        EXPECT_GT(day[2], day[0] + 120) << x;
        EXPECT_LE(night[2], 40) << x;
        EXPECT_LE(night[0], 15) << x;
    }
    // Sun and moon stand high near the middle (the clock has run on a little since the start),
    // bright against their skies: the sun's disc and the moon's core are some 27 and 20 pixels wide.
    int sunPixels = 0, moonPixels = 0;
    for (int y = 0; y < noon.height / 4; ++y) {
        for (int x = w / 2 - 300; x < w / 2 + 300; ++x) {
            const Rgb s = noon.At(x, y), m = midnight.At(x, y);
            if (s[0] >= 240 && s[1] >= 240) ++sunPixels;
            if (m[0] >= 200 && m[1] >= 200 && m[2] >= 220) ++moonPixels;
        }
    }
    EXPECT_GT(sunPixels, 300);
    EXPECT_GT(moonPixels, 200);
    // The ground below the player is the same picture at either time.
    int same = 0, total = 0;
    for (int y = noon.height * 2 / 3; y < noon.height - 10; y += 7) {
        for (int x = 5; x < w - 5; x += 11) {
            const Rgb a = noon.At(x, y), b = midnight.At(x, y);
            ++total;
            if (std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2) ++same;
        }
    }
    EXPECT_GE(same, total * 8 / 10);
}
