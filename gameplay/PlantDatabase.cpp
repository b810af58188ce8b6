// PlantDatabase: loading "data/plants.json" and the lookups.
#include "gameplay/PlantDatabase.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/JsonRead.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace {

using SpeciesMap = std::unordered_map<std::uint8_t, PlantSpecies>;
using SeedGroupMap = std::unordered_map<std::uint8_t, SeedGroup>;

// Both maps stay empty until a Load succeeds, so before that every lookup gives the default
// records and every Has* check is false.
SpeciesMap s_Species;
SeedGroupMap s_SeedGroups;

// What lookups of unknown ids return: the field defaults, without a name.
const PlantSpecies& DefaultSpecies() {
    // Built on the first call and kept for the whole run, so a reference to it never dangles.
    static const PlantSpecies species = [] {
        PlantSpecies s;
        s.name.clear();
        s.category.clear();
        return s;
    }();
    return species;
}

const SeedGroup& DefaultSeedGroup() {
    static const SeedGroup group = [] {
        SeedGroup g;
        g.name.clear();
        return g;
    }();
    return group;
}

// Matched by exact, case-sensitive comparison in ParseRarity.
constexpr std::array<std::pair<const char*, PlantRarity>, 5> kRarityNames = {{
    {"Common", PlantRarity::Common},
    {"Uncommon", PlantRarity::Uncommon},
    {"Rare", PlantRarity::Rare},
    {"Epic", PlantRarity::Epic},
    {"Legendary", PlantRarity::Legendary},
}};

// Ids and item ids keep their low byte: 300 is stored as 44.
std::uint8_t ReadByte(const nlohmann::json& object, const char* key) {
    // 0 is passed as the fallback, so an entry without the key gets id 0.
    return static_cast<std::uint8_t>(JsonInteger(object, key, 0));
}

int ReadInt(const nlohmann::json& object, const char* key, int fallback) {
    return static_cast<int>(JsonInteger(object, key, fallback));
}

// The array under key; an absent key is an empty array, anything else that is not an array an error.
const nlohmann::json& ArrayAt(const nlohmann::json& object, const char* key) {
    // Static so that a reference to it can be returned for an absent key.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    if (!object.is_object()) throw std::runtime_error("an entry is not an object");
    const auto it = object.find(key);
    if (it == object.end()) return kEmpty;
    if (!it->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not an array");
    return *it;
}

// Each field starts at its PlantSpecies default, and only keys that are present override it. A
// present key of the wrong type makes nlohmann's value() throw, which Load catches.
PlantSpecies ReadSpecies(const nlohmann::json& entry) {
    if (!entry.is_object()) throw std::runtime_error("a species is not an object");
    PlantSpecies s;
    s.id = ReadByte(entry, "id");
    s.name = entry.value("name", s.name);
    s.category = entry.value("category", s.category);
    s.stage_count = ReadInt(entry, "stage_count", s.stage_count);
    s.growth_speed = entry.value("growth_speed", s.growth_speed);
    s.water_min = entry.value("water_min", s.water_min);
    s.water_max = entry.value("water_max", s.water_max);
    for (const nlohmann::json& stage : ArrayAt(entry, "stages")) {
        if (!stage.is_array()) throw std::runtime_error("a stage is not an array of cells");
        // An empty inner array still adds a stage, one with no cells, so stage indices follow the
        // file.
        std::vector<PlantStageCell>& cells = s.stages.emplace_back();
        for (const nlohmann::json& cell : stage) {
            if (!cell.is_object()) throw std::runtime_error("a stage cell is not an object");
            // A cell without a material falls back to "sprout", and a missing dx or dy falls back
            // to 0.
            cells.push_back({ReadInt(cell, "dx", 0), ReadInt(cell, "dy", 0), cell.value("material", std::string("sprout"))});
        }
    }
    s.rarity = PlantDatabase::ParseRarity(entry.value("rarity", std::string("Common")));
    s.yield_item = ReadByte(entry, "yield_item");
    s.yield_min = ReadInt(entry, "yield_min", s.yield_min);
    s.yield_max = ReadInt(entry, "yield_max", s.yield_max);
    // Only the exact text "perennial" makes the plant perennial; any other value, or no value, is
    // one-shot.
    s.perennial = entry.value("harvest_cycle", std::string("one_shot")) == "perennial";
    s.regrow_cooldown = entry.value("regrow_cooldown", s.regrow_cooldown);
    s.perennial_cycles = ReadInt(entry, "perennial_cycles", s.perennial_cycles);
    s.seed_drop = ReadByte(entry, "seed_drop");
    s.seed_drop_chance = entry.value("seed_drop_chance", s.seed_drop_chance);
    return s;
}

SeedGroup ReadSeedGroup(const nlohmann::json& entry) {
    if (!entry.is_object()) throw std::runtime_error("a seed group is not an object");
    SeedGroup g;
    g.id = ReadByte(entry, "id");
    g.name = entry.value("name", g.name);
    g.resolves_to = ReadByte(entry, "resolves_to");
    for (const nlohmann::json& candidate : ArrayAt(entry, "candidates")) {
        if (!candidate.is_object()) throw std::runtime_error("a candidate is not an object");
        // Candidates keep their file order; a candidate without a weight weighs 1.
        g.candidates.push_back({ReadByte(candidate, "species"), candidate.value("weight", 1.0f)});
    }
    return g;
}

} // namespace

