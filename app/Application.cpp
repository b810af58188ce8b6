// Application: entry, start-up, the loading pump, the main loop, moving matter and shutdown.
//
// The rest of the Application lives by concern: ApplicationKeys.cpp (events and the global keys),
// ApplicationWorldEntry.cpp (entering a world), ApplicationSave.cpp (saving and picking a slot),
// ApplicationUpdate.cpp (the per-frame update), ApplicationRender.cpp and ApplicationInterface.cpp
// (the render pass and the user interface over it).
#include "app/Application.h"

#include "app/FrameReport.h"
#include "app/FrameStep.h"
#include "app/OptionalSystems.h"
#include "app/StartupRules.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/Screenshot.h"
#include "editor/BossDirectory.h"
#include "editor/EditableSystemAdapter.h"
#include "editor/WorldSettingComponent.h"
#include "gameplay/ItemRegistry.h"
#include "gameplay/PlantDatabase.h"
#include "gameplay/ToolDatabase.h"
#include "persistence/SceneLoader.h"
#include "render/HealthBars.h"
#include "render/HeldSpriteLoader.h"
#include "render/PlayerAnimTiming.h"
#include "ui/ItemIconAtlas.h"
#include "ui/LurrinUI.h"
#include "ui/LoadingScreen.h"
#include "ui/RadarIcons.h"
#include "ui/UiTextures.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"
#include "worldgen/BasicWorldGenerator.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using StartupRules::ClampedZoom;

// One copy of the texture entry points for every front-end picture, from loading to release.
UiTextures::TextureProcs& FrontEndTextureProcs() {
    static UiTextures::TextureProcs procs;
    return procs;
}

// The store integration is not part of this build; its calls do nothing.
bool InitStoreIntegration() {
    Logger::Log(LogLevel::INFO, "Demo build: Steam integration compiled out.");
    return false;
}

using OptionalSystems::InitializeOrWarn;
constexpr const char* kBackdropInitWarning = OptionalSystems::kBackdropWarning;
constexpr const char* kGodRayInitWarning = OptionalSystems::kGodRayWarning;
constexpr const char* kPostProcessInitWarning = OptionalSystems::kPostProcessWarning;

