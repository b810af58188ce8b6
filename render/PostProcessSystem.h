// PostProcessSystem: bloom, sharpening and the colour grade over the finished world picture.
//
// The world pass renders into the scene framebuffer between BeginFrame and EndFrame; the grade
// eases towards the preset of the biome the player is in, blended with the cavern preset by depth.
// The framebuffers, passes and preset values come with the effect itself: until then the frame
// calls do nothing and the system never reports itself active. Main thread only.
#pragma once

#include <array>

struct PostFxParams {
    float bloomThreshold = 0.0f;
    float knee = 0.0f;
    float bloomStrength = 0.0f;
    float sharpen = 0.0f;
    float contrast = 0.0f;
    float saturation = 0.0f;
    float warmth = 0.0f;
    float brightness = 0.0f;
    float vignetteStrength = 0.0f;
    float vignetteRadius = 0.0f;
};

class PostProcessSystem {
public:
    static constexpr int kBiomePresetCount = 13;

    // Binds the scene framebuffer for the world pass.
    void BeginFrame(int width, int height);
    // Bright pass, blur and composite to the screen.
    void EndFrame(int width, int height);
    // The preset of biome 0 .. 12; null for any other index.
    PostFxParams* GetBiomePreset(int biome);
    // Enabled, initialized and strength above 0.001.
    bool IsActive() const;
    // Eases the current grade towards the biome's preset blended with the cavern preset by depth.
    void UpdateGrade(float dt, int biome, float depthBelowSurface);

    bool m_Initialized = false;                               // the passes were built
    bool m_Enabled = true;                                    // the developer master switch
    float m_Strength = 1.0f;                                  // 0 .. 1, set by the Visual FX level
    int m_BlurIterations = 0;                                 // blur passes per frame
    PostFxParams m_Defaults;                                  // the grade outside any preset
    std::array<PostFxParams, kBiomePresetCount> m_BiomePresets{};
    PostFxParams m_CavernPreset;                              // blended in with depth
    PostFxParams m_Current;                                   // the grade this frame
};
