// SaveSystem: the numbered save slots (0 to 2, and 3 for the autosave) and the files in each.
//
// The readers fill their target from a slot and leave it untouched when the slot's file is
// missing or broken; the writers write one part of the game into a slot. Saving and restoring are
// not in this build yet: every call reports false and touches no file, so world entry starts a
// fresh world and a save is reported as failed rather than claimed. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AnimalSystem;
class DropSystem;
class Eagle;
class ExpeditionSystem;
class Inventory;
class PhysicsBodySystem;
class Player;
class PlantSystem;
class World;
struct WorldGenSettings;

// One stack of the legacy satchel.
struct SatchelItem {
    std::uint8_t item = 0;   // ItemId
    std::int32_t count = 0;
};

namespace SaveSystem {

constexpr int kSlotCount = 4;
constexpr int kAutosaveSlot = 3;

// A world has been saved in the slot.
bool SlotExists(int slot);

// The slot's world settings, player position, world name and play time.
bool LoadMeta(WorldGenSettings& settings, float& x, float& y, int slot, std::string& worldName, float& playTime);
// The slot's explored cells and chunk patches; progress (may be empty) is called per patch.
bool LoadWorld(World& world, int slot, std::function<void(int done, int total)> progress);

bool LoadPlants(PlantSystem& plants, int slot);
bool LoadBodies(PhysicsBodySystem& bodies, World& world, int slot);
bool LoadInventory(Inventory& inventory, int slot);
bool LoadAnimals(AnimalSystem& animals, int slot);
bool LoadEagle(Eagle& eagle, int slot);
bool LoadExpeditions(ExpeditionSystem& expeditions, int slot);
bool LoadSatchel(std::vector<SatchelItem>& items, float& x, float& y, bool& active, int slot);
bool LoadDrops(DropSystem& drops, int slot);
bool LoadAmulets(bool claimed[7], int slot);

// Every modified chunk as a patch, the explored cells and the world file; false when the world
// file cannot be written.
bool SaveWorld(World& world, const Player& player, const WorldGenSettings& settings, int slot, const std::string& worldName,
               float playTime);

bool SavePlants(const PlantSystem& plants, int slot);
bool SaveBodies(const PhysicsBodySystem& bodies, int slot);
bool SaveInventory(const Inventory& inventory, int slot);
bool SaveAnimals(const AnimalSystem& animals, int slot);
bool SaveEagle(const Eagle& eagle, int slot);
bool SaveExpeditions(const ExpeditionSystem& expeditions, int slot);
bool SaveSatchel(const std::vector<SatchelItem>& items, float x, float y, bool active, int slot);
bool SaveDrops(const DropSystem& drops, int slot);
bool SaveAmulets(const bool claimed[7], int slot);

} // namespace SaveSystem
