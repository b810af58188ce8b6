// BackgroundRenderer: loading the backdrop pictures, the rules of the fade and tint, and drawing.
#include "render/BackgroundRenderer.h"

#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/Window.h"
#include "render/DayNightCycle.h"
#include "render/GlStages.h"
#include "render/WorldRenderer.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#ifndef GL_TRIANGLE_STRIP
#define GL_TRIANGLE_STRIP 0x0005
#endif
#ifndef GL_REPEAT
#define GL_REPEAT 0x2901
#endif

namespace {

// Rows of the one-pixel-wide haze ramp; BuildHazeTexture divides by 255, so the last row is fully
// opaque.
constexpr int kHazeRows = 256;
constexpr float kFadeRate = 0.5f;         // blend per second: a two-second cross-fade
constexpr float kDepthEaseRate = 5.0f;    // per second
constexpr float kSurfaceFadeDepth = 48.0f;    // the surface set is gone this far down
// The surface set thins out to depth 48 while the cave set comes in from 32, so depths 32 to 48
// show both, and the cave set is at full weight from 60.
constexpr float kCaveFadeStart = 32.0f;       // the cave set starts here ...
constexpr float kCaveFadeWidth = 28.0f;       // ... and is at full weight this much further down
// Negative depth is height above the surface: at h = -750 the surface weight is 1 - (750 - 300) /
// 900 = 0.5, and it reaches 0 at -1200.
constexpr float kSurfaceHighFadeStart = 300.0f;   // above the surface, the surface set thins out ...
constexpr float kSurfaceHighFadeWidth = 900.0f;   // ... linearly over this height
// Space starts exactly where the surface set reaches zero and is at full weight at -1800,
// smoothstepped in between.
constexpr float kSpaceFadeStart = 1200.0f;        // space starts where the surface set is gone
constexpr float kSpaceFadeWidth = 600.0f;
constexpr float kHazeHeight = 420.0f;     // world units of haze above its bottom edge
constexpr float kHazeBelowTop = 40.0f;    // the haze is solid this far below the skyline's top row
constexpr int kQuadVertices = 4;
constexpr int kFloatsPerVertex = 4;       // x, y, u, v
constexpr int kQuadBytes = kQuadVertices * kFloatsPerVertex * static_cast<int>(sizeof(float));  // 64

// Skyline analysis of a far picture.
constexpr int kSampleStep = 4;            // every fourth column
// Average alpha over the sampled columns, on the 0 to 255 scale of the 8-bit pixels.
constexpr float kVisibleAlpha = 8.0f;     // a row this opaque on average is where the hills begin
constexpr float kSolidAlpha = 200.0f;     // a row this opaque on average is solid ground
constexpr int kFillRows = 8;              // rows averaged for the fill colour

// Set numbers index this table and the name picks the file, so set 3, layer 0 loads
// backdrop_cave_far.png from the directory.
constexpr const char* kSetNames[BackgroundRenderer::kSetCount] = {
    "forest", "desert", "tundra", "cave", "swamp", "rainforest", "jungle",
    "tropical", "vales", "mountains", "volcanic", "mushroom", "coral", "space"};
constexpr const char* kLayerNames[BackgroundRenderer::kLayerCount] = {"far", "mid", "near"};

// By biome id: forest, desert, tundra, swamp, cavern, rainforest, vales, mountains, jungle,
// volcanic, mushroom grotto, coral shallows, tropical forest.
constexpr std::uint8_t kBiomeSets[] = {0, 1, 2, 4, 3, 5, 8, 9, 6, 10, 11, 12, 7};

struct LayerConstants {
    float parallax;       // surface and cave sets
    float spaceParallax;  // the space set drifts slower: it is farther away
    float verticalFactor; // surface sets
    float tintStrength;   // how much of the sky's hue the layer takes on
};
// One row per layer, far to near: nearer layers follow the camera more and take less of the sky's
// hue, the far one moving 0.15 of the camera and the near one 0.60.
constexpr LayerConstants kLayers[BackgroundRenderer::kLayerCount] = {
    {0.15f, 0.04f, 0.05f, 1.0f},
    {0.35f, 0.10f, 0.12f, 0.8f},
    {0.60f, 0.22f, 0.25f, 0.6f},
};

// Positions are world units put through each layer's own view-projection; UVs pass through
// unchanged, so values beyond 0 to 1 repeat the picture where its texture wraps.
constexpr const char* kVertexShader = R"(#version 410 core
layout(location = 0) in vec2 a_Pos;
layout(location = 1) in vec2 a_UV;
uniform mat4 u_VP;
out vec2 v_UV;
void main() {
    gl_Position = u_VP * vec4(a_Pos, 0.0, 1.0);
    v_UV = a_UV;
}
)";

