// PostProcessSystem: the off-screen scene, the bloom chain, the composite and the grade rules.
#include "render/PostProcessSystem.h"

#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "render/FullScreenPass.h"
#include "render/GlStages.h"

#include <algorithm>
#include <cmath>

#ifndef GL_FRAMEBUFFER
// Each of these four names is defined here only when the included GL headers do not already
// provide it, so the file builds against headers that lack them.
#define GL_FRAMEBUFFER 0x8D40
#endif
#ifndef GL_COLOR_ATTACHMENT0
#define GL_COLOR_ATTACHMENT0 0x8CE0
#endif
#ifndef GL_FRAMEBUFFER_COMPLETE
#define GL_FRAMEBUFFER_COMPLETE 0x8CD5
#endif
#ifndef GL_TEXTURE1
#define GL_TEXTURE1 0x84C1
#endif

// ---------------------------------------------------------------------------------------------
// [SECTION] Entry points and shaders
// ---------------------------------------------------------------------------------------------

namespace {

using PfnGlGenFramebuffers = void(APIENTRYP)(GLsizei n, GLuint* framebuffers);
using PfnGlBindFramebuffer = void(APIENTRYP)(GLenum target, GLuint framebuffer);
using PfnGlFramebufferTexture2D = void(APIENTRYP)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                                  GLint level);
using PfnGlCheckFramebufferStatus = GLenum(APIENTRYP)(GLenum target);
using PfnGlDeleteFramebuffers = void(APIENTRYP)(GLsizei n, const GLuint* framebuffers);

// The entry points the shared loader table lacks, fetched once per process.
struct PostFxEntryPoints {
    // Null until EntryPoints fills the table; Complete treats any null member as unusable.
    PfnGlGenFramebuffers genFramebuffers = nullptr;
    PfnGlBindFramebuffer bindFramebuffer = nullptr;
    PfnGlFramebufferTexture2D framebufferTexture2D = nullptr;
    PfnGlCheckFramebufferStatus checkFramebufferStatus = nullptr;
    PfnGlDeleteFramebuffers deleteFramebuffers = nullptr;
    PfnGlDrawArrays drawArrays = nullptr;
    PfnGlUniform1f uniform1f = nullptr;
    PfnGlUniform2f uniform2f = nullptr;

    // True only when all eight pointers are non-null. Initialize requires this through
    // AllEntryPointsLoaded, which is why the pass code calls them without checking each one.
    bool Complete() const {
        return genFramebuffers && bindFramebuffer && framebufferTexture2D && checkFramebufferStatus &&
               deleteFramebuffers && drawArrays && uniform1f && uniform2f;
    }
};

const PostFxEntryPoints& EntryPoints() {
    // A function-local static, so the lookups run on the first call and every later call returns
    // the same table. The initializer is positional, so its order must match the member order of
    // PostFxEntryPoints.
    static const PostFxEntryPoints points{
        GlGetProc<PfnGlGenFramebuffers>("glGenFramebuffers"),
        GlGetProc<PfnGlBindFramebuffer>("glBindFramebuffer"),
        GlGetProc<PfnGlFramebufferTexture2D>("glFramebufferTexture2D"),
        GlGetProc<PfnGlCheckFramebufferStatus>("glCheckFramebufferStatus"),
        GlGetProc<PfnGlDeleteFramebuffers>("glDeleteFramebuffers"),
        GlGetProc<PfnGlDrawArrays>("glDrawArrays"),
        GlGetProc<PfnGlUniform1f>("glUniform1f"),
        GlGetProc<PfnGlUniform2f>("glUniform2f"),
    };
    return points;
}

