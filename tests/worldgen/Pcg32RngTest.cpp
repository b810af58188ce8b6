// Pcg32Rng: the reference PCG32 sequence and the range draws of world generation.
#include "worldgen/Pcg32Rng.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// Returns a copy of the seeded generator. The tests copy generators to compare a draw against a
// reference stepped by hand.
Pcg32Rng Seeded(std::uint64_t seed, std::uint64_t seq) {
    Pcg32Rng rng;
    rng.Seed(seed, seq);
    return rng;
}

} // namespace

// Fixed outputs for state 42, stream 54. Any change to the state step or the output function
// breaks this test.
TEST(Pcg32RngTest, MatchesReferencePcg32ForState42Stream54) {
    Pcg32Rng rng = Seeded(42, 54);
    for (const std::uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
        EXPECT_EQ(rng.Next(), expected);
    }
}

TEST(Pcg32RngTest, CopyRepeatsTheSequenceAndStreamsDiffer) {
    Pcg32Rng a = Seeded(7, 1);
    a.Next();
    // The copy starts from the same state, so both produce identical outputs from here on.
    Pcg32Rng b = a;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());
    Pcg32Rng other = Seeded(7, 2);
    Pcg32Rng same = Seeded(7, 1);
    // The same seed on another stream must give a different first output.
    EXPECT_NE(other.Next(), same.Next());
}

TEST(Pcg32RngTest, NextFloatIsTheOutputScaledToUnit) {
    Pcg32Rng rng = Seeded(42, 54);
    Pcg32Rng reference = rng;
    for (int i = 0; i < 1000; ++i) {
        const float value = rng.NextFloat();
        // The output divided by 2^32. Float rounding sends outputs near 0xFFFFFFFF to exactly 1.0,
        // which is why the upper check is LE and not LT.
        EXPECT_EQ(value, static_cast<float>(reference.Next()) / 4294967296.0f);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST(Pcg32RngTest, NextRangeTakesEitherOrderAndStepsOnce) {
    struct Case { int a, b, lo, hi; };
    // Each case is the two arguments and the expected bounds: reversed order, equal ends, a
    // negative end, and the full int range in both directions.
    for (const Case c : {Case{5, 3, 3, 5}, Case{3, 5, 3, 5}, Case{7, 7, 7, 7}, Case{-4, 2, -4, 2},
                         Case{INT_MAX, INT_MIN, INT_MIN, INT_MAX}, Case{INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN + 1}}) {
        for (std::uint64_t seed = 0; seed < 50; ++seed) {
            Pcg32Rng rng = Seeded(seed, 3);
            Pcg32Rng reference = rng;
            const int value = rng.NextRange(c.a, c.b);
            EXPECT_GE(value, c.lo) << c.a << ", " << c.b;
            EXPECT_LE(value, c.hi) << c.a << ", " << c.b;
            // The reference skips the one output that NextRange should have used. Matching next
            // outputs proves the draw stepped exactly once.
            reference.Next();
            EXPECT_EQ(rng.Next(), reference.Next()) << "one step per draw: " << c.a << ", " << c.b;
        }
    }
}

TEST(Pcg32RngTest, NextRangeIsTheRemainderOfTheOutput) {
    Pcg32Rng rng = Seeded(99, 99);
    Pcg32Rng reference = rng;
    for (int i = 0; i < 200; ++i) {
        // The span 10 - 3 + 1 = 8, so each draw is 3 + output % 8. For example, output 13 gives 8.
        EXPECT_EQ(rng.NextRange(10, 3), 3 + static_cast<int>(reference.Next() % 8u));
    }
    // Over the whole int range every output is in range as it is.
    const std::uint32_t output = Pcg32Rng(reference).Next();
    // Over the full int range the value is INT_MIN plus the output: output 0 gives INT_MIN and
    // 0xFFFFFFFF gives INT_MAX. The copy peeks at the output without advancing reference.
    EXPECT_EQ(rng.NextRange(INT_MIN, INT_MAX), static_cast<int>(0x80000000u + output));
}
