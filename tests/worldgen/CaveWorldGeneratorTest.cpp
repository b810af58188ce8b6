// CaveWorldGenerator: construction from settings, the boss lairs, their caverns and the spawn search.
#include "tests/support/LogCapture.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/ValueNoise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Only the seed differs from default settings, so each test changes just the fields it sets after
// this call.
WorldGenSettings WithSeed(std::uint64_t seed) {
    WorldGenSettings settings;
    settings.seed = seed;
    return settings;
}

// Holds every lair coordinate the generator exposes, so one defaulted equality compares them all
// and a failed comparison prints the whole set.
struct Lairs {
    int volcanoX, slimeKingX, slimeKingY, slimeKingFloorY, frostX, frostY, voidEyeX, voidEyeY, sharkX, sharkY,
        leviathanX, sporeX, sporeY, sporeFloorY, shaftX, shaftTopY;
    bool operator==(const Lairs&) const = default;
};

// Aggregate initialisation is positional, so this list must follow the field order of Lairs
// exactly; reordering either side pairs the wrong values without any compile error.
Lairs LairsOf(const CaveWorldGenerator& g) {
    return {g.m_VolcanoX,      g.m_SlimeKingX,    g.m_SlimeKingY,   g.m_SlimeKingFloorY, g.m_FrostColossusX,
            g.m_FrostColossusY, g.m_VoidEyeX,      g.m_VoidEyeY,     g.m_DeepSharkX,      g.m_DeepSharkY,
            g.m_SandLeviathanX, g.m_SporeMotherX,  g.m_SporeMotherY, g.m_SporeMotherFloorY, g.m_SporeShaftX,
            g.m_SporeShaftTopY};
}

} // namespace

// Two generators built from one seed must agree with each other and with the recorded values;
// kLairNone in the leviathan slot means seed 42 has no Sand Leviathan.
TEST(CaveWorldGeneratorTest, SeedFortyTwoAlwaysPlacesTheSameLairs) {
    const CaveWorldGenerator first(WithSeed(42));
    const CaveWorldGenerator second(WithSeed(42));
    EXPECT_EQ(LairsOf(first), LairsOf(second));
    // Recorded from the first build of this generator: a change here moves every saved world.
    EXPECT_EQ(CaveWorldGenerator::PreferredSpawnX(42), 2965);
    const Lairs expected{6048, -118, 556, 648, 4885, 80, 2965, -2283, -1657, 1385, kLairNone, -7371, 396, 490, -7131, -6};
    EXPECT_EQ(LairsOf(first), expected);
    // For this seed m_GuardianY is still zero once the constructor has finished.
    EXPECT_EQ(first.m_GuardianY, 0);
}

// Only surfaceAmplitude changes, so the lair columns stay where they were while the rows tied to
// surface height move.
TEST(CaveWorldGeneratorTest, LairColumnsComeFromTheSeedAloneAndRowsFromTheSurface) {
    WorldGenSettings flatter = WithSeed(42);
    flatter.surfaceAmplitude = 20.0f;
    const CaveWorldGenerator plain(WithSeed(42));
    const CaveWorldGenerator flat(flatter);
    EXPECT_EQ(flat.m_VolcanoX, plain.m_VolcanoX);
    EXPECT_EQ(flat.m_SlimeKingX, plain.m_SlimeKingX);
    EXPECT_EQ(flat.m_VoidEyeX, plain.m_VoidEyeX);
    EXPECT_NE(flat.m_SlimeKingY, plain.m_SlimeKingY);
    EXPECT_NE(flat.m_VoidEyeY, plain.m_VoidEyeY);
}

