// LiquidRenderer: the shimmer on liquid surfaces near the player.
//
// One full-screen additive pass adds moving, coloured ripple highlights within 18 world units of
// up to 48 clusters a frame. The game update empties the cluster list each frame, stores the
// playing time and adds one cluster per liquid patch it samples (tint, ripple frequency, speed and
// intensity by liquid); the render pass draws them after the floating texts, before the darkness.
//
// Built again at each world entry: Initialize releases what an earlier call built before building
// anew, so nothing leaks. Owns its program and quad; main thread, GL context.
#pragma once

#include <array>
#include <cstddef>

class Camera;
class Window;

// One patch of shimmering liquid, eight floats in this order.
struct LiquidCluster {
    float x = 0.0f;          // world position of the cluster centre
    float y = 0.0f;
    float r = 0.0f;          // shimmer tint
    float g = 0.0f;
    float b = 0.0f;
    float intensity = 0.0f;
    float frequency = 0.0f;  // ripple spatial frequency, radians per world unit
    float speed = 0.0f;      // ripple animation speed, radians per second
};

class LiquidRenderer {
public:
    static constexpr int kMaxClusters = 48;
    static constexpr float kRadius = 18.0f;     // world units around a centre that shimmer
    static constexpr float kMaxAlpha = 0.18f;   // the most a pixel is brightened, whatever overlaps

    LiquidRenderer() = default;
    ~LiquidRenderer() = default;  // the GL objects go in Shutdown, while the context lives
    LiquidRenderer(const LiquidRenderer&) = delete;
    LiquidRenderer& operator=(const LiquidRenderer&) = delete;

    // Builds the program and the quad (releasing any built before); false after logging a compile
    // or link error.
    bool Initialize();
    // Deletes the GL objects that exist, zeroes their names and clears the initialized flag.
    void Shutdown();

    // Takes the cluster into the next slot; the 49th and later of a frame are ignored.
    void AddCluster(float x, float y, float r, float g, float b, float intensity, float frequency, float speed);
    // Draws the shimmer; nothing before Initialize, without clusters or for an empty window.
    void Render(const Camera& camera, const Window& window);

    bool IsInitialized() const { return m_Initialized; }
    const LiquidCluster& GetCluster(int index) const { return m_Clusters[static_cast<std::size_t>(index)]; }
    unsigned GetProgram() const { return m_Program; }
    unsigned GetVertexArray() const { return m_VertexArray; }
    unsigned GetVertexBuffer() const { return m_VertexBuffer; }

    // What the pass writes at world position (wx, wy) before blending: rgb and the alpha (clamped
    // to kMaxAlpha) that the program computes, for the first `count` clusters.
    static void ShimmerAt(const LiquidCluster* clusters, int count, float time, float wx, float wy, float rgba[4]);

    // Written by the game update each frame.
    float m_Time = 0.0f;  // playing seconds, for the ripples
    int m_Count = 0;      // clusters set this frame; the update puts it back to 0 before adding

private:
    bool BuildProgram();
    void LocateUniforms();
    int ClampedCount() const;

    unsigned m_VertexArray = 0;    // the full-screen quad
    unsigned m_VertexBuffer = 0;   // its six corners
    unsigned m_Program = 0;        // the shimmer program

    // Uniform locations, -1 until found.
    int m_InvVpLocation = -1;
    int m_TimeLocation = -1;
    int m_CountLocation = -1;
    int m_PositionsLocation = -1;
    int m_ColoursLocation = -1;
    int m_FrequenciesLocation = -1;
    int m_SpeedsLocation = -1;
    int m_IntensitiesLocation = -1;

    std::array<LiquidCluster, kMaxClusters> m_Clusters{};  // this frame's clusters, the first m_Count valid
    bool m_Initialized = false;
};
