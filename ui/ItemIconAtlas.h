// ItemIconAtlas: one OpenGL texture per item or material id, for slots, previews and notices.
//
// Icons are read once at start-up from "<base>/icons/<id>.png" (id in decimal, 0 to 255, any size,
// decoded to RGBA) and drawn over a whole quad (texture coordinates 0 .. 1). An id without a
// readable file has no icon and callers draw the item's colour instead; until the atlas is
// initialised, and after it is shut down, every lookup yields 0. Free functions over a fixed
// 256-entry table, so slots may ask every frame. Main thread only (GL context).
#pragma once

#include <cstdint>
#include <string>

namespace ItemIconAtlas {

// Loads every icon under baseDir; acts on the first call only (until Shutdown).
void Initialize(const std::string& baseDir);

// Loads the icons of ids first .. last (ascending) from the folder Initialize was given; returns
// how many were loaded. A missing or unreadable file, or one too large for the driver, is skipped.
int LoadIcons(int first, int last);

// The GL texture of an id's icon; 0 when the atlas is not initialised or the id has none.
unsigned int GetTexture(std::uint8_t id);

// Deletes every icon texture and returns to the uninitialised state.
void Shutdown();

} // namespace ItemIconAtlas
