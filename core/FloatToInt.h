// FloatToInt: float-to-int conversions that stay defined for every input.
//
// Generation turns floats into rows, columns and lattice indices everywhere. A plain cast of a
// value outside the int range (or of NaN) is undefined behaviour, and such values can arise from
// far-away columns or from settings read out of a save file. These helpers give the same result as
// the cast for every value the cast handles, saturate beyond the range and map NaN to 0.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// (int) v, truncating toward zero; INT_MIN / INT_MAX beyond the range, 0 for NaN.
inline int TruncToInt(float v) {
    // Both bounds are exact floats: -2^31 is representable, and every float below 2^31 truncates
    // to at most INT_MAX.
    if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<int>(v);
    if (v != v) return 0;
    return v > 0.0f ? INT_MAX : INT_MIN;
}

// (int) floor(v) with the same saturation.
inline int FloorToInt(float v) { return TruncToInt(std::floor(v)); }

// |a - b| without the overflow of an int subtraction.
inline std::int64_t ColumnDistance(int a, int b) {
    const std::int64_t d = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
    return d < 0 ? -d : d;
}
