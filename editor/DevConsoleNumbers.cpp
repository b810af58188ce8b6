// DevConsoleNumbers: the lenient and strict number readers.
#include "editor/DevConsoleNumbers.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace DevConsoleNumbers {

namespace {

// strtoll with its saturation; false when no digits were read.
bool ReadInteger(const std::string& text, std::int64_t& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(start, &end, 10);  // saturates at the bounds, with ERANGE
    if (end == start) return false;
    value = static_cast<std::int64_t>(parsed);
    return true;
}

// strtod; false when no number was read.
bool ReadFloat(const std::string& text, double& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(start, &end);
    if (end == start) return false;
    value = parsed;
    return true;
}

} // namespace

std::int64_t LeadingInteger(const std::string& text) {
    std::int64_t value = 0;
    return ReadInteger(text, value) ? value : 0;
}

bool StrictInt(const std::string& text, int& value) {
    std::int64_t wide = 0;
    if (!ReadInteger(text, wide)) return false;
    value = ClampToInt(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return true;
}

double LeadingFloat(const std::string& text) {
    double value = 0.0;
    if (!ReadFloat(text, value) || !std::isfinite(value)) return 0.0;
    return value;
}

bool StrictFloat(const std::string& text, float& value) {
    double wide = 0.0;
    if (!ReadFloat(text, wide) || !std::isfinite(wide) || std::fabs(wide) > static_cast<double>(FLT_MAX)) return false;
    value = static_cast<float>(wide);
    return true;
}

bool IsAllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string ToLowerCopy(std::string text) {
    // tolower takes an unsigned char value: a negative char (any byte of UTF-8 beyond ASCII) is
    // undefined behaviour.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int ClampToInt(std::int64_t value, int lo, int hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return static_cast<int>(value);
}

} // namespace DevConsoleNumbers
