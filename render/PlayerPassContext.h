// PlayerPassContext: the values of one player-drawing pass that every part of it shares.
//
// The blink, the walking arm swing and bob, the idle breathing and the body's top-left corner
// are computed once from the draw state; the body, the gear overlays and the held item all read
// them, so the parts move together.
#pragma once

#include "render/PlayerDrawState.h"

#include <cmath>

struct PlayerPassContext {
    float alpha = 1.0f;      // 0.25 in the dark half of the invulnerability blink, else 1
    float armSwing = 0.0f;   // walking: the legs' stride, -1.3 .. 1.3 columns
    float bob = 0.0f;        // walking: lifts the body up to a cell per step
    float breathe = 0.0f;    // standing: a slow rise and fall
    float x0 = 0.0f;         // left edge of the 4 x 8 body
    float y0 = 0.0f;         // top of the body with bob and breathing
    float s = 1.0f;          // +1 facing right (or straight on), -1 facing left
};

inline PlayerPassContext MakePlayerPassContext(const PlayerDrawState& p) {
    PlayerPassContext c;
    if (p.invulnerable > 0.0f && std::sin(p.invulnerable * 50.0f) <= 0.0f) c.alpha = 0.25f;
    if (p.walking) {
        const float stride = std::sin(9.0f * p.walkPhase);
        c.armSwing = stride * 1.3f;
        c.bob = -std::fabs(stride);
    } else {
        c.breathe = std::sin(p.idleTime * 1.8f) * 0.7f;
    }
    c.x0 = p.x - 2.0f;
    c.y0 = p.y + c.breathe + c.bob;
    c.s = p.facing >= 0 ? 1.0f : -1.0f;
    return c;
}
