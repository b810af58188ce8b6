// PostFxParams: one complete look of the post-processing pass.
//
// Ten numbers, always in this order: bloom (threshold, knee, strength), sharpen, then the colour
// grade (contrast, saturation, warmth, brightness) and the vignette. The values written here are
// the game's default look; every biome preset, the cavern preset and the live grade start from it.
#pragma once

struct PostFxParams {
    float bloomThreshold = 0.698f;   // luma above which a pixel starts to glow
    float bloomKnee = 1.0f;          // soft start of the glow, as a fraction of the threshold
    float bloomStrength = 1.548f;    // how much of the blurred glow is added back
    float sharpenAmount = 0.154f;    // luma-only unsharp amount; 0 turns the sharpen off
    float contrast = 1.0f;           // around mid grey; 1 leaves the picture alone
    float saturation = 1.0f;         // 0 grey, 1 unchanged, above 1 more vivid
    float warmth = 0.0f;             // added to red (and a third of it to green), taken from blue
    float brightness = 0.0f;         // added to every channel
    float vignetteStrength = 0.12f;  // how dark the corners get
    float vignetteRadius = 0.6f;     // where the darkening starts: 0 centre, 1 corner
};

// The ten fields in their order, for code that treats them all alike (blending, stepping).
inline constexpr float PostFxParams::*kPostFxFields[10] = {
    &PostFxParams::bloomThreshold, &PostFxParams::bloomKnee,  &PostFxParams::bloomStrength,
    &PostFxParams::sharpenAmount,  &PostFxParams::contrast,   &PostFxParams::saturation,
    &PostFxParams::warmth,         &PostFxParams::brightness, &PostFxParams::vignetteStrength,
    &PostFxParams::vignetteRadius,
};
