// Application::Update: the per-frame game update, in its fixed order.
#include "app/Application.h"

#include "app/ChunkStreaming.h"
#include "core/FloatToInt.h"
#include "world/MaterialDatabase.h"

#include <SDL3/SDL_scancode.h>

#include <utility>

// ---------------------------------------------------------------------------------------------
// Game update
// ---------------------------------------------------------------------------------------------

void Application::Update(float dt) {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    if (m_SceneState == SceneState::InGame && playing) m_PlayTime += dt;

    // The front-end screens and the world build run their own update and end the frame there.
    switch (m_SceneState) {
    case SceneState::Splash:
    case SceneState::MainMenu:
        return;
    case SceneState::Loading:
        UpdateLoadingScene(dt);
        return;
    case SceneState::InGame:
        break;
    }

    // The world: finished chunks come in and far ones go, then the world's own simulation.
    ChunkStreaming::Update(m_World.Chunks(), m_ChunkUnloadTimer, dt, m_Player.x, m_Player.y);
    m_CellSimulation.Step(m_World, m_Player.x, m_Player.y, dt);
    UpdateMatterAndLight(dt);
    m_CellNetworks.Update(m_World, m_Player.x, m_Player.y, dt);
    m_Fire.Update(m_World, m_Particles, m_Player.x, m_Player.y, dt);

    // Upkeep of the frame's effects.
    m_Camera.UpdateShake();
    m_Particles.Update(dt);
    m_FloatingTexts.Update(dt);
    m_TestScenario.Update(m_World, dt);
    m_MatterScenario.Update(m_World, m_Bodies, m_BoardedVehicle, dt);
}

// ---------------------------------------------------------------------------------------------
// Light, blasts and moving matter
// ---------------------------------------------------------------------------------------------

void Application::UpdateMatterAndLight(float dt) {
    // Blasts first (powder the simulation just found goes off this frame), then the bodies, which
    // the blasts may have pushed, then the player rides the body under its feet.
    m_Explosions.Update();
    m_Explosions.DecayFlashes(dt);
    m_Bodies.SnapshotPositions();
    m_Bodies.Update(m_World, dt, &m_PlayerLink, &m_Slimes, &m_Explosions);
    float carryX = 0.0f;
    float carryY = 0.0f;
    if (m_Bodies.CarryDelta(m_Player.x, m_Player.y, carryX, carryY)) {
        m_Player.x += carryX;
        m_Player.y += carryY;
    }
    UpdateBoardedVessel(dt);
    CollectLights();
}

void Application::UpdateBoardedVessel(float dt) {
    if (!m_BoardedVehicle) return;
    CellVehicle& vessel = *m_BoardedVehicle;
    // The land around the vessel keeps streaming in while it flies.
    const int cx0 = FloorToInt((vessel.m_X - 256.0f) / 256.0f) - 1;
    const int cx1 = FloorToInt((vessel.m_X + static_cast<float>(vessel.m_Width) + 256.0f) / 256.0f) + 1;
    const int cy0 = FloorToInt((vessel.m_Y - 256.0f) / 256.0f) - 1;
    const int cy1 = FloorToInt((vessel.m_Y + static_cast<float>(vessel.m_Height) + 512.0f) / 256.0f) + 1;
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) m_World.Chunks().RequestChunk(cx, cy);
    }
    const bool thrust = m_Input.IsKeyDown(SDL_SCANCODE_W) || m_Input.IsKeyDown(SDL_SCANCODE_UP) || m_Input.IsKeyDown(SDL_SCANCODE_SPACE);
    const bool left = m_Input.IsKeyDown(SDL_SCANCODE_A) || m_Input.IsKeyDown(SDL_SCANCODE_LEFT);
    const bool right = m_Input.IsKeyDown(SDL_SCANCODE_D) || m_Input.IsKeyDown(SDL_SCANCODE_RIGHT);
    const bool down = m_Input.IsKeyDown(SDL_SCANCODE_S) || m_Input.IsKeyDown(SDL_SCANCODE_DOWN);
    vessel.Update(m_World, dt, thrust, left, right, down);
    // The pilot sits at the console and moves with the vessel.
    m_Player.x = vessel.m_X + static_cast<float>(vessel.m_SeatX) - 2.0f;
    m_Player.y = vessel.m_Y + static_cast<float>(vessel.m_SeatY) - 4.0f;
    m_Player.vx = vessel.m_Vx;
    m_Player.vy = vessel.m_Vy;
    m_Player.onGround = vessel.CollidesAt(m_World, vessel.m_X, vessel.m_Y + 1.0f);
}

void Application::CollectLights() {
    constexpr float kPlayerRevealRadius = 35.0f;
    constexpr float kLightRevealShare = 0.8f;  // of a light's radius, explored around it
    const float centreX = m_Player.x;
    const float centreY = m_Player.y + 4.0f;
    m_Lighting.m_Time = m_PlayTime;
    if (m_FogOff != m_FogOffApplied) {
        // The switch swaps the opacity out and back, so an edited opacity survives it.
        std::swap(m_Lighting.m_FogOpacity, m_SavedFogOpacity);
        if (m_FogOff) m_Lighting.m_FogOpacity = 0.0f;
        m_FogOffApplied = m_FogOff;
    }
    m_Lighting.BeginFrame(centreX, centreY, m_SurfaceY, 1.0f);
    const float scale = m_Camera.m_Zoom * m_Camera.m_PixelScale;
    m_LightScanner.Scan(m_World, m_Camera.m_X, m_Camera.m_Y, static_cast<float>(m_Window.GetWidth()) / scale,
                        static_cast<float>(m_Window.GetHeight()) / scale);
    std::uint8_t fireplace = 0;
    if (MaterialDatabase::TryFindIdByName("fireplace", fireplace)) m_LightScanner.GetLightsOfKind(fireplace, m_FireplaceLights);
    m_World.RevealCircle(centreX, centreY, kPlayerRevealRadius);
    for (const PointLight& light : m_LightScanner.Lights()) m_World.RevealCircle(light.x, light.y, light.radius * kLightRevealShare);
    m_LightScanner.SubmitLights(m_Lighting);
    m_Explosions.FeedLights(m_Lighting);
}
