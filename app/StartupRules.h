// StartupRules: the small decisions of start-up, apart from the SDL and OpenGL calls around them.
//
// Which generator a scene's name selects, where the spawn search starts, which file each amulet
// and front-end background comes from and how many frames an amulet picture holds. Pure
// functions, so each rule is tested on its own.
#pragma once

#include "persistence/SceneDescriptor.h"

#include <algorithm>
#include <string>

namespace StartupRules {

inline constexpr int kAmuletCount = 7;  // one per Keeper

// Only the exact name selects the layered test world; any other (also "Basic" or "") the caves.
inline bool UsesBasicGenerator(const std::string& generator) {
    return generator == "basic";
}

// The requested spawn column: the scene's x, or its surface column when x is exactly 0. A
// negative x is a column left of the origin like any other.
inline float RequestedSpawnX(const SceneDescriptor& scene) {
    return scene.spawnX != 0.0f ? scene.spawnX : scene.spawnSurfaceX;
}

// The scene's zoom held within its own limits.
inline float ClampedZoom(const SceneDescriptor& scene) {
    return std::min(scene.cameraMaxZoom, std::max(scene.cameraMinZoom, scene.cameraZoom));
}

// The amulet's strip of frames, and the single picture tried when the strip is missing.
inline std::string AmuletStripPath(int amulet) {
    return "data/textures/amulets/amulet_" + std::to_string(amulet) + "_strip.png";
}
inline std::string AmuletImagePath(int amulet) {
    return "data/textures/amulets/amulet_" + std::to_string(amulet) + ".png";
}

// Frames in an amulet picture: square frames side by side, so width / height of them; one for a
// picture narrower than high and for a picture that did not load.
inline int AmuletFrameCount(unsigned int texture, int width, int height) {
    if (texture == 0 || height <= 0) return 1;
    return std::max(1, width / height);
}

// A front-end screen's background: the one its scene names, else the built-in picture.
inline std::string BackgroundPath(const SceneDescriptor& scene, const char* builtIn) {
    return scene.backgroundTexture.empty() ? std::string(builtIn) : scene.backgroundTexture;
}

} // namespace StartupRules