// A developer override from the environment as a number within [low, high] (a whole one when asked);
// false (with a warning when it is set but unusable) otherwise, so a stray value never changes play.
bool ReadDeveloperNumber(const char* name, double low, double high, bool whole, double& value) {
    const char* text = SDL_getenv(name);
    if (!text) return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(parsed) || parsed < low || parsed > high ||
        (whole && parsed != std::floor(parsed))) {
        Logger::Log(LogLevel::WARN, LogFormat("Developer override {}='{}' ignored (expected {} to {})", name, text, low, high));
        return false;
    }
    value = parsed;
    return true;
}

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
    const auto began = std::chrono::steady_clock::now();
    Logger::Initialize();
    double traceStartup = 0.0;
    ReadDeveloperNumber("ORVANE_TRACE_STARTUP", 0.0, 1.0, true, traceStartup);
    m_StartupTrace.Start(traceStartup != 0.0, began);
    double traceRender = 0.0;
    ReadDeveloperNumber("ORVANE_TRACE_RENDER", 0.0, 1.0, true, traceRender);
    m_RenderSteps.SetLogging(traceRender != 0.0);
    m_StartupTrace.Step(1);
    Logger::Log(LogLevel::INFO, "=== Orvane Engine v0.1.0 ===");
    m_StartupTrace.Step(2);
    Logger::Log(LogLevel::INFO, LogFormat("ZERIVAN{}", m_GameMode ? "" : " Editor"));
    m_StartupTrace.Step(3);
    InitStoreIntegration();
    m_StartupTrace.Step(4);

    if (!SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
        Logger::Log(LogLevel::ERROR, LogFormat("Failed to initialize SDL3 with audio support: {}", SDL_GetError()));
        return false;
    }
    Logger::Log(LogLevel::INFO, "SDL3 initialized");
    m_StartupTrace.Step(5);

    WindowConfig config;
    const SDL_DisplayMode* desktop = SDL_GetCurrentDisplayMode(SDL_GetPrimaryDisplay());
    ComputeWindowSize(desktop ? desktop->w : 0, desktop ? desktop->h : 0, config.width, config.height);
    m_StartupTrace.Step(6);
    if (!m_Window.Create(config)) return false;
    if (!m_Renderer.Initialize(m_Window)) return false;
    m_StartupTrace.Step(7);

    // Keys drive the game, never the user interface's focus.
    if (m_GameMode) ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    m_StartupTrace.Step(8);
    m_Input.Initialize();
    m_StartupTrace.Step(9);

    // The tables every world system reads; tiles are named after materials, so they come second.
    if (!MaterialDatabase::Load("data/materials.json")) {
        Logger::Log(LogLevel::ERROR, "Failed to load materials");
        return false;
    }
    m_StartupTrace.Step(10);
    MaterialTextureAtlas::Load();
    m_StartupTrace.Step(11);
    if (!ToolDatabase::Load("data/tools.json")) {
        Logger::Log(LogLevel::ERROR, "Failed to load tools");
        return false;
    }
    m_StartupTrace.Step(12);
    if (!StructureDatabase::Load("data/structures.json")) {
        Logger::Log(LogLevel::ERROR, "Failed to load structures");
        return false;
    }
    m_StartupTrace.Step(13);
    if (!PlantDatabase::Load("data/plants.json")) {
        Logger::Log(LogLevel::WARN, "PlantDatabase failed to load \xE2\x80\x94 planting disabled.");
    }
    m_StartupTrace.Step(14);

    // The interface's art: icons, then the skin, then the radar's strips. Each falls back to a flat
    // look on its own, so none of them can stop the game from starting.
    ItemIconAtlas::Initialize("data");
    LurrinUI::Load("data");
    RadarIcons::Load("data");
    HeldSpriteLoader::LoadAll("data", [](std::uint8_t item) { return ItemRegistry::GetItemInfo(item).isTool; });
    m_StartupTrace.Step(15);

    LoadSceneFiles();
    m_StartupTrace.Step(16);
    PlayerAnimTiming::Load("data/player_anim.json");
    m_StartupTrace.Step(17);
    LoadFrontEndTextures();  // steps 18 to 20

    // The world generator named by the scene, and where the player starts.
    m_WorldGenSettings.seed = m_Scene.seed;
    m_StartupTrace.Step(21);
    if (StartupRules::UsesBasicGenerator(m_Scene.generator)) {
        m_World.SetGenerator(std::make_unique<BasicWorldGenerator>());
        Logger::Log(LogLevel::INFO, LogFormat("Using BasicWorldGenerator (seed {})", m_Scene.seed));
    } else {
        m_World.SetGenerator(MakeCaveWorldGenerator(m_WorldGenSettings));
        Logger::Log(LogLevel::INFO, LogFormat("Using CaveWorldGenerator (seed {})", m_Scene.seed));
    }
    m_StartupTrace.Step(22);
    PlaceSpawn();
    m_StartupTrace.Step(23);

    // The editor's console starts collecting log lines here, and the program's style is set.
    m_EditorLayout.Initialize();
    m_StartupTrace.Step(24);

    if (!m_WorldRenderer.Initialize()) {
        Logger::Log(LogLevel::ERROR, "Failed to initialize WorldRenderer");
        return false;
    }
    m_StartupTrace.Step(25);
    if (!m_Sky.Initialize()) {
        Logger::Log(LogLevel::ERROR, "Failed to initialize SkyRenderer");
        return false;
    }
    m_StartupTrace.Step(26);
    InitializeOrWarn(m_Background, kBackdropInitWarning);
    m_StartupTrace.Step(27);
    InitializeOrWarn(m_GodRays, kGodRayInitWarning);
    m_StartupTrace.Step(28);
    // Post-processing is optional: without it the world is drawn straight to the screen.
    InitializeOrWarn(m_PostProcess, kPostProcessInitWarning);
    m_StartupTrace.Step(29);
    m_PostProcess.SetStrength(static_cast<float>(m_VisualFxLevel) * 0.5f);
    m_StartupTrace.Step(30);

    // The developer console reaches these for its whole life.
    m_DevConsole.m_PostFxPanelFlag = &m_PostFxTuningOpen;
    m_DevConsole.m_RevealFlag = &m_FogOff;
    m_DevConsole.m_CameraCentre = &m_Camera;
    m_DevConsole.m_CameraFollowFlag = &m_CameraFollow;
    m_StartupTrace.Step(31);
    RegisterEditorReflection();
    m_StartupTrace.Step(32);
    WireMovingMatter();
    m_StartupTrace.Step(33);
    RegisterScenes();
    m_StartupTrace.Step(34);
    m_Running = true;
    m_StartupTrace.Step(35);

    StartAudio();  // steps 36 and 37

    if (m_GameMode) {
        m_SceneState = SceneState::Splash;
        m_Sfx.Play("splash_stinger");
        Logger::Log(LogLevel::INFO, "Game mode \xE2\x80\x94 entering splash screen.");
        m_StartupTrace.Step(38);
        return true;
    }
    InitializeWorldSystems();
    m_SceneState = SceneState::InGame;
    Logger::Log(LogLevel::INFO, "Editor mode \xE2\x80\x94 world loaded, entering editor.");
    m_StartupTrace.Step(38);
    return true;
}

