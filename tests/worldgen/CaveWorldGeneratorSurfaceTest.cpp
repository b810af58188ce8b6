// CaveWorldGenerator column rules: surface profile, volcano, lair terrain, oceans, ponds, cave mouths.
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Default settings with only the seed replaced.
WorldGenSettings WithSeed(std::uint64_t seed) {
    WorldGenSettings settings;
    settings.seed = seed;
    return settings;
}

// Columns whose surface only the noise profile shapes: away from the volcano and the arena.
bool IsPlainColumn(const CaveWorldGenerator& g, int x) {
    // Keeps 220 columns clear of the volcano's axis and, only when the Frost Colossus is placed,
    // 300 columns clear of its arena.
    return std::abs(x - g.m_VolcanoX) >= 220 &&
           (g.m_FrostColossusX == kLairNone || std::abs(x - g.m_FrostColossusX) >= 300);
}

} // namespace

TEST(CaveWorldGeneratorSurfaceTest, ProfileSpansTheAmplitudeScaledByBiome) {
    for (const int octaves : {1, 4}) {
        WorldGenSettings settings = WithSeed(42);
        settings.surfaceOctaves = octaves;
        settings.surfaceAmplitude = 1000.0f;
        // The ocean is off, so ocean depth does not reshape the columns being measured.
        settings.oceanEnabled = false;
        const CaveWorldGenerator g(settings);
        float highest = 0.0f;
        float lowest = 0.0f;
        for (int x = CaveWorldGenerator::kGridMinX; x < CaveWorldGenerator::kGridMinX + CaveWorldGenerator::GRID_W; x += 3) {
            if (!IsPlainColumn(g, x)) continue;
            // The allowed reach is the amplitude scaled by the biome's factor; e.g. a factor of
            // 0.5 allows rows -500 .. 500.
            const float reach = 1000.0f * BiomeAmplitudeFactor(BiomeAt(x, 42, settings.biomeNoiseFreq));
            const int s = g.SurfaceHeight(x);
            // One extra row of room is allowed on the high side, where s is negative.
            ASSERT_GE(static_cast<float>(s), -reach - 1.0f) << x;
            ASSERT_LE(static_cast<float>(s), reach) << x;
            // Smaller rows are higher, so highest keeps the least ratio and lowest the greatest.
            highest = std::min(highest, static_cast<float>(s) / reach);
            lowest = std::max(lowest, static_cast<float>(s) / reach);
        }
        // The four-octave world is only held to the bounds above.
        if (octaves == 1) {
            // A single octave is the noise itself, stretched to -1 .. 1.
            EXPECT_LT(highest, -0.95f);
            EXPECT_GT(lowest, 0.95f);
        }
    }
}

TEST(CaveWorldGeneratorSurfaceTest, VolcanoRaisesAConeWithACrater) {
    const CaveWorldGenerator g(WithSeed(42));
    CaveWorldGenerator withoutVolcano(WithSeed(42));
    // Moving the volcano 100000 columns away gives the same world without the cone, to compare
    // against.
    withoutVolcano.m_VolcanoX = g.m_VolcanoX + 100000;
    const int v = g.m_VolcanoX;
    // 420 less the 35-row crater at the axis, plus or minus 10 of noise.
    EXPECT_GE(g.VolcanoRise(v), 375.0f);
    EXPECT_LE(g.VolcanoRise(v), 395.0f);
    // The difference may run one row wider than the rise on each side, as the surface is a whole
    // row.
    const int raised = withoutVolcano.SurfaceHeight(v) - g.SurfaceHeight(v);
    EXPECT_GE(raised, 374);
    EXPECT_LE(raised, 396);
    // At exactly 220 columns the rise is already zero, and the surface equals the world without
    // the volcano.
    for (const int d : {220, 221, 500}) {
        EXPECT_EQ(g.VolcanoRise(v + d), 0.0f);
        EXPECT_EQ(g.VolcanoRise(v - d), 0.0f);
        EXPECT_EQ(g.SurfaceHeight(v + d), withoutVolcano.SurfaceHeight(v + d));
    }
    // Half way down the cone: half its height, plus or minus the noise.
    EXPECT_GE(g.VolcanoRise(v + 110), 200.0f);
    EXPECT_LE(g.VolcanoRise(v + 110), 220.0f);
}

