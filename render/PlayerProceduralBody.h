// PlayerProceduralBody: the player drawn as 4 x 8 coloured pixels when there is no sprite sheet.
//
// Hair, face and eye, shirt and arms, trousers and boots in the worn pieces' material colours
// (the shirt warming while a tool swings), the legs striding with the walk and the whole body
// mirrored for facing and faded by the blink. Appends to the drawer's rectangle list; no GL.
#pragma once

#include "render/PlayerDrawState.h"
#include "render/PlayerPassContext.h"
#include "render/ColoredRect.h"

#include <vector>

void AppendProceduralPlayerBody(const PlayerDrawState& player, const PlayerPassContext& pass,
                                std::vector<ColoredRect>& rects);
