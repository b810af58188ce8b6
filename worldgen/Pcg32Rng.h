// Pcg32Rng: the random number generator of world generation (PCG32, XSH-RR output).
//
// Two integers held by value on the stack of its user; copying it copies the sequence. Each user
// seeds its own stream from the world seed, so a chunk's decisions never depend on which thread
// built it or on what was generated before it.
#pragma once

#include <algorithm>
#include <cstdint>

class Pcg32Rng {
public:
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ull;  // 0x5851F42D4C957F2D

    // Same state as the reference seeding (state 0, step, add the seed, step).
    void Seed(std::uint64_t seed, std::uint64_t seq) {
        m_Inc = (seq << 1) | 1u;
        m_State = (m_Inc + seed) * kMultiplier + m_Inc;
    }

    std::uint32_t Next() {
        const std::uint64_t old = m_State;
        m_State = old * kMultiplier + m_Inc;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rotation = static_cast<std::uint32_t>(old >> 59);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    // output * 2^-32: in [0, 1]; the top 128 outputs round to exactly 1.0.
    float NextFloat() { return static_cast<float>(Next()) * 0x1p-32f; }

    // An int in min(a, b) .. max(a, b), one step whatever the order of a and b.
    int NextRange(int a, int b) {
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        const std::uint32_t output = Next();
        // Unsigned so that the full int range neither overflows nor divides by zero (its span
        // of 2^32 wraps to 0: every output is then in range as it is).
        const std::uint32_t span = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
        const std::uint32_t offset = span == 0 ? output : output % span;
        return static_cast<int>(static_cast<std::uint32_t>(lo) + offset);
    }

private:
    std::uint64_t m_State = 0;  // advanced by every draw
    std::uint64_t m_Inc = 1;    // stream selector, always odd
};