// Forty seeds spaced by a prime stride. Worked with seed 42: spawn 2965 and volcano 6048 give an
// offset of 3083, so the Slime King lands at 2965 − 3083 = −118, which matches the recorded lairs.
TEST(CaveWorldGeneratorTest, SlimeKingMirrorsTheVolcanoAboutTheSpawn) {
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const CaveWorldGenerator g(WithSeed(seed * 7919 + 3));
        const int p = CaveWorldGenerator::PreferredSpawnX(g.Settings().seed);
        EXPECT_GE(p, -6000);
        EXPECT_LE(p, 6000);
        const int offset = g.m_VolcanoX - p;
        EXPECT_GE(std::abs(offset), 1800) << seed;
        EXPECT_LE(std::abs(offset), 3200) << seed;
        EXPECT_EQ(g.m_SlimeKingX - p, -offset);
        // Rows grow downward, so the Slime King sits 530 rows below its own column's surface; for
        // seed 42, 556 − 530 puts that surface at row 26.
        EXPECT_EQ(g.m_SlimeKingY, g.SurfaceHeight(g.m_SlimeKingX) + 530);
        EXPECT_EQ(g.m_VoidEyeX, p);
        // The Void Eye goes 2300 rows above the spawn surface and never lower than row −1700; for
        // seed 42, −2283 implies a surface of 17 at column 2965.
        EXPECT_EQ(g.m_VoidEyeY, std::min(g.SurfaceHeight(p) - 2300, -1700));
    }
}

// With a surface below row 600, surface − 2300 lies below row −1700, so the clamp takes over; the
// ASSERT makes sure this seed really reaches that branch.
TEST(CaveWorldGeneratorTest, VoidEyeStaysAtLeast1700RowsUpOverLowGround) {
    WorldGenSettings deep = WithSeed(42);
    deep.surfaceAmplitude = 10000.0f;  // steep terrain: this world's spawn column sits very low
    const CaveWorldGenerator g(deep);
    const int surface = g.SurfaceHeight(g.m_VoidEyeX);
    ASSERT_GT(surface, 600);
    EXPECT_EQ(g.m_VoidEyeY, -1700);
}

// The two out-parameters receive the cavern's roof and floor rows in the given column, and the
// function returns false outside the cavern.
TEST(CaveWorldGeneratorTest, CavernCentresHaveTheirFixedShape) {
    const CaveWorldGenerator g(WithSeed(42));
    int top = 0;
    int bottom = 0;
    ASSERT_TRUE(g.SlimeKingCavernSpan(g.m_SlimeKingX, top, bottom));
    EXPECT_EQ(top, g.m_SlimeKingY - 93);     // 0.85 of 110 rows above the centre
    EXPECT_EQ(bottom, g.m_SlimeKingY + 92);  // 110 below, less the centre mound
    EXPECT_EQ(g.m_SlimeKingFloorY, bottom);
    // One column past 300 lies outside the cavern, and the rim column itself also returns false.
    EXPECT_FALSE(g.SlimeKingCavernSpan(g.m_SlimeKingX + 301, top, bottom));
    EXPECT_FALSE(g.SlimeKingCavernSpan(g.m_SlimeKingX - 300, top, bottom));  // zero height at the rim

    ASSERT_NE(g.m_SporeMotherX, kLairNone);
    // Across dx −90..90 the Spore Mother cavern keeps a flat floor 94 rows below its centre, with
    // the roof more than 70 rows above it.
    for (const int dx : {-90, -45, 0, 60, 90}) {
        ASSERT_TRUE(g.SporeMotherCavernSpan(g.m_SporeMotherX + dx, top, bottom));
        EXPECT_EQ(bottom, g.m_SporeMotherY + 94) << "flat floor at " << dx;
        EXPECT_LT(top, g.m_SporeMotherY - 70);
    }
    // At 150 columns out the floor has risen, and by 281 columns the column lies wholly outside
    // the cavern.
    ASSERT_TRUE(g.SporeMotherCavernSpan(g.m_SporeMotherX + 150, top, bottom));
    EXPECT_LT(bottom, g.m_SporeMotherY + 94);
    EXPECT_FALSE(g.SporeMotherCavernSpan(g.m_SporeMotherX + 281, top, bottom));
    EXPECT_EQ(g.m_SporeMotherFloorY, g.m_SporeMotherY + 94);
}

