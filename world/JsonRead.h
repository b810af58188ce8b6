// JsonRead: the common frame of the data-table loaders — reading a whole JSON file, and whole
// numbers without undefined conversions.
//
// Included only by the loaders (nlohmann_json is costly to compile). A number given with a
// fraction truncates toward zero, as a cast would, but a value beyond the 64-bit range saturates
// instead of being converted with undefined behaviour; a value that is not a number raises the
// library's type error, which the loaders report per entry.
#pragma once

#include "core/Logger.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// Reads and parses the file at path into root. When the file cannot be opened, logs openFailure
// (a LogFormat pattern given the path) at openLevel; when it does not parse, logs parseFailure
// (given the parser's message) at ERROR. Either way returns false and leaves root alone.
bool ReadJsonFile(const std::string& path, nlohmann::json& root, const char* openFailure, const char* parseFailure,
                  LogLevel openLevel = LogLevel::ERROR);

inline std::int64_t JsonToInteger(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number)) return 0;
        if (number >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (number <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(number);
    }
    return value.get<std::int64_t>();
}

// The member `key` of an object as a whole number, or `fallback` when it is missing. On a value
// that is not an object this raises the same error as nlohmann's value() would.
inline std::int64_t JsonInteger(const nlohmann::json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) return object.value(key, fallback);
    const auto it = object.find(key);
    return it == object.end() ? fallback : JsonToInteger(*it);
}