// The tint multiplies the colour and its alpha carries the set's weight, so a fading set turns
// transparent rather than dark.
constexpr const char* kFragmentShader = R"(#version 410 core
in vec2 v_UV;
uniform sampler2D u_Tex;
uniform vec4 u_Tint;
out vec4 o_Color;
void main() {
    vec4 c = texture(u_Tex, v_UV);
    o_Color = vec4(c.rgb * u_Tint.rgb, c.a * u_Tint.a);
}
)";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Smoothstep on 0 to 1: 0.5 stays 0.5, while 0.25 becomes 0.15625.
float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

bool EntryPointsLoaded() {
    // Checked before any GL call, so a context lacking one of these functions makes Initialize
    // return false.
    return GlProgramEntryPointsLoaded() && glGenVertexArrays && glGenBuffers && glBufferData && glBufferSubData &&
           glVertexAttribPointer && glEnableVertexAttribArray && glGenTextures && glBindTexture && glTexImage2D &&
           glTexParameteri;
}

// A texture of RGBA pixels (rows top first) with nearest filtering.
GLuint CreateTexture(const std::uint8_t* rgba, int width, int height, GLint wrapS, GLint wrapT) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering keeps each pixel of a picture square when it is drawn scaled up.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The rules
// ---------------------------------------------------------------------------------------------

const char* BackgroundRenderer::SetName(int set) {
    // An out-of-range set gives null, which PicturePath turns into an empty path.
    return ValidSet(set) ? kSetNames[set] : nullptr;
}

const char* BackgroundRenderer::LayerName(int layer) {
    return layer >= 0 && layer < kLayerCount ? kLayerNames[layer] : nullptr;
}

std::string BackgroundRenderer::PicturePath(const std::string& directory, int set, int layer) {
    const char* setName = SetName(set);
    const char* layerName = LayerName(layer);
    if (!setName || !layerName) return {};
    return directory + "backdrop_" + setName + "_" + layerName + ".png";
}

std::uint8_t BackgroundRenderer::SetForBiome(std::uint8_t biome) {
    // Biome ids past the table fall back to the forest set; biome 4, the cavern, maps to set 3,
    // the cave set.
    return biome < sizeof(kBiomeSets) ? kBiomeSets[biome] : static_cast<std::uint8_t>(kForestSet);
}

void BackgroundRenderer::StepFade(Fade& fade, std::uint8_t set, float dt) {
    // Only a change of target starts a new fade; while the target stays the same, the blend keeps
    // rising.
    if (set != fade.current) {
        const std::uint8_t was = fade.current;
        // Turning back before the fade ends: the old set is still partly there, so the fade runs
        // backwards from the present mix instead of popping to nothing and starting over.
        fade.blend = (set == fade.previous && fade.blend < 1.0f) ? 1.0f - fade.blend : 0.0f;
        fade.current = set;
        // previous keeps the set being faded out, so Render can draw it at 1 - blend beneath the
        // new one.
        fade.previous = was;
    }
    // The blend also advances on the frame of a change and is capped at 1. Turning back from
    // forest to desert at blend 0.3 makes forest current at 0.7, the weight it had as previous, so
    // nothing jumps.
    fade.blend = std::min(fade.blend + kFadeRate * dt, 1.0f);
}

float BackgroundRenderer::SmoothDepth(float smoothed, float depth, float dt) {
    // Easing that does not depend on frame rate: with dt 0.1 the gap to the real depth shrinks by
    // 1 - e^-0.5, about 39 percent.
    return smoothed + (1.0f - std::exp(-kDepthEaseRate * dt)) * (depth - smoothed);
}

