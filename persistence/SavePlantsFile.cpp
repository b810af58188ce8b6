// "plants.json": every planted plant with its growth state and its body cells.
#include "persistence/SaveSystem.h"

namespace SaveSystem {

bool SavePlants(const PlantSystem&, int) { return false; }
bool LoadPlants(PlantSystem&, int) { return false; }

} // namespace SaveSystem
