// "plants.json": every planted plant with its growth state and its body cells.
//
// The file is read whole into a list of its own before the running game's plants are replaced,
// so a file that is malformed, holds a value of the wrong kind or a number its field cannot take
// leaves the plants as they were.
#include "persistence/SaveSystem.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/PlantSystem.h"
#include "persistence/SlotFile.h"
#include "persistence/SlotValues.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

const char* const kPlantsFile = "plants.json";

json PlantToJson(const Plant& plant) {
    json body = json::array();
    for (const PlantCell& cell : plant.body) body.push_back({{"x", cell.x}, {"y", cell.y}, {"mat", cell.material}});
    return {{"species", plant.species},
            {"group", plant.seedGroup},
            {"x", static_cast<double>(plant.x)},
            {"y", static_cast<double>(plant.y)},
            {"stage", plant.stage},
            {"progress", static_cast<double>(plant.progress)},
            {"hydration", static_cast<double>(plant.hydration)},
            {"age", static_cast<double>(plant.age)},
            {"care", static_cast<double>(plant.care)},
            {"seed", plant.seed},
            {"matured", plant.matured},
            {"giant", plant.giant},
            {"lush", plant.lush},
            {"producing", plant.producing},
            {"cooldown", static_cast<double>(plant.cooldown)},
            {"remaining", plant.remainingHarvests},
            {"alive", plant.alive},
            {"body", std::move(body)}};
}

Plant PlantFromJson(SlotValues& values, const json& entry) {
    Plant plant;  // every field zero, alive
    plant.species = values.Id(entry, "species", 0);
    plant.seedGroup = values.Id(entry, "group", 0);
    plant.x = values.Float(entry, "x", 0.0f);
    plant.y = values.Float(entry, "y", 0.0f);
    plant.stage = values.Int(entry, "stage", 0);
    plant.progress = values.Float(entry, "progress", 0.0f);
    plant.hydration = values.Float(entry, "hydration", 0.0f);
    plant.age = values.Float(entry, "age", 0.0f);
    plant.care = values.Float(entry, "care", 0.0f);
    plant.seed = values.Uint32(entry, "seed", 0);
    plant.matured = values.Bool(entry, "matured", false);
    plant.giant = values.Bool(entry, "giant", false);
    plant.lush = values.Bool(entry, "lush", false);
    plant.producing = values.Bool(entry, "producing", false);
    plant.cooldown = values.Float(entry, "cooldown", 0.0f);
    plant.remainingHarvests = values.Int(entry, "remaining", 0);
    plant.alive = values.Bool(entry, "alive", true);
    for (const json& cellEntry : values.Array(entry, "body")) {
        PlantCell cell;
        cell.x = values.Int(cellEntry, "x", 0);
        cell.y = values.Int(cellEntry, "y", 0);
        cell.material = values.Id(cellEntry, "mat", 0);
        plant.body.push_back(cell);
    }
    plant.needsBodyUpdate = false;  // not kept: the body cells came back with the chunk patches
    return plant;
}

// The plant list of a parsed file; nothing when anything in it does not fit.
std::optional<std::vector<Plant>> PlantListFromJson(const json& root) {
    if (!root.is_array()) return std::nullopt;
    SlotValues values;
    std::vector<Plant> plants;
    for (const json& entry : root) {
        if (!entry.is_object()) return std::nullopt;
        plants.push_back(PlantFromJson(values, entry));
        if (values.Broken()) return std::nullopt;
    }
    return plants;
}

} // namespace

namespace SaveSystem {

bool SavePlants(const PlantSystem& plants, int slot) {
    json list = json::array();
    for (const Plant& plant : plants.m_Plants) list.push_back(PlantToJson(plant));
    if (!SlotFile::WriteJson(slot, kPlantsFile, list)) return false;
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: saved {} plants to slot {}.", plants.m_Plants.size(), slot));
    return true;
}

bool LoadPlants(PlantSystem& plants, int slot) {
    json root;
    if (SlotFile::ReadSlotJson(slot, kPlantsFile, root) != SlotFile::JsonRead::Parsed) return false;
    std::optional<std::vector<Plant>> list = PlantListFromJson(root);
    if (!list) {
        SlotFile::ReportCorrupt(slot, kPlantsFile);
        return false;
    }
    plants.m_Plants = std::move(*list);
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: loaded {} plants from slot {}.", plants.m_Plants.size(), slot));
    return true;
}

} // namespace SaveSystem
