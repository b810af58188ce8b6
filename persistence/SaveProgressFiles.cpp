// Companions and progress: "animals.json", "eagle.json", "expeditions.json" and "amulets.json".
#include "persistence/SaveSystem.h"

namespace SaveSystem {

bool SaveAnimals(const AnimalSystem&, int) { return false; }
bool LoadAnimals(AnimalSystem&, int) { return false; }
bool SaveEagle(const Eagle&, int) { return false; }
bool LoadEagle(Eagle&, int) { return false; }
bool SaveExpeditions(const ExpeditionSystem&, int) { return false; }
bool LoadExpeditions(ExpeditionSystem&, int) { return false; }
bool SaveAmulets(const bool[7], int) { return false; }
bool LoadAmulets(bool[7], int) { return false; }

} // namespace SaveSystem