TEST(CaveWorldGeneratorSurfaceTest, FrostColossusArenaIsFlatAroundItsFloor) {
    const CaveWorldGenerator g(WithSeed(42));
    ASSERT_NE(g.m_FrostColossusX, kLairNone);
    CaveWorldGenerator untouched(WithSeed(42));
    untouched.m_FrostColossusX = kLairNone;
    // Across 319 columns centred on the boss, the surface stays within 3 rows above and 2 rows
    // below the arena floor.
    for (int dx = -159; dx < 160; ++dx) {
        const int s = g.SurfaceHeight(g.m_FrostColossusX + dx);
        ASSERT_GE(s, g.m_FrostColossusY - 3) << dx;
        ASSERT_LE(s, g.m_FrostColossusY + 2) << dx;
    }
    // From 300 columns out, the surface is the same as in the world without the arena.
    for (const int dx : {-400, -300, 300, 301, 900}) {
        EXPECT_EQ(g.SurfaceHeight(g.m_FrostColossusX + dx), untouched.SurfaceHeight(g.m_FrostColossusX + dx)) << dx;
    }
}

TEST(CaveWorldGeneratorSurfaceTest, SandLeviathanDunesDipAtTheLair) {
    CaveWorldGenerator g(WithSeed(42));
    const CaveWorldGenerator untouched(WithSeed(42));
    const int lair = 10000;  // dry land, far from every other lair of this world
    // The lair column is off every ocean band, so ocean depth does not change its surface.
    ASSERT_EQ(g.OceanBandAt(lair), nullptr);
    g.m_SandLeviathanX = lair;
    g.m_SandLeviathanY = 50;
    // 50 + 14 + 3.85 = 67.85, and the expected height 67 drops the fraction.
    EXPECT_EQ(g.SurfaceHeight(lair), 67);  // 14 rows of dip plus the ripple's 3.85 at the centre
    for (const int dx : {-150, -60, 40, 200}) {
        // Across the dunes, the surface stays within 9 rows above and 23 rows below the lair's row
        // 50.
        EXPECT_GE(g.SurfaceHeight(lair + dx), 50 - 9) << dx;
        EXPECT_LE(g.SurfaceHeight(lair + dx), 50 + 23) << dx;
    }
    // At 320 columns and beyond, the surface is the same as in the world without the lair.
    for (const int dx : {-320, 320, 1000}) EXPECT_EQ(g.SurfaceHeight(lair + dx), untouched.SurfaceHeight(lair + dx));
}

TEST(CaveWorldGeneratorSurfaceTest, ShoreSlopesToRow36ThenTheSeaDeepens) {
    const CaveWorldGenerator g(WithSeed(42));
    const OceanBand band = g.OceanBands()[1];  // -196 .. 131: 328 columns, no trench
    ASSERT_EQ(band.from, -196);
    ASSERT_EQ(band.to, 131);
    // The shore slopes 36 rows over 120 columns, and whatever the land height, the 120th column
    // sits at row 36.
    for (const int s : {-40, 0, 25}) {
        EXPECT_EQ(g.ApplyOceanDepth(band.from, s), s) << "the shore line keeps the land";
        EXPECT_EQ(g.ApplyOceanDepth(band.to, s), s);
        EXPECT_EQ(g.ApplyOceanDepth(band.from - 1, s), s) << "outside the band";
        EXPECT_EQ(g.ApplyOceanDepth(band.from + 120, s), 36) << "open sea starts at the shore floor";
    }
    // Sixty of the 120 slope columns gives 36 * 60 / 120 = 18.
    EXPECT_EQ(g.ApplyOceanDepth(band.from + 60, 0), 18);  // half way down the slope
    // Open sea: deepest at the middle, as deep as half the band is wide.
    const int middle = (band.from + band.to) / 2;
    EXPECT_EQ(g.ApplyOceanDepth(middle, 0), 36 + 163);
    EXPECT_LT(g.ApplyOceanDepth(band.from + 140, 0), g.ApplyOceanDepth(middle, 0));
}