namespace PlantDatabase {

PlantRarity ParseRarity(const std::string& text) {
    for (const auto& [name, rarity] : kRarityNames) {
        if (text == name) return rarity;
    }
    return PlantRarity::Common;
}

bool Load(const std::string& path) {
    // Formatted once and used both by the read helper and by the parse-error message below.
    const std::string badJson = LogFormat("PlantDatabase: bad JSON {}", path);
    nlohmann::json root;
    if (!ReadJsonFile(path, root, "PlantDatabase: cannot open {}", badJson.c_str())) return false;

    // Built aside and swapped in whole: a file that fails half-way leaves no half-filled tables
    // behind, so "planting disabled" really means no seed plants anything.
    SpeciesMap species;
    SeedGroupMap groups;
    try {
        for (const nlohmann::json& entry : ArrayAt(root, "species")) {
            PlantSpecies s = ReadSpecies(entry);
            species[s.id] = std::move(s);  // a repeated id replaces the earlier record whole
        }
        for (const nlohmann::json& entry : ArrayAt(root, "seed_groups")) {
            SeedGroup g = ReadSeedGroup(entry);
            // As with species, a repeated group id replaces the earlier group whole.
            groups[g.id] = std::move(g);
        }
    } catch (const std::exception& error) {
        Logger::Log(LogLevel::ERROR, LogFormat("{}: {}", badJson, error.what()));
        return false;
    }
    // Move-assigning the maps destroys the old records, so references returned by earlier lookups
    // stop being valid after a successful Load.
    s_Species = std::move(species);
    s_SeedGroups = std::move(groups);
    Logger::Log(LogLevel::INFO,
                LogFormat("PlantDatabase: loaded {} species, {} seed groups", s_Species.size(), s_SeedGroups.size()));
    return true;
}

const PlantSpecies& GetSpecies(std::uint8_t id) {
    const auto it = s_Species.find(id);
    return it == s_Species.end() ? DefaultSpecies() : it->second;
}

// Lets callers tell a real record from the default one that GetSpecies returns for an unknown id.
bool HasSpecies(std::uint8_t id) {
    return s_Species.count(id) != 0;
}

const SeedGroup& GetSeedGroup(std::uint8_t id) {
    const auto it = s_SeedGroups.find(id);
    return it == s_SeedGroups.end() ? DefaultSeedGroup() : it->second;
}

bool HasSeedGroup(std::uint8_t id) {
    return s_SeedGroups.count(id) != 0;
}

} // namespace PlantDatabase
