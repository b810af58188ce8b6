// End to end: the running game shows the generated world. At the spawn and deep underground the
// picture is real terrain (many materials, caves of air), and the forest, desert, tundra and jungle
// show plants standing on their surface.
#include "tests/support/GameProcess.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <set>

namespace {

using Picture = GameScreenshot;


// Air shows the night sky (the game starts at midnight).
bool IsAir(const Rgb& c) { return IsNightSky(c); }

// Starts a game at a world position with a zoom and waits until its view has streamed in.
bool StartAt(GameProcess& game, float x, float y, float zoom) {
    LinkDataWithout(game.WorkDir(), {"textures/backdrops"});  // air as the bare night sky
    return game.Start({}, {{"ORVANE_VIEW_X", std::to_string(x)},
                           {"ORVANE_VIEW_Y", std::to_string(y)},
                           {"ORVANE_ZOOM", std::to_string(zoom)},
                           {"ORVANE_FOG_OFF", "1"}});  // the terrain itself, not its lighting
}

Picture Screenshot(GameProcess& game) {
    EXPECT_TRUE(game.WaitForLogLine("[PERF]", std::chrono::seconds(60))) << game.Log();
    const Picture picture = game.TakeScreenshot();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    return picture;
}

struct Makeup {
    double airShare = 0.0;
    size_t colours = 0;  // distinct colours of the non-air samples, 4 bits a channel
};

Makeup Analyse(const Picture& picture) {
    std::set<int> colours;
    int air = 0, samples = 0;
    for (int y = 2; y < picture.height; y += 5) {
        for (int x = 2; x < picture.width; x += 5) {
            const Rgb c = picture.At(x, y);
            ++samples;
            if (IsAir(c)) {
                ++air;
                continue;
            }
            colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
        }
    }
    return {static_cast<double>(air) / samples, colours.size()};
}

// The seed-42 world of the default scene, to find places the way the game lays them out.
const CaveWorldGenerator& DefaultWorld() {
    static const CaveWorldGenerator generator{WorldGenSettings{}};
    return generator;
}

// The middle of the first stretch of at least `width` columns of this biome, searching outward from 0.
int BiomeColumn(BiomeId biome, int width) {
    const CaveWorldGenerator& world = DefaultWorld();
    for (int step = 0; step < 12000; step += 16) {
        for (const int start : {step, -step}) {
            bool whole = true;
            for (int x = start; x < start + width && whole; x += 8) whole = world.ColumnBiome(x) == biome;
            if (whole && !world.IsOceanColumn(start + width / 2)) return start + width / 2;
        }
    }
    return 0;
}

} // namespace

TEST(WorldGenerationTest, SpawnAndDeepViewsShowRealTerrain) {
    GameProcess spawn;
    GameProcess deep;
    LinkDataWithout(spawn.WorkDir(), {"textures/backdrops"});
    ASSERT_TRUE(spawn.Start({}, {{"ORVANE_ZOOM", "1"}, {"ORVANE_FOG_OFF", "1"}}));
    ASSERT_TRUE(StartAt(deep, 0.0f, 700.0f, 1.0f));
    const Makeup atSpawn = Analyse(Screenshot(spawn));
    const Makeup underground = Analyse(Screenshot(deep));

    // The spawn view is sky above ground made of several materials.
    EXPECT_GT(atSpawn.airShare, 0.2);
    EXPECT_LT(atSpawn.airShare, 0.8);
    EXPECT_GE(atSpawn.colours, 8u);
    // Deep down, rock of many kinds with carved caves in it.
    EXPECT_GT(underground.airShare, 0.02);
    EXPECT_LT(underground.airShare, 0.7);
    EXPECT_GE(underground.colours, 8u);
}

TEST(WorldGenerationTest, SurfaceBiomesShowTheirPlants) {
    struct Case { const char* name; BiomeId biome; };
    const Case cases[] = {{"forest", BiomeId::Forest}, {"desert", BiomeId::Desert}, {"tundra", BiomeId::Tundra},
                          {"jungle", BiomeId::Jungle}};
    constexpr float kZoom = 2.0f;  // two screen pixels a cell: 800 x 450 cells in view
    const CaveWorldGenerator& world = DefaultWorld();
    GameProcess games[std::size(cases)];
    int columns[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        columns[i] = BiomeColumn(cases[i].biome, 900);
        ASSERT_NE(columns[i], 0) << cases[i].name;
        ASSERT_TRUE(StartAt(games[i], static_cast<float>(columns[i]), static_cast<float>(world.SurfaceHeight(columns[i]) - 60), kZoom));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Picture picture = Screenshot(games[i]);
        ASSERT_EQ(picture.width, 1600);
        // Whatever is drawn at least three cells above the ground of its column is a plant.
        const float cameraY = static_cast<float>(world.SurfaceHeight(columns[i]) - 60);
        int plantPixels = 0;
        for (int sx = 0; sx < picture.width; sx += 2) {
            const int x = columns[i] + static_cast<int>(std::floor((sx - picture.width / 2) / kZoom));
            const float groundY = picture.height / 2.0f + (static_cast<float>(world.SurfaceHeight(x) + 1) - cameraY) * kZoom;
            for (int sy = 0; sy < static_cast<int>(groundY) - 6 && sy < picture.height; sy += 2) {
                plantPixels += IsAir(picture.At(sx, sy)) ? 0 : 1;
            }
        }
        EXPECT_GE(plantPixels, 40) << "column " << columns[i];
    }
}
