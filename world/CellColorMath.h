// CellColorMath: the arithmetic of cell colours (jitter scaling, water's depth fade and foam),
// shared by the immediate colour functions (Material) and the batched painter of raw writes
// (RawCellColors), so that both give the same byte.
//
// A texel's four channels are worked on together, as one vector where the target has SSE2 (every
// x86-64 build): the batched painter colours tens of thousands of moved cells a frame, and three
// channels one by one cost three times the work. Each channel is computed exactly as it would be
// alone: a product or a blend in single precision, held to [0, 255], truncated; the alpha lane
// is multiplied by 1 or moved by 0, which leaves it as it was.
//
// Include it only from files built without floating-point contraction (world/CMakeLists.txt): a
// fused multiply-add would round a blend differently. Everything here has internal linkage, so a
// copy compiled elsewhere could never stand in for theirs.
#pragma once

#include "world/Cell.h"
#include "world/WaterStyle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The four channels of a texel (red, green, blue, alpha) as floats.
struct Texel4 {
#if defined(__SSE2__)
    __m128 lanes;
#else
    float lanes[4];
#endif
};

#if defined(__SSE2__)

// Four bytes in the order red, green, blue, alpha.
inline Texel4 LoadTexel(const std::uint8_t* rgba) {
    int packed = 0;
    std::memcpy(&packed, rgba, 4);
    const __m128i zero = _mm_setzero_si128();
    return {_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero), zero))};
}

// Held to [0, 255] and truncated toward zero, still as floats. max and min as the vector unit
// takes them agree with a clamp wherever a channel is a number.
inline Texel4 ToBytes(Texel4 v) {
    const __m128 held = _mm_min_ps(_mm_max_ps(v.lanes, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    return {_mm_cvtepi32_ps(_mm_cvttps_epi32(held))};
}

// Channels already whole numbers in [0, 255] (ToBytes), as bytes.
inline void StoreTexel(Texel4 v, std::uint8_t* rgba) {
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(v.lanes), _mm_setzero_si128());
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(rgba, &packed, 4);
}

// Red, green and blue times factor; alpha times 1.
inline Texel4 ScaleRgb(Texel4 v, float factor) {
    return {_mm_mul_ps(v.lanes, _mm_setr_ps(factor, factor, factor, 1.0f))};
}

// Red, green and blue moved a fraction t of the way toward target; alpha by 0.
inline Texel4 BlendRgb(Texel4 c, Texel4 target, float t) {
    const __m128 fraction = _mm_setr_ps(t, t, t, 0.0f);
    return {_mm_add_ps(c.lanes, _mm_mul_ps(_mm_sub_ps(target.lanes, c.lanes), fraction))};
}

#else

inline Texel4 LoadTexel(const std::uint8_t* rgba) {
    return {{static_cast<float>(rgba[0]), static_cast<float>(rgba[1]), static_cast<float>(rgba[2]), static_cast<float>(rgba[3])}};
}

inline Texel4 ToBytes(Texel4 v) {
    for (float& lane : v.lanes) lane = static_cast<float>(static_cast<int>(std::min(std::max(lane, 0.0f), 255.0f)));
    return v;
}

inline void StoreTexel(Texel4 v, std::uint8_t* rgba) {
    for (int i = 0; i < 4; ++i) rgba[i] = static_cast<std::uint8_t>(v.lanes[i]);
}

inline Texel4 ScaleRgb(Texel4 v, float factor) {
    for (int i = 0; i < 3; ++i) v.lanes[i] = v.lanes[i] * factor;
    return v;
}

inline Texel4 BlendRgb(Texel4 c, Texel4 target, float t) {
    for (int i = 0; i < 3; ++i) c.lanes[i] = c.lanes[i] + (target.lanes[i] - c.lanes[i]) * t;
    return c;
}

#endif

inline Texel4 LoadTexel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t rgba[4] = {r, g, b, a};
    return LoadTexel(rgba);
}

// A flat colour scaled by a jitter factor, as bytes.
inline Texel4 JitteredTexel(const std::uint8_t rgba[4], float factor) {
    return ToBytes(ScaleRgb(LoadTexel(rgba), factor));
}

// Foam shade s (0 .. 127) as the fraction s / 127 of the way to the foam colour: the same quotient
// the division gives (both are correctly rounded), without a division per water cell.
inline constexpr auto kFoamFractions = [] {
    std::array<float, 128> fractions{};
    for (int shade = 0; shade < 128; ++shade) fractions[static_cast<std::size_t>(shade)] = static_cast<float>(shade) / 127.0f;
    return fractions;
}();

// Water's depth fade (sea water only) and foam for the cells of one world row: the fade depends
// on the row alone, so a painter of a whole row works it out once.
class WaterRowShade {
public:
    WaterRowShade(const WaterStyle& style, int y)
        : m_SeaDeep(LoadTexel(style.seaDeep[0], style.seaDeep[1], style.seaDeep[2], 0)),
          m_SeaFoam(LoadTexel(style.seaFoam[0], style.seaFoam[1], style.seaFoam[2], 0)),
          m_FreshFoam(LoadTexel(style.freshFoam[0], style.freshFoam[1], style.freshFoam[2], 0)),
          m_Fades(style.depthFadeRange > 0.0f) {
        if (m_Fades) {
            const float depth = static_cast<float>(y - style.seaLevel) / style.depthFadeRange;
            m_Depth = std::clamp(depth, 0.0f, 1.0f) * style.depthStrength;
        }
    }

    // The colour (whole channels, as from ToBytes) of a water cell of this row whose byte 1 is
    // `state`, shaded.
    Texel4 Apply(std::uint8_t state, Texel4 c) const {
        const bool ocean = (state & kOceanWaterBit) != 0;
        if (ocean && m_Fades) c = ToBytes(BlendRgb(c, m_SeaDeep, m_Depth));
        const float foam = kFoamFractions[state & kWaterShadeMask];
        if (foam > 0.0f) c = ToBytes(BlendRgb(c, ocean ? m_SeaFoam : m_FreshFoam, foam));
        return c;
    }

private:
    Texel4 m_SeaDeep;        // the colour deep sea water fades toward
    Texel4 m_SeaFoam;        // foam of sea water
    Texel4 m_FreshFoam;      // foam of other water
    bool m_Fades;            // the style fades sea water with depth at all
    float m_Depth = 0.0f;    // the fraction sea water of this row fades toward the deep colour
};

} // namespace
