// BiomeMap: biome cells, their borders, the band hash and the search for biome runs.
#include "worldgen/BiomeMap.h"
#include "worldgen/ValueNoise.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t kSeed = 42;
constexpr float kFreq = 0.0008f;  // biome cells of 3000 columns

// The inverse of Fmix64: the seed-building side of a test that needs one particular hash.
std::uint64_t InverseOfOdd(std::uint64_t c) {
    std::uint64_t inverse = c;  // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 6; ++i) inverse *= 2 - c * inverse;
    return inverse;
}

std::uint64_t InverseFmix64(std::uint64_t k) {
    k ^= k >> 33;  // a shift of at least half the width is its own inverse
    k *= InverseOfOdd(0xC4CEB9FE1A85EC53ull);
    k ^= k >> 33;
    k *= InverseOfOdd(0xFF51AFD7ED558CCDull);
    k ^= k >> 33;
    return k;
}

// Columns of cell `cell` that no border jitter (at most 0.18 of a cell either way) can reach.
void InnerColumns(int cell, float freq, int& first, int& last) {
    const float scale = 2.4f / freq;
    first = static_cast<int>(std::ceil(static_cast<float>(cell) * scale + 0.18f * scale)) + 1;
    last = static_cast<int>(std::floor(static_cast<float>(cell + 1) * scale - 0.18f * scale)) - 1;
}

} // namespace

TEST(BiomeMapTest, EachCellKeepsOneBiomeAwayFromItsBorders) {
    for (const float freq : {kFreq, kFreq * 0.5f}) {
        int bordersMoved = 0;
        int neighboursDiffer = 0;
        for (int cell = -20; cell < 20; ++cell) {
            int first = 0;
            int last = 0;
            InnerColumns(cell, freq, first, last);
            const BiomeId biome = BiomeAt(first, kSeed, freq);
            for (int x = first; x <= last; x += 7) ASSERT_EQ(BiomeAt(x, kSeed, freq), biome) << "cell " << cell;
            ASSERT_EQ(BiomeAt(last, kSeed, freq), biome);
            int nextFirst = 0;
            int nextLast = 0;
            InnerColumns(cell + 1, freq, nextFirst, nextLast);
            if (BiomeAt(nextFirst, kSeed, freq) != biome) {
                ++neighboursDiffer;
                // The border between two different biomes lies somewhere in the jitter zone,
                // and not at the plain cell edge for every cell.
                const int plainEdge = static_cast<int>(std::lround(static_cast<double>(cell + 1) * 2.4 / freq));
                if (BiomeAt(plainEdge - 1, kSeed, freq) != biome || BiomeAt(plainEdge, kSeed, freq) == biome) ++bordersMoved;
            }
        }
        EXPECT_GT(neighboursDiffer, 30) << freq;
        EXPECT_GT(bordersMoved, 10) << freq;
    }
}

TEST(BiomeMapTest, HalvingTheFrequencyDoublesTheBiomeWidth) {
    const auto changes = [](float freq) {
        int count = 0;
        BiomeId previous = BiomeAt(-300000, kSeed, freq);
        for (int x = -299999; x < 300000; ++x) {
            const BiomeId biome = BiomeAt(x, kSeed, freq);
            count += biome != previous;
            previous = biome;
        }
        return count;
    };
    const int wide = changes(kFreq * 0.5f);
    const int narrow = changes(kFreq);
    const double ratio = static_cast<double>(narrow) / wide;
    EXPECT_GT(ratio, 1.7);
    EXPECT_LT(ratio, 2.4);
}

TEST(BiomeMapTest, AllThirteenBiomesAreEquallyLikely) {
    std::array<int, kBiomeCount> counts{};
    // Cells of 300 columns; the middle of a cell is always inside it.
    for (int cell = -6500; cell < 6500; ++cell) ++counts[static_cast<int>(BiomeAt(cell * 300 + 150, 0xBADC0FFEEull, 0.008f))];
    for (int id = 0; id < kBiomeCount; ++id) {
        EXPECT_GT(counts[id], 850) << "biome " << id;
        EXPECT_LT(counts[id], 1150) << "biome " << id;
    }
}

