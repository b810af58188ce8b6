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

// Where a coordinate falls on the value-noise lattice: the lattice cell and the smoothed offset
// inside it.
struct LatticePoint {
    int index = 0;
    float smooth = 0.0f;
};

inline LatticePoint LocateOnLattice(float v) {
    const int i = FloorToInt(v);
    return {i, SmoothStep(v - static_cast<float>(i))};
}

// The four hashed corners of one cell of the 2D value-noise lattice.
struct NoiseCorners {
    float h00 = 0.0f, h10 = 0.0f, h01 = 0.0f, h11 = 0.0f;

    NoiseCorners() = default;
    NoiseCorners(int ix, int iy, std::uint64_t seed)
        : h00(Hash2D(ix, iy, seed)), h10(Hash2D(NextLattice(ix), iy, seed)), h01(Hash2D(ix, NextLattice(iy), seed)),
          h11(Hash2D(NextLattice(ix), NextLattice(iy), seed)) {}

    // The corners blended at the smoothed offsets (sx, sy) inside the cell.
    float Blend(float sx, float sy) const {
        return h10 * sx * (1.0f - sy) + h00 * (1.0f - sx) * (1.0f - sy) + h01 * (1.0f - sx) * sy + h11 * sx * sy;
    }
};

// 2D value noise in [0, 1] on the Hash2D lattice (not interchangeable with the 1D lattice).
inline float ValueNoise2D(float x, float y, std::uint64_t seed) {
    const LatticePoint px = LocateOnLattice(x);
    const LatticePoint py = LocateOnLattice(y);
    return NoiseCorners(px.index, py.index, seed).Blend(px.smooth, py.smooth);
}

// The two octaves of FractalNoise2D put together, the finer one at half weight.
inline float CombineOctaves(float fine, float coarse) { return (fine * 0.5f + coarse) / 1.5f; }

// Two octaves of 2D value noise, the finer one at half weight.
inline float FractalNoise2D(float x, float y, std::uint64_t seed) {
    return CombineOctaves(ValueNoise2D(2.1f * x, 2.1f * y, seed ^ 0xCAFEBABEull), ValueNoise2D(x, y, seed));
}

// ValueNoise2D for a scan that samples neighbouring cells one after another: the corners are
// hashed again only when a sample falls into another lattice cell than the one before, which at
// the scales of world generation is once in tens of samples. The value is exactly ValueNoise2D's.
class ValueNoiseScan {
public:
    explicit ValueNoiseScan(std::uint64_t seed) : m_Seed(seed) {}

    // Inlined by force: the scans call these for nearly every cell of a chunk, and a call would
    // cost as much as the hashing it saves.
    [[gnu::always_inline]] float At(float x, float y) { return At(LocateOnLattice(x), LocateOnLattice(y)); }
    // For a scan that located its coordinates beforehand (see NoiseAxis).
    [[gnu::always_inline]] float At(LatticePoint x, LatticePoint y) {
        if (!m_Hashed || x.index != m_Ix || y.index != m_Iy) {
            m_Corners = NoiseCorners(x.index, y.index, m_Seed);
            m_Ix = x.index;
            m_Iy = y.index;
            m_Hashed = true;
        }
        return m_Corners.Blend(x.smooth, y.smooth);
    }

private:
    std::uint64_t m_Seed;      // the feature's seed
    NoiseCorners m_Corners;    // of lattice cell (m_Ix, m_Iy), once m_Hashed
    int m_Ix = 0;
    int m_Iy = 0;
    bool m_Hashed = false;
};

// FractalNoise2D for a scan, both octaves through a ValueNoiseScan; exactly FractalNoise2D's value.
class FractalNoiseScan {
public:
    explicit FractalNoiseScan(std::uint64_t seed) : m_Fine(seed ^ 0xCAFEBABEull), m_Coarse(seed) {}

    [[gnu::always_inline]] float At(float x, float y) {
        return CombineOctaves(m_Fine.At(2.1f * x, 2.1f * y), m_Coarse.At(x, y));
    }
    // The lattice points of the fine octave (at 2.1 x, 2.1 y) and of the coarse one (at x, y).
    [[gnu::always_inline]] float At(LatticePoint fineX, LatticePoint fineY, LatticePoint coarseX, LatticePoint coarseY) {
        return CombineOctaves(m_Fine.At(fineX, fineY), m_Coarse.At(coarseX, coarseY));
    }

private:
    ValueNoiseScan m_Fine;    // the finer octave, at half weight
    ValueNoiseScan m_Coarse;
};

// The lattice points of the 256 cells along one side of a chunk, for a noise whose coordinate on
// that axis depends on the cell's position on it alone: located once, read by every row.
struct NoiseAxis {
    LatticePoint points[256];

    template <typename Coordinate>
    void Fill(Coordinate coordinateOf) {
        for (int i = 0; i < 256; ++i) points[i] = LocateOnLattice(coordinateOf(i));
    }
};

// 1 where a noise value crosses 0.5, falling off on both sides: the thin ridges of veins and caves.
inline float RidgeStrength(float n) { return 1.0f - std::fabs(n - 0.5f) * 2.0f; }

// Ridge strength above which a cell belongs to a ridge (|n - 0.5| < 0.035).
inline constexpr float kRidgeThreshold = 0.93f;

// a / b rounded toward negative infinity.
inline int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
