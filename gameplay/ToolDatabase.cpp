// ToolDatabase: loading "data/tools.json" and the lookups.
#include "gameplay/ToolDatabase.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/JsonRead.h"
#include "world/Material.h"

#include <nlohmann/json.hpp>

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kToolCount = 256;  // a tool id is one byte

std::vector<ToolDef> MakeDefaults() {
    std::vector<ToolDef> table(kToolCount);
    for (std::size_t i = 0; i < kToolCount; ++i) table[i].id = static_cast<std::uint8_t>(i);
    table[0].name = "none";
    return table;
}

// Full from the start, so a lookup before the load (or after a failed one) finds a record.
std::vector<ToolDef> s_Tools = MakeDefaults();
std::unordered_map<std::string, std::uint8_t> s_ToolIds;  // name -> id, filled by the loader

constexpr std::array<std::pair<const char*, ToolType>, 7> kTypeNames = {{
    {"Shovel", ToolType::Shovel},
    {"Pickaxe", ToolType::Pickaxe},
    {"Axe", ToolType::Axe},
    {"Bow", ToolType::Bow},
    {"Pump", ToolType::Pump},
    {"Flamethrower", ToolType::Flamethrower},
    {"FreezeWand", ToolType::FreezeWand},
}};

// One element of the file; raises nlohmann's error on a value of the wrong type, and on an entry
// without an id or with one outside 0 .. 255: such an entry would otherwise overwrite the bare
// hand, or land on an unrelated tool through the wrap of a byte.
ToolDef ReadTool(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("id")) {
        throw nlohmann::json::other_error::create(501, "a tool needs an \"id\"", &entry);
    }
    const std::int64_t id = JsonInteger(entry, "id", 0);
    if (id < 0 || id >= static_cast<std::int64_t>(kToolCount)) {
        throw nlohmann::json::out_of_range::create(401, LogFormat("tool id {} is outside 0 .. 255", id), &entry);
    }
    ToolDef tool;
    tool.id = static_cast<std::uint8_t>(id);
    tool.name = entry.value("name", tool.name);
    tool.type = ToolDatabase::ParseToolType(entry.value("type", std::string("Generic")));
    tool.base_power = entry.value("base_power", tool.base_power);
    tool.radius = entry.value("radius", tool.radius);
    tool.range = entry.value("range", tool.range);
    tool.tier = static_cast<std::int32_t>(JsonInteger(entry, "tier", tool.tier));
    tool.max_durability = entry.value("max_durability", tool.max_durability);
    return tool;
}

} // namespace

bool RequiredToolType(const Material& material, ToolType& type) {
    switch (material.requiredToolType) {
    case RequiredTool::Any:
        return false;
    case RequiredTool::Shovel:
        type = ToolType::Shovel;
        return true;
    case RequiredTool::Pickaxe:
        type = ToolType::Pickaxe;
        return true;
    case RequiredTool::Axe:
        type = ToolType::Axe;
        return true;
    }
    type = ToolType::Generic;  // a demand from the data file that no tool kind answers
    return true;
}

bool ToolDef::CanDig(const Material& material) const {
    if (material.id == 0) return false;
    ToolType required = ToolType::Generic;
    if (RequiredToolType(material, required) && required != type) return false;
    return tier >= material.requiredTier;
}

namespace ToolDatabase {

ToolType ParseToolType(const std::string& text) {
    for (const auto& [name, type] : kTypeNames) {
        if (text == name) return type;
    }
    return ToolType::Generic;
}

bool Load(const std::string& path) {
    nlohmann::json root;
    if (!ReadJsonFile(path, root, "ToolDatabase: Failed to open file: {}", "ToolDatabase: JSON parse error: {}")) {
        return false;
    }
    s_Tools = MakeDefaults();
    s_ToolIds.clear();
    if (!root.is_array()) {
        Logger::Log(LogLevel::ERROR, "ToolDatabase: Root JSON must be an array.");
        return false;
    }
    for (const nlohmann::json& entry : root) {
        try {
            ToolDef tool = ReadTool(entry);
            s_ToolIds[tool.name] = tool.id;
            s_Tools[tool.id] = std::move(tool);
        } catch (const nlohmann::json::exception& error) {
            Logger::Log(LogLevel::ERROR, LogFormat("ToolDatabase: Error parsing a tool: {}", error.what()));
        }
    }
    Logger::Log(LogLevel::INFO, LogFormat("ToolDatabase: Loaded {} tools from {}", s_ToolIds.size(), path));
    return true;
}

ToolDef& Get(std::uint8_t id) {
    return s_Tools[id];
}

} // namespace ToolDatabase
