// PostProcessSystem: the finishing pass over the in-game picture.
//
// While playing, the world is drawn into an off-screen image the size of the window (BeginFrame)
// and then composed onto the screen (EndFrame): a half-size bloom of the bright parts, a luma-only
// sharpen, a colour grade (contrast, saturation, warmth, brightness) and a vignette. The grade
// follows the biome under the player and darkens towards a "cavern" look with depth, easing over
// time (UpdateGrade). Strength scales every effect at once; the visual-effects level sets it.
//
// Nothing here may stop the game from drawing: when the system is off, was never built, or cannot
// get its framebuffers, IsActive is false or BeginFrame leaves the screen bound, and the world is
// drawn straight to the screen. After 120 framebuffer failures in a row it gives up for the run.
//
// The rules (presets, grade target and easing, strength scaling, bloom size) are static functions
// free of GL so they can be checked alone. Built again at each world entry: Initialize releases
// what an earlier call built first. Owns its programs, quad, framebuffers and textures; Shutdown
// releases them while the context lives. Main thread, GL context.
#pragma once

#include "render/PostFxParams.h"

#include <array>
#include <cstdint>

class PostProcessSystem {
public:
    static constexpr int kBiomePresetCount = 13;           // one grade per surface biome
    static constexpr int kFailuresBeforeGivingUp = 120;    // framebuffer failures in a row that switch it off
    static constexpr float kMinimumStrength = 0.001f;      // at or below this the pass is skipped
    static constexpr float kGradeTimeConstant = 0.7f;      // seconds to cover 63 % of a grade change

    // The composite pass's inputs after strength scaling.
    struct CompositeUniforms {
        float bloomStrength;
        float contrast;
        float saturation;
        float warmth;
        float brightness;
        float vignetteStrength;
        float vignetteRadius;
        float sharpenAmount;
    };

    // Test seam: replaces the framebuffer completeness check (true = complete). Null restores the
    // driver's answer. Only tests set it, to reach the failure path on a driver that never fails.
    using FramebufferCheck = bool (*)(unsigned framebuffer);

    PostProcessSystem() = default;
    ~PostProcessSystem() = default;  // the GL objects go in Shutdown, while the context lives
    PostProcessSystem(const PostProcessSystem&) = delete;
    PostProcessSystem& operator=(const PostProcessSystem&) = delete;

    // Builds the three programs and the quad and fills the presets (releasing anything built
    // before); false after logging why.
    bool Initialize();
    // Deletes every GL object that exists and zeroes its name; the system is then inactive.
    void Shutdown();

    // Built, switched on and strong enough to show.
    bool IsActive() const;
    // Redirects drawing into the scene image of a w x h window (rebuilt when the size changed).
    void BeginFrame(int width, int height);
    // Composes the redirected frame onto the screen; the screen is bound again afterwards.
    void EndFrame(int width, int height);
    // Eases the live grade towards the one for this biome (0 .. 12) and depth below the surface.
    void UpdateGrade(float dt, std::uint8_t biome, float depth);
    // The editable preset of a biome; null above 12.
    PostFxParams* GetBiomePreset(std::uint8_t biome);

    // Settings the tuning window and the application change at any time.
    bool IsInitialized() const { return m_Initialized; }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    float GetStrength() const { return m_Strength; }
    void SetStrength(float strength) { m_Strength = strength; }
    int GetBlurIterations() const { return m_BlurIterations; }
    void SetBlurIterations(int iterations) { m_BlurIterations = iterations; }
    PostFxParams& GetDefaultParams() { return m_Default; }
    PostFxParams& GetCavernPreset() { return m_Cavern; }
    const PostFxParams& GetCurrent() const { return m_Current; }
    const PostFxParams& GetTarget() const { return m_Target; }

    bool IsFrameActive() const { return m_FrameActive; }
    int GetFramebufferWidth() const { return m_FramebufferWidth; }
    int GetFramebufferHeight() const { return m_FramebufferHeight; }
    int GetBloomWidth() const { return BloomSide(m_FramebufferWidth); }
    int GetBloomHeight() const { return BloomSide(m_FramebufferHeight); }
    int GetConsecutiveFailures() const { return m_ConsecutiveFailures; }
    unsigned GetSceneFramebuffer() const { return m_SceneFramebuffer; }
    unsigned GetSceneTexture() const { return m_SceneTexture; }
    unsigned GetBloomTextureA() const { return m_BloomTextureA; }
    unsigned GetBloomTextureB() const { return m_BloomTextureB; }