// With no Spore Mother, every column is rejected, even kLairNone itself and INT_MAX. The sentinels
// 11 and 22 show that a rejected call leaves the out-parameters untouched.
TEST(CaveWorldGeneratorTest, MissingLairsHaveNoCavern) {
    const CaveWorldGenerator g(WithSeed(1234));  // this world has no MushroomGrotto run near its spawn
    ASSERT_EQ(g.m_SporeMotherX, kLairNone);
    int top = 11;
    int bottom = 22;
    for (const int x : {0, kLairNone, kLairNone + 50, std::numeric_limits<int>::max()}) {
        EXPECT_FALSE(g.SporeMotherCavernSpan(x, top, bottom));
    }
    EXPECT_EQ(top, 11);
    EXPECT_EQ(bottom, 22);
    // The shaft fields stay zero, not kLairNone, when no Spore Mother is placed.
    EXPECT_EQ(g.m_SporeShaftX, 0);
    EXPECT_EQ(g.m_SporeShaftTopY, 0);
}

// Seeds without a Spore Mother are skipped, and the final count check stops the loop from passing
// with no seed tested at all.
TEST(CaveWorldGeneratorTest, SporeMotherKeepsClearOfSpawnVolcanoAndSlimeKing) {
    int placed = 0;
    for (std::uint64_t seed = 40; seed < 80; ++seed) {
        const CaveWorldGenerator g(WithSeed(seed));
        if (g.m_SporeMotherX == kLairNone) continue;
        ++placed;
        const int x = g.m_SporeMotherX;
        const int p = CaveWorldGenerator::PreferredSpawnX(seed);
        EXPECT_GE(std::abs(x - p), 600) << seed;
        EXPECT_GE(std::abs(x - g.m_VolcanoX), 700) << seed;
        EXPECT_GE(std::abs(x - g.m_SlimeKingX), 780) << seed;
        EXPECT_EQ(BiomeAt(x, seed, g.Settings().biomeNoiseFreq), BiomeId::MushroomGrotto) << seed;
        EXPECT_EQ(g.m_SporeMotherY, g.SurfaceHeight(x) + 380);
        // Worked with seed 42: the Spore Mother is at −7371 and the spawn at 2965 lies to its
        // right, so the shaft goes to −7371 + 240 = −7131.
        EXPECT_EQ(g.m_SporeShaftX, p < x ? x - 240 : x + 240) << "the shaft faces the spawn";
        EXPECT_EQ(g.m_SporeShaftTopY, g.SurfaceHeight(g.m_SporeShaftX));
    }
    EXPECT_GT(placed, 10);
}

TEST(CaveWorldGeneratorTest, FrostColossusFloorIs65RowsBelowTheUntouchedSurface) {
    int placed = 0;
    for (std::uint64_t seed = 40; seed < 80; ++seed) {
        const CaveWorldGenerator g(WithSeed(seed));
        // A missing Frost Colossus must mean the Tundra site search around the spawn finds nothing
        // with these arguments.
        if (g.m_FrostColossusX == kLairNone) {
            EXPECT_TRUE(FindBiomeSites(BiomeId::Tundra, CaveWorldGenerator::PreferredSpawnX(seed), seed,
                                       g.Settings().biomeNoiseFreq, 6400, 3, 600).empty()) << seed;
            continue;
        }
        ++placed;
        // SurfaceHeight reads m_FrostColossusX, so the reference surface comes from a copy whose
        // lair is cleared; this copy stays non-const so the field can be written.
        CaveWorldGenerator untouched(WithSeed(seed));
        untouched.m_FrostColossusX = kLairNone;
        EXPECT_EQ(g.m_FrostColossusY, untouched.SurfaceHeight(g.m_FrostColossusX) + 65) << seed;
    }
    EXPECT_GT(placed, 5);
}

