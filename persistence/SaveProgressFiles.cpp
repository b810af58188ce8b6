// Companions and progress: "animals.json", "eagle.json", "expeditions.json" and "amulets.json".
//
// Wild creatures are not kept: the world populates them again. Each reader takes its whole file
// into locals and applies it only when every value fits its field, so a broken file changes
// nothing beyond the reset its reader always makes (the eagle on a broken file, the expeditions
// whenever their file is looked for).
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "creatures/AnimalSystem.h"
#include "creatures/Eagle.h"
#include "gameplay/ExpeditionSystem.h"
#include "persistence/SaveSystem.h"
#include "persistence/SlotFile.h"
#include "persistence/SlotValues.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

using json = nlohmann::json;

namespace {

constexpr int kAmuletCount = 7;

// A tamed animal as "animals.json" holds it.
struct SavedAnimal {
    std::uint8_t type = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool hasHp = false;  // without "hp" the animal comes back at its kind's full health
    float hp = 0.0f;
    std::uint8_t coat = 0;
    std::uint8_t command = 0;
};

SavedAnimal AnimalFromJson(SlotValues& values, const json& entry) {
    SavedAnimal animal;
    animal.type = values.Id(entry, "type", static_cast<std::uint8_t>(AnimalVariant::Horse));
    animal.x = values.Float(entry, "x", 0.0f);
    animal.y = values.Float(entry, "y", 0.0f);
    if (const json* hp = values.Find(entry, "hp")) {
        animal.hasHp = true;
        animal.hp = values.AsFloat(*hp, 0.0f);
    }
    animal.coat = values.Id(entry, "variant", 0);
    animal.command = values.Id(entry, "command", 0);
    return animal;
}

// Any number is a progress value as it stands, and a flag counts as 0 or 1.
float ProgressFromJson(SlotValues& values, const json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0f : 0.0f;
    return values.AsFloat(value, 0.0f);
}

} // namespace

