// FrameSounds: the two sound cues the frame decides itself.
//
// The crafting window restarts its flash timer when a craft completes; a jump of the timer is the
// cue for "craft_done". At the end of a frame a loss of health is heard as "player_hurt", or as
// "player_death" in the frame the player died.
#pragma once

namespace FrameSounds {

constexpr float kCraftFlashJump = 0.5f;  // seconds the flash timer must rise to count as a new craft

// "craft_done" when the flash timer rose by more than kCraftFlashJump since the last frame, else
// null; lastFlash then takes the timer's value.
inline const char* CraftCompletion(float flashTimer, float& lastFlash) {
    const char* sound = flashTimer > lastFlash + kCraftFlashJump ? "craft_done" : nullptr;
    lastFlash = flashTimer;
    return sound;
}

// The sound for health lost during a frame, or null when none was lost.
inline const char* HealthLoss(int hpBefore, bool deadBefore, int hpNow, bool deadNow) {
    if (hpNow >= hpBefore) return nullptr;
    return (!deadNow || deadBefore) ? "player_hurt" : "player_death";
}

} // namespace FrameSounds
