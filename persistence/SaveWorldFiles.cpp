// The world of a slot: "world.json", one patch per modified chunk and the explored-cells map.
#include "persistence/SaveSystem.h"

namespace SaveSystem {

bool LoadMeta(WorldGenSettings&, float&, float&, int, std::string*, float*) { return false; }
bool LoadWorld(World&, int, const std::function<void(int, int)>&) { return false; }
bool SaveWorld(World&, const Player&, const WorldGenSettings&, int, const std::string&, float) { return false; }

} // namespace SaveSystem
