// PostProcessSystem rules without GL: the presets, the grade target for a biome and depth, the
// easing of the live grade, the strength scaling of the composite's inputs, the bloom size and
// when the pass runs at all.
#include "render/PostProcessSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Names one float member of PostFxParams by member pointer together with the value a preset should
// give it, so a case can point at any field and ExpectOnlyChanged can read it from both sets
// through that pointer.
struct Change {
    float PostFxParams::*field;
    float value;
};

// An empty change list means the biome's preset should equal the base set in every field.
struct PresetCase {
    int biome;
    std::vector<Change> changes;
};

using P = PostFxParams;

// Every value of a that is not listed equals the same value of b.
void ExpectOnlyChanged(const PostFxParams& a, const PostFxParams& b, const std::vector<Change>& changes, int label) {
    // kPostFxFields comes from the header as the member pointers of the parameter set, so this
    // loop visits every field without naming them; an unlisted field must match b within
    // EXPECT_FLOAT_EQ's four-ULP tolerance.
    for (float PostFxParams::*field : kPostFxFields) {
        bool listed = false;
        // A plain scan is enough: no case lists more than five changes.
        for (const Change& change : changes) listed = listed || change.field == field;
        if (!listed) {
            EXPECT_FLOAT_EQ(a.*field, b.*field) << "case " << label;
        }
    }
    // Listed fields are checked only against their own expected values, never against b, so a
    // change may even repeat the base value.
    for (const Change& change : changes) EXPECT_FLOAT_EQ(a.*change.field, change.value) << "case " << label;
}

} // namespace

TEST(PostProcessSystemTest, DefaultSetIsTheGamesLook) {
    const PostFxParams d;
    // The values line up with kPostFxFields by index, so reordering that array breaks this test.
    // Index 2 and 3 agree with the strength test below, where 1.548 halves to 0.774 and 0.154
    // halves to 0.077.
    const float expected[10] = {0.698f, 1.0f, 1.548f, 0.154f, 1.0f, 1.0f, 0.0f, 0.0f, 0.12f, 0.6f};
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(d.*kPostFxFields[i], expected[i]) << i;
}

TEST(PostProcessSystemTest, EachBiomePresetChangesOnlyItsOwnValues) {
    const std::vector<PresetCase> cases = {
        {0, {{&P::saturation, 1.08f}, {&P::warmth, 0.01f}}},
        {1, {{&P::contrast, 1.05f}, {&P::warmth, 0.03f}}},
        {2, {{&P::saturation, 0.94f}, {&P::warmth, -0.03f}}},
        {3, {{&P::contrast, 1.04f}, {&P::saturation, 0.92f}}},
        {4, {{&P::contrast, 1.06f}, {&P::vignetteStrength, 0.22f}}},
        {5, {{&P::saturation, 1.12f}}},
        {6, {{&P::saturation, 1.06f}, {&P::brightness, 0.01f}}},
        {7, {{&P::contrast, 1.06f}, {&P::warmth, -0.015f}}},
        {8, {{&P::saturation, 1.12f}, {&P::warmth, 0.01f}}},
        {9, {{&P::contrast, 1.08f}, {&P::warmth, 0.04f}, {&P::vignetteStrength, 0.2f}}},
        {10, {{&P::saturation, 1.1f}, {&P::warmth, -0.01f}}},
        {11, {{&P::saturation, 1.1f}, {&P::warmth, -0.01f}}},
        {12, {{&P::saturation, 1.1f}, {&P::warmth, 0.015f}}},
        // Past the table: the default set.
        {13, {}},
        {-1, {}},
    };
    // Biomes 13 and -1 expect no changes, so the static lookup falls back to the base set outside
    // 0 .. 12. The biome number doubles as the failure label.
    for (const PresetCase& c : cases) ExpectOnlyChanged(PostProcessSystem::BiomePreset(c.biome), PostFxParams{}, c.changes, c.biome);
    // Label 100 only keeps cavern failures apart from the biome labels.
    ExpectOnlyChanged(PostProcessSystem::CavernPreset(), PostFxParams{},
                      {{&P::contrast, 1.07f},
                       {&P::saturation, 0.92f},
                       {&P::warmth, -0.01f},
                       {&P::vignetteStrength, 0.28f},
                       {&P::vignetteRadius, 0.5f}},
                      100);
}

TEST(PostProcessSystemTest, PresetsAreTheirChangesOnTopOfTheBaseSet) {
    PostFxParams base;
    base.bloomStrength = 0.5f;
    base.vignetteRadius = 0.7f;
    // The second argument is the set the overrides land on. Biome 9 replaces contrast with 1.08,
    // while bloomStrength and vignetteRadius, which it does not override, keep the base's 0.5 and
    // 0.7.
    const PostFxParams volcanic = PostProcessSystem::BiomePreset(9, base);
    EXPECT_FLOAT_EQ(volcanic.bloomStrength, 0.5f);
    EXPECT_FLOAT_EQ(volcanic.vignetteRadius, 0.7f);
    EXPECT_FLOAT_EQ(volcanic.contrast, 1.08f);
    // The cavern overrides the radius, so the base's 0.7 becomes 0.5, yet the untouched
    // bloomStrength still comes through from the base.
    EXPECT_FLOAT_EQ(PostProcessSystem::CavernPreset(base).vignetteRadius, 0.5f);
    EXPECT_FLOAT_EQ(PostProcessSystem::CavernPreset(base).bloomStrength, 0.5f);
}

