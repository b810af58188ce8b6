// "bodies.bin": the loose rigid bodies, each as its size, motion and run-length encoded cells.
#include "persistence/SaveSystem.h"

namespace SaveSystem {

bool SaveBodies(const PhysicsBodySystem&, int) { return false; }
bool LoadBodies(PhysicsBodySystem&, World&, int) { return false; }

} // namespace SaveSystem
