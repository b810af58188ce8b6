// The player's things: "inventory.json", "drops.json" and the legacy "satchel.json".
#include "persistence/SaveSystem.h"

namespace SaveSystem {

bool SaveInventory(const Inventory&, int) { return false; }
bool LoadInventory(Inventory&, int) { return false; }
bool SaveDrops(const DropSystem&, int) { return false; }
bool LoadDrops(DropSystem&, int) { return false; }
bool SaveSatchel(const std::vector<SatchelItem>&, float, float, bool, int) { return false; }
bool LoadSatchel(std::vector<SatchelItem>&, float&, float&, bool&, int) { return false; }

} // namespace SaveSystem
