// Application: the one object that owns every system of the program.
//
// main() creates it on the stack and calls Run(); systems are members held by value and reach
// each other only through what the Application passes them. Members are constructed in
// declaration order and destroyed in reverse, the Window last.
#pragma once

#include "app/SceneRegistry.h"
#include "app/SceneState.h"
#include "app/TestScenario.h"
#include "core/Camera.h"
#include "core/InputManager.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "gameplay/CraftingSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "render/FloatingTextSystem.h"
#include "render/ParticleSystem.h"
#include "render/WorldRenderer.h"
#include "render/WorldViewOverlays.h"
#include "world/CellNetworkSystem.h"
#include "world/CellSimulation.h"
#include "world/FireSystem.h"
#include "world/World.h"
#include "worldgen/WorldGenSettings.h"

#include <cstdint>
#include <string>
#include <vector>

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
    // One frame: events, then the game update, then the render pass.
    void ProcessEvents();
    void Update(float dt);
    void Render(float dt);

    // Start-up.
    void PlaceSpawn();
    void RegisterScenes();

    // World entry and the loading state.
    void UpdateLoadingScene(float dt);
    void InitializeWorldSystems();
    void PumpLoadingScreen();
    void DrawLoadingScreen();
    void ApplyDeveloperOverrides();

    // Adds a frame's phase times and logs the "[PERF]" line when its window is full.
    void RecordFrameTimes(std::uint64_t t0, std::uint64_t t1, std::uint64_t t2, std::uint64_t t3,
                          std::uint64_t frequency, double msPerTick);

    Window m_Window;                     // the SDL window and its OpenGL context; destroyed last
    bool m_ShowGameUi = true;            // the game-mode HUD and windows are drawn while set
    Renderer m_Renderer;                 // frame bracket and user-interface context
    InputManager m_Input;                // key and mouse state of this frame and the last
    World m_World;                       // cells and chunks; its chunk worker runs from construction on
    Camera m_Camera;                     // the view onto the world
    WorldRenderer m_WorldRenderer;       // chunk textures and the programs all world drawing shares
    bool m_Running = false;              // the main loop runs while set
    bool m_GameMode = false;             // set by Run()
    float m_DeltaTime = 0.0f;            // step of the current frame, seconds
    std::uint64_t m_LastLoadingPumpTicks = 0;  // ms of the last loading-screen redraw, 0 = never
    std::string m_LoadingStatus;         // the stage text of the loading screen
    std::uint64_t m_PerfWindowStart = 0; // counter value at the start of the "[PERF]" window, 0 = not started
    int m_PerfFrames = 0;                // frames in the window
    double m_PerfEventsMs = 0.0;         // summed milliseconds of each frame phase in the window
    double m_PerfUpdateMs = 0.0;
    double m_PerfRenderMs = 0.0;
    double m_PerfWorstMs = 0.0;          // longest frame of the window
    double m_FrameTraceMs = 0.0;         // "ORVANE_FRAME_TRACE": frames slower than this are logged; 0 = off
    std::uint64_t m_PresentStart = 0;    // counter value when the render pass began presenting (UI, swap)
    long long m_TraceCpuStart = 0;       // std::clock() when the traced frame began
    std::uint8_t m_CurrentTool = 1;      // ToolDatabase id of the tool in use
    WorldViewOverlays m_Overlays;        // chunk grid and debug view of the world renderer
    Player m_Player;                     // the player body
    EditorPlayState m_EditorPlayState = EditorPlayState::Editing;
    WorldGenSettings m_WorldGenSettings; // the generator settings of the current world
    Inventory m_Inventory;               // the player's bag and worn items
    CraftingSystem m_Crafting;           // recipes, loaded at world entry
    float m_PlayTime = 0.0f;             // seconds played in this world
    SceneState m_SceneState = SceneState::Splash;
    std::vector<SceneRegistryEntry> m_SceneRegistry;  // the scenes the program knows
    bool m_WorldReady = false;           // world entry has completed
    float m_LoadingProgress = 0.0f;      // 0 .. 1, shown by the loading screen
    float m_ChunkUnloadTimer = 0.0f;     // seconds since far chunks were last unloaded
    ParticleSystem m_Particles;          // debris, dust and sprays
    FloatingTextSystem m_FloatingTexts;  // messages, damage numbers and pickup notices over the world
    CellSimulation m_CellSimulation;     // powders and liquids; no explosion system to report to yet
    CellNetworkSystem m_CellNetworks;    // conduits
    FireSystem m_Fire;                   // burning cells
    TestScenario m_TestScenario;         // a scripted world for the end-to-end tests, when asked for
};