void Application::LoadSceneFiles() {
    // Each file is optional: a missing one leaves its scene at the built-in defaults.
    SceneLoader::Load("data/scenes/default.scene.json", m_Scene);
    SceneLoader::Load("data/scenes/splash.scene.json", m_SplashScene);
    SceneLoader::Load("data/scenes/main_menu.scene.json", m_MainMenuScene);
    SceneLoader::Load("data/scenes/load_session.scene.json", m_LoadSessionScene);
}

void Application::LoadFrontEndTextures() {
    LoadTexture("data/textures/zerivan_splash.png", m_SplashTexture.id, m_SplashTexture.width, m_SplashTexture.height);
    m_StartupTrace.Step(18);

    // Amulets are pixel art: sampled nearest, so a frame's pixels stay sharp when scaled.
    for (int i = 0; i < StartupRules::kAmuletCount; ++i) {
        int width = 0;
        int height = 0;
        LoadTextureFiltered(StartupRules::AmuletStripPath(i), m_AmuletTextures[i], width, height, UiTextures::kNearest);
        if (m_AmuletTextures[i] == 0) {
            LoadTextureFiltered(StartupRules::AmuletImagePath(i), m_AmuletTextures[i], width, height, UiTextures::kNearest);
        }
        m_AmuletFrames[i] = StartupRules::AmuletFrameCount(m_AmuletTextures[i], width, height);
    }
    m_StartupTrace.Step(19);

    LoadTexture(StartupRules::BackgroundPath(m_MainMenuScene, "data/textures/main_menu_bg.png"), m_MainMenuBackground.id,
                m_MainMenuBackground.width, m_MainMenuBackground.height);
    LoadTexture(StartupRules::BackgroundPath(m_LoadSessionScene, "data/textures/load_session_bg.png"),
                m_LoadSessionBackground.id, m_LoadSessionBackground.width, m_LoadSessionBackground.height);
    m_StartupTrace.Step(20);
}

void Application::LoadTexture(const std::string& path, unsigned int& texture, int& width, int& height) {
    LoadTextureFiltered(path, texture, width, height, UiTextures::kLinear);
}

void Application::LoadTextureFiltered(const std::string& path, unsigned int& texture, int& width, int& height, int filter) {
    if (path.empty()) return;
    UiTextures::TextureProcs& procs = FrontEndTextureProcs();
    const UiTextures::Image image = UiTextures::Decode(path);
    const unsigned int uploaded =
        image.Loaded() && procs.Fetch() ? procs.Upload(image.pixels.get(), image.width, image.height, filter, filter) : 0;
    if (uploaded == 0) {
        Logger::Log(LogLevel::WARN, LogFormat("Failed to load texture: {}", path));
        return;
    }
    texture = uploaded;
    width = image.width;
    height = image.height;
    Logger::Log(LogLevel::INFO, LogFormat("Texture loaded: {} ({}x{}, texID={})", path, width, height, texture));
}

