// Hashes and value noise: lattice values, blending, negative coordinates and defined conversions.
#include "core/FloatToInt.h"
#include "worldgen/ValueNoise.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// One seed for every test, so the expected values below come from the same hashes the noise uses.
constexpr std::uint64_t kSeed = 0x1234ABCD5678EF01ull;

// The lattice index is taken as its 32-bit pattern, zero-extended, so -1 becomes 0xFFFFFFFF before
// it is mixed with the seed and scaled to the unit range.
float Lattice1D(int i, std::uint64_t seed) {
    return UnitValue(Fmix64(seed ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(i))));
}

} // namespace

TEST(ValueNoiseTest, Noise1DHitsLatticeValuesAtIntegersAndBlendsHalfwayBetween) {
    // The list includes ±2^24, the largest magnitude at which every integer is exact in float,
    // plus negative indices that need flooring rather than truncation.
    for (const int i : {-16777216, -100000, -3, -1, 0, 1, 5, 4096, 16777216}) {
        EXPECT_EQ(ValueNoise1D(static_cast<float>(i), kSeed), Lattice1D(i, kSeed)) << i;
    }
    // Halfway between lattice points both neighbours weigh equally. -0.5 must blend cells -1 and
    // 0, which holds only if the cell index is floored.
    EXPECT_FLOAT_EQ(ValueNoise1D(-0.5f, kSeed), 0.5f * (Lattice1D(-1, kSeed) + Lattice1D(0, kSeed)));
    EXPECT_FLOAT_EQ(ValueNoise1D(2.5f, kSeed), 0.5f * (Lattice1D(2, kSeed) + Lattice1D(3, kSeed)));
}

TEST(ValueNoiseTest, NoiseIsContinuousAcrossLatticeLinesOnBothSidesOfZero) {
    // Edges at zero and on both sides of it. A cell index that rounds toward zero would put -0.001
    // in the same cell as +0.001 and break the blend there.
    for (const float edge : {-7.0f, -1.0f, 0.0f, 1.0f, 12.0f}) {
        const float below = edge - 0.001f;
        const float above = edge + 0.001f;
        EXPECT_NEAR(ValueNoise1D(below, kSeed), ValueNoise1D(above, kSeed), 0.01f) << edge;
        EXPECT_NEAR(ValueNoise2D(below, 0.3f, kSeed), ValueNoise2D(above, 0.3f, kSeed), 0.01f) << edge;
        EXPECT_NEAR(ValueNoise2D(0.3f, below, kSeed), ValueNoise2D(0.3f, above, kSeed), 0.01f) << edge;
    }
}

TEST(ValueNoiseTest, Noise2DHitsCornerHashesAndStaysInUnitRange) {
    for (const int x : {-5, 0, 9}) {
        for (const int y : {-2, 0, 3}) {
            // At integer coordinates the 2D noise equals the corner hash exactly.
            EXPECT_EQ(ValueNoise2D(static_cast<float>(x), static_cast<float>(y), kSeed), Hash2D(x, y, kSeed));
        }
    }
    // The centre of the cell from (-1, -1) to (0, 0) averages its four corners.
    EXPECT_FLOAT_EQ(ValueNoise2D(-0.5f, -0.5f, kSeed),
                    0.25f * (Hash2D(-1, -1, kSeed) + Hash2D(0, -1, kSeed) + Hash2D(-1, 0, kSeed) + Hash2D(0, 0, kSeed)));
    for (int i = 0; i < 2000; ++i) {
        // 2000 points on a line that starts at (-300, 100) and crosses both axes, steps 0.37 and
        // -0.61.
        const float x = static_cast<float>(i) * 0.37f - 300.0f;
        const float y = static_cast<float>(i) * -0.61f + 100.0f;
        const float n = ValueNoise2D(x, y, kSeed);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        const float fractal = FractalNoise2D(x, y, kSeed);
        ASSERT_GE(fractal, 0.0f);
        ASSERT_LE(fractal, 1.0f);
    }
}

TEST(ValueNoiseTest, FractalNoiseAddsAFinerOctaveAtHalfWeight) {
    // The finer octave samples Hash2D with the seed xored by a constant and weighs 0.5 against 1
    // for the base, so the sum is divided by 1.5.
    EXPECT_FLOAT_EQ(FractalNoise2D(0.0f, 0.0f, kSeed),
                    (Hash2D(0, 0, kSeed ^ 0xCAFEBABEull) * 0.5f + Hash2D(0, 0, kSeed)) / 1.5f);
    // At (10, -20) the finer octave lands on lattice point (21, -42), so both terms are plain
    // corner hashes.
    EXPECT_FLOAT_EQ(FractalNoise2D(10.0f, -20.0f, kSeed),
                    (Hash2D(21, -42, kSeed ^ 0xCAFEBABEull) * 0.5f + Hash2D(10, -20, kSeed)) / 1.5f);
}

