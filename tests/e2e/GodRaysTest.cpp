// End to end: the god rays add light to the picture. The same noon view (fog switched off) is
// taken with the pass on and off: with it the open sky gets the sun's thin haze on top, so it is a
// little brighter and warmer everywhere and darker nowhere.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

GameScreenshot NoonShot(const char* godRays) {
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});  // the open sky itself, with no hills before it
    // A day that barely moves, so the slower run with the rays sees the same sky.
    if (!game.Start({}, {{"ORVANE_DAY_LENGTH", "1000000"}, {"ORVANE_TIME_OF_DAY", "0.5"}, {"ORVANE_FOG_OFF", "1"},
                         {"ORVANE_GOD_RAYS", godRays}}))
        return {};
    if (!game.WaitForLogLine(std::string("Developer override: god rays ") + godRays)) return {};
    game.WaitFrames(20);
    GameScreenshot shot = game.TakeScreenshot();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    return shot;
}

} // namespace

TEST(GodRaysTest, AtNoonTheRaysBrightenTheOpenSkyAndDarkenNothing) {
    const GameScreenshot with = NoonShot("1");
    const GameScreenshot without = NoonShot("0");
    ASSERT_FALSE(with.pixels.empty());
    ASSERT_FALSE(without.pixels.empty());
    ASSERT_EQ(with.width, without.width);
    ASSERT_EQ(with.height, without.height);
    // The top fifth of the screen, beside the sun (high in the middle at noon).
    int samples = 0, brighter = 0, darker = 0;
    for (int y = 5; y < with.height / 5; y += 9) {
        for (int x = 5; x < with.width - 5; x += 13) {
            if (x > with.width / 2 - 200 && x < with.width / 2 + 200) continue;
            const Rgb a = with.At(x, y), b = without.At(x, y);
            ++samples;
            if (a[0] >= b[0] + 3) ++brighter;
            if (a[0] + 2 < b[0] || a[1] + 2 < b[1] || a[2] + 2 < b[2]) ++darker;
        }
    }
    ASSERT_GT(samples, 100);
    EXPECT_GE(brighter, samples * 8 / 10);
    EXPECT_EQ(darker, 0);
}
