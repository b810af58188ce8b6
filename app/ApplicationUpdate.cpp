// Application::Update: the per-frame game update, in its fixed order.
#include "app/Application.h"

#include "app/ChunkStreaming.h"

// ---------------------------------------------------------------------------------------------
// Game update
// ---------------------------------------------------------------------------------------------

void Application::Update(float dt) {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;

    // Sound, in every scene state: the listener is the middle of the player's body (y is its top
    // edge), voices age whether or not a world is running, and effects sound only in the game or
    // while a world is played in the editor.
    m_Sfx.SetListener(m_Player.x, m_Player.y + 4.0f);
    m_Sfx.Update(dt);
    if (const bool soundOn = m_GameMode || playing; m_Sfx.IsEnabled() != soundOn) {
        m_Sfx.SetEnabled(soundOn);
        if (!soundOn) m_Sfx.StopAll();
    }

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
    m_CellNetworks.Update(m_World, m_Player.x, m_Player.y, dt);
    m_Fire.Update(m_World, m_Particles, m_Player.x, m_Player.y, dt);

    // Upkeep of the frame's effects.
    m_Camera.UpdateShake();
    m_Particles.Update(dt);
    m_FloatingTexts.Update(dt);
    m_TestScenario.Update(m_World, dt);
}