TEST(ValueNoiseTest, Hash2DTakesNegativeCoordinatesAsTheir32BitPattern) {
    // -1 is 0xFFFFFFFF zero-extended, not sign-extended to 64 bits.
    std::uint64_t k = (4294967295ull * 0x9E3779B9ull) ^ (7ull * 0x85EBCA77ull) ^ kSeed;
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    EXPECT_EQ(Hash2D(-1, 7, kSeed), static_cast<float>(static_cast<std::uint32_t>(k)) / 4294967296.0f);
    EXPECT_NE(Hash2D(-1, 0, kSeed), Hash2D(1, 0, kSeed));
    EXPECT_NE(Hash2D(0, -1, kSeed), Hash2D(0, 1, kSeed));
}

TEST(ValueNoiseTest, UnitValueReachesExactlyOneOnlyAtTheTop) {
    // Floats near 2^32 are 256 apart. 0xFFFFFF80 is the tie and rounds to even, that is to 2^32,
    // giving 1.0. 0xFFFFFF7F rounds down and stays below 1.
    EXPECT_EQ(UnitValue(0), 0.0f);
    EXPECT_EQ(UnitValue(0xFFFFFFFFull), 1.0f);
    EXPECT_EQ(UnitValue(0xFFFFFF80ull), 1.0f);
    EXPECT_LT(UnitValue(0xFFFFFF7Full), 1.0f);
    EXPECT_EQ(UnitValue(0xABCD000000000000ull), 0.0f);  // only the low 32 bits count
}

TEST(ValueNoiseTest, RidgeCellsLieWithinThreeAndAHalfHundredthsOfHalf) {
    // The strength is 1 at 0.5 and 0 at both ends. The threshold is crossed between 0.534 and
    // 0.536 and between 0.464 and 0.466.
    EXPECT_FLOAT_EQ(RidgeStrength(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(RidgeStrength(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(RidgeStrength(1.0f), 0.0f);
    EXPECT_GT(RidgeStrength(0.534f), kRidgeThreshold);
    EXPECT_GT(RidgeStrength(0.466f), kRidgeThreshold);
    EXPECT_LT(RidgeStrength(0.536f), kRidgeThreshold);
    EXPECT_LT(RidgeStrength(0.464f), kRidgeThreshold);
}

TEST(ValueNoiseTest, FloorDivRoundsTowardNegativeInfinity) {
    struct Case { int a, b, expected; };
    // C++ division truncates, so -1 / 8000 would be 0. FloorDiv gives -1. Exact multiples stay
    // exact: -8000 gives -1 and 16000 / -8000 gives -2.
    for (const Case c : {Case{-1, 8000, -1}, Case{7999, 8000, 0}, Case{-8000, 8000, -1}, Case{8000, 8000, 1},
                         Case{-8001, 8000, -2}, Case{0, 8000, 0}, Case{1, -8000, -1}, Case{-1, -8000, 0},
                         Case{16000, -8000, -2}}) {
        EXPECT_EQ(FloorDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
    }
}

TEST(ValueNoiseTest, FloatToIntMatchesTheCastInRangeAndSaturatesOutside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float v; int trunc, floor; };
    // 2147483520 is 2^31 - 128, the largest float below 2^31, and converts exactly. 2^31 saturates
    // to INT_MAX. -2147483904 is the next float below INT_MIN and saturates to INT_MIN. NaN gives
    // 0.
    for (const Case c : {Case{2.7f, 2, 2}, Case{-2.5f, -2, -3}, Case{-0.0f, 0, 0}, Case{2147483520.0f, 2147483520, 2147483520},
                         Case{-2147483648.0f, INT_MIN, INT_MIN}, Case{2147483648.0f, INT_MAX, INT_MAX},
                         Case{-2147483904.0f, INT_MIN, INT_MIN}, Case{1e30f, INT_MAX, INT_MAX}, Case{-inf, INT_MIN, INT_MIN},
                         Case{inf, INT_MAX, INT_MAX}, Case{nan, 0, 0}}) {
        EXPECT_EQ(TruncToInt(c.v), c.trunc) << c.v;
        EXPECT_EQ(FloorToInt(c.v), c.floor) << c.v;
    }
    // The distance is 2^32 - 1, which only fits in a 64-bit result.
    EXPECT_EQ(ColumnDistance(INT_MIN, INT_MAX), 4294967295LL);
}

TEST(ValueNoiseTest, NoiseOfHugeOrNonFiniteCoordinatesStaysDefined) {
    // Coordinates far past the int range (a frequency from a broken save) must not reach an
    // undefined conversion; the sanitizer build checks the casts themselves.
    for (const float v : {1e20f, -1e20f, 2147483648.0f, -2147483904.0f}) {
        const float n = ValueNoise1D(v, kSeed);
        EXPECT_GE(n, 0.0f) << v;
        EXPECT_LE(n, 1.0f) << v;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite input has no range to check. These calls only have to run without an undefined
    // conversion.
    for (const float v : {inf, -inf, nan, 1e20f}) {
        ValueNoise1D(v, kSeed);
        ValueNoise2D(v, 3.0f, kSeed);
        FractalNoise2D(-2.0f, v, kSeed);
    }
}
