// PlayerVehicleOverlays: the glider canopy, rocket sled, jetpack and boarded rocket around the body.
//
// Flat rectangles appended to the player drawer's list (no jitter, no pixel pen: the facing is
// written out in the positions). Each piece shows its wear by a gauge colour from worn red to
// fresh, and the sled, jetpack and rocket show their thrust by a flickering flame. No GL.
#pragma once

#include "render/PlayerDrawState.h"
#include "render/PlayerPassContext.h"
#include "render/ColoredRect.h"

#include <vector>

namespace PlayerVehicleOverlays {

// Drawn before the body.
void AppendGlider(const PlayerDrawState& player, const PlayerPassContext& pass, std::vector<ColoredRect>& rects);
// Drawn after the body, in this order.
void AppendSled(const PlayerDrawState& player, const PlayerPassContext& pass, std::vector<ColoredRect>& rects);
void AppendJetpack(const PlayerDrawState& player, const PlayerPassContext& pass, std::vector<ColoredRect>& rects);
void AppendRocket(const PlayerDrawState& player, const PlayerPassContext& pass, std::vector<ColoredRect>& rects);

} // namespace PlayerVehicleOverlays