// Positive h is below the surface, and the three weights are not normalised: at h = 40 the surface
// weight is 1 - Smooth(40/48), about 0.07, and the cave weight is Smooth(8/28), about 0.20.
BackgroundRenderer::Weights BackgroundRenderer::WeightsAtDepth(float h) {
    Weights w;
    w.surface = (1.0f - Smooth(Clamp01(h / kSurfaceFadeDepth))) *
                (1.0f - Clamp01((-h - kSurfaceHighFadeStart) / kSurfaceHighFadeWidth));
    w.cave = Smooth(Clamp01((h - kCaveFadeStart) / kCaveFadeWidth));
    w.space = Smooth(Clamp01((-h - kSpaceFadeStart) / kSpaceFadeWidth));
    return w;
}

float BackgroundRenderer::Parallax(int set, int layer) {
    // The layer is clamped, so an out-of-range layer reads the nearest row instead of past the
    // table.
    const LayerConstants& c = kLayers[std::clamp(layer, 0, kLayerCount - 1)];
    return set == kSpaceSet ? c.spaceParallax : c.parallax;
}

float BackgroundRenderer::VerticalFactor(int set, int layer) {
    // A tiled set moves like a flat wall at its own distance; a band stays near the horizon.
    if (IsTiledSet(set)) return Parallax(set, layer);
    return kLayers[std::clamp(layer, 0, kLayerCount - 1)].verticalFactor;
}

void BackgroundRenderer::LayerTint(int set, int layer, const float sky[3], float ambient, float out[3]) {
    // Space ignores both the sky and the light.
    if (set == kSpaceSet) {
        out[0] = out[1] = out[2] = 1.0f;
        return;
    }
    if (set == kCaveSet) {
        // Caves ignore the sky's colour but dim with the ambient light, from 0.4 at none to 0.75
        // at full.
        out[0] = out[1] = out[2] = 0.4f + 0.35f * ambient;
        return;
    }
    // The sky's hue, normalised to its brightest channel, so a far layer turns blue by day and
    // the sky's brightness comes in through the ambient light alone.
    const float strength = kLayers[std::clamp(layer, 0, kLayerCount - 1)].tintStrength;
    // The 0.0001 floor avoids dividing by zero under a black sky.
    const float brightest = std::max({sky[0], sky[1], sky[2], 0.0001f});
    const float light = 0.3f + 0.7f * ambient;
    // With the sky at (0.5, 0.7, 1.0) and full ambient light, the far layer gets (0.5, 0.7, 1.0),
    // while the near layer, at strength 0.6, gets a red of 0.7.
    for (int c = 0; c < 3; ++c) out[c] = ((sky[c] / brightest - 1.0f) * strength + 1.0f) * light;
}

BackgroundRenderer::Span BackgroundRenderer::HorizontalSpan(float left, float right) {
    Span s;
    // The visible range is widened to whole repeats, so seams land on multiples of kRepeatWidth
    // wherever the camera is. With W the repeat width, left -0.3W and right 1.2W give from -W and
    // to 2W, so the texture runs from -1 to 2.
    s.from = std::floor(left / kRepeatWidth) * kRepeatWidth;
    s.to = s.from + std::ceil((right - s.from) / kRepeatWidth) * kRepeatWidth;
    s.texFrom = s.from / kRepeatWidth;
    s.texTo = s.to / kRepeatWidth;
    return s;
}

BackgroundRenderer::Span BackgroundRenderer::VerticalSpan(bool tiled, float top, float bottom, float surfaceY) {
    Span s;
    if (tiled) {
        s.from = std::floor(top / kRepeatHeight) * kRepeatHeight;
        s.to = s.from + std::ceil((bottom - s.from) / kRepeatHeight) * kRepeatHeight;
        s.texFrom = s.from / kRepeatHeight;
        s.texTo = s.to / kRepeatHeight;
    } else {
        // A band is one repeat tall and ends kBandBelowSurface past surfaceY, showing the whole
        // picture once, however the camera moves.
        s.to = surfaceY + kBandBelowSurface;
        s.from = s.to - kRepeatHeight;
        s.texFrom = 0.0f;
        s.texTo = 1.0f;
    }
    return s;
}

