// StructureDatabase: loading "data/structures.json" and the lookups.
#include "world/StructureDatabase.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/JsonRead.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace {

// Cell byte 2 holds the id, so "none" plus 255 loaded types is all a table can address.
constexpr std::size_t kMaxLoadedTypes = 255;

StructureDef MakeNone() {
    StructureDef none;
    none.id = 0;
    none.name = "none";
    none.debugVisible = false;
    return none;
}

// Holds "none" from the start, so Get is safe even before the first load.
std::vector<StructureDef> s_Structures{MakeNone()};

// Reads one entry; throws nlohmann's type error on a value of the wrong type, and a plain error
// for a "tint" that is not an object (a tint given as text or a number has no meaning).
StructureDef ReadEntry(const nlohmann::json& entry, std::uint8_t id) {
    StructureDef def;
    def.id = id;
    def.name = entry.value("name", std::string("unknown"));
    def.damageModifier = entry.value("damage_modifier", 1.0f);
    def.debugVisible = entry.value("debug_visible", true);
    def.spawnChance = entry.value("spawn_chance", 0.0f);
    def.minDepth = static_cast<int>(JsonInteger(entry, "min_depth", 0));
    def.maxDepth = static_cast<int>(JsonInteger(entry, "max_depth", 9999));
    const auto tint = entry.find("tint");
    if (tint != entry.end()) {
        if (!tint->is_object()) throw std::runtime_error("\"tint\" is not an object");
        // Missing components of a given tint: white at about a third opacity.
        def.tint[0] = static_cast<std::uint8_t>(JsonInteger(*tint, "r", 255));
        def.tint[1] = static_cast<std::uint8_t>(JsonInteger(*tint, "g", 255));
        def.tint[2] = static_cast<std::uint8_t>(JsonInteger(*tint, "b", 255));
        def.tint[3] = static_cast<std::uint8_t>(JsonInteger(*tint, "a", 80));
    }
    return def;
}

} // namespace

namespace StructureDatabase {

bool Load(const std::string& path) {
    nlohmann::json root;
    if (!ReadJsonFile(path, root, "StructureDatabase: cannot open '{}'", "StructureDatabase: JSON parse error: {}")) {
        return false;
    }
    if (!root.is_array() && !root.is_object()) {
        Logger::Log(LogLevel::ERROR, "StructureDatabase: the root must be an array of structure types");
        return false;
    }

    // Built aside and swapped in whole, so a rejected file leaves the table as it was.
    std::vector<StructureDef> table{MakeNone()};
    std::size_t index = 0;
    for (const nlohmann::json& entry : root) {  // a root object gives its values in key order
        if (table.size() > kMaxLoadedTypes) {
            Logger::Log(LogLevel::WARN, LogFormat("StructureDatabase: more than {} structure types; "
                                                  "entries from {} on are ignored", kMaxLoadedTypes, index));
            break;
        }
        if (!entry.is_object()) {
            Logger::Log(LogLevel::ERROR, LogFormat("StructureDatabase: entry {} is not an object", index));
            return false;
        }
        try {
            table.push_back(ReadEntry(entry, static_cast<std::uint8_t>(table.size())));
        } catch (const std::exception& error) {
            Logger::Log(LogLevel::ERROR, LogFormat("StructureDatabase: entry {}: {}", index, error.what()));
            return false;
        }
        ++index;
    }
    s_Structures = std::move(table);
    Logger::Log(LogLevel::INFO, LogFormat("StructureDatabase: loaded {} structure types.", s_Structures.size() - 1));
    return true;
}

const StructureDef& Get(std::uint8_t id) {
    return id < s_Structures.size() ? s_Structures[id] : s_Structures[0];
}

std::uint8_t FindIdByName(const std::string& name) {
    for (const StructureDef& def : s_Structures) {
        if (def.name == name) return def.id;
    }
    return 0;
}

} // namespace StructureDatabase