void Application::ReleaseFrontEndTextures() {
    // Nothing is fetched when nothing was loaded (start-up may have failed before the window).
    UiTextures::TextureProcs& procs = FrontEndTextureProcs();
    auto release = [&procs](unsigned int& texture) {
        if (texture != 0 && procs.Fetch()) procs.Delete(texture);
        texture = 0;
    };
    for (FrontEndTexture* picture : {&m_SplashTexture, &m_MainMenuBackground, &m_LoadSessionBackground}) {
        release(picture->id);
        *picture = {};
    }
    for (unsigned int& amulet : m_AmuletTextures) release(amulet);
}

void Application::RegisterEditorReflection() {
    // Owned by the layout from here on; each edits its system in place.
    m_EditorLayout.RegisterEditableSystem(std::make_unique<EnemySystemAdapter>(&m_Slimes));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<BatSystemAdapter>(&m_Bats));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<WormSystemAdapter>(&m_Worms));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<ScorpionSystemAdapter>(&m_Scorpions));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<PhantomSystemAdapter>(&m_Phantoms));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<AlienDroneSystemAdapter>(&m_AlienDrones));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<VoidCrawlerSystemAdapter>(&m_VoidCrawlers));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<MeteoriteGolemSystemAdapter>(&m_MeteoriteGolems));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<AnimalSystemAdapter>(&m_Animals));
    m_EditorLayout.RegisterEditableSystem(std::make_unique<PlantSystemAdapter>(&m_Plants));
    m_EditorLayout.RegisterWorldComponent(std::make_unique<DayNightComponent>(&m_DayNight));
    m_EditorLayout.RegisterWorldComponent(std::make_unique<FogComponent>(&m_Lighting));
    m_EditorLayout.RegisterWorldComponent(std::make_unique<GodRayComponent>(&m_GodRays));
    m_EditorLayout.RegisterWorldComponent(std::make_unique<WeatherComponent>(&m_Weather));
    m_EditorLayout.RegisterWorldComponent(std::make_unique<PhysicsComponent>(&m_Player));
    m_EditorLayout.RegisterWorldComponent(std::make_unique<GrowthComponent>(&m_Plants));
}

void Application::PlaceSpawn() {
    float x = StartupRules::RequestedSpawnX(m_Scene);
    float y = m_Scene.spawnY;
    if (const auto* cave = dynamic_cast<const CaveWorldGenerator*>(m_World.Chunks().CurrentGenerator())) {
        const int chosen = cave->FindSpawnX(TruncToInt(x), 18);
        Logger::Log(LogLevel::INFO, LogFormat("Dry/flat spawn: requested X={}, chosen X={} (no water, level footprint).",
                                              x, static_cast<float>(chosen)));
        x = static_cast<float>(chosen);
        y = static_cast<float>(cave->SurfaceHeight(chosen)) + m_Scene.spawnHeightOffset;
    }
    m_Player.Reset(x, y);
    m_Camera.m_X = x;
    m_Camera.m_Y = y;
    m_Camera.SetZoom(ClampedZoom(m_Scene));
    m_Player.moveSpeed = m_Scene.playerMoveSpeed;
    m_Player.jumpVelocity = -m_Scene.playerJumpForce;
    m_Player.gravity = m_Scene.playerGravity;
    m_Player.maxFallSpeed = m_Scene.playerMaxFall;
    m_Plants.m_GrowthMultiplier = m_Scene.growthMultiplier;
}

void Application::RegisterScenes() {
    RegisterBuiltInScenes(m_SceneRegistry);
}

// World entry and the loading state are in ApplicationWorldEntry.cpp.