TEST(CaveWorldGeneratorSurfaceTest, DeepSharkTrenchStepsDownTowardTheLair) {
    const CaveWorldGenerator g(WithSeed(42));
    CaveWorldGenerator noShark(WithSeed(42));
    noShark.m_DeepSharkX = kLairNone;
    ASSERT_NE(g.m_DeepSharkX, kLairNone);
    // d is the distance from the lair, extra the rows the trench adds there.
    struct Case { int d, extra; };
    // The trench adds 150 rows out to 69 columns, 95 from 70 to 119, and 45 from 120 to 170. It
    // then tapers to 22 at 185 and 1 at 199, and adds nothing from 200 on.
    for (const Case c : {Case{20, 150}, Case{69, 150}, Case{70, 95}, Case{119, 95}, Case{120, 45}, Case{169, 45},
                         Case{170, 45}, Case{185, 22}, Case{199, 1}, Case{200, 0}, Case{400, 0}}) {
        for (const int side : {-1, 1}) {
            const int x = g.m_DeepSharkX + side * c.d;
            EXPECT_EQ(g.SurfaceHeight(x) - noShark.SurfaceHeight(x), c.extra) << side * c.d;
        }
    }
    // Without the lair the wide ocean's own trench runs down its middle, to the deepest floor.
    EXPECT_EQ(noShark.SurfaceHeight(g.m_DeepSharkX), 1390);
}

TEST(CaveWorldGeneratorSurfaceTest, SeaFloorNeverSinksBelowRow1390) {
    // Four seeds, each with and without the Deep Shark; no ocean column may lie deeper than row
    // 1390.
    for (const std::uint64_t seed : {42ull, 3ull, 7ull, 99ull}) {
        const CaveWorldGenerator g(WithSeed(seed));
        CaveWorldGenerator noShark(WithSeed(seed));
        noShark.m_DeepSharkX = kLairNone;
        ASSERT_FALSE(g.OceanBands().empty()) << seed;
        for (const OceanBand& band : g.OceanBands()) {
            for (int x = band.from; x <= band.to; ++x) {
                ASSERT_LE(g.SurfaceHeight(x), 1390) << x;
                ASSERT_LE(noShark.SurfaceHeight(x), 1390) << x;
            }
        }
    }
}

TEST(CaveWorldGeneratorSurfaceTest, OceanColumnsAreOpenWaterInsideBands) {
    const CaveWorldGenerator g(WithSeed(42));
    int open = 0;
    for (const OceanBand& band : g.OceanBands()) {
        // Scans 50 columns past each end, to check that a band claims exactly its own columns.
        for (int x = band.from - 50; x <= band.to + 50; ++x) {
            const bool inside = x >= band.from && x <= band.to;
            ASSERT_EQ(g.OceanBandAt(x) != nullptr, inside) << x;
            // An ocean column is one inside a band whose surface lies deeper than row 30.
            ASSERT_EQ(g.IsOceanColumn(x), inside && g.SurfaceHeight(x) > 30) << x;
            open += g.IsOceanColumn(x);
        }
        // The shore line itself is land at its own height.
        EXPECT_LE(g.SurfaceHeight(band.from), 30);
        EXPECT_FALSE(g.IsOceanColumn(band.from));
        EXPECT_TRUE(g.IsOceanColumn((band.from + band.to) / 2));
    }
    EXPECT_GT(open, 2000);
}

