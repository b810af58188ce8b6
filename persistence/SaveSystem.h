// SaveSystem: the numbered save slots (0 to 2, and 3 for the autosave) and the files in each.
//
// A slot is a folder under the per-user preference path holding one file per part of the game;
// each part has one writer and one reader, free functions without state. Every file is written
// atomically, so a slot file is always an old or a new version, whole. Readers never trust a file:
// a missing one returns false, a broken one (malformed, truncated, wrong types, sizes that do not
// add up) returns false with an ERROR line and applies nothing of itself. Main thread only.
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

// --- Slots -------------------------------------------------------------------------------------

// The slot's folder under the per-user preference path ("saves/" without one), no trailing slash.
std::string GetSlotDirectory(int slot);
// The slot folder under a given base; a separator is added when the base lacks one.
std::string SlotDirectoryUnder(const std::string& base, int slot);
std::string GetWorldJsonPath(const std::string& slotDirectory);
std::string GetBodiesPath(const std::string& slotDirectory);
// "<slot>/chunks/<cx>_<cy>.bin", coordinates in signed decimal.
std::string GetChunkPatchPath(const std::string& slotDirectory, int cx, int cy);

// A world has been saved in the slot (its "world.json" exists).
bool SlotExists(int slot);
// The slot's world name and play time; false (outputs untouched) when "world.json" cannot be read
// or is not a world file.
bool ReadSlotSummary(int slot, std::string& worldName, float& playTime);
// Removes the slot folder and everything in it; true also when there was none.
bool DeleteSlot(int slot);

// --- World: world.json, chunk patches, exploration map -----------------------------------------

// The slot's world settings, player position, world name and play time. The name and play time
// outputs may be null. False, with nothing written, when "world.json" is missing or broken.
bool LoadMeta(WorldGenSettings& settings, float& x, float& y, int slot, std::string* worldName, float* playTime);
// The slot's explored cells and chunk patches; progress (may be empty) is called per patch with
// (applied so far, patch files found). The slot's generator must already be in place.
bool LoadWorld(World& world, int slot, const std::function<void(int done, int total)>& progress);
// "world.json", every modified chunk as a patch and the explored cells; false when any of them
// could not be written. Patches of chunks not written by this save are removed from the slot.
bool SaveWorld(World& world, const Player& player, const WorldGenSettings& settings, int slot, const std::string& worldName,
               float playTime);

// --- The other parts of a game, in the order a complete save writes them -----------------------

bool SavePlants(const PlantSystem& plants, int slot);
bool SaveBodies(const PhysicsBodySystem& bodies, int slot);
bool SaveInventory(const Inventory& inventory, int slot);
bool SaveAnimals(const AnimalSystem& animals, int slot);
bool SaveEagle(const Eagle& eagle, int slot);
bool SaveExpeditions(const ExpeditionSystem& expeditions, int slot);
bool SaveSatchel(const std::vector<SatchelItem>& items, float x, float y, bool active, int slot);
bool SaveDrops(const DropSystem& drops, int slot);
bool SaveAmulets(const bool claimed[7], int slot);

// --- Their readers, in the order a restore runs them (after LoadMeta and LoadWorld) ------------

bool LoadPlants(PlantSystem& plants, int slot);
bool LoadBodies(PhysicsBodySystem& bodies, World& world, int slot);
bool LoadInventory(Inventory& inventory, int slot);
bool LoadAnimals(AnimalSystem& animals, int slot);
bool LoadEagle(Eagle& eagle, int slot);
bool LoadExpeditions(ExpeditionSystem& expeditions, int slot);
bool LoadSatchel(std::vector<SatchelItem>& items, float& x, float& y, bool& active, int slot);
bool LoadDrops(DropSystem& drops, int slot);
bool LoadAmulets(bool claimed[7], int slot);

} // namespace SaveSystem