void Application::ApplyDeveloperOverrides() {
    // Test and profiling hooks (see README): a debug view and a camera zoom from the environment.
    double value = 0.0;
    if (ReadDeveloperNumber("ORVANE_DEBUG_VIEW", 0.0, 4.0, true, value)) {
        m_Overlays.debugViewMode = static_cast<int>(value);
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: debug view {}", m_Overlays.debugViewMode));
    }
    // Where the player stands, in world cells (the world streams in around it).
    if (ReadDeveloperNumber("ORVANE_VIEW_X", World::kExploredMinX, World::kExploredMaxX, false, value)) {
        m_Player.x = m_Camera.m_X = static_cast<float>(value);
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: view x {:.1f}", m_Camera.m_X));
    }
    if (ReadDeveloperNumber("ORVANE_VIEW_Y", World::kExploredMinY, World::kExploredMaxY, false, value)) {
        m_Player.y = m_Camera.m_Y = static_cast<float>(value);
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: view y {:.1f}", m_Camera.m_Y));
    }
    if (ReadDeveloperNumber("ORVANE_FOG_OFF", 0.0, 1.0, true, value)) {
        m_FogOff = value != 0.0;
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: fog off {}", m_FogOff ? 1 : 0));
    }
    if (ReadDeveloperNumber("ORVANE_ZOOM", Camera::kMinZoom, Camera::kMaxZoom, false, value)) {
        m_Camera.SetZoom(static_cast<float>(value));
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: camera zoom {:.3f}", m_Camera.m_Zoom));
    }
    // The length of a day, to watch the clock turn fast (before the time of day, which it resets).
    if (ReadDeveloperNumber("ORVANE_DAY_LENGTH", 10.0, 1000000.0, false, value)) {
        m_DayNight.Initialize(static_cast<float>(value));
        m_DayNight.SetTime(m_Scene.dayStartTime);
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: day length {:.1f}s", m_DayNight.GetDuration()));
    }
    // The time of day, to look at the world at noon or at midnight.
    if (ReadDeveloperNumber("ORVANE_TIME_OF_DAY", 0.0, 1.0, false, value)) {
        m_DayNight.SetTime(static_cast<float>(value));
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: time of day {:.3f}", m_DayNight.GetTime()));
    }
    // A fixed weather at full strength, to look at rain, snow or a thunderstorm.
    if (ReadDeveloperNumber("ORVANE_WEATHER", 0.0, 4.0, true, value)) {
        m_Weather.m_Automatic = false;
        m_Weather.SetWeather(WeatherSystem::KindFromNumber(static_cast<int>(value)), 1.0f);
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: weather {} ({})", static_cast<int>(value), m_Weather.GetWeatherName()));
    }
    // Post-processing on or off, to compare the picture with and without it.
    if (ReadDeveloperNumber("ORVANE_POSTFX", 0.0, 1.0, true, value)) {
        m_PostProcess.SetEnabled(value != 0.0);
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: post-processing {}", m_PostProcess.IsEnabled() ? 1 : 0));
    }
    // The god rays off (the editor's "Enabled"), for pictures and frame rates without that pass.
    if (ReadDeveloperNumber("ORVANE_GOD_RAYS", 0.0, 1.0, true, value)) {
        m_GodRays.m_Enabled = value != 0.0;
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: god rays {}", m_GodRays.m_Enabled ? 1 : 0));
    }
    // A frame-time trace, to see where the slow frames of a "[PERF]" window go.
    if (ReadDeveloperNumber("ORVANE_FRAME_TRACE", 1.0, 1000.0, false, value)) {
        m_FrameTraceMs = value;
        Logger::Log(LogLevel::INFO, LogFormat("Developer override: frame trace above {:.1f}ms", m_FrameTraceMs));
    }
}