TEST(CaveWorldGeneratorSurfaceTest, OceanBandsAreWideCoralRunsAwayFromTheVolcano) {
    int bands = 0;
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        // Thirty spread-out seeds: seed * 104729 + 11.
        const CaveWorldGenerator g(WithSeed(seed * 104729 + 11));
        const std::uint64_t s = g.Settings().seed;
        const float freq = g.Settings().biomeNoiseFreq;
        // The volcano's cut reaches 340 columns to each side of its axis.
        const int volcanoLo = g.m_VolcanoX - 340;
        const int volcanoHi = g.m_VolcanoX + 340;
        const std::vector<OceanBand>& list = g.OceanBands();
        for (size_t i = 0; i < list.size(); ++i) {
            const OceanBand& band = list[i];
            ++bands;
            // Each band must be at least 300 columns wide, inside the grid -16384 .. 16383, clear
            // of the volcano's cut, and after the band before it.
            EXPECT_GE(band.to - band.from + 1, 300);
            EXPECT_GE(band.from, -16384);
            EXPECT_LE(band.to, 16383);
            EXPECT_TRUE(band.to < volcanoLo || band.from > volcanoHi);
            if (i > 0) { EXPECT_GT(band.from, list[i - 1].to); }
            // Each end is the last coral column, the grid's edge or the volcano's cut.
            EXPECT_EQ(BiomeAt(band.from, s, freq), BiomeId::CoralShallows);
            EXPECT_EQ(BiomeAt(band.to, s, freq), BiomeId::CoralShallows);
            // A band may start at the grid's edge, just past the volcano's cut, or after a column
            // that is not coral.
            EXPECT_TRUE(band.from == -16384 || band.from == volcanoHi + 1 ||
                        BiomeAt(band.from - 1, s, freq) != BiomeId::CoralShallows) << band.from;
            EXPECT_TRUE(band.to == 16383 || band.to == volcanoLo - 1 ||
                        BiomeAt(band.to + 1, s, freq) != BiomeId::CoralShallows) << band.to;
        }
    }
    EXPECT_GT(bands, 10);
}

TEST(CaveWorldGeneratorSurfaceTest, VolcanoCutDropsRemnantsNarrowerThan300) {
    struct Case {
        std::vector<OceanBand> bands;
        std::vector<OceanBand> expected;
    };
    // The volcano's clearance is 1000 .. 1680 in every case.
    const Case cases[] = {
        {{{0, 999}, {1681, 3000}}, {{0, 999}, {1681, 3000}}},               // touching, not overlapping
        {{{700, 1200}}, {{700, 999}}},                                       // 300 left: kept
        {{{701, 1200}}, {}},                                                 // 299 left: dropped
        {{{1500, 1980}}, {{1681, 1980}}},                                    // 300 right: kept
        {{{1500, 1979}}, {}},                                                // 299 right: dropped
        {{{0, 5000}}, {{0, 999}, {1681, 5000}}},                             // split in two
        {{{1100, 1600}}, {}},                                                // swallowed
        {{{-900, -100}, {600, 2100}, {4000, 4400}}, {{-900, -100}, {600, 999}, {1681, 2100}, {4000, 4400}}},
    };
    for (const Case& c : cases) {
        std::vector<OceanBand> bands = c.bands;
        // The cut removes 1000 .. 1680 and keeps a remnant only if it is at least 300 columns
        // wide. {700, 1200} leaves 700 .. 999, which is 300 wide and kept; {701, 1200} leaves 299
        // and is dropped.
        CaveWorldGenerator::CutOceanBands(bands, 1000, 1680);
        ASSERT_EQ(bands.size(), c.expected.size());
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].from, c.expected[i].from);
            EXPECT_EQ(bands[i].to, c.expected[i].to);
        }
    }
}

TEST(CaveWorldGeneratorSurfaceTest, ColumnBiomeSamplesWithin25Columns) {
    const CaveWorldGenerator g(WithSeed(42));
    int ragged = 0;
    for (int x = -16000; x < 16000; x += 5) {
        // The column biome must match the plain BiomeAt of some column within 25 of x. At least
        // one column must differ from its own plain biome.
        const BiomeId biome = g.ColumnBiome(x);
        bool nearby = false;
        for (int d = -25; d <= 25 && !nearby; ++d) nearby = BiomeAt(x + d, 42, g.Settings().biomeNoiseFreq) == biome;
        ASSERT_TRUE(nearby) << x;
        ragged += biome != BiomeAt(x, 42, g.Settings().biomeNoiseFreq);
    }
    EXPECT_GT(ragged, 0) << "borders of the column biome differ from the plain ones";
}