// Everything the passes call, shared table and fetched pointers alike.
bool AllEntryPointsLoaded() {
    // The check short-circuits: first the shared program entry points, then the fetched table,
    // then each loader-table function. Any missing one makes Initialize log a warning and return
    // false before building anything.
    return GlProgramEntryPointsLoaded() && EntryPoints().Complete() && glEnable && glDisable && glViewport &&
           glClearColor && glClear && glUniform1i && glUseProgram && glActiveTexture && glBindTexture &&
           glGenTextures && glTexImage2D && glTexParameteri && glGenVertexArrays && glGenBuffers && glBindVertexArray;
}

// Keeps the part of each pixel above the threshold, with a soft knee so the glow fades in.
constexpr const char* kBrightShader = R"(#version 410 core
in vec2 v_UV;
out vec4 o_Color;
uniform sampler2D u_Scene;
uniform float u_Threshold;
uniform float u_Knee;
void main() {
    vec3 c = texture(u_Scene, v_UV).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    float knee = u_Threshold * u_Knee + 0.0001;
    float soft = clamp(luma - u_Threshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float contribution = max(luma - u_Threshold, soft) / max(luma, 0.0001);
    o_Color = vec4(c * contribution, 1.0);
}
)";

// One direction of a nine-tap Gaussian; u_Dir is one texel along the blur.
constexpr const char* kBlurShader = R"(#version 410 core
in vec2 v_UV;
out vec4 o_Color;
uniform sampler2D u_Tex;
uniform vec2 u_Dir;
const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
void main() {
    vec3 sum = texture(u_Tex, v_UV).rgb * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        vec2 offset = u_Dir * float(i);
        sum += texture(u_Tex, v_UV + offset).rgb * kWeights[i];
        sum += texture(u_Tex, v_UV - offset).rgb * kWeights[i];
    }
    o_Color = vec4(sum, 1.0);
}
)";

// Sharpen (brightness only, so edges gain no colour fringes), bloom, grade and vignette.
constexpr const char* kCompositeShader = R"(#version 410 core
in vec2 v_UV;
out vec4 o_Color;
uniform sampler2D u_Scene;
uniform sampler2D u_Bloom;
uniform vec2 u_TexelSize;
uniform float u_BloomStrength;
uniform float u_Contrast;
uniform float u_Saturation;
uniform float u_Warmth;
uniform float u_Brightness;
uniform float u_VignetteStrength;
uniform float u_VignetteRadius;
uniform float u_SharpenAmount;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec3 scene = texture(u_Scene, v_UV).rgb;
    if (u_SharpenAmount > 0.001) {
        float lC = Luma(scene);
        float lN = Luma(texture(u_Scene, v_UV + vec2(0.0, u_TexelSize.y)).rgb);
        float lS = Luma(texture(u_Scene, v_UV - vec2(0.0, u_TexelSize.y)).rgb);
        float lE = Luma(texture(u_Scene, v_UV + vec2(u_TexelSize.x, 0.0)).rgb);
        float lW = Luma(texture(u_Scene, v_UV - vec2(u_TexelSize.x, 0.0)).rgb);
        float sharp = lC + u_SharpenAmount * (4.0 * lC - lN - lS - lE - lW);
        scene *= clamp(sharp / max(lC, 0.0001), 0.7, 1.4);
    }
    vec3 col = scene + texture(u_Bloom, v_UV).rgb * u_BloomStrength;
    col = (col - 0.5) * u_Contrast + 0.5 + u_Brightness;
    col = mix(vec3(Luma(col)), col, u_Saturation);
    col += vec3(u_Warmth, 0.35 * u_Warmth, -u_Warmth);
    float d = distance(v_UV, vec2(0.5)) * 1.41421356;
    col *= 1.0 - u_VignetteStrength * smoothstep(u_VignetteRadius, 1.0, d);
    o_Color = vec4(clamp(col, 0.0, 1.0), 1.0);
}
)";

// ---------------------------------------------------------------------------------------------
// [SECTION] Preset table
// ---------------------------------------------------------------------------------------------

