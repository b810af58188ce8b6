// Application::Render: the render pass of one frame, back to front.
#include "app/Application.h"

#include "render/HealthBars.h"
#include "ui/ItemIconAtlas.h"
#include "ui/LurrinUI.h"

#include <SDL3/SDL.h>

// ---------------------------------------------------------------------------------------------
// Render pass
// ---------------------------------------------------------------------------------------------

void Application::Render(float /*dt*/) {
    m_Renderer.BeginFrame(m_Window);
    if (m_SceneState == SceneState::Loading) {
        DrawLoadingScreen();
    } else if (m_SceneState == SceneState::InGame && m_EditorPlayState == EditorPlayState::Playing) {
        // The world pass, back to front: sky and backdrops, then the chunks, then what stands in the world.
        m_WorldRenderer.RenderWorld(m_World, m_Camera, m_Window, m_Overlays);
        m_Particles.Render(m_Camera, m_Window);
        HealthBarQueue::DrawAndClear(m_Camera, m_Window, &LurrinUI::DrawProgressBar);
        m_FloatingTexts.Render(m_Camera, m_Window, &ItemIconAtlas::GetTexture);
    }
    m_PresentStart = SDL_GetPerformanceCounter();  // for the frame trace: drawing above, presenting below
    m_Renderer.EndFrame(m_Window);
}
