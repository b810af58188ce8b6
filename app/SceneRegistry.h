// SceneRegistry: the list of scenes the program knows, filled once at start-up.
#pragma once

#include <string>
#include <vector>

struct SceneRegistryEntry {
    int id = 0;             // the SceneState of a built-in scene; 3 for the default world
    std::string name;       // display name
    std::string source;     // "builtin:<key>" or a scene file path
    bool enabled = true;
};

// Replaces the entries with the built-in scenes and the default world.
void RegisterBuiltInScenes(std::vector<SceneRegistryEntry>& registry);