void Application::PumpLoadingScreen() {
    if (!m_Window.GetSDLWindow()) return;  // nothing to draw on (a world built without a window)
    const std::uint64_t now = SDL_GetTicks();
    if (!FrameReport::LoadingRedrawDue(now, m_LastLoadingPumpTicks)) return;
    m_LastLoadingPumpTicks = now;

    // Only what keeps the window alive; the game's input sees none of these events.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL3_ProcessEvent(&event);
        if (event.type == SDL_EVENT_QUIT) m_Running = false;
        if (event.type == SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED) m_Window.OnResize(event.window.data1, event.window.data2);
    }
    m_Renderer.BeginFrame(m_Window);
    DrawLoadingScreen();
    m_Renderer.EndFrame(m_Window);
}

void Application::DrawLoadingScreen() {
    LoadingScreenState state;
    state.stage = m_LoadingStatus;
    state.progress = m_LoadingProgress;
    state.tip = m_LoadingTip;
    state.seed = m_Scene.seed;
    state.ticksMs = SDL_GetTicks();
    state.uiScale = m_Camera.m_PixelScale;
    LoadingScreen::Draw(state);

    // "ORVANE_LOADING_SCREENSHOT=1" (tests): one picture of the screen once the building has made
    // some progress, and the seed it shows, since the screen is gone before a key could ask.
    if (m_LoadingScreenshotChecked || m_LoadingProgress <= 0.0f) return;
    m_LoadingScreenshotChecked = true;
    double value = 0.0;
    if (!ReadDeveloperNumber("ORVANE_LOADING_SCREENSHOT", 0.0, 1.0, true, value) || value == 0.0) return;
    m_Window.m_PendingScreenshotPath = Screenshot::RequestPath();
    Logger::Log(LogLevel::INFO, LogFormat("Developer override: loading screen captured at \"{}\" (Seed: {})",
                                          LoadingScreen::StageLine(state.stage, 0), state.seed));
}

// ---------------------------------------------------------------------------------------------
// Main loop
// ---------------------------------------------------------------------------------------------

void Application::RunMainLoop() {
    Logger::Log(LogLevel::INFO, "Entering main loop...");
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const double msPerTick = 1000.0 / static_cast<double>(frequency);
    const float frequencyF = static_cast<float>(frequency);
    std::uint64_t previous = SDL_GetPerformanceCounter();
    while (m_Running) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float measured = static_cast<float>(now - previous) / frequencyF;
        previous = now;
        const float step = FrameStep::Compute(measured, false);
        m_DeltaTime = FrameStep::Compute(step, HitStop::Tick(step));

        const std::uint64_t t0 = SDL_GetPerformanceCounter();
        if (m_FrameTraceMs > 0.0) m_TraceCpuStart = static_cast<long long>(std::clock());
        ProcessEvents();
        const std::uint64_t t1 = SDL_GetPerformanceCounter();
        Update(m_DeltaTime);
        const std::uint64_t t2 = SDL_GetPerformanceCounter();
        Render(m_DeltaTime);
        const std::uint64_t t3 = SDL_GetPerformanceCounter();
        RecordFrameTimes(t0, t1, t2, t3, frequency, msPerTick);
    }
    Logger::Log(LogLevel::INFO, "Main loop ended");
}