// Scans rows top first. The first row whose average alpha reaches kVisibleAlpha is the skyline
// top; the first to reach kSolidAlpha gives the fill colour from its next kFillRows rows. A
// picture with no solid row returns hasFill false.
BackgroundRenderer::Skyline BackgroundRenderer::AnalyseSkyline(const std::uint8_t* rgba, int width, int height) {
    Skyline skyline;
    if (!rgba || width <= 0 || height <= 0) return skyline;
    // Rounds up so the count matches the columns the loops visit: width 10 samples columns 0, 4
    // and 8, which makes 3.
    const int samples = (width + kSampleStep - 1) / kSampleStep;
    auto pixel = [&](int x, int y) { return rgba + (static_cast<std::size_t>(y) * width + x) * 4; };
    int firstVisible = -1;
    for (int y = 0; y < height; ++y) {
        float alpha = 0.0f;
        for (int x = 0; x < width; x += kSampleStep) alpha += pixel(x, y)[3];
        alpha /= static_cast<float>(samples);
        if (firstVisible < 0 && alpha >= kVisibleAlpha) firstVisible = y;
        if (alpha < kSolidAlpha) continue;
        // Fewer rows are averaged when the solid row lies near the bottom of the picture.
        const int last = std::min(y + kFillRows, height);
        double sum[3] = {0.0, 0.0, 0.0};
        for (int row = y; row < last; ++row) {
            for (int x = 0; x < width; x += kSampleStep) {
                for (int c = 0; c < 3; ++c) sum[c] += pixel(x, row)[c];
            }
        }
        // The sum is also divided by 255, so the fill colour is on the 0 to 1 scale of the tint.
        const double count = static_cast<double>(samples) * (last - y) * 255.0;
        for (int c = 0; c < 3; ++c) skyline.fill[c] = static_cast<float>(sum[c] / count);
        skyline.topRow = firstVisible >= 0 ? firstVisible : y;
        skyline.hasFill = true;
        return skyline;
    }
    return skyline;
}

// ---------------------------------------------------------------------------------------------
// Building and releasing
// ---------------------------------------------------------------------------------------------

bool BackgroundRenderer::Initialize() {
    // Each world entry calls this again: what the last call built goes first.
    Shutdown();
    // On a false return the quad, pictures and haze are not built.
    if (!EntryPointsLoaded()) return false;
    if (!BuildProgram()) return false;
    BuildQuad();
    LoadPictures();
    // Only the forest set is warned about, because DrawSet stands it in for every other missing
    // set except space.
    if (!m_Loaded[kForestSet]) {
        Logger::Log(LogLevel::WARN, "BackgroundRenderer: forest fallback set missing \xE2\x80\x94 backdrop mostly disabled");
    }
    BuildHazeTexture();
    return true;
}

bool BackgroundRenderer::BuildProgram() {
    static constexpr GlProgramLog kWords{LogLevel::WARN, nullptr, "BackgroundRenderer: shader compile failed",
                                         "BackgroundRenderer: shader link failed"};
    m_Program = BuildGlProgram(kVertexShader, kFragmentShader, kWords);
    if (!m_Program) return false;
    // A location is -1 when the program has no such active uniform; every upload checks for that.
    m_ViewProjLocation = glGetUniformLocation(m_Program, "u_VP");
    m_TintLocation = glGetUniformLocation(m_Program, "u_Tint");
    m_TextureLocation = glGetUniformLocation(m_Program, "u_Tex");
    return true;
}

void BackgroundRenderer::BuildQuad() {
    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    // Space for one quad is reserved but left empty; DrawQuad writes all 64 bytes before each
    // draw.
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes, nullptr, GL_DYNAMIC_DRAW);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // Attribute 0 is x, y and attribute 1 is u, v, two floats into each 16-byte vertex.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Every set tries every layer; a single picture found marks the set loaded, even if its other
// layers are missing.
void BackgroundRenderer::LoadPictures() {
    for (int set = 0; set < kSetCount; ++set) {
        const bool tiled = IsTiledSet(set);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::string path = PicturePath(m_Directory, set, layer);
            int width = 0, height = 0, channels = 0;
            // A corrupt file decodes to nothing, exactly like a missing one.
            stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
            if (!pixels) {
                Logger::Log(LogLevel::WARN, LogFormat("BackgroundRenderer: missing {} \xE2\x80\x94 layer skipped", path));
                continue;
            }
            // The bands must not bleed their sky into their ground rows, so only tiled sets wrap down.
            m_LayerTextures[set][layer] = CreateTexture(pixels, width, height, GL_REPEAT, tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            // Only the far layer of a band set is analysed; its skyline places and colours the
            // haze in DrawSet.
            if (layer == 0 && !tiled) {
                const Skyline skyline = AnalyseSkyline(pixels, width, height);
                std::copy(skyline.fill, skyline.fill + 3, m_FillColor[set]);
                m_TopRow[set] = skyline.topRow;
                m_HasFill[set] = skyline.hasFill;
            }
            // The pixels are freed once uploaded, because glTexImage2D has copied them into the
            // texture.
            stbi_image_free(pixels);
            m_Loaded[set] = true;
        }
    }
}

