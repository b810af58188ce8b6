// SceneLoader: reading and writing scene description files.
//
// Saving merges the descriptor's keys into the file as it is on disk, so every key the game does
// not know survives; the file is written whole to a temporary name and renamed over the old one,
// so a failed write never leaves half a scene behind. Main thread only.
#pragma once

#include "persistence/SceneDescriptor.h"

#include <string>

namespace SceneLoader {

// Writes the descriptor's camera zoom ("camera_zoom") into the scene file at path, keeping its
// other keys (a missing or unreadable file counts as an empty one), indented by 2. False, with an
// error line, when the file cannot be written.
bool Save(const std::string& path, const SceneDescriptor& scene);

} // namespace SceneLoader