void Application::RecordFrameTimes(std::uint64_t t0, std::uint64_t t1, std::uint64_t t2, std::uint64_t t3,
                                   std::uint64_t frequency, double msPerTick) {
    m_PerfEventsMs += static_cast<double>(t1 - t0) * msPerTick;
    m_PerfUpdateMs += static_cast<double>(t2 - t1) * msPerTick;
    m_PerfRenderMs += static_cast<double>(t3 - t2) * msPerTick;
    const double frameMs = static_cast<double>(t3 - t0) * msPerTick;
    m_PerfWorstMs = std::max(m_PerfWorstMs, frameMs);
    m_PerfFrames += 1;
    if (m_FrameTraceMs > 0.0 && frameMs > m_FrameTraceMs && m_PresentStart >= t2 && m_PresentStart <= t3) {
        // The process's processor time over the frame (all its threads, the renderer's included,
        // where the platform's clock counts it): far below the frame's own time, the process was
        // waiting, not working.
        const double cpuMs = static_cast<double>(static_cast<long long>(std::clock()) - m_TraceCpuStart) * 1000.0 /
                             static_cast<double>(CLOCKS_PER_SEC);
        Logger::Log(LogLevel::INFO,
                    LogFormat("[FRAME] {:.1f}ms | events={:.2f} update={:.2f} draw={:.2f} present={:.2f} | cpu={:.1f}ms",
                              frameMs, static_cast<double>(t1 - t0) * msPerTick, static_cast<double>(t2 - t1) * msPerTick,
                              static_cast<double>(m_PresentStart - t2) * msPerTick,
                              static_cast<double>(t3 - m_PresentStart) * msPerTick, cpuMs));
    }
    if (m_PerfWindowStart == 0) m_PerfWindowStart = t0;
    if (static_cast<double>(t3 - m_PerfWindowStart) < FrameReport::kWindowSeconds * static_cast<double>(frequency)) return;

    Logger::Log(LogLevel::INFO, FrameReport::FormatPerfLine(m_PerfFrames, m_PerfEventsMs, m_PerfUpdateMs, m_PerfRenderMs,
                                                            m_PerfWorstMs, m_World.m_FurnitureScanMs,
                                                            m_World.m_FurnitureScanCount, m_World.Chunks().LoadedCount()));
    m_PerfFrames = 0;
    m_PerfEventsMs = 0.0;
    m_PerfUpdateMs = 0.0;
    m_PerfRenderMs = 0.0;
    m_PerfWorstMs = 0.0;
    m_World.m_FurnitureScanMs = 0.0;
    m_World.m_FurnitureScanCount = 0;
    m_PerfWindowStart = t3;
}

// Events and the global keys are in ApplicationKeys.cpp.

// The per-frame game update is in ApplicationUpdate.cpp, the render pass in ApplicationRender.cpp.

// ---------------------------------------------------------------------------------------------
// Light, blasts and moving matter: wiring, world entry, boarding
// ---------------------------------------------------------------------------------------------

void Application::WireMovingMatter() {
    m_Slimes.SetFloatingTexts(&m_FloatingTexts);
    m_Bats.SetFloatingTexts(&m_FloatingTexts);
    m_Worms.SetFloatingTexts(&m_FloatingTexts);
    m_Scorpions.SetFloatingTexts(&m_FloatingTexts);
    m_Phantoms.SetFloatingTexts(&m_FloatingTexts);
    m_AlienDrones.SetFloatingTexts(&m_FloatingTexts);
    m_VoidCrawlers.SetFloatingTexts(&m_FloatingTexts);
    m_MeteoriteGolems.SetFloatingTexts(&m_FloatingTexts);
    m_Explosions.Init(&m_World, &m_Slimes, &m_PlayerLink, &m_Particles, &m_FloatingTexts);
    m_Explosions.SetBodies(&m_Bodies);
    m_Explosions.SetAnimals(&m_Animals);
    m_Gloomgarden.Bind(&m_World, &m_Player, &m_Explosions, &m_Particles);
    m_CellSimulation.SetExplosions(&m_Explosions);
    m_MeteorShower.SetTargets(&m_World, &m_Explosions, &m_Particles, &m_Camera, &m_Sfx);
    m_Swarm.Initialize(&m_World, &m_Player, &m_DayNight, &m_Sfx, &m_FloatingTexts, HostileKinds());
    m_Volcano.Initialize(&m_World, &m_Player, &m_DayNight, &m_Camera, &m_Sfx, &m_FloatingTexts, &m_Particles, &m_Explosions);
    m_Player.bodies = &m_Bodies;
}

HostileSystems Application::HostileKinds() {
    return {&m_Slimes, &m_Bats, &m_Worms, &m_Scorpions, &m_Phantoms, &m_AlienDrones, &m_VoidCrawlers, &m_MeteoriteGolems};
}