void BackgroundRenderer::BuildHazeTexture() {
    std::uint8_t ramp[kHazeRows * 4];
    for (int i = 0; i < kHazeRows; ++i) {
        // Alpha rises with the square of the row: row 128 gets about 64, and row 255 gets 255.
        const float f = static_cast<float>(i) / 255.0f;
        ramp[i * 4 + 0] = ramp[i * 4 + 1] = ramp[i * 4 + 2] = 255;
        ramp[i * 4 + 3] = static_cast<std::uint8_t>(f * f * 255.0f);
    }
    // One pixel wide, so every column of the haze quad is the same and the haze changes along v
    // only.
    m_HazeTexture = CreateTexture(ramp, 1, kHazeRows, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

// Also run at the start of Initialize. It leaves a finished fade on set 0 and makes the next depth
// be taken without easing.
void BackgroundRenderer::Shutdown() {
    for (auto& layers : m_LayerTextures) {
        for (unsigned& texture : layers) ReleaseGlTexture(texture);
    }
    ReleaseGlTexture(m_HazeTexture);
    ReleaseGlVertexArray(m_VertexArray);
    ReleaseGlBuffer(m_VertexBuffer);
    ReleaseGlProgram(m_Program);
    std::fill(std::begin(m_Loaded), std::end(m_Loaded), false);
    std::fill(std::begin(m_HasFill), std::end(m_HasFill), false);
    m_CurrentSet = 0;
    m_PreviousSet = 0;
    m_Blend = 1.0f;
    m_DepthInitialized = false;
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void BackgroundRenderer::Render(const Camera& camera, const Window& window, float surfaceY,
                                const DayNightCycle& cycle, std::uint8_t biome, float depth, float dt) {
    // Nothing draws until Initialize has built a program.
    if (!m_Program) return;
    // StepFade works on a plain Fade value, and the result is copied back into the members each
    // frame, even on frames that return below without drawing.
    Fade fade{m_CurrentSet, m_PreviousSet, m_Blend};
    StepFade(fade, SetForBiome(biome), dt);
    m_CurrentSet = fade.current;
    m_PreviousSet = fade.previous;
    m_Blend = fade.blend;

    // The first frame after Initialize takes the real depth at once instead of easing in from a
    // stale value.
    m_SmoothedDepth = m_DepthInitialized ? SmoothDepth(m_SmoothedDepth, depth, dt) : depth;
    m_DepthInitialized = true;
    const Weights w = WeightsAtDepth(m_SmoothedDepth);
    // When no set has more than kMinWeight, no GL state is touched this frame.
    if (w.surface <= kMinWeight && w.cave <= kMinWeight && w.space <= kMinWeight) return;

    float sky[3];
    cycle.GetSkyColor(sky[0], sky[1], sky[2]);
    const float ambient = cycle.GetAmbientLight();
    const int width = window.GetWidth();
    const int height = window.GetHeight();

    glUseProgram(m_Program);
    glEnable(GL_BLEND);
    // Standard alpha blending, so the weight carried in the tint's alpha fades each layer over
    // what lies behind it.
    CallGlBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Drawn back to front: space, then the cave, then the surface sets on top; DrawSet draws its
    // own layers far to near.
    if (w.space > kMinWeight) DrawSet(kSpaceSet, w.space, camera, width, height, surfaceY, sky, ambient);
    if (w.cave > kMinWeight) DrawSet(kCaveSet, w.cave, camera, width, height, surfaceY, sky, ambient);
    if (w.surface > kMinWeight) {
        // During a fade the outgoing set goes first: with blend 0.25 and surface weight 1, the old
        // set draws at 0.75 and the new one over it at 0.25.
        if (m_Blend < 1.0f && m_PreviousSet != m_CurrentSet) {
            DrawSet(m_PreviousSet, (1.0f - m_Blend) * w.surface, camera, width, height, surfaceY, sky, ambient);
        }
        DrawSet(m_CurrentSet, w.surface * m_Blend, camera, width, height, surfaceY, sky, ambient);
    }
    glDisable(GL_BLEND);
    glUseProgram(0);
}

void BackgroundRenderer::DrawSet(int set, float weight, const Camera& camera, int width, int height, float surfaceY,
                                 const float sky[3], float ambient) {
    if (!ValidSet(set)) return;
    if (!m_Loaded[set]) {
        // Space has no stand-in: a forest band in the sky would be wrong. Everything else falls
        // back to the forest pictures, drawn as a band.
        if (set == kSpaceSet || !m_Loaded[kForestSet]) return;
        set = kForestSet;
    }
    const bool tiled = IsTiledSet(set);
    glBindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    // The sampler reads texture unit 0, where DrawQuad binds each picture.
    if (m_TextureLocation >= 0) glUniform1i(m_TextureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const unsigned texture = m_LayerTextures[set][layer];
        if (!texture) continue;
        // The layer seen through a camera that moves only a fraction of the real one.
        Camera view = camera;
        // Horizontal parallax scales the camera about world x = 0, and vertical parallax scales it
        // about the surface line, so at surface height every layer sits where the real camera
        // does.
        view.m_X = Parallax(set, layer) * camera.m_X;
        view.m_Y = surfaceY + (camera.m_Y - surfaceY) * VerticalFactor(set, layer);
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
        view.GetVisibleBounds(left, right, top, bottom, width, height);
        const Span across = HorizontalSpan(left, right);
        const Span down = VerticalSpan(tiled, top, bottom, surfaceY);
        float tint[3];
        LayerTint(set, layer, sky, ambient, tint);
        float viewProj[16];
        view.BuildViewProjection(viewProj, width, height);
        if (m_ViewProjLocation >= 0) glUniformMatrix4fv(m_ViewProjLocation, 1, GL_FALSE, viewProj);

        if (layer == 0 && !tiled && m_HasFill[set] && m_HazeTexture) {
            // The haze sits behind the far band: its bottom edge is the band's start plus the
            // picture's top row plus kHazeBelowTop, and it is coloured by the tint times the
            // picture's ground colour.
            const float bottomEdge = down.from + static_cast<float>(m_TopRow[set]) + kHazeBelowTop;
            const Span haze{bottomEdge - kHazeHeight, bottomEdge, 0.0f, 1.0f};
            const Span hazeAcross{across.from, across.to, 0.0f, 1.0f};
            const float hazeTint[3] = {tint[0] * m_FillColor[set][0], tint[1] * m_FillColor[set][1],
                                       tint[2] * m_FillColor[set][2]};
            DrawQuad(m_HazeTexture, hazeAcross, haze, hazeTint, weight);
        }
        DrawQuad(texture, across, down, tint, weight);
        // When the view reaches past the band's end, the gap is filled by stretching the single
        // picture row at kBelowBandV down to the view's edge.
        if (!tiled && bottom > down.to) {
            const Span below{down.to, bottom, kBelowBandV, kBelowBandV};
            DrawQuad(texture, across, below, tint, weight);
        }
    }
    glBindVertexArray(0);
}

void BackgroundRenderer::DrawQuad(unsigned texture, const Span& across, const Span& down, const float tint[3],
                                  float alpha) {
    // The vertices go from-from, to-from, from-to, to-to, the order a triangle strip needs to make
    // two triangles cover the quad.
    const float vertices[kQuadVertices * kFloatsPerVertex] = {
        across.from, down.from, across.texFrom, down.texFrom,
        across.to,   down.from, across.texTo,   down.texFrom,
        across.from, down.to,   across.texFrom, down.texTo,
        across.to,   down.to,   across.texTo,   down.texTo,
    };
    // Refills the one quad buffer for every draw, which relies on DrawSet having bound
    // m_VertexBuffer beforehand.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    glBindTexture(GL_TEXTURE_2D, texture);
    ORVANE_GL_PROC(PfnGlUniform4f, glUniform4f);
    // The tint's alpha is the weight handed in, which fades the whole quad.
    if (m_TintLocation >= 0 && glUniform4f) glUniform4f(m_TintLocation, tint[0], tint[1], tint[2], alpha);
    CallGlDrawArrays(GL_TRIANGLE_STRIP, 0, kQuadVertices);
}
