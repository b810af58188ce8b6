// ItemIconAtlas: the icon textures by id.
#include "ui/ItemIconAtlas.h"

#include <array>

namespace {

bool s_Initialised = false;               // set once the icons have been looked for
std::array<unsigned int, 256> s_Textures{};  // GL texture name per id; 0 = no icon

} // namespace

namespace ItemIconAtlas {

unsigned int GetTexture(std::uint8_t id) {
    return s_Initialised ? s_Textures[id] : 0u;
}

} // namespace ItemIconAtlas
