// ItemIconAtlas: one OpenGL texture per item or material id, for slots, previews and notices.
//
// Until the atlas is initialised every lookup yields 0, and callers draw without an icon (an
// item's colour, or text only).
#pragma once

#include <cstdint>

namespace ItemIconAtlas {

// The GL texture name of the icon of an item or material id; 0 when the atlas is not initialised
// or the id has no icon.
unsigned int GetTexture(std::uint8_t id);

} // namespace ItemIconAtlas
