// Application's render-pass helpers without a window: the biome under the player that the
// backdrops and the colour grade follow is the cave world's biome of the column the player stands
// in (columns are floored, so a player just left of column 0 is in column -1), and 0 elsewhere.
#include "app/Application.h"
#include "tests/app/ApplicationTestAccess.h"
#include "worldgen/BasicWorldGenerator.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Access = ApplicationTestAccess;

} // namespace

TEST(ApplicationRenderTest, BiomeUnderThePlayerIsTheCaveWorldsBiomeOfTheFlooredColumn) {
    const WorldGenSettings settings;
    auto biome = [&](int x) { return static_cast<std::uint8_t>(BiomeAt(x, settings.seed, settings.biomeNoiseFreq)); };
    // A border between two biomes left of column 0, where flooring and truncating part ways.
    int border = -1;
    while (border > -16384 && biome(border - 1) == biome(border)) --border;
    ASSERT_GT(border, -16384) << "no biome border found";

    Application app;
    Access::WorldOf(app).SetGenerator(MakeCaveWorldGenerator(settings));
    Player& player = Access::PlayerOf(app);
    struct Case {
        float x;
        int column;
    };
    for (const Case c : {Case{static_cast<float>(border) - 0.5f, border - 1}, Case{static_cast<float>(border) + 0.25f, border},
                         Case{static_cast<float>(border) - 0.01f, border - 1}}) {
        player.x = c.x;
        EXPECT_EQ(Access::BiomeUnderPlayer(app), biome(c.column)) << c.x;
    }
    EXPECT_NE(biome(border - 1), biome(border));

    // Any other world has no biomes: the forest's 0.
    Access::WorldOf(app).SetGenerator(std::make_unique<BasicWorldGenerator>());
    EXPECT_EQ(Access::BiomeUnderPlayer(app), 0);
}
