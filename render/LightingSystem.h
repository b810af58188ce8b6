// LightingSystem: the darkness over the finished world image, and the fog of war.
//
// One full-screen pass works out, per pixel, how much light reaches that world position: daylight
// fading with depth below the surface (scaled by the time of day plus any lightning flash), a faint
// glow around the player, and up to 32 coloured point lights a frame (warm ones flicker). It blends
// black over the image by the missing light, with a faint colour cast near lights. Places the
// player never explored turn fully dark when they lie deep enough or when it is night. The light
// list lives one frame: BeginFrame empties it, the update fills it, Render draws it.
//
// Built again at each world entry: Initialize releases what an earlier call built before building
// anew, so nothing leaks. Owns its program, quad and explored texture; main thread, GL context.
#pragma once

#include "world/LightSink.h"
#include "world/PointLight.h"

#include <array>

class Camera;
class Window;
class World;

class LightingSystem : public LightSink {
public:
    static constexpr int kMaxLights = 32;
    static constexpr int kExploredSize = 128;  // the explored mask samples the view on a 128 x 128 grid

    LightingSystem() = default;
    ~LightingSystem() override = default;  // the GL objects go in Shutdown, while the context lives
    LightingSystem(const LightingSystem&) = delete;
    LightingSystem& operator=(const LightingSystem&) = delete;

    // Builds the program, the quad and the explored texture (releasing any built before); false
    // after logging a compile or link error.
    bool Initialize();
    // Deletes the GL objects that exist and zeroes their names.
    void Shutdown();

    // Starts a frame's light list with the player's centre, the surface height and the daylight.
    void BeginFrame(float playerX, float playerY, float surfaceY, float ambient);
    // Takes the light into the next slot; the 33rd and later lights of a frame are dropped.
    void AddLight(const PointLight& light) override;
    // Draws the overlay; nothing before Initialize.
    void Render(const World& world, const Camera& camera, const Window& window);

    int GetLightCount() const { return m_LightCount; }
    const PointLight& GetLight(int index) const { return m_Lights[static_cast<std::size_t>(index)]; }

    unsigned GetProgram() const { return m_Program; }
    unsigned GetVertexArray() const { return m_VertexArray; }
    unsigned GetVertexBuffer() const { return m_VertexBuffer; }
    unsigned GetExploredTexture() const { return m_ExploredTexture; }

    // Frame and fog settings the game update and the editor write.
    float m_Flash = 0.0f;          // lightning and event flashes, added to the daylight
    float m_Time = 0.0f;           // playing seconds, for the flicker
    float m_FogOpacity = 1.0f;     // 0 removes the whole overlay
    float m_FogOnset = 100.0f;     // depth where unexplored ground turns black in daylight
    float m_FogFade = 15.0f;       // rows over which it fades in above the onset

private:
    bool BuildProgram();
    void LocateUniforms();
    void BuildQuad();
    void BuildExploredTexture();
    void UploadExploredMask(const World& world, const float inverseViewProj[16]);

    unsigned m_VertexArray = 0;    // the full-screen quad
    unsigned m_VertexBuffer = 0;   // its six corners
    unsigned m_Program = 0;        // the darkness program
    unsigned m_ExploredTexture = 0;// 128 x 128, one channel: 255 where the view is explored

    // Uniform locations, -1 until found.
    int m_InvVpLocation = -1;
    int m_LightPosLocation = -1;
    int m_LightColLocation = -1;
    int m_LightIntensityLocation = -1;
    int m_LightCountLocation = -1;
    int m_PlayerPosLocation = -1;
    int m_SurfaceYLocation = -1;
    int m_AmbientLocation = -1;
    int m_FlashLocation = -1;
    int m_TimeLocation = -1;
    int m_ExploredTexLocation = -1;
    int m_FogOpacityLocation = -1;
    int m_FogOnsetLocation = -1;
    int m_FogFadeLocation = -1;

    std::array<PointLight, kMaxLights> m_Lights{};  // this frame's lights, the first m_LightCount valid
    int m_LightCount = 0;
    float m_PlayerX = 0.0f;        // the player's centre
    float m_PlayerY = 0.0f;
    float m_SurfaceY = 0.0f;       // depth 0
    float m_Ambient = 1.0f;        // daylight, 0 .. 1
};
