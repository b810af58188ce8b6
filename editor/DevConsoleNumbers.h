// DevConsoleNumbers: reading numbers out of the words typed into the developer console.
//
// Two families. The lenient readers take the number at the start of a word and read anything else
// as 0, like the C library's atol and atof, but stay defined for every input: a value beyond the
// range saturates and a non-finite float reads as 0. The strict readers also take the number at
// the start (after blanks; "12abc" reads 12) but report failure when there is none, when a float
// is not finite ("nan", "inf") or lies beyond the float range.
#pragma once

#include <cstdint>
#include <string>

namespace DevConsoleNumbers {

// The leading integer of text, saturated to the 64-bit range; 0 when text does not start with one.
std::int64_t LeadingInteger(const std::string& text);

// The leading integer saturated into the int range; false when text does not start with one.
bool StrictInt(const std::string& text, int& value);

// The leading finite float; 0 when there is none or it is not finite.
double LeadingFloat(const std::string& text);

// The leading float; false when there is none, it is not finite or lies beyond the float range.
bool StrictFloat(const std::string& text, float& value);

// True when text is not empty and every character is an ASCII digit.
bool IsAllDigits(const std::string& text);

// text with every byte lower-cased by the C library (bytes beyond ASCII pass through unchanged).
std::string ToLowerCopy(std::string text);

// value clamped into [lo, hi], as an int.
int ClampToInt(std::int64_t value, int lo, int hi);

} // namespace DevConsoleNumbers
