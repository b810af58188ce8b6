// Application: entry, start-up, main loop and shutdown.
#include "app/Application.h"

#include "app/FrameStep.h"
#include "app/LogFormat.h"
#include "app/Logger.h"
#include "app/Screenshot.h"
#include "render/HealthBars.h"
#include "worldgen/BasicWorldGenerator.h"
#include "worldgen/CaveWorldGenerator.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"
#include "worldgen/FloatToInt.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>

#include <cstring>

namespace {

// The generator named by the scene's generator setting: "basic" for the flat test world, anything else
// for a real world.
constexpr const char* kSceneGenerator = "cave";

// The store integration is not part of this build; its calls do nothing.
bool InitStoreIntegration() {
    Logger::Log(LogLevel::INFO, "Demo build: Steam integration compiled out.");
    return false;
}

// Far chunks that nobody changed are dropped every 2 s, beyond 10 chunks of the centre.
constexpr float kChunkUnloadSeconds = 2.0f;
constexpr int kChunkKeepRadius = 10;

// Global keys (SDL scancodes).
constexpr int kEscapeKey = SDL_SCANCODE_ESCAPE;
constexpr int kToggleUiKey = SDL_SCANCODE_F11;
constexpr int kScreenshotKey = SDL_SCANCODE_F12;

} // namespace

int Application::Run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--game") == 0) m_GameMode = true;
    }
    // The shipped program always runs as the game; the editor branches stay reachable in code.
    m_GameMode = true;

    if (!Initialize()) {
        Logger::Log(LogLevel::ERROR, "Application initialization failed!");
        Shutdown();
        return 1;
    }
    RunMainLoop();
    Shutdown();
    return 0;
}

bool Application::Initialize() {
    Logger::Initialize();
    Logger::Log(LogLevel::INFO, "=== Orvane Engine v0.1.0 ===");
    Logger::Log(LogLevel::INFO, LogFormat("ZERIVAN{}", m_GameMode ? "" : " Editor"));
    InitStoreIntegration();

    if (!SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        Logger::Log(LogLevel::ERROR, LogFormat("Failed to initialize SDL3 with audio support: {}", SDL_GetError()));
        return false;
    }
    Logger::Log(LogLevel::INFO, "SDL3 initialized");

    WindowConfig config;
    const SDL_DisplayMode* desktop = SDL_GetCurrentDisplayMode(SDL_GetPrimaryDisplay());
    ComputeWindowSize(desktop ? desktop->w : 0, desktop ? desktop->h : 0, config.width, config.height);
    if (!m_Window.Create(config)) return false;
    if (!m_Renderer.Initialize(m_Window)) return false;

    // Keys drive the game, never the user interface's focus.
    if (m_GameMode) ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    m_Input.Initialize();

    // The tables every world system reads; tiles are named after materials, so they come second.
    if (!MaterialDatabase::Load("data/materials.json")) {
        Logger::Log(LogLevel::ERROR, "Failed to load materials");
        return false;
    }
    MaterialTextureAtlas::Load();
    if (!StructureDatabase::Load("data/structures.json")) {
        Logger::Log(LogLevel::ERROR, "Failed to load structures");
        return false;
    }

    // The world generator named by the scene.
    if (std::strcmp(kSceneGenerator, "basic") == 0) {
        m_World.SetGenerator(std::make_unique<BasicWorldGenerator>());
        Logger::Log(LogLevel::INFO, LogFormat("Using BasicWorldGenerator (seed {})", m_WorldGenSettings.seed));
    } else {
        m_World.SetGenerator(MakeCaveWorldGenerator(m_WorldGenSettings));
        Logger::Log(LogLevel::INFO, LogFormat("Using CaveWorldGenerator (seed {})", m_WorldGenSettings.seed));
    }

    // The effects start with an empty pool and no texts; entering a world will restart them.
    m_Particles.Initialize();
    m_FloatingTexts.Initialize();
    m_TestScenario.Begin(m_World, m_Fire, m_Camera.m_X, m_Camera.m_Y);

    m_Running = true;
    m_SceneState = SceneState::Splash;
    return true;
}

