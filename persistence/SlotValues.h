// SlotValues: typed values out of a parsed slot file, without exceptions.
//
// A missing key gives the caller's default. A value of the wrong JSON type, a number the field
// cannot hold, or an object expected where something else stands marks the whole file broken:
// the reader then applies nothing of it, exactly as for a file that does not parse. Numbers of
// any JSON kind convert to the field's type (a float is cut towards zero for an integer field);
// item and material ids keep the low 8 bits of any integer.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>

class SlotValues {
public:
    using json = nlohmann::json;

    // The member under key, or null when it is missing; broken when object is not an object.
    const json* Find(const json& object, const char* key);
    // The array under key (an empty one when missing); broken when it is not an array.
    const json& Array(const json& object, const char* key);

    float Float(const json& object, const char* key, float fallback) { return Keyed(object, key, fallback, &SlotValues::AsFloat); }
    std::int32_t Int(const json& object, const char* key, std::int32_t fallback) { return Keyed(object, key, fallback, &SlotValues::AsInt); }
    std::uint32_t Uint32(const json& object, const char* key, std::uint32_t fallback) { return Keyed(object, key, fallback, &SlotValues::AsUint32); }
    std::uint64_t Uint64(const json& object, const char* key, std::uint64_t fallback) { return Keyed(object, key, fallback, &SlotValues::AsUint64); }
    std::uint8_t Id(const json& object, const char* key, std::uint8_t fallback) { return Keyed(object, key, fallback, &SlotValues::AsId); }
    bool Bool(const json& object, const char* key, bool fallback) { return Keyed(object, key, fallback, &SlotValues::AsBool); }
    std::string String(const json& object, const char* key, std::string fallback) { return Keyed(object, key, std::move(fallback), &SlotValues::AsString); }

    // One value (an array element, say); the fallback when it cannot be converted (then broken).
    float AsFloat(const json& value, float fallback);
    std::int32_t AsInt(const json& value, std::int32_t fallback);
    std::uint32_t AsUint32(const json& value, std::uint32_t fallback);
    std::uint64_t AsUint64(const json& value, std::uint64_t fallback);
    std::uint8_t AsId(const json& value, std::uint8_t fallback);
    bool AsBool(const json& value, bool fallback);
    std::string AsString(const json& value, std::string fallback);

    // Something the reader looked at does not fit; the file counts as broken.
    bool Broken() const { return m_Broken; }

private:
    template <class T>
    T Keyed(const json& object, const char* key, T fallback, T (SlotValues::*convert)(const json&, T)) {
        const json* found = Find(object, key);
        return found ? (this->*convert)(*found, std::move(fallback)) : fallback;
    }

    bool m_Broken = false;
};