TEST(PostProcessSystemTest, BiomePresetLookupStopsAtTwelve) {
    // A default-constructed system that was never initialized already answers preset lookups.
    PostProcessSystem system;
    EXPECT_NE(system.GetBiomePreset(0), nullptr);
    EXPECT_NE(system.GetBiomePreset(12), nullptr);
    // Unlike the static BiomePreset, which falls back to the base set, the member lookup returns
    // null past index 12.
    EXPECT_EQ(system.GetBiomePreset(13), nullptr);
    EXPECT_EQ(system.GetBiomePreset(255), nullptr);
    // The tuning window edits the preset in place.
    EXPECT_NE(system.GetBiomePreset(0), system.GetBiomePreset(1));
}

TEST(PostProcessSystemTest, GradeTargetTurnsToTheCavernBetween60And110CellsDown) {
    const PostFxParams forest = PostProcessSystem::BiomePreset(0);
    const PostFxParams cavern = PostProcessSystem::CavernPreset();
    struct Case {
        float depth;
        float cavernWeight;
        float saturation;
    };
    // The weight is a smoothstep over depths 60 .. 110, clamped outside. At 72.5, t = 12.5 / 50 =
    // 0.25 and 0.25² × (3 − 0.5) = 0.15625. Saturation is then 1.08 + (0.92 − 1.08) × 0.15625 =
    // 1.055.
    const Case cases[] = {
        {-500.0f, 0.0f, 1.08f}, {0.0f, 0.0f, 1.08f},  {60.0f, 0.0f, 1.08f},    {85.0f, 0.5f, 1.0f},
        {110.0f, 1.0f, 0.92f},  {400.0f, 1.0f, 0.92f}, {72.5f, 0.15625f, 1.055f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PostProcessSystem::CavernWeight(c.depth), c.cavernWeight, 1e-6f) << c.depth;
        const PostFxParams target = PostProcessSystem::GradeTarget(PostFxParams{}, forest, cavern, c.depth);
        EXPECT_NEAR(target.saturation, c.saturation, 1e-5f) << c.depth;
    }
    // Halfway, every graded value sits midway between the forest's and the cavern's.
    const PostFxParams half = PostProcessSystem::GradeTarget(PostFxParams{}, forest, cavern, 85.0f);
    // Midway between forest and cavern: contrast (1.0 + 1.07) / 2, warmth (0.01 − 0.01) / 2,
    // vignette strength (0.12 + 0.28) / 2, radius (0.6 + 0.5) / 2.
    EXPECT_NEAR(half.contrast, 1.035f, 1e-5f);
    EXPECT_NEAR(half.warmth, 0.0f, 1e-5f);
    EXPECT_NEAR(half.vignetteStrength, 0.2f, 1e-5f);
    EXPECT_NEAR(half.vignetteRadius, 0.55f, 1e-5f);
}

TEST(PostProcessSystemTest, BloomAndSharpenComeFromTheGlobalSetWhateverTheBiome) {
    PostFxParams global;
    global.bloomThreshold = 0.5f;
    global.bloomKnee = 0.3f;
    global.bloomStrength = 2.0f;
    global.sharpenAmount = 0.4f;
    PostFxParams biome = PostProcessSystem::BiomePreset(9);
    // At every depth the target takes bloom and sharpen from the global set, overwriting whatever
    // the biome set holds.
    biome.bloomThreshold = 0.9f;  // a preset's own bloom values are never used
    biome.sharpenAmount = 0.0f;
    for (const float depth : {0.0f, 85.0f, 300.0f}) {
        const PostFxParams target = PostProcessSystem::GradeTarget(global, biome, PostProcessSystem::CavernPreset(), depth);
        EXPECT_FLOAT_EQ(target.bloomThreshold, 0.5f);
        EXPECT_FLOAT_EQ(target.bloomKnee, 0.3f);
        EXPECT_FLOAT_EQ(target.bloomStrength, 2.0f);
        EXPECT_FLOAT_EQ(target.sharpenAmount, 0.4f);
    }
    // The biome's own grade at the surface.
    const PostFxParams surface = PostProcessSystem::GradeTarget(global, biome, PostProcessSystem::CavernPreset(), 0.0f);
    // At depth 0 the cavern weight is 0, so biome 9's own values come through unchanged.
    EXPECT_FLOAT_EQ(surface.contrast, 1.08f);
    EXPECT_FLOAT_EQ(surface.warmth, 0.04f);
    EXPECT_FLOAT_EQ(surface.vignetteStrength, 0.2f);
}

