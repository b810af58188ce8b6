// ValueNoise: the stateless hashes and value noise of world generation.
//
// Decisions that must not depend on the order in which chunks are generated come from a hash of
// the position and the seed; smooth fields (surface, biome borders, veins) from value noise on a
// hashed integer lattice. Each feature XORs its own salt into the world seed so features do not
// correlate. Hash arithmetic is unsigned 64-bit with wrap-around; noise arithmetic is single
// precision. Everything here is plain inline arithmetic: it runs for most cells of every chunk.
#pragma once

#include "core/FloatToInt.h"

#include <cmath>
#include <cstdint>

// MurmurHash3's 64-bit finalizer.
inline std::uint64_t Fmix64(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    k ^= k >> 33;
    return k;
}

// Low 32 bits of a hash as a fraction: [0, 1]. The top 128 values round to exactly 1.0, so every
// threshold test on a unit value is written to accept that.
inline float UnitValue(std::uint64_t h) { return static_cast<float>(static_cast<std::uint32_t>(h)) * 0x1p-32f; }

// Negative coordinates hash through their 32-bit two's-complement pattern.
inline std::uint64_t ZeroExtend(int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)); }

// The first half of the finalizer (one multiplication): enough to spread a lattice key.
inline std::uint64_t HalfFmix64(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    return k;
}

// Position hash in [0, 1] on the half finalizer.
inline float Hash2D(int x, int y, std::uint64_t seed) {
    return UnitValue(HalfFmix64((ZeroExtend(x) * 0x9E3779B9ull) ^ (ZeroExtend(y) * 0x85EBCA77ull) ^ seed));
}

// a * v + b in wrapping 32-bit arithmetic: scaled coordinates handed to Hash2D, which hashes only
// their 32-bit pattern anyway, never overflow.
inline int WrapScale(int v, std::uint32_t a, std::uint32_t b) {
    return static_cast<int>(static_cast<std::uint32_t>(v) * a + b);
}

// The fade curve of the noise lattice, (3 - 2t) t^2.
inline float SmoothStep(float t) { return (3.0f - 2.0f * t) * (t * t); }

// The lattice neighbour i + 1, wrapping in 32 bits as the hash pattern does.
inline int NextLattice(int i) { return static_cast<int>(static_cast<std::uint32_t>(i) + 1u); }

// 1D value noise in [0, 1] on a lattice hashed with the full finalizer.
inline float ValueNoise1D(float x, std::uint64_t seed) {
    const float floored = std::floor(x);
    const int i = TruncToInt(floored);
    const float f = x - floored;
    const float p = UnitValue(Fmix64(seed ^ ZeroExtend(i)));
    const float q = UnitValue(Fmix64(seed ^ ZeroExtend(NextLattice(i))));
    const float t = SmoothStep(f);
    return p * (1.0f - t) + q * t;
}

// 2D value noise in [0, 1] on the Hash2D lattice (not interchangeable with the 1D lattice).
inline float ValueNoise2D(float x, float y, std::uint64_t seed) {
    const int ix = FloorToInt(x);
    const int iy = FloorToInt(y);
    const float sx = SmoothStep(x - static_cast<float>(ix));
    const float sy = SmoothStep(y - static_cast<float>(iy));
    const float h00 = Hash2D(ix, iy, seed);
    const float h10 = Hash2D(NextLattice(ix), iy, seed);
    const float h01 = Hash2D(ix, NextLattice(iy), seed);
    const float h11 = Hash2D(NextLattice(ix), NextLattice(iy), seed);
    return h10 * sx * (1.0f - sy) + h00 * (1.0f - sx) * (1.0f - sy) + h01 * (1.0f - sx) * sy + h11 * sx * sy;
}

// Two octaves of 2D value noise, the finer one at half weight.
inline float FractalNoise2D(float x, float y, std::uint64_t seed) {
    return (ValueNoise2D(2.1f * x, 2.1f * y, seed ^ 0xCAFEBABEull) * 0.5f + ValueNoise2D(x, y, seed)) / 1.5f;
}

// 1 where a noise value crosses 0.5, falling off on both sides: the thin ridges of veins and caves.
inline float RidgeStrength(float n) { return 1.0f - std::fabs(n - 0.5f) * 2.0f; }

// Ridge strength above which a cell belongs to a ridge (|n - 0.5| < 0.035).
inline constexpr float kRidgeThreshold = 0.93f;

// a / b rounded toward negative infinity.
inline int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
