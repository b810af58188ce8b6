// End to end: behind the world stand the backdrops of the biome the player is in. At noon in the
// forest, the desert and the tundra of the default world the air above the ground shows each
// set's own hills, and the three pictures differ there; without the backdrop folder the game warns
// for each missing picture and for the missing forest set, and plays on over the bare sky.
#include "tests/support/GameProcess.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

// The seed-42 world of the default scene, to find places the way the game lays them out.
const CaveWorldGenerator& DefaultWorld() {
    static const CaveWorldGenerator generator{WorldGenSettings{}};
    return generator;
}

// Where the game measures heights from: the ground at its spawn column.
int SpawnSurface() {
    const CaveWorldGenerator& world = DefaultWorld();
    return world.SurfaceHeight(world.FindSpawnX(128, 18));
}

// A column well inside a run of this biome (by the plain biome map the backdrops follow) whose
// ground lies level with the spawn's, so the backdrop band hangs where it does at the spawn and
// the player stands on dry land.
int BiomeColumn(BiomeId biome) {
    const CaveWorldGenerator& world = DefaultWorld();
    const WorldGenSettings& settings = world.Settings();
    const int reference = SpawnSurface();
    for (int step = 0; step < 16000; step += 8) {
        for (const int x : {step, -step}) {
            bool inside = true;
            for (int d = -400; d <= 400 && inside; d += 40) inside = BiomeAt(x + d, settings.seed, settings.biomeNoiseFreq) == biome;
            if (!inside || world.IsOceanColumn(x) || world.IsPondColumn(x)) continue;
            if (std::abs(world.SurfaceHeight(x) - reference) <= 6) return x;
        }
    }
    return 0;
}

// The average colour of a block of the screenshot.
std::array<int, 3> Average(const GameScreenshot& shot, int x0, int y0, int x1, int y1) {
    std::array<long, 3> sum{};
    long count = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            const Rgb c = shot.At(x, y);
            for (size_t i = 0; i < 3; ++i) sum[i] += c[i];
            ++count;
        }
    }
    return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count)};
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

std::map<std::string, std::string> NoonAt(int x) {
    return {{"ORVANE_VIEW_X", std::to_string(x)},
            {"ORVANE_VIEW_Y", std::to_string(DefaultWorld().SurfaceHeight(x) - 1)},
            {"ORVANE_TIME_OF_DAY", "0.5"},
            {"ORVANE_FOG_OFF", "1"}};
}

} // namespace

TEST(BackdropTest, ForestDesertAndTundraShowTheirOwnBackdrops) {
    struct Case {
        const char* name;
        BiomeId biome;
    };
    const Case cases[] = {{"forest", BiomeId::Forest}, {"desert", BiomeId::Desert}, {"tundra", BiomeId::Tundra}};
    GameProcess games[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int x = BiomeColumn(cases[i].biome);
        ASSERT_NE(x, 0) << cases[i].name;
        ASSERT_TRUE(games[i].Start({}, NoonAt(x))) << cases[i].name;
    }
    std::array<int, 3> backdrop[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        GameProcess& game = games[i];
        ASSERT_TRUE(game.WaitForLogLine("Developer override: time of day")) << game.Log();
        game.WaitFrames(90);  // the clock starts in the forest set: let the fade into this one end
        const GameScreenshot shot = game.TakeScreenshot();
        ASSERT_FALSE(shot.pixels.empty());
        backdrop[i] = Average(shot, 0, shot.height / 2 - shot.height / 8, shot.width, shot.height / 2 - shot.height / 40);
        game.Signal(SIGTERM);
        EXPECT_EQ(game.WaitForExit(), 0);
        const std::string log = game.Log();
        EXPECT_EQ(log.find("BackgroundRenderer: missing"), std::string::npos);
        EXPECT_EQ(log.find("parallax backdrop disabled"), std::string::npos);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Not the noon sky (0.27, 0.64, 1.0 at the horizon): the set's hills stand there.
        EXPECT_GT(Distance(backdrop[i], {69, 163, 255}), 60);
        for (size_t j = i + 1; j < std::size(cases); ++j) EXPECT_GT(Distance(backdrop[i], backdrop[j]), 30) << cases[j].name;
    }
    // Each in its palette, under the noon tint that takes red away: the forest's green above its
    // red, the desert's sand the reddest of the three, the tundra's snow and ice the brightest blue.
    const auto& forest = backdrop[0];
    const auto& desert = backdrop[1];
    const auto& tundra = backdrop[2];
    EXPECT_GT(forest[1], forest[0]);
    EXPECT_GT(desert[0], forest[0]);
    EXPECT_GT(desert[0], tundra[0]);
    EXPECT_GT(tundra[2], forest[2]);
    EXPECT_GT(tundra[2], desert[2]);
}

TEST(BackdropTest, WithoutTheBackdropFolderTheGameWarnsAndPlaysOn) {
    GameProcess game;
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});
    ASSERT_TRUE(game.Start({}, {{"ORVANE_TIME_OF_DAY", "0.5"}}));
    ASSERT_TRUE(game.WaitForLogLine("Developer override: time of day")) << game.Log();
    game.WaitFrames(30);
    const GameScreenshot shot = game.TakeScreenshot();
    EXPECT_FALSE(shot.pixels.empty());
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    int missing = 0;
    int fallback = 0;
    std::istringstream log(game.Log());
    for (std::string line; std::getline(log, line);) {
        if (line.find("[WARN ] BackgroundRenderer: missing data/textures/backdrops/backdrop_") != std::string::npos &&
            line.find(".png \xE2\x80\x94 layer skipped") != std::string::npos) {
            ++missing;
        }
        if (line.find("[WARN ] BackgroundRenderer: forest fallback set missing \xE2\x80\x94 backdrop mostly disabled") !=
            std::string::npos) {
            ++fallback;
        }
    }
    // Once at start-up and once more at world entry.
    EXPECT_EQ(missing, 2 * 42) << game.Log();
    EXPECT_EQ(fallback, 2);
    EXPECT_NE(game.Log().find("BackgroundRenderer: missing data/textures/backdrops/backdrop_forest_far.png"), std::string::npos);
    EXPECT_EQ(game.Log().find("parallax backdrop disabled"), std::string::npos);
}
