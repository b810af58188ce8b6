// MaterialDatabase: loading "data/materials.json", lookups by id and name, the colour parser.
#include "world/MaterialDatabase.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/JsonRead.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

std::unordered_map<std::string, std::uint8_t> s_NameToId;  // name -> id, the last registration wins
std::unordered_set<std::string> s_WarnedMissing;           // names LookupId has warned about
std::mutex s_WarnedMutex;                                  // guards s_WarnedMissing
std::uint32_t s_Revision = 0;                              // moves with every change of the records

MaterialCategory ParseCategory(const std::string& text) {
    if (text == "Gas") return MaterialCategory::Gas;
    if (text == "Liquid") return MaterialCategory::Liquid;
    if (text == "Powder") return MaterialCategory::Powder;
    return MaterialCategory::Solid;
}

RequiredTool ParseRequiredTool(const std::string& text) {
    if (text == "Shovel") return RequiredTool::Shovel;
    if (text == "Pickaxe") return RequiredTool::Pickaxe;
    if (text == "Axe") return RequiredTool::Axe;
    return RequiredTool::Any;
}

// Empties the table to 256 default records with air at id 0.
void ResetTable() {
    ++s_Revision;
    MaterialDatabase::Detail::g_Materials.fill(Material{});
    s_NameToId.clear();
    {
        // A new table may hold what the old one lacked, and lack something else.
        std::lock_guard<std::mutex> lock(s_WarnedMutex);
        s_WarnedMissing.clear();
    }
    Material& air = MaterialDatabase::Detail::g_Materials[0];
    air.name = "air";
    air.category = MaterialCategory::Gas;
    s_NameToId["air"] = 0;
}

// Reads every key of one element into a record; throws nlohmann's errors on a wrong type.
Material ReadMaterial(const nlohmann::json& element, std::uint8_t id) {
    Material m;
    m.id = id;
    m.name = element.value("name", std::string("Unknown"));
    m.category = ParseCategory(element.value("category", std::string("Solid")));
    m.color = ParseHexColor(element.value("color", std::string("#FFFFFF")));
    m.colorNoise = element.value("color_noise", 0.0f);
    m.baseHealth = static_cast<std::uint8_t>(JsonInteger(element, "base_health", 1));
    m.density = element.value("density", 1.0f);
    m.shovelResistance = element.value("shovel_resistance", 0.0f);
    m.pickaxeResistance = element.value("pickaxe_resistance", 0.0f);
    m.axeResistance = element.value("axe_resistance", 0.0f);
    m.explosionResistance = element.value("explosion_resistance", 0.0f);
    m.flammability = element.value("flammability", 0.0f);
    m.fallsWhenUnsupported = element.value("falls_when_unsupported", false);
    m.flora = element.value("flora", false);
    m.spreadFactor = static_cast<int>(JsonInteger(element, "spread_factor", 0));
    m.requiredToolType = ParseRequiredTool(element.value("required_tool_type", std::string("Any")));
    m.requiredTier = static_cast<int>(JsonInteger(element, "required_tier", 1));
    m.marketValue = element.value("market_value", 0.0f);
    m.glowRadius = element.value("glow_radius", 0.0f);
    m.glowIntensity = element.value("glow_intensity", 0.0f);
    if (element.contains("glow_color")) {
        // Unparsable text gives black; ParseHexColor's opaque black repacks to 0x000000.
        const std::uint32_t rgba = ParseHexColor(element.at("glow_color").get<std::string>());
        m.glowColor = (rgba & 0xFFu) << 16 | (rgba & 0xFF00u) | (rgba >> 16 & 0xFFu);
    }
    return m;
}

