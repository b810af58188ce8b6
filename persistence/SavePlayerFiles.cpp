// The player's things: "inventory.json", "drops.json" and the legacy "satchel.json".
//
// Each reader takes the whole file into locals first and applies it only when every value had the
// type and range its field needs, so a half-read file never leaves half a bag. The drops and the
// satchel are emptied before their files are looked at: a slot without them has none.
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/DropSystem.h"
#include "gameplay/Inventory.h"
#include "persistence/SaveSystem.h"
#include "persistence/SlotFile.h"
#include "persistence/SlotValues.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

using json = nlohmann::json;

namespace SaveSystem {

// One inventory or equipment slot as "inventory.json" holds it: {"id", "count", "dur"}.
json InventorySlotToJson(const InventorySlot& slot);

json InventorySlotToJson(const InventorySlot& slot) {
    return json{{"id", slot.item}, {"count", slot.count}, {"dur", static_cast<double>(slot.durability)}};
}

} // namespace SaveSystem

namespace {

InventorySlot InventorySlotFromJson(SlotValues& values, const json& entry) {
    InventorySlot slot;
    slot.item = values.Id(entry, "id", 0);
    slot.count = values.Int(entry, "count", 0);
    slot.durability = values.Float(entry, "dur", -1.0f);
    // A negative stack would be subtracted by every count of the bag; it holds nothing.
    if (slot.count < 0) slot = InventorySlot{};
    return slot;
}

// The first N entries of list into out; slots without an entry keep what out holds.
template <std::size_t N>
void ReadInventorySlots(SlotValues& values, const json& list, std::array<InventorySlot, N>& out) {
    for (std::size_t i = 0; i < N && i < list.size(); ++i) out[i] = InventorySlotFromJson(values, list[i]);
}

// Any saved index lands on a hotbar slot: 12 is 2, -1 is 9, and -13 is 7 rather than negative.
std::int32_t HotbarIndex(std::int32_t saved) {
    return ((saved % Inventory::kHotbarSize) + Inventory::kHotbarSize) % Inventory::kHotbarSize;
}

} // namespace

namespace SaveSystem {

bool SaveInventory(const Inventory& inventory, int slot) {
    json slots = json::array();
    for (const InventorySlot& entry : inventory.slots) slots.push_back(InventorySlotToJson(entry));
    json equipment = json::array();
    for (const InventorySlot& entry : inventory.equipment) equipment.push_back(InventorySlotToJson(entry));
    const json doc{{"slots", std::move(slots)}, {"equipment", std::move(equipment)}, {"active", inventory.activeSlot}};

    if (!SlotFile::WriteJson(slot, "inventory.json", doc)) return false;
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: saved inventory to slot {}.", slot));
    return true;
}

bool LoadInventory(Inventory& inventory, int slot) {
    const std::string path = SlotFile::PathIn(slot, "inventory.json");
    json root;
    std::string message;
    const SlotFile::JsonRead read = SlotFile::ReadJson(path, root, message);
    if (read == SlotFile::JsonRead::Missing) return false;

    SlotValues values;
    std::array<InventorySlot, Inventory::kSlotCount> slots{};
    std::array<InventorySlot, Inventory::kEquipmentCount> equipment{};
    std::int32_t active = 0;
    if (read == SlotFile::JsonRead::Parsed) {
        ReadInventorySlots(values, values.Array(root, "slots"), slots);
        ReadInventorySlots(values, values.Array(root, "equipment"), equipment);
        active = HotbarIndex(values.Int(root, "active", 0));
    }
    if (read == SlotFile::JsonRead::Broken || values.Broken()) {
        Logger::Log(LogLevel::ERROR, LogFormat("SaveSystem: corrupt {} \u2014 inventory left unchanged", path));
        return false;
    }

    inventory.slots = slots;
    inventory.equipment = equipment;
    inventory.activeSlot = active;
    Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: loaded inventory from slot {}.", slot));
    return true;
}

bool SaveDrops(const DropSystem& drops, int slot) {
    json doc = json::array();
    for (const DropRecord& drop : drops.Drops()) {
        if (!drop.active) continue;
        doc.push_back({{"x", static_cast<double>(drop.x)},
                       {"y", static_cast<double>(drop.y)},
                       {"id", drop.item},
                       {"n", drop.count}});
    }
    return SlotFile::WriteJson(slot, "drops.json", doc);
}

bool LoadDrops(DropSystem& drops, int slot) {
    drops.Clear();
    json root;
    if (SlotFile::ReadSlotJson(slot, "drops.json", root) != SlotFile::JsonRead::Parsed) return false;
    if (!root.is_array()) {
        SlotFile::ReportCorrupt(slot, "drops.json");
        return false;
    }

    struct SavedDrop {
        float x, y;
        std::uint8_t item;
        std::int32_t count;
    };
    SlotValues values;
    std::vector<SavedDrop> saved;
    saved.reserve(root.size());
    for (const json& element : root)
        saved.push_back({values.Float(element, "x", 0.0f), values.Float(element, "y", 0.0f), values.Id(element, "id", 0),
                         values.Int(element, "n", 0)});
    if (values.Broken()) {
        SlotFile::ReportCorrupt(slot, "drops.json");
        return false;
    }

    // Every element counts in the line, also those that place nothing (no item, no units).
    for (const SavedDrop& drop : saved) drops.SpawnAt(drop.x, drop.y, drop.item, drop.count);
    if (!saved.empty())
        Logger::Log(LogLevel::INFO, LogFormat("SaveSystem: restored {} ground drops from slot {}.", saved.size(), slot));
    return true;
}

bool SaveSatchel(const std::vector<SatchelItem>& items, float x, float y, bool active, int slot) {
    json list = json::array();
    for (const SatchelItem& item : items) list.push_back({{"id", item.item}, {"count", item.count}});
    const json doc{{"active", active}, {"x", static_cast<double>(x)}, {"y", static_cast<double>(y)}, {"items", std::move(list)}};
    return SlotFile::WriteJson(slot, "satchel.json", doc);
}

bool LoadSatchel(std::vector<SatchelItem>& items, float& x, float& y, bool& active, int slot) {
    items.clear();
    x = 0.0f;
    y = 0.0f;
    active = false;
    json root;
    if (SlotFile::ReadSlotJson(slot, "satchel.json", root) != SlotFile::JsonRead::Parsed) return false;

    SlotValues values;
    const bool waiting = values.Bool(root, "active", false);
    const float savedX = values.Float(root, "x", 0.0f);
    const float savedY = values.Float(root, "y", 0.0f);
    std::vector<SatchelItem> saved;
    for (const json& element : values.Array(root, "items"))
        saved.push_back({values.Id(element, "id", 0), values.Int(element, "count", 0)});
    if (values.Broken()) {
        SlotFile::ReportCorrupt(slot, "satchel.json");
        return false;
    }

    items = std::move(saved);
    x = savedX;
    y = savedY;
    active = waiting;
    return true;
}

} // namespace SaveSystem
