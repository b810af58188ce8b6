// SpriteManager: placed sprites (drawing still to come).
#include "render/SpriteManager.h"

void SpriteManager::Render(const Camera&, const Window&) {}