TEST(CaveWorldGeneratorTest, DeepSharkLiesInTheMiddleOfTheWidestOcean) {
    const CaveWorldGenerator g(WithSeed(42));
    ASSERT_EQ(g.OceanBands().size(), 2u);
    // The test treats entry 0 as the widest band, and the ASSERT makes sure that band is at least
    // 600 columns wide.
    const OceanBand widest = g.OceanBands()[0];
    ASSERT_GE(widest.to - widest.from, 600);
    // Integer midpoint of the band, so an odd width rounds toward zero.
    EXPECT_EQ(g.m_DeepSharkX, (widest.from + widest.to) / 2);
    EXPECT_EQ(g.m_DeepSharkY, g.SurfaceHeight(g.m_DeepSharkX));
}

// Turning oceans off leaves no bands, no Deep Shark and no log line containing "ocean band".
TEST(CaveWorldGeneratorTest, WithoutOceansThereIsNoDeepSharkAndNoBandLine) {
    WorldGenSettings settings = WithSeed(42);
    settings.oceanEnabled = false;
    LogCapture log;
    const CaveWorldGenerator g(settings);
    EXPECT_TRUE(g.OceanBands().empty());
    EXPECT_EQ(g.m_DeepSharkX, kLairNone);
    EXPECT_EQ(log.Count(LogLevel::INFO, "ocean band"), 0);
}

// The constructor writes exactly one info line with the band count, and no warnings, for a valid
// seed-42 setup.
TEST(CaveWorldGeneratorTest, ConstructorLogsTheOceanBandCount) {
    LogCapture log;
    const CaveWorldGenerator g(WithSeed(42));
    EXPECT_EQ(log.Count(LogLevel::INFO, "CaveWorldGenerator: 2 ocean band(s) precomputed."), 1);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);
}

// The carve grid matches the class constant just after construction; no magma pools are recorded
// yet and there is no leviathan.
TEST(CaveWorldGeneratorTest, CarveGridIsAllocatedAtFullSize) {
    const CaveWorldGenerator g(WithSeed(42));
    EXPECT_EQ(g.CarveGridBitCount(), 75038720u);
    EXPECT_EQ(CaveWorldGenerator::kCarveGridBits, 75038720u);
    EXPECT_TRUE(g.MagmaPools().empty());
    EXPECT_EQ(g.m_SandLeviathanX, kLairNone);
}

// Each of the four invalid fields gives its own warning, and then the generator behaves like the
// default seed-42 one: the same lairs, and the same surface at every 37th column across ±20000.
TEST(CaveWorldGeneratorTest, SaveFileSettingsThatCannotWorkFallBackWithWarnings) {
    WorldGenSettings broken = WithSeed(42);
    broken.surfaceOctaves = 0;
    broken.surfaceFrequency = 0.0f;
    broken.biomeNoiseFreq = std::numeric_limits<float>::infinity();
    broken.surfaceAmplitude = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    const CaveWorldGenerator g(broken);
    EXPECT_EQ(log.Count(LogLevel::WARN, "WorldGenSettings: "), 4);
    const CaveWorldGenerator reference(WithSeed(42));
    EXPECT_EQ(LairsOf(g), LairsOf(reference));
    for (int x = -20000; x <= 20000; x += 37) ASSERT_EQ(g.SurfaceHeight(x), reference.SurfaceHeight(x)) << x;
}

