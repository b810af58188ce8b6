// Application: the one object that owns every system of the program.
//
// main() creates it on the stack and calls Run(); systems are members held by value and reach
// each other only through what the Application passes them. Members are constructed in
// declaration order and destroyed in reverse, the Window last.
#pragma once

#include "app/Camera.h"
#include "app/InputManager.h"
#include "app/Renderer.h"
#include "app/TestScenario.h"
#include "app/Window.h"
#include "render/FloatingTextSystem.h"
#include "render/ParticleSystem.h"
#include "world/CellNetworkSystem.h"
#include "world/CellSimulation.h"
#include "world/FireSystem.h"
#include "world/World.h"
#include "worldgen/WorldGenSettings.h"

#include <cstdint>

enum class SceneState : std::uint8_t {
    Splash = 0,
    MainMenu = 1,
    Loading = 2,
    InGame = 3,
};

class Application {
public:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The program's whole life after construction: 0 after a normal run, 1 when start-up failed.
    int Run(int argc, char** argv);

    bool Initialize();
    void RunMainLoop();
    void Shutdown();

private:
    void ProcessEvents();
    void Update(float dt);
    void Render(float dt);

    Window m_Window;                 // the SDL window and its OpenGL context; destroyed last
    bool m_ShowGameUi = true;        // the game-mode HUD and windows are drawn while set
    Renderer m_Renderer;             // frame bracket and user-interface context
    InputManager m_Input;            // key and mouse state of this frame and the last
    World m_World;                   // cells and chunks; its chunk worker runs from construction on
    Camera m_Camera;                 // the view onto the world
    bool m_Running = false;          // the main loop runs while set
    bool m_GameMode = false;         // set by Run()
    float m_DeltaTime = 0.0f;        // step of the current frame, seconds
    WorldGenSettings m_WorldGenSettings; // the generator settings of the current world
    SceneState m_SceneState = SceneState::Splash;
    ParticleSystem m_Particles;          // debris, dust and sprays
    FloatingTextSystem m_FloatingTexts;  // messages, damage numbers and pickup notices over the world
    CellSimulation m_CellSimulation;     // powders and liquids; no explosion system to report to yet
    CellNetworkSystem m_CellNetworks;    // conduits
    FireSystem m_Fire;                   // burning cells
    float m_ChunkUnloadTimer = 0.0f;     // seconds since far chunks were last dropped
    TestScenario m_TestScenario;         // a scripted world for the end-to-end tests, when asked for
};