void Application::ResetCreatures(bool initialize) {
    // Shutdown leaves the bats and the animals as they are.
    m_Slimes.Clear();
    if (initialize) {
        m_Slimes.Initialize();
        m_Bats.Clear();
        m_Bats.Initialize();
    }
    m_Worms.Clear();
    if (initialize) m_Worms.Initialize();
    m_Scorpions.Clear();
    if (initialize) m_Scorpions.Initialize();
    m_Phantoms.Clear();
    if (initialize) m_Phantoms.Initialize();
    m_AlienDrones.Clear();
    if (initialize) m_AlienDrones.Initialize();
    m_VoidCrawlers.Clear();
    if (initialize) m_VoidCrawlers.Initialize();
    m_MeteoriteGolems.Clear();
    if (initialize) m_MeteoriteGolems.Initialize();
    if (!initialize) return;
    m_Animals.Clear();
    m_Animals.Initialize();
    m_Animals.SetRiddenAnimal(-1, false);
}

bool Application::BoardVesselAt(int consoleX, int consoleY) {
    auto vessel = std::make_unique<CellVehicle>();
    if (!vessel->Lift(m_World, consoleX, consoleY)) return false;
    m_BoardedVehicle = vessel.get();
    m_Vehicles.push_back(std::move(vessel));
    m_Player.inVehicle = true;
    Logger::Log(LogLevel::INFO, "Boarded vessel! Press V to disembark, WASD to steer, Space to ignite.");
    return true;
}

void Application::ReleaseVessels(bool bake) {
    if (bake) {
        for (const std::unique_ptr<CellVehicle>& vessel : m_Vehicles) vessel->Bake(m_World);
    }
    m_Vehicles.clear();
    m_BoardedVehicle = nullptr;
    m_Player.inVehicle = false;
}

// Sound comes last: without a device the game runs on silent. Only the game makes sound at once;
// the editor switches it on while a world is being played. The music pauses the whole shared
// device while it is paused, so outside the game the effects and the ambience wait with it.
void Application::StartAudio() {
    // Sound comes last: without a device the game runs on silent. Only the game makes sound at
    // once; the editor switches it on while a world is being played.
    m_Sfx.Initialize();
    m_Music.Start("data/audio/bgm.ogg", m_Sfx.GetDevice());
    m_Ambience.Initialize(m_Sfx.GetDevice());
    m_StartupTrace.Step(36);
    m_Music.ExchangePaused(!m_GameMode);
    m_Sfx.SetEnabled(m_GameMode);
    if (!m_GameMode) m_Sfx.StopAll();
    m_StartupTrace.Step(37);
}

// ---------------------------------------------------------------------------------------------
// Shutdown
// ---------------------------------------------------------------------------------------------

void Application::Shutdown() {
    Logger::Log(LogLevel::INFO, "Shutting down application...");
    // Sound stops first, so nothing is heard of what follows, and its device closes before SDL quits:
    // the music's thread is joined and the ambience's streams go before the device they play on.
    m_Music.Stop();
    m_Ambience.Shutdown();
    m_Sfx.Shutdown();

    // Vessels go back into the world as cells (the world is not saved here: the quit's autosave
    // came before); their textures go with them.
    ReleaseVessels(true);

    // The interface's textures go while the context still exists (each does nothing when it never loaded).
    ItemIconAtlas::Shutdown();
    LurrinUI::Unload();
    RadarIcons::Unload();
    ReleaseFrontEndTextures();

    m_Drops.Shutdown();
    m_Particles.Shutdown();
    m_Weather.Shutdown();
    ResetCreatures(false);
    m_Lighting.Shutdown();
    m_Liquids.Shutdown();
    m_SpriteManager.Clear();
    m_GodRays.Shutdown();
    m_Background.Shutdown();
    m_WorldRenderer.Shutdown();
    // Every other GL object goes now too, not in a destructor after the context is gone: the sky,
    // post-processing, the bodies' pictures and the chunks' textures (nothing reads the chunks
    // after this).
    m_Sky.Shutdown();
    m_PostProcess.Shutdown();
    m_Bodies.Clear();
    m_World.Chunks().Clear();
    m_Renderer.Shutdown();
    m_Window.Destroy();
    SDL_Quit();
    Logger::Log(LogLevel::INFO, "Application shut down cleanly");
}
