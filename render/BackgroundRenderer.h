// BackgroundRenderer: the parallax backdrops between the sky and the world.
//
// Three picture layers (far, mid, near) per backdrop set, chosen by the biome under the player and
// cross-faded over two seconds when it changes, tinted by the sky colour and daylight. Underground a
// tiled cave set takes over, high above the surface a tiled space set. A surface set is a band of
// 256 rows whose bottom sits 48 rows below the surface line; its last row is stretched down to the
// bottom of the view, and its far layer is backed by a soft haze in the average colour of its
// skyline so the sky does not show through behind the hills.
//
// Pictures: <directory>backdrop_<set>_<far|mid|near>.png, 512 x 256 RGBA, one picture repeat per
// 512 world units. A missing or unreadable picture is skipped with a warning; a set without any
// picture is drawn with the forest set's (space excepted).
//
// The choice of set, the fade, the depth weights, the tints, the spans and the skyline analysis are
// static functions free of GL, so the rules can be checked alone; Render only draws what they say.
// Built again at each world entry: Initialize releases what an earlier call built first. Render
// draws nothing while there is no program. Main thread, GL context.
#pragma once

#include <cstdint>
#include <string>

class Camera;
class DayNightCycle;
class Window;

class BackgroundRenderer {
public:
    static constexpr int kSetCount = 14;
    static constexpr int kLayerCount = 3;   // far, mid, near
    static constexpr int kForestSet = 0;    // stands in for any set whose pictures are missing
    static constexpr int kCaveSet = 3;
    static constexpr int kSpaceSet = 13;
    static constexpr float kRepeatWidth = 512.0f;   // world units per picture repeat, across
    static constexpr float kRepeatHeight = 256.0f;  // and down (tiled sets; the band's height)
    static constexpr float kBandBelowSurface = 48.0f;  // the band's bottom, rows below the surface line
    static constexpr float kBelowBandV = 0.998f;    // the picture's last row, stretched below the band
    static constexpr float kMinWeight = 0.001f;     // a set weighted at most this is not drawn
    static constexpr const char* kDefaultDirectory = "data/textures/backdrops/";

    BackgroundRenderer() = default;
    ~BackgroundRenderer() = default;  // the GL objects go in Shutdown, while the context lives
    BackgroundRenderer(const BackgroundRenderer&) = delete;
    BackgroundRenderer& operator=(const BackgroundRenderer&) = delete;

    // Where the pictures are: a path prefix the file names are appended to (kDefaultDirectory in
    // the game). Read by the next Initialize.
    void SetPictureDirectory(std::string directory) { m_Directory = std::move(directory); }

    // Releases what an earlier call built, builds the program and quad, loads the 42 pictures and
    // the haze ramp. False only when the program cannot be built; missing pictures are warnings.
    bool Initialize();
    // Deletes every texture, the vertex array, buffer and program, and resets the fade and the
    // depth smoothing.
    void Shutdown();
    // Draws the backdrops for the biome under the player at depth (player y - surface y, positive
    // underground) into the current framebuffer; nothing without a program.
    void Render(const Camera& camera, const Window& window, float surfaceY, const DayNightCycle& cycle,
                std::uint8_t biome, float depth, float dt);

    // State, for tests.
    bool IsSetLoaded(int set) const { return ValidSet(set) && m_Loaded[set]; }
    unsigned GetLayerTexture(int set, int layer) const {
        return ValidSet(set) && layer >= 0 && layer < kLayerCount ? m_LayerTextures[set][layer] : 0;
    }
    bool HasFill(int set) const { return ValidSet(set) && m_HasFill[set]; }
    int GetTopRow(int set) const { return ValidSet(set) ? m_TopRow[set] : 0; }
    const float* GetFillColor(int set) const { return m_FillColor[ValidSet(set) ? set : 0]; }
    unsigned GetProgram() const { return m_Program; }
    unsigned GetHazeTexture() const { return m_HazeTexture; }
    std::uint8_t GetCurrentSet() const { return m_CurrentSet; }
    std::uint8_t GetPreviousSet() const { return m_PreviousSet; }
    float GetBlend() const { return m_Blend; }
    float GetSmoothedDepth() const { return m_SmoothedDepth; }

    // ---- The rules, free of GL ----