TEST(BiomeMapTest, BandHashOfExactlyOneGivesCavern) {
    // Build the seed whose band hash for cell 0 has all low 32 bits set: a unit value of 1.0.
    const std::uint64_t wanted = 0x0123456700000000ull | 0xFFFFFFFFull;
    const std::uint64_t seed = InverseFmix64(wanted) ^ 0xB10B3B10ull;
    ASSERT_EQ(Fmix64(seed ^ 0xB10B3B10ull), wanted);
    ASSERT_EQ(UnitValue(Fmix64(seed ^ 0xB10B3B10ull)), 1.0f);
    EXPECT_EQ(BiomeAt(1500, seed, kFreq), BiomeId::CavernSurface);
}

TEST(BiomeMapTest, UnusableFrequencySamplesTheDefaultScale) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float freq : {0.0f, -0.0008f, nan, inf}) {
        for (const int x : {-50000, -1, 0, 777, 40000}) {
            EXPECT_EQ(BiomeAt(x, kSeed, freq), BiomeAt(x, kSeed, kFreq)) << freq << " at " << x;
        }
    }
    // Extreme columns and frequencies stay defined.
    for (const float freq : {1e-30f, 1e30f, kFreq}) {
        BiomeAt(std::numeric_limits<int>::max(), kSeed, freq);
        BiomeAt(std::numeric_limits<int>::min(), kSeed, freq);
    }
}

TEST(BiomeMapTest, RunExtendsInStepsOf32UpTo3008Columns) {
    int checked = 0;
    for (int c = -40000; c < 40000; c += 997) {
        const BiomeId biome = BiomeAt(c, kSeed, kFreq);
        const BiomeRun run = ExtendBiomeRun(biome, c, kSeed, kFreq);
        ASSERT_LE(run.from, c);
        ASSERT_GE(run.to, c);
        ASSERT_EQ((c - run.from) % 32, 0);
        ASSERT_EQ((run.to - c) % 32, 0);
        ASSERT_LE(c - run.from, 3008);
        ASSERT_LE(run.to - c, 3008);
        EXPECT_EQ(BiomeAt(run.from, kSeed, kFreq), biome);
        EXPECT_EQ(BiomeAt(run.to, kSeed, kFreq), biome);
        // Each edge stops at the first probe of another biome, or at the reach.
        if (c - run.from < 3008) { EXPECT_NE(BiomeAt(run.from - 32, kSeed, kFreq), biome); }
        if (run.to - c < 3008) { EXPECT_NE(BiomeAt(run.to + 32, kSeed, kFreq), biome); }
        ++checked;
    }
    EXPECT_GT(checked, 70);
}

TEST(BiomeMapTest, SitesAreWideSeparateRunsOfTheBiome) {
    int found = 0;
    for (std::uint64_t seed = 40; seed < 60; ++seed) {
        for (const BiomeId biome : {BiomeId::Tundra, BiomeId::MushroomGrotto, BiomeId::Forest}) {
            const std::vector<BiomeRun> sites = FindBiomeSites(biome, 0, seed, kFreq, 6400, 3, 600);
            ASSERT_LE(sites.size(), 3u);
            for (size_t i = 0; i < sites.size(); ++i) {
                // Runs are listed as found; a later one was probed outside every earlier one.
                if (i > 0) { EXPECT_FALSE(sites[i].from == sites[i - 1].from && sites[i].to == sites[i - 1].to); }
                EXPECT_GE(sites[i].to - sites[i].from, 600);
                EXPECT_EQ(BiomeAt(sites[i].from, seed, kFreq), biome);
                EXPECT_EQ(BiomeAt(sites[i].to, seed, kFreq), biome);
            }
            found += static_cast<int>(sites.size());
        }
    }
    EXPECT_GT(found, 20);
    EXPECT_TRUE(FindBiomeSites(BiomeId::Tundra, 0, kSeed, kFreq, 255, 3, 600).empty()) << "first probe is 256 away";
    EXPECT_TRUE(FindBiomeSites(BiomeId::Tundra, 0, kSeed, kFreq, 6400, 0, 600).empty());
}

// The render pass asks for the biome under the player's float x; a position that is not a number
// (a body flung to infinity, a broken save) must still name a column rather than overflow a cast.
TEST(BiomeMapTest, APositionIsTheColumnUnderItEvenWhenNotFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x;
        int column;
    };
    const Case cases[] = {
        {10.75f, 10},       {-0.25f, -1},          {-3000.5f, -3001},
        {std::nanf(""), 0}, {inf, INT32_MAX},      {-inf, INT32_MIN},
        {3.0e12f, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(BiomeAtPosition(c.x, kSeed, kFreq), BiomeAt(c.column, kSeed, kFreq));
    }
}