// FindSpawnX must return a valid window, and no valid window may lie closer to p on either side; k
// starts at 0, so p itself is checked too.
TEST(CaveWorldGeneratorTest, SpawnIsTheNearestValidWindow) {
    for (const std::uint64_t seed : {42ull, 7ull}) {
        const CaveWorldGenerator g(WithSeed(seed));
        const int p = CaveWorldGenerator::PreferredSpawnX(seed);
        const int x = g.FindSpawnX(p, 18);
        ASSERT_TRUE(g.IsSpawnWindowValid(x, 18));
        for (int k = 0; k < std::abs(x - p); ++k) {
            ASSERT_FALSE(g.IsSpawnWindowValid(p + k, 18)) << p + k;
            ASSERT_FALSE(g.IsSpawnWindowValid(p - k, 18)) << p - k;
        }
        // The window itself: level, dry and away from the lairs.
        int highest = g.SurfaceHeight(x);
        int lowest = highest;
        for (int c = x - 30; c <= x + 30; ++c) {
            highest = std::min(highest, g.SurfaceHeight(c));
            lowest = std::max(lowest, g.SurfaceHeight(c));
            EXPECT_FALSE(g.IsPondColumn(c));
            EXPECT_FALSE(g.IsCaveMouthColumn(c));
        }
        EXPECT_LE(lowest - highest, 5);
        EXPECT_GE(std::abs(x - g.m_VolcanoX), 520);
        EXPECT_FALSE(g.IsOceanColumn(x));
    }
}

// Ties between two equally distant windows must go to the larger column.
TEST(CaveWorldGeneratorTest, OfTwoWindowsAtEqualDistanceTheRightOneWins) {
    const CaveWorldGenerator g(WithSeed(42));
    const int p = CaveWorldGenerator::PreferredSpawnX(42);
    // Find two valid windows with an odd number of invalid ones between them; start from the middle.
    int previous = 0;
    bool havePrevious = false;
    for (int c = p - 3000; c < p + 3000; ++c) {
        if (!g.IsSpawnWindowValid(c, 18)) continue;
        // previous is the last valid column, so every column between them is invalid; an even gap
        // puts a whole column exactly halfway. For example, valid windows at 100 and 104 make the
        // search start at 102, and 104 must win.
        if (havePrevious && c - previous >= 2 && (c - previous) % 2 == 0) {
            EXPECT_EQ(g.FindSpawnX((previous + c) / 2, 18), c);
            return;
        }
        previous = c;
        havePrevious = true;
    }
    FAIL() << "no pair of windows at equal distance near the spawn";
}

// With no valid window and no oceans, the search gives back the preferred column itself, even
// though that column is not valid.
TEST(CaveWorldGeneratorTest, SpawnFallsBackToThePreferredColumnWhenNothingIsLevel) {
    WorldGenSettings steep = WithSeed(42);
    steep.surfaceAmplitude = 10000.0f;  // no 61-column window is ever within 5 rows
    steep.oceanEnabled = false;
    const CaveWorldGenerator g(steep);
    const int p = CaveWorldGenerator::PreferredSpawnX(42);
    EXPECT_EQ(g.FindSpawnX(p, 18), p);
    EXPECT_FALSE(g.IsSpawnWindowValid(p, 18));
}

// g is non-const so each lair field can be moved through a member pointer, one loop covering all
// four lairs.
TEST(CaveWorldGeneratorTest, SpawnWindowsKeepClearOfEveryLair) {
    CaveWorldGenerator g(WithSeed(42));
    const int x = g.FindSpawnX(CaveWorldGenerator::PreferredSpawnX(42), 18);
    ASSERT_TRUE(g.IsSpawnWindowValid(x, 18));
    struct Case { int CaveWorldGenerator::*lair; int clearance; };
    for (const Case c : {Case{&CaveWorldGenerator::m_VolcanoX, 520}, Case{&CaveWorldGenerator::m_FrostColossusX, 700},
                         Case{&CaveWorldGenerator::m_SandLeviathanX, 720}, Case{&CaveWorldGenerator::m_SporeMotherX, 680}}) {
        const int saved = g.*c.lair;
        // Each lair is placed one column inside its clearance on the right, then exactly at the
        // clearance on the left: a distance equal to the clearance passes and one less fails.
        g.*c.lair = x + c.clearance - 1;
        EXPECT_FALSE(g.IsSpawnWindowValid(x, 18)) << c.clearance;
        g.*c.lair = x - c.clearance;
        EXPECT_TRUE(g.IsSpawnWindowValid(x, 18)) << c.clearance;
        // The saved value is restored so the next case sees the real world layout.
        g.*c.lair = saved;
    }
}
