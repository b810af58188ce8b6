// End to end: a fixed weather from the environment. A thunderstorm at midnight (fog off, so the
// darkness overlay hides nothing) fills the dark sky with pale blue rain drops that a clear night
// does not have; the day length override is logged.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

struct WeatherShot {
    GameScreenshot picture;
    bool overrideLogged = false;
};

WeatherShot ShotWith(const char* weather) {
    WeatherShot shot;
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});  // the night sky itself, with no hills before it
    if (!game.Start({}, {{"ORVANE_WEATHER", weather}, {"ORVANE_TIME_OF_DAY", "0"}, {"ORVANE_FOG_OFF", "1"}})) return shot;
    shot.overrideLogged = game.WaitForLogLine(std::string("Developer override: weather ") + weather);
    game.WaitFrames(40);
    shot.picture = game.TakeScreenshot();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    return shot;
}

// Pixels of the sky (the top quarter, above any ground or water around the seeded spawn) in the
// rain's pale blue: blue well above red, green between them. Stars and the moon are white, the
// night sky too dark.
int RainPixels(const GameScreenshot& shot) {
    int count = 0;
    for (int y = 0; y < shot.height / 4; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Rgb p = shot.At(x, y);
            if (p[2] >= 60 && p[2] >= p[0] + 30 && p[1] > p[0] && p[1] < p[2]) ++count;
        }
    }
    return count;
}

} // namespace

TEST(WeatherTest, AThunderstormRainsOverTheNightSkyAndAClearNightDoesNot) {
    const WeatherShot storm = ShotWith("4");
    const WeatherShot clear = ShotWith("0");
    EXPECT_TRUE(storm.overrideLogged);
    EXPECT_TRUE(clear.overrideLogged);
    ASSERT_FALSE(storm.picture.pixels.empty());
    ASSERT_FALSE(clear.picture.pixels.empty());
    const int stormRain = RainPixels(storm.picture);
    const int clearRain = RainPixels(clear.picture);
    EXPECT_GT(stormRain, 1000) << "clear night: " << clearRain;
    EXPECT_LT(clearRain, 50);
}

TEST(WeatherTest, TheDayLengthOverrideIsLoggedAndAWrongWeatherIsRefused) {
    GameProcess game;
    ASSERT_TRUE(game.Start({}, {{"ORVANE_DAY_LENGTH", "600"}, {"ORVANE_WEATHER", "7"}}));
    EXPECT_TRUE(game.WaitForLogLine("Developer override: day length 600.0s"));
    EXPECT_TRUE(game.WaitForLogLine("Developer override ORVANE_WEATHER='7' ignored"));
    EXPECT_TRUE(game.WaitForLogLine("WeatherSystem initialized (4096 particle pool)."));
    EXPECT_TRUE(game.WaitForLogLine("LiquidRenderer: initialized."));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
}