    void SetFramebufferCheckForTests(FramebufferCheck check) { m_FramebufferCheck = check; }

    // The rules, free of GL.
    static bool StrengthShows(float strength) { return strength > kMinimumStrength; }
    // The preset of biome 0 .. 12 (the base set itself above that), and the cavern preset: each
    // the base set with the table's changes.
    static PostFxParams BiomePreset(int biome, const PostFxParams& base = PostFxParams{});
    static PostFxParams CavernPreset(const PostFxParams& base = PostFxParams{});
    // How far the grade has gone to the cavern at this depth: 0 to 60 cells down, 1 from 110.
    static float CavernWeight(float depth);
    // Bloom and sharpen from the global set; the grade and vignette from the biome's set blended
    // towards the cavern's by depth.
    static PostFxParams GradeTarget(const PostFxParams& global, const PostFxParams& biome, const PostFxParams& cavern,
                                    float depth);
    // Moves every value of current towards target by 1 - exp(-dt / 0.7) of the way.
    static void StepGrade(PostFxParams& current, const PostFxParams& target, float dt);
    static CompositeUniforms ScaleByStrength(const PostFxParams& params, float strength);
    // One side of a bloom image: half the window's side, at least 1.
    static int BloomSide(int side);

private:
    void ReleaseFramebuffers();
    bool BuildPrograms();
    void LocateUniforms();
    void FillPresets();
    bool BuildFramebuffers(int width, int height);
    void CountFramebufferFailure(int width, int height);
    void DrawQuad() const;
    void RunBrightPass(int halfWidth, int halfHeight) const;
    void RunBlurPasses(int halfWidth, int halfHeight) const;
    void RunComposite(int width, int height) const;

    bool m_Initialized = false;          // programs and quad built
    bool m_Enabled = true;               // the master switch of the tuning window and ORVANE_POSTFX
    float m_Strength = 1.0f;             // scales every effect; the visual-effects level x 0.5
    int m_BlurIterations = 2;            // horizontal + vertical blur pairs over the bloom
    int m_ConsecutiveFailures = 0;       // framebuffer builds that failed in a row
    bool m_FrameActive = false;          // BeginFrame redirected this frame
    int m_FramebufferWidth = 0;          // size the framebuffers were built for; 0 = none
    int m_FramebufferHeight = 0;
    unsigned m_VertexArray = 0;          // the full-screen quad
    unsigned m_VertexBuffer = 0;         // its six corners
    unsigned m_SceneFramebuffer = 0;     // the world is drawn here, full size
    unsigned m_SceneTexture = 0;         // RGBA8, nearest: pixel-art edges stay crisp
    unsigned m_BloomFramebufferA = 0;    // half size: the bright pass and every vertical blur
    unsigned m_BloomFramebufferB = 0;    // half size: every horizontal blur
    unsigned m_BloomTextureA = 0;        // RGBA8, linear
    unsigned m_BloomTextureB = 0;
    unsigned m_BrightProgram = 0;        // keeps what is above the bloom threshold
    unsigned m_BlurProgram = 0;          // one direction of the separable Gaussian
    unsigned m_CompositeProgram = 0;     // sharpen, bloom, grade and vignette onto the screen

    // Uniform locations, -1 until found.
    int m_BrightSceneLocation = -1;      // u_Scene of the bright pass
    int m_ThresholdLocation = -1;
    int m_KneeLocation = -1;
    int m_BlurTexLocation = -1;          // u_Tex
    int m_DirLocation = -1;
    int m_CompositeSceneLocation = -1;   // u_Scene of the composite
    int m_BloomLocation = -1;
    int m_TexelSizeLocation = -1;
    int m_BloomStrengthLocation = -1;
    int m_ContrastLocation = -1;
    int m_SaturationLocation = -1;
    int m_WarmthLocation = -1;
    int m_BrightnessLocation = -1;
    int m_VignetteStrengthLocation = -1;
    int m_VignetteRadiusLocation = -1;
    int m_SharpenAmountLocation = -1;

    PostFxParams m_Default;              // the global look; its bloom and sharpen always apply
    std::array<PostFxParams, kBiomePresetCount> m_Presets{};  // one grade per biome
    PostFxParams m_Cavern;               // the grade deep underground
    PostFxParams m_Current;              // what is drawn, easing towards m_Target
    PostFxParams m_Target;               // the grade for the player's biome and depth

    FramebufferCheck m_FramebufferCheck = nullptr;  // tests only; null asks the driver
};
