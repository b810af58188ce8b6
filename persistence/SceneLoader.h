// SceneLoader: reading and writing scene description files.
//
// Loading reads the whole file into a copy of the descriptor and hands it over only when the file
// was read to its end, so a missing, broken or oversized file leaves the descriptor exactly as it
// was; a key of the wrong type keeps the descriptor's value with a warning. Saving merges the
// descriptor's keys into the file as it is on disk, so every key the game does not know survives;
// the file is written whole to a temporary name and renamed over the old one, so a failed write
// never leaves half a scene behind. Main thread only.
#pragma once

#include "persistence/SceneDescriptor.h"

#include <cstdint>
#include <string>

namespace SceneLoader {

// A scene file is a few kilobytes; anything past this is not one, and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

// Reads the scene file at path into scene. False, with scene unchanged, when the file is missing
// (a warning), too large, does not parse or is not a JSON object (an error each).
bool Load(const std::string& path, SceneDescriptor& scene);

// Writes the descriptor's camera zoom ("camera_zoom") into the scene file at path, keeping its
// other keys (a missing or unreadable file counts as an empty one), indented by 2. False, with an
// error line, when the file cannot be written.
bool Save(const std::string& path, const SceneDescriptor& scene);

} // namespace SceneLoader
