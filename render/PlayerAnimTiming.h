// PlayerAnimTiming: how fast each of the player's ten animations plays.
//
// Each animation has either a frame rate or a whole-cycle duration, and optionally a hold list that
// keeps some frames on screen longer (in "hold units": one unit lasts 1/fps seconds, or the cycle's
// share of the duration). Built-in defaults, overwritten entry by entry from "data/player_anim.json"
// at start-up. Free functions over one file-level table; main thread only.
#pragma once

#include <vector>

// The animation index; the names ("idle", "walk", ...) are also the JSON keys.
enum PlayerAnim : int {
    kAnimIdle = 0,
    kAnimWalk = 1,
    kAnimJump = 2,
    kAnimFall = 3,
    kAnimSwing = 4,
    kAnimBow = 5,
    kAnimHurt = 6,
    kAnimSwim = 7,
    kAnimLand = 8,
    kAnimCrouch = 9,
};
constexpr int kPlayerAnimCount = 10;

struct AnimTiming {
    float fps = 0.0f;          // hold units per second; 0 = not set
    float duration = 0.0f;     // seconds per cycle; 0 = not set (at most one of the two is set)
    std::vector<int> holds;    // units per frame; used only when as long as the strip
};

namespace PlayerAnimTiming {

// A hold beyond this many units is refused: no animation frame stays for minutes, and the sums of
// a hold list stay far from overflowing.
constexpr int kMaxHold = 1000;

// The JSON key of an animation ("idle" .. "crouch").
const char* AnimName(int anim);

// Overwrites the table from the file, entry by entry; every failure is a WARN and keeps what was
// there. Never fails to the caller.
void Load(const char* path);

// Puts the built-in defaults back (for tests and before a reload).
void ResetToDefaults();

// The entry of an animation (index 0 .. 9, trusted).
const AnimTiming& Get(int anim);

int CycleUnits(int anim, int frameCount);
float CycleDuration(int anim, int frameCount);
// The frame (0 .. frameCount - 1) shown t seconds into the animation.
int FrameIndex(int anim, float t, int frameCount, bool loop);

} // namespace PlayerAnimTiming
