// PlayerAnimator: which animation and frame the player's sprite shows this frame.
//
// Nine rules pick an animation from the body's state (hurt, landing, swimming, the bow, a swing,
// the air, walking, standing), and two of them — hurt and landing — are one-shots: once begun they
// play their whole cycle even when their trigger ends sooner, and a hurt interrupts a landing. The
// record between frames is four fields; the choice itself is a pure function of the state, the
// strips' frame counts and the timing table, so it is tested without a window.
#pragma once

#include "render/PlayerDrawState.h"

#include <array>

struct PlayerAnimChoice {
    int anim = 0;         // PlayerAnim
    int frame = 0;        // frame of the animation's strip
    int sheetCell = 0;    // the sheet cell drawn when that animation has no strip
    bool oneShot = false; // hurt or land
};

// Frame counts of the ten strips (0 = no strip), by PlayerAnim.
using StripFrameCounts = std::array<int, 10>;

class PlayerAnimator {
public:
    // The rule table alone: the first of the nine rules that applies.
    static PlayerAnimChoice Choose(const PlayerDrawState& player, const StripFrameCounts& strips);

    // The choice after the one-shot record has had its say; advances the one-shot clock by dt.
    PlayerAnimChoice Step(const PlayerDrawState& player, const StripFrameCounts& strips, float dt);

    int OneShotAnim() const { return m_OneShotAnim; }
    float OneShotTime() const { return m_OneShotTime; }

private:
    int m_OneShotAnim = 0;         // the animation being played to its end
    float m_OneShotTime = -1.0f;   // seconds into it; below 0 = none playing
    int m_LastAnim = 0;            // the animation chosen last frame
    bool m_LastWasOneShot = false; // last frame's choice was hurt or land
};
