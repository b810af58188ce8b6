// Application::Render: the render pass of one frame, back to front.
#include "app/Application.h"

#include "app/PlayerDrawInputs.h"
#include "render/HealthBars.h"
#include "ui/ItemIconAtlas.h"
#include "ui/LurrinUI.h"

// ---------------------------------------------------------------------------------------------
// Render pass
// ---------------------------------------------------------------------------------------------

void Application::Render(float dt) {
    m_Renderer.BeginFrame(m_Window);
    if (m_SceneState == SceneState::Loading) {
        DrawLoadingScreen();
    } else if (m_SceneState == SceneState::InGame && m_EditorPlayState == EditorPlayState::Playing) {
        // The world pass, back to front: sky and backdrops, then the chunks, then what stands in the world.
        m_WorldRenderer.RenderWorld(m_World, m_Camera, m_Window, m_Overlays);
        m_Particles.Render(m_Camera, m_Window);
        m_WorldRenderer.RenderPlayer(MakePlayerDrawState(m_Player, m_Inventory, m_Gear), m_Camera, m_Window, dt);
        HealthBarQueue::DrawAndClear(m_Camera, m_Window, &LurrinUI::DrawProgressBar);
        m_FloatingTexts.Render(m_Camera, m_Window, &ItemIconAtlas::GetTexture);
        m_TestScenario.DrawUi(m_Camera);
    }
    m_Renderer.EndFrame(m_Window);
}