void Application::RunMainLoop() {
    Logger::Log(LogLevel::INFO, "Entering main loop...");
    const float frequency = static_cast<float>(SDL_GetPerformanceFrequency());
    std::uint64_t previous = SDL_GetPerformanceCounter();
    while (m_Running) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float measured = static_cast<float>(now - previous) / frequency;
        previous = now;
        const float clamped = FrameStep::Compute(measured, false);
        m_DeltaTime = FrameStep::Compute(clamped, HitStop::Tick(clamped));

        ProcessEvents();
        Update(m_DeltaTime);
        Render(m_DeltaTime);
    }
    Logger::Log(LogLevel::INFO, "Main loop ended");
}

void Application::ProcessEvents() {
    m_Input.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL3_ProcessEvent(&event);
        m_Input.HandleEvent(event);
        if (event.type == SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED) m_Window.OnResize(event.window.data1, event.window.data2);
    }

    // The front-end screens grow with the window; the HUD keeps its size.
    float scale = 1.0f;
    if (m_GameMode) {
        scale = static_cast<float>(m_Window.GetHeight()) / static_cast<float>(m_Window.GetInitialHeight());
        if (scale <= 0.01f) scale = 1.0f;
    }
    m_Camera.m_PixelScale = scale;
    ImGui::GetStyle().FontScaleMain = (m_GameMode && m_SceneState != SceneState::InGame) ? scale : 1.0f;

    const bool keyboardCaptured = ImGui::GetIO().WantCaptureKeyboard;

    if (m_Input.m_QuitRequested) m_Running = false;
    if (m_Input.IsKeyPressed(kEscapeKey) && m_SceneState != SceneState::InGame) m_Running = false;
    if (keyboardCaptured) return;

    if (m_Input.IsKeyPressed(kToggleUiKey)) m_ShowGameUi = !m_ShowGameUi;
    if (m_Input.IsKeyPressed(kScreenshotKey)) {
        const std::string path = Screenshot::RequestPath();
        if (!path.empty()) m_Window.m_PendingScreenshotPath = path;
    }
}

void Application::Update(float dt) {
    // Until there is a player, the world lives around the camera centre.
    const float x = m_Camera.m_X;
    const float y = m_Camera.m_Y;
    m_World.Chunks().IntegrateReadyChunks();
    m_ChunkUnloadTimer += dt;
    if (m_ChunkUnloadTimer >= kChunkUnloadSeconds) {
        m_ChunkUnloadTimer = 0.0f;
        m_World.Chunks().UnloadChunksOutside(FloorToInt(x / 256.0f), FloorToInt(y / 256.0f), kChunkKeepRadius);
    }
    m_CellSimulation.Step(m_World, x, y, dt);
    m_CellNetworks.Update(m_World, x, y, dt);
    m_Fire.Update(m_World, m_Particles, x, y, dt);
    m_Particles.Update(dt);
    m_FloatingTexts.Update(dt);
    m_TestScenario.Update(m_World, dt);
}

void Application::Render(float /*dt*/) {
    m_Renderer.BeginFrame(m_Window);
    m_Particles.Render(m_Camera, m_Window);
    HealthBarQueue::DrawAndClear(m_Camera, m_Window);
    m_FloatingTexts.Render(m_Camera, m_Window);
    m_Renderer.EndFrame(m_Window);
}

void Application::Shutdown() {
    Logger::Log(LogLevel::INFO, "Shutting down application...");
    m_Particles.Shutdown();
    m_Renderer.Shutdown();
    m_Window.Destroy();
    SDL_Quit();
    Logger::Log(LogLevel::INFO, "Application shut down cleanly");
}