TEST(CaveWorldGeneratorSurfaceTest, PondsAndCaveMouthsAreRareAndPondsAvoidDesertAndVolcanic) {
    for (const std::uint64_t seed : {42ull, 7ull}) {
        const CaveWorldGenerator g(WithSeed(seed));
        int ponds = 0;
        int mouths = 0;
        int columns = 0;
        // Every third column of the grid, about 10923 columns per seed.
        for (int x = -16384; x < 16384; x += 3) {
            ++columns;
            // A pond may not sit in a desert or volcanic column biome.
            if (g.IsPondColumn(x)) {
                ++ponds;
                const BiomeId biome = g.ColumnBiome(x);
                ASSERT_NE(biome, BiomeId::Desert) << x;
                ASSERT_NE(biome, BiomeId::Volcanic) << x;
            }
            mouths += g.IsCaveMouthColumn(x);
        }
        // Ponds must cover more than 1/50 and less than 1/3 of the sampled columns; cave mouths
        // must appear at least once and stay under 1/3.
        EXPECT_GT(ponds, columns / 50);
        EXPECT_LT(ponds, columns / 3);
        EXPECT_GT(mouths, 0);
        EXPECT_LT(mouths, columns / 3);
    }
}

TEST(CaveWorldGeneratorSurfaceTest, ColumnRulesStayDefinedAtTheEndsOfTheIntRange) {
    // A steep profile: 16 octaves at amplitude 10000.
    WorldGenSettings steep = WithSeed(42);
    steep.surfaceAmplitude = 10000.0f;
    steep.surfaceOctaves = 16;
    const CaveWorldGenerator g(steep);
    for (const int x : {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX}) {
        // Even at the ends of the int range, the surface must stay within 40000 rows of zero.
        const int s = g.SurfaceHeight(x);
        EXPECT_LE(std::abs(s), 40000) << x;
        // These results are not checked; the calls only have to return.
        g.ColumnBiome(x);
        g.IsPondColumn(x);
        g.IsCaveMouthColumn(x);
        g.IsOceanColumn(x);
        // No spawn window of width 18 is valid at the ends of the int range.
        EXPECT_FALSE(g.IsSpawnWindowValid(x, 18));
    }
}

TEST(CaveWorldGeneratorSurfaceTest, EveryThreadSeesTheSameColumns) {
    const auto sample = [](const CaveWorldGenerator& g, std::vector<int>& out) {
        out.clear();
        for (int x = -16384; x < 16384; x += 97) {
            out.push_back(g.SurfaceHeight(x));
            out.push_back(static_cast<int>(g.ColumnBiome(x)));
            out.push_back(static_cast<int>(BiomeAt(x, 42, g.Settings().biomeNoiseFreq)));
            // The three column flags are packed into one value: ocean * 4 + pond * 2 + cave mouth.
            out.push_back(g.IsOceanColumn(x) * 4 + g.IsPondColumn(x) * 2 + g.IsCaveMouthColumn(x));
        }
    };
    const CaveWorldGenerator g(WithSeed(42));
    std::vector<int> results[3];
    // Two threads and the main thread read the same const generator at the same time.
    std::thread a(sample, std::cref(g), std::ref(results[1]));
    std::thread b(sample, std::cref(g), std::ref(results[2]));
    sample(g, results[0]);
    a.join();
    b.join();
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
    // A generator built later from the same settings agrees with them all.
    std::vector<int> later;
    // A generator built afterwards from the same seed must give the same samples.
    sample(CaveWorldGenerator(WithSeed(42)), later);
    EXPECT_EQ(later, results[0]);
}
