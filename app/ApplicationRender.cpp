// Application::Render: the render pass of one frame, back to front.
#include "app/Application.h"

#include "app/PlayerDrawInputs.h"
#include "core/FloatToInt.h"
#include "render/HealthBars.h"
#include "ui/ItemIconAtlas.h"
#include "ui/LurrinUI.h"
#include "ui/PostFxTuningWindow.h"
#include "world/WaterStyle.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL.h>

// ---------------------------------------------------------------------------------------------
// Render pass
// ---------------------------------------------------------------------------------------------

void Application::Render(float dt) {
    m_Renderer.BeginFrame(m_Window);
    if (m_SceneState == SceneState::Loading) {
        DrawLoadingScreen();
    } else if (m_SceneState == SceneState::InGame && m_EditorPlayState == EditorPlayState::Playing) {
        // The world is drawn off screen while post-processing is on, and composed onto it at the end.
        const int width = m_Window.GetWidth();
        const int height = m_Window.GetHeight();
        const bool postFx = m_PostProcess.IsActive();
        if (postFx) m_PostProcess.BeginFrame(width, height);
        // The world pass, back to front: sky and backdrops, then the chunks, then what stands in the world.
        m_Sky.Render(m_Camera, m_Window, m_SurfaceY, m_DayNight, SkyRenderer::SpaceBlend(m_SurfaceY, m_Player.y));
        m_Background.Render(m_Camera, m_Window, m_SurfaceY, m_DayNight, BiomeUnderPlayer(), m_Player.y - m_SurfaceY, dt);
        m_PostProcess.UpdateGrade(dt, BiomeUnderPlayer(), m_Player.y - m_SurfaceY);
        m_WorldRenderer.RenderWorld(m_World, m_Camera, m_Window, m_Overlays);
        for (const std::unique_ptr<CellVehicle>& vessel : m_Vehicles) vessel->Render(m_WorldRenderer, m_Camera, m_Window);
        m_Bodies.Render(m_WorldRenderer, m_Camera, m_Window);
        m_SpriteManager.Render(m_Camera, m_Window);
        m_Drops.Render(m_Camera, m_Window.GetWidth(), m_Window.GetHeight());
        m_Particles.Render(m_Camera, m_Window);
        m_WorldRenderer.RenderPlayer(MakePlayerDrawState(m_Player, m_Inventory, m_Gear), m_Camera, m_Window, dt);
        m_Weather.Render(m_Camera, m_Window);
        HealthBarQueue::DrawAndClear(m_Camera, m_Window, &LurrinUI::DrawProgressBar);
        m_FloatingTexts.Render(m_Camera, m_Window, &ItemIconAtlas::GetTexture);
        m_Liquids.Render(m_Camera, m_Window);
        m_Lighting.Render(m_World, m_Camera, m_Window);
        m_GodRays.Render(m_World, m_Camera, m_Window, m_SurfaceY, m_DayNight, m_Lighting);
        // Composed before the user interface, so menus and the console stay sharp and ungraded.
        if (postFx) m_PostProcess.EndFrame(width, height);
        m_TestScenario.DrawUi(m_Camera);
    }
    // Developer tools over the world: the console while playing, the tuning window in either state.
    if (m_SceneState == SceneState::InGame) {
        if (m_EditorPlayState == EditorPlayState::Playing) m_DevConsole.Draw(DevConsoleTargetsForFrame());
        PostFxTuningWindow::Draw(m_PostFxTuningOpen, m_World, GetWaterStyle());
    }
    m_PresentStart = SDL_GetPerformanceCounter();  // for the frame trace: drawing above, presenting below
    m_Renderer.EndFrame(m_Window);
}

std::uint8_t Application::BiomeUnderPlayer() const {
    const auto* cave = dynamic_cast<const CaveWorldGenerator*>(m_World.Chunks().CurrentGenerator());
    if (!cave) return 0;
    const WorldGenSettings& settings = cave->Settings();
    return static_cast<std::uint8_t>(BiomeAt(FloorToInt(m_Player.x), settings.seed, settings.biomeNoiseFreq));
}

DevConsoleTargets Application::DevConsoleTargetsForFrame() {
    DevConsoleTargets targets;
    targets.inventory = &m_Inventory;
    targets.player = &m_Player;
    targets.dayNight = &m_DayNight;
    targets.crafting = &m_Crafting;
    targets.flyMode = &m_FlyMode;
    targets.gliderEquipped = &m_GliderEquipped;
    targets.rocketSledEquipped = &m_RocketSledEquipped;
    targets.jetpackEquipped = &m_JetpackEquipped;
    targets.rocketBoarded = &m_RocketBoarded;
    targets.explosions = &m_Explosions;
    targets.bodies = &m_Bodies;
    targets.world = &m_World;
    targets.worldGenSettings = &m_WorldGenSettings;
    // The frame's aim step keeps the player's aim point on the cursor, within the tool's reach.
    targets.aimTracked = true;
    // Not built yet, so left null: the day/night cycle, meteors, swarm, volcano, tutorial, slimes
    // and bats.
    return targets;
}
