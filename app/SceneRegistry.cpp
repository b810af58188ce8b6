// SceneRegistry: the known scenes.
#include "app/SceneRegistry.h"

// Clearing first means a second call leaves the same four entries, not duplicates; ids 0 .. 3 line
// up with SceneState.
void RegisterBuiltInScenes(std::vector<SceneRegistryEntry>& registry) {
    registry.clear();
    registry.push_back({0, "Splash Screen", "builtin:splash", true});
    registry.push_back({1, "Main Menu", "builtin:mainmenu", true});
    registry.push_back({2, "Loading", "builtin:loading", true});
    registry.push_back({3, "Default Cave World", "data/scenes/default.scene.json", true});
}