// A preset is the default set with a few values changed.
struct GradeChange {
    // Pointer to one float member of PostFxParams, so a table row can name which setting it
    // overrides.
    float PostFxParams::*field;
    float value;
};
struct PresetChanges {
    // Room for five changes. Only the first count entries are applied; the cavern set is the one
    // row that uses all five.
    GradeChange changes[5];
    int count;
};

using P = PostFxParams;

// By biome id: Forest, Desert, Tundra, Swamp, Cavern (surface), Rainforest, Vales, Mountains,
// Jungle, Volcanic, Mushroom grotto, Coral shallows, Tropical forest.
constexpr PresetChanges kBiomeChanges[PostProcessSystem::kBiomePresetCount] = {
    {{{&P::saturation, 1.08f}, {&P::warmth, 0.01f}}, 2},
    {{{&P::contrast, 1.05f}, {&P::warmth, 0.03f}}, 2},
    {{{&P::saturation, 0.94f}, {&P::warmth, -0.03f}}, 2},
    {{{&P::contrast, 1.04f}, {&P::saturation, 0.92f}}, 2},
    {{{&P::contrast, 1.06f}, {&P::vignetteStrength, 0.22f}}, 2},
    {{{&P::saturation, 1.12f}}, 1},
    {{{&P::saturation, 1.06f}, {&P::brightness, 0.01f}}, 2},
    {{{&P::contrast, 1.06f}, {&P::warmth, -0.015f}}, 2},
    {{{&P::saturation, 1.12f}, {&P::warmth, 0.01f}}, 2},
    {{{&P::contrast, 1.08f}, {&P::warmth, 0.04f}, {&P::vignetteStrength, 0.2f}}, 3},
    {{{&P::saturation, 1.1f}, {&P::warmth, -0.01f}}, 2},
    {{{&P::saturation, 1.1f}, {&P::warmth, -0.01f}}, 2},
    {{{&P::saturation, 1.1f}, {&P::warmth, 0.015f}}, 2},
};

// The deep-underground set. GradeTarget blends each biome's preset towards this one as depth
// grows, so it is built on the same base as the biome presets.
constexpr PresetChanges kCavernChanges = {{{&P::contrast, 1.07f},
                                           {&P::saturation, 0.92f},
                                           {&P::warmth, -0.01f},
                                           {&P::vignetteStrength, 0.28f},
                                           {&P::vignetteRadius, 0.5f}},
                                          5};

// Copies base, then overwrites only the listed fields in table order, so any field not named keeps
// its base value. Example: the first row on the default set yields saturation 1.08 and warmth
// 0.01, with everything else unchanged.
PostFxParams ApplyChanges(const PostFxParams& base, const PresetChanges& changes) {
    PostFxParams params = base;
    for (int i = 0; i < changes.count; ++i) params.*changes.changes[i].field = changes.changes[i].value;
    return params;
}

// The fields the biome and depth grade; bloom and sharpen stay global.
constexpr float PostFxParams::*kGradedFields[6] = {&P::contrast,   &P::saturation,       &P::warmth,
                                                    &P::brightness, &P::vignetteStrength, &P::vignetteRadius};

