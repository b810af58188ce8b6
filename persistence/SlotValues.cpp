// SlotValues: typed values out of a parsed slot file.
#include "persistence/SlotValues.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using json = nlohmann::json;

// The value as a whole number within [low, high], or false. Floats are cut towards zero.
bool WholeNumberIn(const json& value, long double low, long double high, long double& out) {
    // Unsigned is tested first because the library also reports unsigned values as integers, and
    // reading a value above 2^63 as int64 would not give the true number.
    if (value.is_number_unsigned()) out = static_cast<long double>(value.get<std::uint64_t>());
    else if (value.is_number_integer()) out = static_cast<long double>(value.get<std::int64_t>());
    else if (value.is_number_float()) {
        const double number = value.get<double>();
        // Infinite and NaN floats are refused outright.
        if (!std::isfinite(number)) return false;
        // A finite float is cut before the range test, so 2.9 gives 2, -2.9 gives -2, and
        // 2147483647.5 still fits an int32 as 2147483647.
        out = std::trunc(static_cast<long double>(number));
    } else {
        return false;
    }
    // long double holds every bound used here exactly enough to compare: 4294967296 fails
    // AsUint32's high of 4294967295, and -1 fails its low of 0.
    return out >= low && out <= high;
}

} // namespace

const json* SlotValues::Find(const json& object, const char* key) {
    // Asking for a key in something that is not an object breaks the file and reads as missing, so
    // Keyed returns the caller's fallback.
    if (!object.is_object()) {
        m_Broken = true;
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const json& SlotValues::Array(const json& object, const char* key) {
    // One static empty array serves every missing or wrong-typed key, so callers can loop over the
    // result without a null check; it lives for the whole program, so the returned reference stays
    // valid.
    static const json kEmpty = json::array();
    const json* found = Find(object, key);
    if (!found) return kEmpty;
    if (!found->is_array()) {
        m_Broken = true;
        return kEmpty;
    }
    return *found;
}

float SlotValues::AsFloat(const json& value, float fallback) {
    // A non-number becomes NaN so it fails the same test as an infinite number; booleans are not
    // numbers in the library, so true and false break the file.
    const double number = value.is_number() ? value.get<double>() : std::nan("");
    // A number beyond float's range would convert with undefined behaviour.
    if (std::isfinite(number) && std::fabs(number) <= FLT_MAX) return static_cast<float>(number);
    m_Broken = true;
    return fallback;
}

std::int32_t SlotValues::AsInt(const json& value, std::int32_t fallback) {
    long double number = 0;
    if (WholeNumberIn(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), number))
        return static_cast<std::int32_t>(number);
    m_Broken = true;
    return fallback;
}

std::uint32_t SlotValues::AsUint32(const json& value, std::uint32_t fallback) {
    long double number = 0;
    if (WholeNumberIn(value, 0, std::numeric_limits<std::uint32_t>::max(), number)) return static_cast<std::uint32_t>(number);
    m_Broken = true;
    return fallback;
}

std::uint64_t SlotValues::AsUint64(const json& value, std::uint64_t fallback) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();  // exact, also above 2^63
    long double number = 0;
    // Where long double is no wider than double, the uint64 maximum rounds up to 2^64, so the
    // strict test keeps the cast below in range.
    if (WholeNumberIn(value, 0, static_cast<long double>(std::numeric_limits<std::uint64_t>::max()), number) &&
        number < 18446744073709551616.0L)
        return static_cast<std::uint64_t>(number);
    m_Broken = true;
    return fallback;
}

std::uint8_t SlotValues::AsId(const json& value, std::uint8_t fallback) {
    // Ids wrap: 300 is item 44, as an 8-bit id field would read it.
    if (value.is_number_unsigned()) return static_cast<std::uint8_t>(value.get<std::uint64_t>() & 0xFFu);
    // A negative integer wraps through uint64 first: -1 becomes 255 and -256 becomes 0.
    if (value.is_number_integer()) return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value.get<std::int64_t>()) & 0xFFu);
    long double number = 0;
    // A float is cut towards zero and then wrapped: 300.7 gives 300, then 44; a float beyond
    // int64's range breaks the file.
    if (WholeNumberIn(value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), number))
        return static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(number)) & 0xFFu);
    m_Broken = true;
    return fallback;
}

bool SlotValues::AsBool(const json& value, bool fallback) {
    // Only a JSON boolean counts; 0, 1 or the string "true" break the file.
    if (value.is_boolean()) return value.get<bool>();
    m_Broken = true;
    return fallback;
}

std::string SlotValues::AsString(const json& value, std::string fallback) {
    // get_ref reads the stored string without a conversion; the return then copies it out.
    if (value.is_string()) return value.get_ref<const std::string&>();
    m_Broken = true;
    return fallback;
}
