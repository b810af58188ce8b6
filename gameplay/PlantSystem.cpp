// PlantSystem: planting (farming is still to come, so no seed group exists yet).
#include "gameplay/PlantSystem.h"

int PlantSystem::Plant(std::uint8_t, float, float) { return -1; }