namespace SaveSystem {

bool SaveAnimals(const AnimalSystem& animals, int slot) {
    json tamed = json::array();
    for (const Animal& animal : animals.Entities()) {
        if (!animal.alive || !animal.tamed) continue;
        tamed.push_back({{"type", static_cast<int>(animal.variant)},
                         {"x", static_cast<double>(animal.x)},
                         {"y", static_cast<double>(animal.y)},
                         {"hp", static_cast<double>(animal.hp)},
                         {"variant", static_cast<int>(animal.coat)},
                         {"command", static_cast<int>(animal.command)}});
    }
    const std::size_t count = tamed.size();
    json doc{{"tamed", std::move(tamed)}};
    if (animals.m_PaddockSet) {
        doc["homeX"] = static_cast<double>(animals.m_PaddockX);
        doc["homeY"] = static_cast<double>(animals.m_PaddockY);
    }
    if (!SlotFile::WriteJson(slot, "animals.json", doc)) return false;
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: saved {} tamed animals to slot {}.", count, slot));
    return true;
}

bool LoadAnimals(AnimalSystem& animals, int slot) {
    json root;
    const SlotFile::JsonRead read = SlotFile::ReadSlotJson(slot, "animals.json", root);
    if (read != SlotFile::JsonRead::Parsed) return false;

    SlotValues values;
    const json* homeX = values.Find(root, "homeX");
    const float paddockX = homeX ? values.AsFloat(*homeX, 0.0f) : 0.0f;
    const float paddockY = homeX ? values.Float(root, "homeY", 0.0f) : 0.0f;
    std::vector<SavedAnimal> saved;
    for (const json& entry : values.Array(root, "tamed")) saved.push_back(AnimalFromJson(values, entry));
    if (values.Broken()) {
        SlotFile::ReportCorrupt(slot, "animals.json");
        return false;
    }

    // The tamed animals of the list give way to the saved ones; their records stay so that
    // indices held elsewhere remain valid.
    for (Animal& animal : animals.Entities()) {
        if (animal.tamed) animal.alive = false;
    }
    if (homeX) {
        animals.m_PaddockX = paddockX;
        animals.m_PaddockY = paddockY;
        animals.m_PaddockSet = true;
    }
    for (const SavedAnimal& entry : saved) {
        if (entry.type > static_cast<std::uint8_t>(AnimalVariant::Horse)) {
            Logger::Log(LogLevel::WARN,
                        LogFormat("SaveSystem: skipped a tamed animal of unknown type {} in slot {}", static_cast<int>(entry.type), slot));
            continue;
        }
        animals.Spawn(entry.x, entry.y, static_cast<AnimalVariant>(entry.type));
        Animal& animal = animals.Entities().back();
        animal.tamed = true;
        animal.hp = entry.hasHp ? entry.hp : animal.maxHp;
        animal.coat = static_cast<HorseCoat>(entry.coat);
        animal.command = static_cast<HorseCommand>(entry.command);
    }
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: loaded tamed animals from slot {}.", slot));
    return true;
}

bool SaveEagle(const Eagle& eagle, int slot) {
    const EagleSnareInfo snare = eagle.GetSnareInfo();
    const json doc{{"owned", eagle.m_Owned},
                   {"cooldown", static_cast<double>(eagle.m_CallCooldown)},
                   {"snarePlaced", snare.placed},
                   {"snareX", static_cast<double>(snare.x)},
                   {"snareY", static_cast<double>(snare.y)}};
    return SlotFile::WriteJson(slot, "eagle.json", doc);
}

bool LoadEagle(Eagle& eagle, int slot) {
    json root;
    const SlotFile::JsonRead read = SlotFile::ReadSlotJson(slot, "eagle.json", root);
    if (read == SlotFile::JsonRead::Missing) return false;

    SlotValues values;
    bool owned = false;
    float cooldown = 0.0f;
    EagleSnareInfo snare;
    if (read == SlotFile::JsonRead::Parsed) {
        owned = values.Bool(root, "owned", false);
        cooldown = values.Float(root, "cooldown", 0.0f);
        snare.placed = values.Bool(root, "snarePlaced", false);
        snare.x = values.Float(root, "snareX", 0.0f);
        snare.y = values.Float(root, "snareY", 0.0f);
        if (values.Broken()) SlotFile::ReportCorrupt(slot, "eagle.json");
    }
    // Restored or not, the eagle starts away: never mid-flight, perched or ridden.
    eagle.Reset();
    if (read == SlotFile::JsonRead::Broken || values.Broken()) return false;

    eagle.m_Owned = owned;
    eagle.m_CallCooldown = cooldown;
    eagle.SetSnare(snare.x, snare.y, snare.placed);
    eagle.m_State = EagleState::Away;
    return true;
}

bool SaveExpeditions(const ExpeditionSystem& expeditions, int slot) {
    json progress = json::array();
    json completed = json::array();
    for (int i = 0; i < ExpeditionSystem::kCount; ++i) {
        progress.push_back(static_cast<double>(expeditions.m_Progress[static_cast<std::size_t>(i)]));
        completed.push_back(expeditions.m_Completed[static_cast<std::size_t>(i)]);
    }
    json doc{{"progress", std::move(progress)}, {"completed", std::move(completed)}};
    if (expeditions.m_CabinPlaced) {
        doc["cabinX"] = static_cast<double>(expeditions.m_CabinX);
        doc["cabinY"] = static_cast<double>(expeditions.m_CabinY);
    }
    return SlotFile::WriteJson(slot, "expeditions.json", doc);
}

bool LoadExpeditions(ExpeditionSystem& expeditions, int slot) {
    // A slot without the file, or with a broken one, has no progress to give: nothing is kept
    // from the game that was running before.
    expeditions.Reset();
    json root;
    if (SlotFile::ReadSlotJson(slot, "expeditions.json", root) != SlotFile::JsonRead::Parsed) return false;

    SlotValues values;
    std::array<float, ExpeditionSystem::kCount> progress{};
    std::array<bool, ExpeditionSystem::kCount> completed{};
    const json& progressList = values.Array(root, "progress");
    const json& completedList = values.Array(root, "completed");
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (i < progressList.size()) progress[i] = ProgressFromJson(values, progressList[i]);
        if (i < completedList.size()) completed[i] = values.AsBool(completedList[i], false);
    }
    const json* cabinX = values.Find(root, "cabinX");
    const float savedCabinX = cabinX ? values.AsFloat(*cabinX, 0.0f) : 0.0f;
    const float savedCabinY = cabinX ? values.Float(root, "cabinY", 0.0f) : 0.0f;
    if (values.Broken()) {
        SlotFile::ReportCorrupt(slot, "expeditions.json");
        return false;
    }

    // Set directly: completions restored from a save are not announced again.
    for (std::size_t i = 0; i < progress.size(); ++i) expeditions.SetEntry(static_cast<int>(i), progress[i], completed[i]);
    if (cabinX) {
        expeditions.m_CabinX = savedCabinX;
        expeditions.m_CabinY = savedCabinY;
        expeditions.m_CabinPlaced = true;
    }
    return true;
}

bool SaveAmulets(const bool claimed[7], int slot) {
    json doc = json::array();
    for (int i = 0; i < kAmuletCount; ++i) doc.push_back(claimed[i]);
    return SlotFile::WriteJson(slot, "amulets.json", doc, -1);
}

bool LoadAmulets(bool claimed[7], int slot) {
    json root;
    if (SlotFile::ReadSlotJson(slot, "amulets.json", root) != SlotFile::JsonRead::Parsed) return false;
    SlotValues values;
    std::array<bool, kAmuletCount> saved{};
    const std::size_t listed = root.is_array() ? std::min(root.size(), saved.size()) : 0;
    for (std::size_t i = 0; i < listed; ++i) saved[i] = values.AsBool(root[i], false);
    if (!root.is_array() || values.Broken()) {
        SlotFile::ReportCorrupt(slot, "amulets.json");
        return false;
    }

    // Only the listed flags change: a shorter file leaves the others as the caller set them.
    for (std::size_t i = 0; i < listed; ++i) claimed[i] = saved[i];
    return true;
}

} // namespace SaveSystem