// One element of the array: skipped with a warning for a misplaced id 0, dropped whole on an error.
void LoadElement(const nlohmann::json& element) {
    try {
        const auto id = static_cast<std::uint8_t>(JsonInteger(element, "id", 0));
        if (id == 0 && element.value("name", std::string()) != "air") {
            Logger::Log(LogLevel::WARN, LogFormat("MaterialDatabase: ID 0 is reserved for air. Skipping material: {}",
                                                  element.value("name", std::string("Unknown"))));
            return;
        }
        Material record = ReadMaterial(element, id);
        s_NameToId[record.name] = id;
        MaterialDatabase::Detail::g_Materials[id] = std::move(record);
    } catch (const std::exception& error) {
        Logger::Log(LogLevel::ERROR, LogFormat("MaterialDatabase: Error parsing a material: {}", error.what()));
    }
}

// Reads up to two hexadecimal digits from text[at] into value; returns how many it read.
int ReadHexGroup(const std::string& text, std::size_t at, std::uint32_t& value) {
    value = 0;
    int digits = 0;
    for (; digits < 2 && at + digits < text.size(); ++digits) {
        const char c = text[at + digits];
        std::uint32_t nibble = 0;
        if (c >= '0' && c <= '9') nibble = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') nibble = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') nibble = static_cast<std::uint32_t>(c - 'A' + 10);
        else break;
        value = value * 16 + nibble;
    }
    return digits;
}

} // namespace

namespace MaterialDatabase {

namespace Detail {
// Holds a default record for every id from the start, so a lookup before the first load reads
// "Unknown".
std::array<Material, 256> g_Materials{};
} // namespace Detail

bool Load(const std::string& path) {
    nlohmann::json root;
    if (!ReadJsonFile(path, root, "MaterialDatabase: Failed to open file: {}", "MaterialDatabase: JSON parse error: {}")) {
        return false;  // the table stays as it was
    }

    ResetTable();
    if (!root.is_array()) {
        Logger::Log(LogLevel::ERROR, "MaterialDatabase: Root JSON must be an array of materials.");
        return false;
    }
    for (const nlohmann::json& element : root) LoadElement(element);

    Logger::Log(LogLevel::INFO, LogFormat("MaterialDatabase: Loaded {} materials from {}", s_NameToId.size(), path));
    return true;
}

std::uint32_t Revision() {
    return s_Revision;
}

void NoteEdited() {
    ++s_Revision;
}

std::uint8_t FindIdByName(const std::string& name) {
    const auto it = s_NameToId.find(name);
    if (it != s_NameToId.end()) return it->second;
    Logger::Log(LogLevel::WARN, LogFormat("MaterialDatabase: Material '{}' not found, defaulting to air(0)", name));
    return 0;
}

bool TryFindIdByName(const std::string& name, std::uint8_t& id) {
    const auto it = s_NameToId.find(name);
    if (it == s_NameToId.end()) return false;
    id = it->second;
    return true;
}

bool LookupId(const std::string& name, std::uint8_t& id) {
    if (TryFindIdByName(name, id)) return true;
    std::lock_guard<std::mutex> lock(s_WarnedMutex);
    if (s_WarnedMissing.insert(name).second) {
        Logger::Log(LogLevel::WARN, LogFormat("MaterialDatabase: Material '{}' not found; nothing will match it", name));
    }
    return false;
}

} // namespace MaterialDatabase

std::uint32_t ParseHexColor(const std::string& text) {
    constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
    if (text.size() <= 6 || text[0] != '#') return kOpaqueBlack;
    // Three groups of at most two digits, each starting where the previous one stopped.
    std::uint32_t channel[3] = {};
    std::size_t at = 1;
    for (std::uint32_t& value : channel) {
        const int digits = ReadHexGroup(text, at, value);
        if (digits == 0) return kOpaqueBlack;
        at += static_cast<std::size_t>(digits);
    }
    // Only a text of exactly nine characters has an alpha group, read from its eighth character.
    std::uint32_t alpha = 255;
    if (text.size() == 9) {
        std::uint32_t read = 0;
        if (ReadHexGroup(text, 7, read) > 0) alpha = read;
    }
    return alpha << 24 | channel[2] << 16 | channel[1] << 8 | channel[0];
}
