// End to end: post-processing changes what the player sees. Two games at the same spot and time,
// one with the post-processing switched off through ORVANE_POSTFX and one with it on; the F12
// screenshots (taken after the composite, as the player sees the screen) differ, the noon picture
// glows brighter with it, and the log reports the build and the override.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

struct GameRun {
    GameScreenshot shot;
    std::string log;
};

GameRun ShotWithPostFx(const char* postFx) {
    GameRun run;
    GameProcess game;
    if (!game.Start({}, {{"ORVANE_POSTFX", postFx}, {"ORVANE_TIME_OF_DAY", "0.5"}, {"ORVANE_FOG_OFF", "1"}})) return run;
    if (!game.WaitForLogLine("Developer override: post-processing")) return run;
    game.WaitFrames(30);  // the grade eases in over a second of play
    run.shot = game.TakeScreenshot();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    run.log = game.Log();
    return run;
}

int Brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }

} // namespace

TEST(PostProcessTest, ScreenshotsWithAndWithoutPostProcessingDiffer) {
    const GameRun off = ShotWithPostFx("0");
    const GameRun on = ShotWithPostFx("1");
    ASSERT_FALSE(off.shot.pixels.empty());
    ASSERT_FALSE(on.shot.pixels.empty());
    ASSERT_EQ(off.shot.width, on.shot.width);
    ASSERT_EQ(off.shot.height, on.shot.height);
    for (const GameRun* run : {&off, &on}) {
        EXPECT_NE(run->log.find("PostProcessSystem initialized (bloom/grade/vignette/sharpen)."), std::string::npos);
        EXPECT_EQ(run->log.find("post-FX disabled"), std::string::npos);
    }
    EXPECT_NE(off.log.find("Developer override: post-processing 0"), std::string::npos);
    EXPECT_NE(on.log.find("Developer override: post-processing 1"), std::string::npos);

    // Many pixels differ between the two pictures.
    const int w = on.shot.width;
    const int h = on.shot.height;
    int differing = 0, total = 0;
    long long brightnessOff = 0, brightnessOn = 0;
    for (int y = 2; y < h - 2; y += 9) {
        for (int x = 2; x < w - 2; x += 13) {
            const Rgb a = off.shot.At(x, y), b = on.shot.At(x, y);
            ++total;
            brightnessOff += Brightness(a);
            brightnessOn += Brightness(b);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6) ++differing;
        }
    }
    EXPECT_GE(differing, total / 4) << differing << " of " << total;
    // At noon nearly everything is bright enough to bloom, which outweighs the darker corners.
    EXPECT_GT(brightnessOn, brightnessOff * 21 / 20) << brightnessOn << " against " << brightnessOff;
}
