// SaveSystem: the slot readers and writers. Until slots are written, none exists and nothing is
// read or written.
#include "persistence/SaveSystem.h"

namespace SaveSystem {

// Answers false for every slot, so any caller sees each slot as empty.
bool SlotExists(int) { return false; }

// These world readers return false without writing any output, so a restore finds nothing to
// apply.
bool LoadMeta(WorldGenSettings&, float&, float&, int, std::string&, float&) { return false; }
bool LoadWorld(World&, int, std::function<void(int, int)>) { return false; }

// The part readers likewise return false and leave their targets as they were, whatever slot is
// asked for.
bool LoadPlants(PlantSystem&, int) { return false; }
bool LoadBodies(PhysicsBodySystem&, World&, int) { return false; }
bool LoadInventory(Inventory&, int) { return false; }
bool LoadAnimals(AnimalSystem&, int) { return false; }
bool LoadEagle(Eagle&, int) { return false; }
bool LoadExpeditions(ExpeditionSystem&, int) { return false; }
bool LoadSatchel(std::vector<SatchelItem>&, float&, float&, bool&, int) { return false; }
bool LoadDrops(DropSystem&, int) { return false; }
bool LoadAmulets(bool[7], int) { return false; }

// Returns false without writing any file, so every world save reports failure.
bool SaveWorld(World&, const Player&, const WorldGenSettings&, int, const std::string&, float) { return false; }

// Each part writer also returns false, ignoring the state and slot it is given.
bool SavePlants(const PlantSystem&, int) { return false; }
bool SaveBodies(const PhysicsBodySystem&, int) { return false; }
bool SaveInventory(const Inventory&, int) { return false; }
bool SaveAnimals(const AnimalSystem&, int) { return false; }
bool SaveEagle(const Eagle&, int) { return false; }
bool SaveExpeditions(const ExpeditionSystem&, int) { return false; }
bool SaveSatchel(const std::vector<SatchelItem>&, float, float, bool, int) { return false; }
bool SaveDrops(const DropSystem&, int) { return false; }
bool SaveAmulets(const bool[7], int) { return false; }

} // namespace SaveSystem