// Allocates RGBA8 storage of the given size with no initial pixels. Clamp-to-edge keeps the blur
// and sharpen taps near a border from reading texels at the opposite edge.
void ConfigureTexture(GLuint texture, int width, int height, GLint filter) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The name is zeroed even when deletion is skipped, so later checks see no framebuffer, and name 0
// is never passed to delete.
void ReleaseFramebuffer(GLuint& framebuffer) {
    const PfnGlDeleteFramebuffers deleteFramebuffers = EntryPoints().deleteFramebuffers;
    if (framebuffer != 0 && deleteFramebuffers) deleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

// Locations below zero are skipped; glGetUniformLocation returns -1 for names that are not active
// uniforms. SetVec2 and SetSampler follow the same rule.
void SetFloat(GLint location, float value) {
    if (location >= 0) EntryPoints().uniform1f(location, value);
}

void SetVec2(GLint location, float x, float y) {
    if (location >= 0) EntryPoints().uniform2f(location, x, y);
}

void SetSampler(GLint location, int unit) {
    if (location >= 0) glUniform1i(location, unit);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Rules
// ---------------------------------------------------------------------------------------------

PostFxParams PostProcessSystem::BiomePreset(int biome, const PostFxParams& base) {
    // Out-of-range ids, negative or 13 and above, return the base set unchanged instead of reading
    // past the table.
    if (biome < 0 || biome >= kBiomePresetCount) return base;
    return ApplyChanges(base, kBiomeChanges[biome]);
}

PostFxParams PostProcessSystem::CavernPreset(const PostFxParams& base) {
    return ApplyChanges(base, kCavernChanges);
}

float PostProcessSystem::CavernWeight(float depth) {
    // The grade holds near the surface, then turns over the 50 rows where daylight dies.
    const float x = std::clamp((depth - 60.0f) / 50.0f, 0.0f, 1.0f);
    // Smoothstep: x = (depth - 60) / 50 clamped to [0, 1], then 3x² - 2x³. Example: depth 70 gives
    // x 0.2 and weight 0.104, depth 85 gives x 0.5 and weight 0.5, and any depth from 110 gives 1.
    return x * x * (3.0f - 2.0f * x);
}

PostFxParams PostProcessSystem::GradeTarget(const PostFxParams& global, const PostFxParams& biome,
                                            const PostFxParams& cavern, float depth) {
    const float w = CavernWeight(depth);
    // Starting from the global set keeps bloom and sharpen global. Only the six graded fields are
    // replaced, each by a linear blend from the biome value to the cavern value. Example: biome
    // contrast 1.05, cavern 1.07 and weight 0.5 give 1.06.
    PostFxParams target = global;
    for (float PostFxParams::*field : kGradedFields) target.*field = biome.*field + (cavern.*field - biome.*field) * w;
    return target;
}

void PostProcessSystem::StepGrade(PostFxParams& current, const PostFxParams& target, float dt) {
    // Exponential ease whose fraction grows with dt, so the same elapsed time closes the same
    // share of the gap however it is split into frames. Example: dt 1/60 gives k ≈ 0.0235, dt 0.7
    // gives k ≈ 0.632, and dt 0 leaves current unchanged.
    const float k = 1.0f - std::exp(-dt / kGradeTimeConstant);
    // Walks the fields listed in kPostFxFields; each moves by the same fraction k of its remaining
    // distance to target.
    for (float PostFxParams::*field : kPostFxFields) current.*field += (target.*field - current.*field) * k;
}

PostProcessSystem::CompositeUniforms PostProcessSystem::ScaleByStrength(const PostFxParams& params, float strength) {
    // Amounts scale linearly from zero. Contrast and saturation have a neutral value of 1, so
    // their distance from 1 is scaled instead. Strength 0 therefore gives an identity grade, and
    // strength 1 passes the set through. Example: contrast 1.06 at strength 0.5 becomes 1.03.
    CompositeUniforms u{};
    u.bloomStrength = params.bloomStrength * strength;
    u.contrast = (params.contrast - 1.0f) * strength + 1.0f;
    u.saturation = (params.saturation - 1.0f) * strength + 1.0f;
    u.warmth = params.warmth * strength;
    u.brightness = params.brightness * strength;
    u.vignetteStrength = params.vignetteStrength * strength;
    u.vignetteRadius = params.vignetteRadius;  // where the vignette starts is not an amount
    u.sharpenAmount = params.sharpenAmount * strength;
    return u;
}

int PostProcessSystem::BloomSide(int side) {
    // Integer halving rounds down, so 1921 gives 960. Sides of 1 or 0 give 1, so a bloom target is
    // never zero-sized.
    return std::max(side / 2, 1);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Building and releasing
// ---------------------------------------------------------------------------------------------

bool PostProcessSystem::Initialize() {
    // Each world entry calls this again: what the last call built goes first.
    Shutdown();
    // Checked before any GL object is made. A context without these functions leaves the system
    // uninitialized, so IsActive stays false and the world draws straight to the screen.
    if (!AllEntryPointsLoaded()) {
        Logger::Log(LogLevel::WARN, "PostProcessSystem: missing GL entry points \xE2\x80\x94 disabled.");
        return false;
    }
    // Shutdown has already run, and BuildPrograms releases its own partial work, so a false return
    // leaves nothing half built.
    if (!BuildPrograms()) return false;
    // Locations are looked up once per build. The GLSL compiler may drop an unused uniform, in
    // which case its location stays -1 and its setter does nothing.
    LocateUniforms();
    BuildFullScreenQuad(m_VertexArray, m_VertexBuffer);
    FillPresets();
    // Set last, so IsActive can only turn true once the programs, uniforms, quad and presets all
    // exist. The framebuffers are built later, by the first BeginFrame.
    m_Initialized = true;
    Logger::Log(LogLevel::INFO, "PostProcessSystem initialized (bloom/grade/vignette/sharpen).");
    return true;
}

bool PostProcessSystem::BuildPrograms() {
    // All three are attempted, so every broken stage is reported in one start-up.
    static constexpr GlProgramLog kWords{LogLevel::ERROR, "PostProcessSystem: shader compile error: {}", nullptr,
                                         "PostProcessSystem: link error: {}"};
    // Every program pairs the same full-screen vertex stage with one of the three fragment
    // sources; kWords supplies the log level and message formats.
    auto build = [](const char* fragmentSource) {
        return BuildGlProgram(kFullScreenVertexShader, fragmentSource, kWords);
    };
    m_BrightProgram = build(kBrightShader);
    m_BlurProgram = build(kBlurShader);
    m_CompositeProgram = build(kCompositeShader);
    if (m_BrightProgram && m_BlurProgram && m_CompositeProgram) return true;
    // If any build failed, all three programs are released, including those that succeeded, so the
    // object never holds a partial set.
    ReleaseGlProgram(m_BrightProgram);
    ReleaseGlProgram(m_BlurProgram);
    ReleaseGlProgram(m_CompositeProgram);
    return false;
}

void PostProcessSystem::LocateUniforms() {
    m_BrightSceneLocation = glGetUniformLocation(m_BrightProgram, "u_Scene");
    m_ThresholdLocation = glGetUniformLocation(m_BrightProgram, "u_Threshold");
    m_KneeLocation = glGetUniformLocation(m_BrightProgram, "u_Knee");
    m_BlurTexLocation = glGetUniformLocation(m_BlurProgram, "u_Tex");
    m_DirLocation = glGetUniformLocation(m_BlurProgram, "u_Dir");
    m_CompositeSceneLocation = glGetUniformLocation(m_CompositeProgram, "u_Scene");
    m_BloomLocation = glGetUniformLocation(m_CompositeProgram, "u_Bloom");
    m_TexelSizeLocation = glGetUniformLocation(m_CompositeProgram, "u_TexelSize");
    m_BloomStrengthLocation = glGetUniformLocation(m_CompositeProgram, "u_BloomStrength");
    m_ContrastLocation = glGetUniformLocation(m_CompositeProgram, "u_Contrast");
    m_SaturationLocation = glGetUniformLocation(m_CompositeProgram, "u_Saturation");
    m_WarmthLocation = glGetUniformLocation(m_CompositeProgram, "u_Warmth");
    m_BrightnessLocation = glGetUniformLocation(m_CompositeProgram, "u_Brightness");
    m_VignetteStrengthLocation = glGetUniformLocation(m_CompositeProgram, "u_VignetteStrength");
    m_VignetteRadiusLocation = glGetUniformLocation(m_CompositeProgram, "u_VignetteRadius");
    m_SharpenAmountLocation = glGetUniformLocation(m_CompositeProgram, "u_SharpenAmount");
}

void PostProcessSystem::FillPresets() {
    // Built on the default set as it stands, so a tuned global look survives a world entry.
    for (int i = 0; i < kBiomePresetCount; ++i) m_Presets[static_cast<std::size_t>(i)] = BiomePreset(i, m_Default);
    m_Cavern = CavernPreset(m_Default);
    // Current and target both start at the default set, so the first UpdateGrade eases from the
    // global look rather than from whatever the previous world left.
    m_Current = m_Default;
    m_Target = m_Default;
}

void PostProcessSystem::ReleaseFramebuffers() {
    // Framebuffers are deleted before the textures attached to them. Zeroing the stored size makes
    // the next BeginFrame see a mismatch and rebuild.
    ReleaseFramebuffer(m_SceneFramebuffer);
    ReleaseFramebuffer(m_BloomFramebufferA);
    ReleaseFramebuffer(m_BloomFramebufferB);
    ReleaseGlTexture(m_SceneTexture);
    ReleaseGlTexture(m_BloomTextureA);
    ReleaseGlTexture(m_BloomTextureB);
    m_FramebufferWidth = 0;
    m_FramebufferHeight = 0;
}

void PostProcessSystem::Shutdown() {
    // A frame left redirected would send everything after it off screen.
    if (m_FrameActive && EntryPoints().bindFramebuffer) EntryPoints().bindFramebuffer(GL_FRAMEBUFFER, 0);
    m_FrameActive = false;
    ReleaseFramebuffers();
    ReleaseGlProgram(m_BrightProgram);
    ReleaseGlProgram(m_BlurProgram);
    ReleaseGlProgram(m_CompositeProgram);
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    // Clearing the flag makes IsActive false, so BeginFrame and UpdateGrade do nothing until the
    // next successful Initialize.
    m_Initialized = false;
}

bool PostProcessSystem::BuildFramebuffers(int width, int height) {
    const PostFxEntryPoints& gl = EntryPoints();
    // Both bloom targets take these half sizes; EndFrame recomputes the same values from its own
    // arguments for the viewports.
    const int halfWidth = BloomSide(width);
    const int halfHeight = BloomSide(height);
    struct Target {
        GLuint* framebuffer;
        GLuint* texture;
        int width;
        int height;
        GLint filter;
    };
    // Scene first at full size with nearest filtering, then bloom A and B at half size with linear
    // filtering. The loop stops at the first incomplete framebuffer.
    const Target targets[3] = {
        {&m_SceneFramebuffer, &m_SceneTexture, width, height, GL_NEAREST},
        {&m_BloomFramebufferA, &m_BloomTextureA, halfWidth, halfHeight, GL_LINEAR},
        {&m_BloomFramebufferB, &m_BloomTextureB, halfWidth, halfHeight, GL_LINEAR},
    };
    bool complete = true;
    for (const Target& target : targets) {
        glGenTextures(1, target.texture);
        ConfigureTexture(*target.texture, target.width, target.height, target.filter);
        gl.genFramebuffers(1, target.framebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, *target.framebuffer);
        gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *target.texture, 0);
        // When set, the test hook replaces the driver's completeness answer for the framebuffer
        // just bound.
        complete = m_FramebufferCheck ? m_FramebufferCheck(*target.framebuffer)
                                      : gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) break;
    }
    // Texture and framebuffer are unbound whatever the outcome, so the caller's drawing goes to
    // the screen.
    glBindTexture(GL_TEXTURE_2D, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // On failure, every target made so far, including the failing one, is freed and the stored
    // size stays 0, so the next BeginFrame tries again.
    if (!complete) ReleaseFramebuffers();
    return complete;
}

void PostProcessSystem::CountFramebufferFailure(int width, int height) {
    // One line when a run of failures starts and one when it ends the system; never one a frame.
    if (m_ConsecutiveFailures++ == 0) {
        Logger::Log(LogLevel::WARN,
                    LogFormat("PostProcessSystem: FBO creation failed ({}x{}) \xE2\x80\x94 retrying next frame.", width, height));
    }
    if (m_ConsecutiveFailures >= kFailuresBeforeGivingUp) {
        Logger::Log(LogLevel::WARN, LogFormat("PostProcessSystem: FBO creation failed {} frames in a row \xE2\x80\x94 disabling post-FX.",
                                              m_ConsecutiveFailures));
        m_Initialized = false;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Frame
// ---------------------------------------------------------------------------------------------

bool PostProcessSystem::IsActive() const {
    // Strength at or below 0.001 counts as off, so a near-zero strength skips both the redirect
    // and the three passes.
    return m_Initialized && m_Enabled && StrengthShows(m_Strength);
}

// Returns a pointer into m_Presets, so tuning-window edits change what UpdateGrade reads on later
// frames. The next Initialize refills the array from the default set, overwriting those edits.
PostFxParams* PostProcessSystem::GetBiomePreset(std::uint8_t biome) {
    if (biome >= kBiomePresetCount) return nullptr;
    return &m_Presets[biome];
}

void PostProcessSystem::BeginFrame(int width, int height) {
    // Cleared first, so every early return leaves EndFrame with nothing to compose and the screen
    // still bound.
    m_FrameActive = false;
    if (!IsActive() || width <= 0 || height <= 0) return;
    // Rebuilds only on a size change. The first frame also rebuilds, because the stored size
    // starts at 0 and a failed build leaves it at 0.
    if (width != m_FramebufferWidth || height != m_FramebufferHeight) {
        ReleaseFramebuffers();
        if (!BuildFramebuffers(width, height)) {
            CountFramebufferFailure(width, height);
            return;
        }
        m_FramebufferWidth = width;
        m_FramebufferHeight = height;
        // A success ends the run, so scattered failures never add up to the limit.
        m_ConsecutiveFailures = 0;
    }
    // All world drawing now goes into the scene image until EndFrame. The clear gives it a fixed
    // background each frame instead of the previous frame's picture.
    EntryPoints().bindFramebuffer(GL_FRAMEBUFFER, m_SceneFramebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_FrameActive = true;
}

void PostProcessSystem::EndFrame(int width, int height) {
    // Only a frame that BeginFrame actually redirected is composed; otherwise the screen is
    // already bound and nothing is drawn.
    if (!m_FrameActive) return;
    m_FrameActive = false;
    if (!IsActive() || m_SceneFramebuffer == 0) {
        // Switched off between the two calls: hand the screen back rather than leave the rest of
        // the frame, and every frame after it, drawing off screen. This frame's world is lost.
        EntryPoints().bindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Blending is off so each pass overwrites its target instead of mixing with it. It is switched
    // back on, and the texture units and program are reset, once the passes are done.
    glDisable(GL_BLEND);
    glBindVertexArray(m_VertexArray);
    // Expects the same width and height that BeginFrame received, since the targets were sized
    // there and the viewports are set from these.
    const int halfWidth = BloomSide(width);
    const int halfHeight = BloomSide(height);
    // The order is fixed. The bright pass fills A from the scene, the blur alternates between A
    // and B and ends in A, and the composite reads the scene and A.
    RunBrightPass(halfWidth, halfHeight);
    RunBlurPasses(halfWidth, halfHeight);
    RunComposite(width, height);
    glBindVertexArray(0);
    // Unit 1 is cleared before unit 0, so unit 0 is left as the active unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
    glUseProgram(0);
}

void PostProcessSystem::DrawQuad() const {
    // Two triangles from the six corners of the quad that EndFrame bound.
    EntryPoints().drawArrays(GL_TRIANGLES, 0, 6);
}

void PostProcessSystem::RunBrightPass(int halfWidth, int halfHeight) const {
    // The full-size scene is drawn into bloom A at half size through the bright shader, using the
    // current threshold and knee.
    EntryPoints().bindFramebuffer(GL_FRAMEBUFFER, m_BloomFramebufferA);
    glViewport(0, 0, halfWidth, halfHeight);
    glUseProgram(m_BrightProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneTexture);
    SetSampler(m_BrightSceneLocation, 0);
    SetFloat(m_ThresholdLocation, m_Current.bloomThreshold);
    SetFloat(m_KneeLocation, m_Current.bloomKnee);
    DrawQuad();
}

void PostProcessSystem::RunBlurPasses(int halfWidth, int halfHeight) const {
    const PostFxEntryPoints& gl = EntryPoints();
    glUseProgram(m_BlurProgram);
    glActiveTexture(GL_TEXTURE0);
    SetSampler(m_BlurTexLocation, 0);
    const float stepX = 1.0f / static_cast<float>(halfWidth);
    const float stepY = 1.0f / static_cast<float>(halfHeight);
    // Each iteration blurs A horizontally into B, then B vertically back into A, so the result
    // always ends in A. Zero iterations leave the bright-pass output unblurred. The step is one
    // bloom texel in UV units; a bloom width of 960 gives 1/960.
    for (int i = 0; i < m_BlurIterations; ++i) {
        gl.bindFramebuffer(GL_FRAMEBUFFER, m_BloomFramebufferB);
        glBindTexture(GL_TEXTURE_2D, m_BloomTextureA);
        SetVec2(m_DirLocation, stepX, 0.0f);
        DrawQuad();
        gl.bindFramebuffer(GL_FRAMEBUFFER, m_BloomFramebufferA);
        glBindTexture(GL_TEXTURE_2D, m_BloomTextureB);
        SetVec2(m_DirLocation, 0.0f, stepY);
        DrawQuad();
    }
}

void PostProcessSystem::RunComposite(int width, int height) const {
    // Framebuffer 0 is the screen. The scene goes to unit 0 and the bloom to unit 1, matching the
    // sampler values set just below.
    EntryPoints().bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glUseProgram(m_CompositeProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_BloomTextureA);
    SetSampler(m_CompositeSceneLocation, 0);
    SetSampler(m_BloomLocation, 1);
    // Strength is applied at upload time only, so m_Current keeps the unscaled grade that
    // UpdateGrade eases.
    const CompositeUniforms u = ScaleByStrength(m_Current, m_Strength);
    // One full-size scene texel, so the sharpen taps sample the scene's direct neighbours.
    SetVec2(m_TexelSizeLocation, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    SetFloat(m_BloomStrengthLocation, u.bloomStrength);
    SetFloat(m_ContrastLocation, u.contrast);
    SetFloat(m_SaturationLocation, u.saturation);
    SetFloat(m_WarmthLocation, u.warmth);
    SetFloat(m_BrightnessLocation, u.brightness);
    SetFloat(m_VignetteStrengthLocation, u.vignetteStrength);
    SetFloat(m_VignetteRadiusLocation, u.vignetteRadius);
    SetFloat(m_SharpenAmountLocation, u.sharpenAmount);
    DrawQuad();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Grade
// ---------------------------------------------------------------------------------------------

void PostProcessSystem::UpdateGrade(float dt, std::uint8_t biome, float depth) {
    // Nothing happens until Initialize has filled the presets, so m_Current and m_Target keep
    // their previous values.
    if (!m_Initialized) return;
    // Biome ids 13 and above use the default set as their biome grade, which is still blended
    // towards the cavern set with depth.
    const PostFxParams& preset = biome < kBiomePresetCount ? m_Presets[biome] : m_Default;
    // The target is rebuilt on every call from the live presets, so edits to the default, biome or
    // cavern sets reach the picture through the ease rather than as a jump.
    m_Target = GradeTarget(m_Default, preset, m_Cavern, depth);
    StepGrade(m_Current, m_Target, dt);
}
