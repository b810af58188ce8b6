// Application::Render: one frame, opened and closed exactly once whatever the scene state, and in
// game the world drawn back to front. The user interface over the world is ApplicationInterface.cpp.
//
// Every call point names its step in m_RenderSteps before it draws. That one seam gives the
// "ORVANE_TRACE_RENDER" log line and lets the tests run the whole pass, bookkeeping included,
// with drawing switched off and no GL context.
#include "app/Application.h"

#include "app/PlayerDrawInputs.h"
#include "core/FloatToInt.h"
#include "render/HealthBars.h"
#include "ui/ItemIconAtlas.h"
#include "ui/LurrinUI.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL.h>


namespace {

// One creature kind: its render list is built (and freed) every frame, then handed to its drawer.
// The list is built even in a dry run, since building it is the pass's own work.
template <typename Kind>
void DrawCreatureKind(RenderStepTrace& steps, const Kind& kind, const char* buildStep, const char* drawStep) {
    steps.Step(buildStep);
    const auto list = kind.BuildRenderList();
    if (steps.Step(drawStep) && !list.empty()) {
        // The kind's drawer comes with the kind; until then its creatures are not drawn.
    }
}

// The Keepers, each through its render-info builder and drawer, in their fixed drawing order.
struct BossSteps {
    const char* build;
    const char* draw;
};
constexpr BossSteps kBossSteps[] = {
    {"Guardian::BuildRenderInfo", "WorldRenderer::RenderGuardian"},
    {"SlimeKing::BuildRenderInfo", "WorldRenderer::RenderSlimeKing"},
    {"SpaceEye::BuildRenderInfo", "WorldRenderer::RenderSpaceEye"},
    {"DeepShark::BuildRenderInfo", "WorldRenderer::RenderDeepShark"},
    {"Leviathan::BuildRenderInfo", "WorldRenderer::RenderLeviathan"},
    {"Colossus::BuildRenderInfo", "WorldRenderer::RenderColossus"},
    {"SporeMother::BuildRenderInfo", "WorldRenderer::RenderSporeMother"},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void Application::Render(float dt) {
    const bool inGame = m_SceneState == SceneState::InGame;
    m_RenderSteps.BeginFrame();
    if (RenderStep("Renderer::BeginFrame")) m_Renderer.BeginFrame(m_Window);
    switch (m_SceneState) {
    case SceneState::Splash: RenderSplashScene(); break;
    case SceneState::MainMenu:
        if (m_LoadSessionOpen) DrawLoadSessionScreen();
        else DrawMainMenu();
        break;
    case SceneState::Loading:
        if (RenderStep("Application::DrawLoadingScreen")) DrawLoadingScreen();
        break;
    case SceneState::InGame: RenderInGame(dt); break;
    default: break;  // a state we do not know draws an empty frame, still opened and closed
    }
    m_PresentStart = SDL_GetPerformanceCounter();  // for the frame trace: drawing above, presenting below
    if (RenderStep("Renderer::EndFrame")) m_Renderer.EndFrame(m_Window);
    if (inGame) m_RenderSteps.LogIfChanged();
}

void Application::RenderInGame(float dt) {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    // The editor's view shows the bare world: no sky, player, weather, light or post-processing.
    const bool postProcessing = playing && BeginPostProcessing();
    if (playing) DrawSkyAndBackdrops(dt);
    DrawWorldAndMatter();
    if (playing) DrawPlayer(dt);
    DrawCreatures();
    DrawBosses();
    DrawEffectsAndLight();
    if (postProcessing) EndPostProcessing();
    if (m_RenderSteps.Drawing()) m_TestScenario.DrawUi(m_Camera);
    DrawInterface();
}

// ---------------------------------------------------------------------------------------------
// The world, back to front
// ---------------------------------------------------------------------------------------------

bool Application::BeginPostProcessing() {
    // The world is drawn off screen while post-processing is on, and composed onto it at the end.
    RenderStep("PostProcessSystem::IsActive");
    if (!m_PostProcess.IsActive()) return false;
    if (RenderStep("PostProcessSystem::BeginFrame")) m_PostProcess.BeginFrame(m_Window.GetWidth(), m_Window.GetHeight());
    return true;
}

void Application::DrawSkyAndBackdrops(float dt) {
    if (RenderStep("SkyRenderer::Render")) {
        m_Sky.Render(m_Camera, m_Window, m_SurfaceY, m_DayNight, SkyRenderer::SpaceBlend(m_SurfaceY, m_Player.y));
    }
    const int biome = BiomeUnderPlayer();
    const float depth = m_Player.y - m_SurfaceY;  // y grows downward: positive underground
    DrawBackdrops(biome, depth, dt);
    UpdateGrade(dt, biome, depth);
}

void Application::DrawBackdrops(int biome, float depth, float dt) {
    if (RenderStep("BackgroundRenderer::Render")) {
        m_Background.Render(m_Camera, m_Window, m_SurfaceY, m_DayNight, static_cast<std::uint8_t>(biome), depth, dt);
    }
}

void Application::UpdateGrade(float dt, int biome, float depth) {
    if (RenderStep("PostProcessSystem::UpdateGrade")) m_PostProcess.UpdateGrade(dt, static_cast<std::uint8_t>(biome), depth);
}

std::uint8_t Application::BiomeUnderPlayer() const {
    const auto* cave = dynamic_cast<const CaveWorldGenerator*>(m_World.Chunks().CurrentGenerator());
    if (!cave) return 0;
    const WorldGenSettings& settings = cave->Settings();
    // FloorToInt keeps a runaway (or not-a-number) position a defined column.
    return static_cast<std::uint8_t>(BiomeAt(FloorToInt(m_Player.x), settings.seed, settings.biomeNoiseFreq));
}

void Application::DrawWorldAndMatter() {
    if (RenderStep("WorldRenderer::RenderWorld")) m_WorldRenderer.RenderWorld(m_World, m_Camera, m_Window, m_Overlays);
    if (RenderStep("CellVehicle::Render")) {
        for (const std::unique_ptr<CellVehicle>& vessel : m_Vehicles) vessel->Render(m_WorldRenderer, m_Camera, m_Window);
    }
    if (RenderStep("PhysicsBodySystem::Render")) m_Bodies.Render(m_WorldRenderer, m_Camera, m_Window);
    if (RenderStep("SpriteManager::Render")) m_SpriteManager.Render(m_Camera, m_Window);
    if (RenderStep("DropSystem::Render")) m_Drops.Render(m_Camera, m_Window.GetWidth(), m_Window.GetHeight());
    if (RenderStep("ParticleSystem::Render")) m_Particles.Render(m_Camera, m_Window);
}

void Application::DrawPlayer(float dt) {
    if (!RenderStep("WorldRenderer::RenderPlayer")) return;
    // The gear the movement rules switched on, each with the fuel its bag slot has left.
    PlayerGear gear = m_Gear;
    gear.gliding = m_GliderEquipped;
    gear.gliderLife = GearFuelFraction(m_Inventory, kGliderItem, m_GliderEquipped);
    gear.sledding = m_RocketSledEquipped;
    gear.sledLife = GearFuelFraction(m_Inventory, kRocketSledItem, m_RocketSledEquipped);
    gear.jetpackOn = m_JetpackEquipped;
    gear.jetpackLife = GearFuelFraction(m_Inventory, kJetpackItem, m_JetpackEquipped);
    gear.inRocket = m_RocketBoarded;
    gear.rocketLife = GearFuelFraction(m_Inventory, kRocketItem, m_RocketBoarded);
    m_WorldRenderer.RenderPlayer(MakePlayerDrawState(m_Player, m_Inventory, gear), m_Camera, m_Window, dt);
}

void Application::DrawCreatures() {
    DrawCreatureKind(m_RenderSteps, m_Slimes, "EnemySystem::BuildRenderList", "WorldRenderer::RenderEnemies");
    DrawCreatureKind(m_RenderSteps, m_Bats, "BatSystem::BuildRenderList", "WorldRenderer::RenderBats");
    RenderStep("GloomgardenSystem::BuildRenderList");  // the flora comes with the cave hazards
    RenderStep("WorldRenderer::RenderGloomgardenFlora");
    DrawCreatureKind(m_RenderSteps, m_Worms, "WormSystem::BuildRenderList", "WorldRenderer::RenderWorms");
    DrawCreatureKind(m_RenderSteps, m_Scorpions, "ScorpionSystem::BuildRenderList", "WorldRenderer::RenderScorpions");
    DrawCreatureKind(m_RenderSteps, m_Phantoms, "PhantomSystem::BuildRenderList", "WorldRenderer::RenderPhantoms");
    DrawCreatureKind(m_RenderSteps, m_AlienDrones, "AlienDroneSystem::BuildRenderList",
                     "WorldRenderer::RenderAlienDrones");
    DrawCreatureKind(m_RenderSteps, m_VoidCrawlers, "VoidCrawlerSystem::BuildRenderList",
                     "WorldRenderer::RenderVoidCrawlers");
    DrawCreatureKind(m_RenderSteps, m_MeteoriteGolems, "MeteoriteGolemSystem::BuildRenderList",
                     "WorldRenderer::RenderMeteoriteGolems");
    DrawCreatureKind(m_RenderSteps, m_Animals, "AnimalSystem::BuildRenderList", "WorldRenderer::RenderAnimals");
}

void Application::DrawBosses() {
    // The eagle, its snare and the trophy cabin come with the eagle and the expeditions.
    RenderStep("Eagle::GetSnareInfo");
    RenderStep("WorldRenderer::RenderEagleSnare");
    RenderStep("Eagle::BuildRenderInfo");
    RenderStep("WorldRenderer::RenderEagle");
    RenderStep("WorldRenderer::RenderCabinTrophies");
    for (const BossSteps& boss : kBossSteps) {
        RenderStep(boss.build);
        RenderStep(boss.draw);
    }
}

void Application::DrawEffectsAndLight() {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    BuildProjectileSprites();
    if (playing) {
        if (m_Gear.bowDrawn) DrawAimTrajectory();
        if (RenderStep("WeatherSystem::Render")) m_Weather.Render(m_Camera, m_Window);
        RenderStep("MeteorShowerSystem::Render");  // the meteors come with the shower's events
    }
    if (RenderStep("HealthBarQueue::DrawAndClear")) {
        HealthBarQueue::DrawAndClear(m_Camera, m_Window, &LurrinUI::DrawProgressBar);
    }
    if (RenderStep("FloatingTextSystem::Render")) m_FloatingTexts.Render(m_Camera, m_Window, &ItemIconAtlas::GetTexture);
    if (!playing) return;
    if (RenderStep("LiquidRenderer::Render")) m_Liquids.Render(m_Camera, m_Window);
    if (RenderStep("LightingSystem::Render")) m_Lighting.Render(m_World, m_Camera, m_Window);
    DrawGodRays();
}

void Application::DrawGodRays() {
    if (RenderStep("GodRayRenderer::Render")) {
        m_GodRays.Render(m_World, m_Camera, m_Window, m_SurfaceY, m_DayNight, m_Lighting);
    }
}

void Application::EndPostProcessing() {
    // Composed before the user interface, so menus and the console stay sharp and ungraded.
    if (RenderStep("PostProcessSystem::EndFrame")) m_PostProcess.EndFrame(m_Window.GetWidth(), m_Window.GetHeight());
}

void Application::BuildProjectileSprites() {
    RenderStep("Application::BuildProjectileSprites");  // projectiles come with the bow and the thrown items
}

void Application::DrawAimTrajectory() {
    RenderStep("Application::DrawAimTrajectory");  // comes with the bow's aim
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
