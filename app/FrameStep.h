// FrameStep: the rule that turns the measured time between frames into the step the game advances.
#pragma once

namespace FrameStep {

constexpr float kMaxStep = 0.033f;         // seconds; after a stall time is lost, not caught up
constexpr float kHitStopScale = 0.06f;     // the world crawls while a hit-stop freeze runs

// The measured step clamped to kMaxStep, slowed by kHitStopScale while a hit-stop is active.
inline float Compute(float measured, bool hitStopActive) {
    float step = measured > kMaxStep ? kMaxStep : measured;
    if (hitStopActive) step *= kHitStopScale;
    return step;
}

} // namespace FrameStep