    struct Fade {
        std::uint8_t current = 0;   // the set fading in (or shown)
        std::uint8_t previous = 0;  // the set fading out
        float blend = 1.0f;         // weight of current against previous, 0 .. 1
    };
    struct Weights {
        float surface = 0.0f;
        float cave = 0.0f;
        float space = 0.0f;
    };
    // One axis of a quad: world coordinates and the texture coordinates at either end.
    struct Span {
        float from = 0.0f;
        float to = 0.0f;
        float texFrom = 0.0f;
        float texTo = 0.0f;
    };
    struct Skyline {
        float fill[3] = {0.0f, 0.0f, 0.0f};  // average colour (0..1) of the first solid rows
        int topRow = 0;                      // first row that is not almost transparent
        bool hasFill = false;                // some row reaches an average alpha of 200
    };

    static const char* SetName(int set);      // "forest" .. "space"; null outside 0..13
    static const char* LayerName(int layer);  // "far", "mid", "near"; null outside 0..2
    // directory + "backdrop_" + set + "_" + layer + ".png".
    static std::string PicturePath(const std::string& directory, int set, int layer);
    // The backdrop set of a biome id (unknown ids: forest).
    static std::uint8_t SetForBiome(std::uint8_t biome);
    static bool IsTiledSet(int set) { return set == kCaveSet || set == kSpaceSet; }
    // The cross-fade towards `set` after dt seconds; turning back mid-fade reverses from the
    // current mix rather than restarting.
    static void StepFade(Fade& fade, std::uint8_t set, float dt);
    // The smoothed depth after dt seconds, closing 1 - e^(-5 dt) of the gap.
    static float SmoothDepth(float smoothed, float depth, float dt);
    static Weights WeightsAtDepth(float smoothedDepth);
    static float Parallax(int set, int layer);
    static float VerticalFactor(int set, int layer);
    // RGB tint of a layer of a set for the sky colour at the zenith and the ambient light.
    static void LayerTint(int set, int layer, const float sky[3], float ambient, float out[3]);
    // Across: whole picture repeats covering left .. right.
    static Span HorizontalSpan(float left, float right);
    // Down: whole repeats covering top .. bottom for a tiled set, else the band at the surface.
    static Span VerticalSpan(bool tiled, float top, float bottom, float surfaceY);
    // The skyline of a far picture (RGBA, rows top first).
    static Skyline AnalyseSkyline(const std::uint8_t* rgba, int width, int height);

private:
    static bool ValidSet(int set) { return set >= 0 && set < kSetCount; }
    bool BuildProgram();
    void BuildQuad();
    void LoadPictures();
    void BuildHazeTexture();
    void DrawSet(int set, float weight, const Camera& camera, int width, int height, float surfaceY,
                 const float sky[3], float ambient);
    void DrawQuad(unsigned texture, const Span& across, const Span& down, const float tint[3], float alpha);

    unsigned m_LayerTextures[kSetCount][kLayerCount] = {};  // 0 = not loaded
    bool m_Loaded[kSetCount] = {};            // the set has at least one layer
    float m_FillColor[kSetCount][3] = {};     // average skyline colour of a surface set's far layer
    int m_TopRow[kSetCount] = {};             // first row of that far layer that is not almost clear
    bool m_HasFill[kSetCount] = {};           // the far layer has a solid skyline to haze behind
    unsigned m_HazeTexture = 0;               // 1 x 256 ramp, clear at the top to white at the bottom
    std::uint8_t m_CurrentSet = 0;            // the set fading in
    std::uint8_t m_PreviousSet = 0;           // the set fading out
    float m_Blend = 1.0f;                     // weight of the current set against the previous one
    float m_SmoothedDepth = 0.0f;             // depth eased towards the player's
    bool m_DepthInitialized = false;          // the first frame takes the depth as it is
    unsigned m_VertexArray = 0;               // one quad of x, y, u, v
    unsigned m_VertexBuffer = 0;              // 64 bytes, dynamic, rewritten for every quad
    unsigned m_Program = 0;
    int m_ViewProjLocation = -1;              // u_VP
    int m_TintLocation = -1;                  // u_Tint
    int m_TextureLocation = -1;               // u_Tex
    std::string m_Directory = kDefaultDirectory;  // path prefix of the pictures
};
