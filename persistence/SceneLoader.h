// SceneLoader: reading and writing scene description files.
//
// Loading reads the whole file into a copy of the descriptor and hands it over only when the file
// was read to its end, so a missing, broken or oversized file leaves the descriptor exactly as it
// was; so does a key of the wrong type, which makes the whole file unusable. Saving merges the
// descriptor's keys into the file as it is on disk, so every key the game does not know survives;
// an unreadable file is first copied to "<path>.bak". The file is written atomically, so a failed
// write never leaves half a scene behind. Nothing here throws. Main thread only.
#pragma once

#include "persistence/SceneDescriptor.h"

#include <cstdint>
#include <string>

namespace SceneLoader {

// A scene file is a few kilobytes; anything past this is not one, and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

// Reads the scene file at path into scene. False, with scene unchanged, when the file is missing
// (a warning), too large, does not parse, is not a JSON object or holds a value of the wrong type
// (an error each).
bool Load(const std::string& path, SceneDescriptor& scene);

// Merges the descriptor into the scene file at path (a front-end scene only its name, type,
// background and elements), keeping every other key; a missing or unreadable file counts as an
// empty one. Keys sorted, indented by 2. False, with an error line, when it cannot be written.
bool Save(const std::string& path, const SceneDescriptor& scene);

} // namespace SceneLoader