TEST(PostProcessSystemTest, GradeCoversSixtyThreePercentOfAChangeIn0Point7Seconds) {
    const PostFxParams from = PostProcessSystem::BiomePreset(2);  // tundra, saturation 0.94
    const PostFxParams to = PostProcessSystem::BiomePreset(5);    // rainforest, saturation 1.12
    // The easing keeps a share exp(−dt / 0.7) of the remaining gap. Forty-two steps of 0.7 / 42
    // multiply to exp(−1), the same as one step of 0.7. The 1e-4 tolerance absorbs the float error
    // that builds up over the loop.
    const float expected = 1.0f - std::exp(-1.0f);                // 0.632
    // In one step of 0.7 s, or in 42 frames of 1/60 s: the easing does not depend on the frame rate.
    for (const int frames : {1, 42}) {
        PostFxParams current = from;
        for (int i = 0; i < frames; ++i) PostProcessSystem::StepGrade(current, to, 0.7f / static_cast<float>(frames));
        EXPECT_NEAR((current.saturation - from.saturation) / (to.saturation - from.saturation), expected, 1e-4f) << frames;
        // Every value eases alike, the bloom ones included.
        EXPECT_NEAR((current.warmth - from.warmth) / (to.warmth - from.warmth), expected, 1e-4f) << frames;
    }
    PostFxParams still = from;
    // A zero step leaves the grade unchanged. A 60-second step leaves exp(−60 / 0.7) of the gap,
    // which is below float precision, so the value lands on the target.
    PostProcessSystem::StepGrade(still, to, 0.0f);
    EXPECT_FLOAT_EQ(still.saturation, from.saturation);
    PostFxParams settled = from;
    PostProcessSystem::StepGrade(settled, to, 60.0f);
    EXPECT_FLOAT_EQ(settled.saturation, to.saturation);
}

TEST(PostProcessSystemTest, StrengthScalesEveryAmountButNotTheVignetteRadius) {
    PostFxParams p;
    p.contrast = 1.08f;
    p.saturation = 0.9f;
    p.warmth = 0.04f;
    p.brightness = 0.02f;
    p.vignetteStrength = 0.3f;
    p.vignetteRadius = 0.45f;
    // Each amount moves toward its neutral value by the strength. Contrast is 1 + (1.08 − 1) × 0.5
    // = 1.04, and warmth is 0.04 × 0.5. Bloom and sharpen come from p's defaults, 1.548 and 0.154,
    // halved. The vignette radius passes through unscaled.
    const PostProcessSystem::CompositeUniforms half = PostProcessSystem::ScaleByStrength(p, 0.5f);
    EXPECT_NEAR(half.contrast, 1.04f, 1e-6f);
    EXPECT_NEAR(half.saturation, 0.95f, 1e-6f);
    EXPECT_NEAR(half.warmth, 0.02f, 1e-6f);
    EXPECT_NEAR(half.brightness, 0.01f, 1e-6f);
    EXPECT_NEAR(half.vignetteStrength, 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(half.vignetteRadius, 0.45f);
    EXPECT_NEAR(half.bloomStrength, 0.774f, 1e-6f);
    EXPECT_NEAR(half.sharpenAmount, 0.077f, 1e-6f);
    // Off: a neutral grade, no bloom, no sharpen.
    const PostProcessSystem::CompositeUniforms none = PostProcessSystem::ScaleByStrength(p, 0.0f);
    EXPECT_FLOAT_EQ(none.contrast, 1.0f);
    EXPECT_FLOAT_EQ(none.saturation, 1.0f);
    EXPECT_FLOAT_EQ(none.bloomStrength, 0.0f);
    EXPECT_FLOAT_EQ(none.sharpenAmount, 0.0f);
    EXPECT_FLOAT_EQ(none.vignetteRadius, 0.45f);
}

TEST(PostProcessSystemTest, PassRunsOnlyAboveAThousandthOfStrength) {
    struct Case {
        float strength;
        bool shows;
    };
    // The test is strictly above 0.001: 0.001 itself does not show, and neither does a negative
    // strength.
    for (const Case c : {Case{0.0f, false}, Case{0.0005f, false}, Case{0.001f, false}, Case{0.0011f, true},
                         Case{0.5f, true}, Case{1.0f, true}, Case{-1.0f, false}}) {
        EXPECT_EQ(PostProcessSystem::StrengthShows(c.strength), c.shows) << c.strength;
    }
    // Never built: inactive whatever the settings, and the grade stays where it is.
    PostProcessSystem system;
    EXPECT_FALSE(system.IsActive());
    system.UpdateGrade(10.0f, 3, 0.0f);
    EXPECT_FLOAT_EQ(system.GetCurrent().saturation, 1.0f);
}

TEST(PostProcessSystemTest, BloomImagesAreHalfTheWindowAndNeverEmpty) {
    struct Case {
        int side;
        int bloom;
    };
    // The bloom side is half the window side, rounded down and raised to at least 1. So 1, 2 and 3
    // all give 1, 5 gives 2, and 721 gives 360.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 2}, Case{721, 360}, Case{1280, 640}}) {
        EXPECT_EQ(PostProcessSystem::BloomSide(c.side), c.bloom) << c.side;
    }
}
