// Application::Render without a window: the pass runs with drawing switched off and its steps are
// read back. A game frame draws the world and the interface in their fixed order; the editor's
// view leaves out what belongs to play; every scene state opens and closes exactly one frame; and
// entering Play puts the creatures home, grants grace and centres the camera once.
#include "app/Application.h"
#include "tests/app/ApplicationTestAccess.h"
#include "tests/support/LogCapture.h"
#include "gameplay/ToolDatabase.h"
#include "core/FloatToInt.h"
#include "worldgen/BasicWorldGenerator.h"
#include "worldgen/BiomeMap.h"
#include "worldgen/CaveWorldGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

using Access = ApplicationTestAccess;
using Steps = std::vector<std::string>;

// One frame at 60 Hz, the step every render here is given.
constexpr float kDt = 1.0f / 60.0f;
constexpr std::uint8_t kPumpTool = 15;  // "Liquid Pump" in data/tools.json

// Concatenates the blocks in order, so each expected frame reads as its sections.
Steps Join(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Both the playing and the editing frame draw the world and its loose matter in this order.
const Steps kWorldAndMatter = {"WorldRenderer::RenderWorld", "CellVehicle::Render", "PhysicsBodySystem::Render",
                               "SpriteManager::Render",      "DropSystem::Render",  "ParticleSystem::Render"};
// Each creature kind first builds its list and then is drawn; the eagle's snare comes before the
// eagle, the cabin trophies after it, then the bosses. Both build modes share this block.
const Steps kCreaturesAndBosses = {
    "EnemySystem::BuildRenderList",          "WorldRenderer::RenderEnemies",
    "BatSystem::BuildRenderList",            "WorldRenderer::RenderBats",
    "GloomgardenSystem::BuildRenderList",    "WorldRenderer::RenderGloomgardenFlora",
    "WormSystem::BuildRenderList",           "WorldRenderer::RenderWorms",
    "ScorpionSystem::BuildRenderList",       "WorldRenderer::RenderScorpions",
    "PhantomSystem::BuildRenderList",        "WorldRenderer::RenderPhantoms",
    "AlienDroneSystem::BuildRenderList",     "WorldRenderer::RenderAlienDrones",
    "VoidCrawlerSystem::BuildRenderList",    "WorldRenderer::RenderVoidCrawlers",
    "MeteoriteGolemSystem::BuildRenderList", "WorldRenderer::RenderMeteoriteGolems",
    "AnimalSystem::BuildRenderList",         "WorldRenderer::RenderAnimals",
    "Eagle::GetSnareInfo",                   "WorldRenderer::RenderEagleSnare",
    "Eagle::BuildRenderInfo",                "WorldRenderer::RenderEagle",
    "WorldRenderer::RenderCabinTrophies",
    "Guardian::BuildRenderInfo",             "WorldRenderer::RenderGuardian",
    "SlimeKing::BuildRenderInfo",            "WorldRenderer::RenderSlimeKing",
    "SpaceEye::BuildRenderInfo",             "WorldRenderer::RenderSpaceEye",
    "DeepShark::BuildRenderInfo",            "WorldRenderer::RenderDeepShark",
    "Leviathan::BuildRenderInfo",            "WorldRenderer::RenderLeviathan",
    "Colossus::BuildRenderInfo",             "WorldRenderer::RenderColossus",
    "SporeMother::BuildRenderInfo",          "WorldRenderer::RenderSporeMother"};

class RenderPassTest : public ::testing::Test {
protected:
    // The tool database is loaded before each test; a failed load stops the test in SetUp.
    void SetUp() override { ASSERT_TRUE(ToolDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/tools.json")); }

    // Runs one dry render of the given scene and play state and returns only that frame's recorded
    // steps, which is why tests can compare a whole list after earlier frames.
    Steps Frame(SceneState scene, EditorPlayState play) {
        Access::SetScene(m_App, static_cast<int>(scene));
        Access::SetPlay(m_App, play);
        Access::RenderDry(m_App, kDt);
        return Access::RenderSteps(m_App).Names();
    }

    Application m_App;
};

TEST_F(RenderPassTest, PlayingFrameDrawsTheWorldThenTheInterfaceInOrder) {
    // The game build; its playing frame adds the sky, background, grade, player, weather, liquids,
    // lighting and god rays around the shared blocks.
    Access::GameMode(m_App) = true;
    const Steps expected = Join({
        // Post-processing is asked first; without a context it is not active, so neither its
        // BeginFrame nor its EndFrame runs (the end-to-end test sees both in the running game).
        {"Renderer::BeginFrame", "PostProcessSystem::IsActive", "SkyRenderer::Render",
         "BackgroundRenderer::Render", "PostProcessSystem::UpdateGrade"},
        kWorldAndMatter,
        {"WorldRenderer::RenderPlayer"},
        kCreaturesAndBosses,
        {"Application::BuildProjectileSprites", "WeatherSystem::Render", "MeteorShowerSystem::Render",
         "HealthBarQueue::DrawAndClear", "FloatingTextSystem::Render", "LiquidRenderer::Render",
         "LightingSystem::Render", "GodRayRenderer::Render"},
        {"Application::DrawStationPrompts", "Application::DrawPlacementPreview", "Application::DrawHorsePanel",
         "FtueSystem::Render", "Application::DrawRideStaminaBar", "Application::DrawMinimap",
         "Application::DrawSpaceOverlay", "DevConsole::Draw", "EditorLayout::DrawGameUI",
         "Application::DrawAssemblyPlacement", "EditorLayout::DrawOxygenHUD", "Application::DrawBossFeedback",
         "Application::DrawOptionsMenu", "Application::ApplyPlayStateTransition"},
        {"Renderer::EndFrame"},
    });
    // With no overlay open and no sleep fade, the interface holds only the items that do not
    // depend on a condition.
    EXPECT_EQ(Frame(SceneState::InGame, EditorPlayState::Playing), expected);
}

TEST_F(RenderPassTest, EveryInterfaceItemTakesItsPlaceWhenItsConditionHolds) {
    Access::GameMode(m_App) = true;
    // Opening every overlay with the pump held makes each conditional item draw at once, so one
    // list fixes all their places.
    Access::OpenEveryOverlay(m_App, kPumpTool);
    const Steps steps = Frame(SceneState::InGame, EditorPlayState::Playing);
    const Steps interfaceItems = {
        "Application::DrawStationPrompts",   "Application::DrawPlacementPreview", "Application::DrawHorsePanel",
        "FtueSystem::Render",                "Application::DrawRideStaminaBar",   "FtueSystem::DrawGoalRow",
        "Application::DrawHorseWheel",       "Application::DrawJournal",          "Application::DrawPumpGauge",
        "Application::DrawMinimap",          "Application::DrawSpaceOverlay",     "DevConsole::Draw",
        "PostFxTuningWindow::Draw",          "EditorLayout::DrawGameUI",          "Application::DrawAssemblyPlacement",
        "EditorLayout::DrawOxygenHUD",       "Application::DrawBossFeedback",     "Application::DrawAmuletPopup",
        "Application::DrawOptionsMenu",      "Application::DrawCheckpointDialog", "Application::DrawAudioDialog",
        "Application::HandleCheckpointRequest", "Application::ApplyPlayStateTransition",
        "Application::DrawSleepFade",        "Renderer::EndFrame"};
    // The interface closes the frame, after the last pass over the world.
    const auto firstItem = std::find(steps.begin(), steps.end(), interfaceItems.front());
    ASSERT_NE(firstItem, steps.end());
    // BeginFrame is always first, so the first interface item is never at the start and the step
    // before it exists; it must be the last world pass.
    EXPECT_EQ(*(firstItem - 1), "GodRayRenderer::Render");
    EXPECT_EQ(Steps(firstItem, steps.end()), interfaceItems);
    // A drawn bow adds its trajectory right after the projectiles.
    const auto projectiles = std::find(steps.begin(), steps.end(), "Application::BuildProjectileSprites");
    ASSERT_NE(projectiles, steps.end());
    // EndFrame always follows, so the step after the projectiles is in range.
    EXPECT_EQ(*(projectiles + 1), "Application::DrawAimTrajectory");
}

// The editing frame has no sky, background, grading, player, weather, liquid or lighting passes,
// and draws EditorLayout::Draw in place of the game interface.
TEST_F(RenderPassTest, EditingFrameLeavesOutWhatBelongsToPlay) {
    Access::GameMode(m_App) = false;  // the editor build
    const Steps expected = Join({
        {"Renderer::BeginFrame"},
        kWorldAndMatter,
        kCreaturesAndBosses,
        {"Application::BuildProjectileSprites", "HealthBarQueue::DrawAndClear", "FloatingTextSystem::Render"},
        {"Application::DrawRideStaminaBar", "Application::DrawMinimap", "EditorLayout::Draw",
         "Application::DrawAssemblyPlacement", "Application::ApplyPlayStateTransition"},
        {"Renderer::EndFrame"},
    });
    EXPECT_EQ(Frame(SceneState::InGame, EditorPlayState::Editing), expected);
}

// Covers states 0 to 3 and the unknown 9; state 1 draws the load-session screen instead of the
// main menu while that screen is open.
TEST_F(RenderPassTest, EverySceneStateOpensAndClosesExactlyOneFrame) {
    struct Case {
        int state;
        bool loadSession;
        const char* screen;  // the first step inside the brackets; null for the game and unknown states
    };
    const Case cases[] = {{0, false, "Application::RenderSplashScene"},
                          {1, false, "Application::DrawMainMenu"},
                          {1, true, "Application::DrawLoadSessionScreen"},
                          {2, false, "Application::DrawLoadingScreen"},
                          {3, false, nullptr},
                          {9, false, nullptr}};
    for (const Case& c : cases) {
        // Set on every case, so the open screen from one case does not leak into the next.
        Access::LoadSessionOpen(m_App) = c.loadSession;
        Access::SetScene(m_App, c.state);
        Access::RenderDry(m_App, kDt);
        const Steps steps = Access::RenderSteps(m_App).Names();
        ASSERT_GE(steps.size(), 2u) << c.state;
        EXPECT_EQ(steps.front(), "Renderer::BeginFrame") << c.state;
        EXPECT_EQ(steps.back(), "Renderer::EndFrame") << c.state;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "Renderer::BeginFrame"), 1) << c.state;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "Renderer::EndFrame"), 1) << c.state;
        // The screen draws first inside the frame; its own steps follow it.
        if (c.screen) {
            EXPECT_EQ(steps[1], c.screen) << c.state;
        }
    }
    // An unknown state draws an empty frame.
    Access::SetScene(m_App, 9);
    Access::RenderDry(m_App, kDt);
    // State 9 records nothing between the two frame brackets.
    EXPECT_EQ(Access::RenderSteps(m_App).Names(), (Steps{"Renderer::BeginFrame", "Renderer::EndFrame"}));
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving Play
// ---------------------------------------------------------------------------------------------

class PlayTransitionTest : public RenderPassTest {
protected:
    void SetUp() override {
        RenderPassTest::SetUp();
        // The editor build, where Play is entered through the play state.
        Access::GameMode(m_App) = false;
        Access::PlayerOf(m_App).Reset(40.0f, 20.0f);
        // Grace is cleared so the 2.5 s granted on entering Play can be seen.
        Access::PlayerOf(m_App).invulnerableTimer = 0.0f;
        Access::Hostiles h = Access::HostilesOf(m_App);
        // One creature of each of the eight hostile kinds, at its spawn point, which the entry
        // check sends it back to.
        h.slimes.Spawn(10.0f, 5.0f, 1);
        h.bats.Spawn(11.0f, 5.0f, false);
        h.worms.Spawn(12.0f, 5.0f);
        h.scorpions.Spawn(13.0f, 5.0f);
        h.phantoms.Spawn(14.0f, 5.0f);
        h.alienDrones.Spawn(15.0f, 5.0f);
        h.voidCrawlers.Spawn(16.0f, 5.0f);
        h.golems.Spawn(17.0f, 5.0f);
    }

    // Calls f with the one creature record of each of the eight hostile kinds.
    template <typename F>
    void EachCreature(F f) {
        // Each kind has exactly the one creature spawned in SetUp, so index 0 is it.
        Access::Hostiles h = Access::HostilesOf(m_App);
        f(h.slimes.Entities()[0]);
        f(h.bats.Entities()[0]);
        f(h.worms.Entities()[0]);
        f(h.scorpions.Entities()[0]);
        f(h.phantoms.Entities()[0]);
        f(h.alienDrones.Entities()[0]);
        f(h.voidCrawlers.Entities()[0]);
        f(h.golems.Entities()[0]);
    }

    // Every creature wandered off, hurt, on a hunt.
    void Disturb() {
        // Moves every creature by (+50, -7) from home, leaves it at 1 hp and hunting, all of which
        // entering Play must undo.
        EachCreature([](CreatureRecord& c) {
            c.x += 50.0f;
            c.y -= 7.0f;
            c.hp = 1.0f;
            c.hunter = true;
        });
    }
};

// The first playing frame after editing is an entry: creatures go home at full health, not
// hunting, the player gets 2.5 s of grace, and the camera moves to the player's x 40 and y 20 plus
// 4.
TEST_F(PlayTransitionTest, FirstPlayingFrameSendsCreaturesHomeAndGrantsGrace) {
    Disturb();
    Frame(SceneState::InGame, EditorPlayState::Playing);
    EachCreature([](const CreatureRecord& c) {
        EXPECT_EQ(c.x, c.homeX);
        EXPECT_EQ(c.y, c.homeY);
        EXPECT_EQ(c.hp, c.maxHp);
        EXPECT_FALSE(c.hunter);
    });
    EXPECT_FLOAT_EQ(Access::PlayerOf(m_App).invulnerableTimer, 2.5f);
    EXPECT_FLOAT_EQ(Access::CameraOf(m_App).m_X, 40.0f);
    EXPECT_FLOAT_EQ(Access::CameraOf(m_App).m_Y, 24.0f);
}

TEST_F(PlayTransitionTest, StayingInPlayOrLeavingItResetsNothing) {
    // This frame is the entry; the next Playing frame is not, so its disturbances must survive.
    Frame(SceneState::InGame, EditorPlayState::Playing);
    Access::PlayerOf(m_App).invulnerableTimer = 0.0f;
    Disturb();
    Access::CameraOf(m_App).m_X = -3.0f;
    Frame(SceneState::InGame, EditorPlayState::Playing);  // still playing: nothing moves
    EXPECT_FLOAT_EQ(Access::CameraOf(m_App).m_X, -3.0f);

    Access::PlayerOf(m_App).x = 60.0f;
    // Playing to Editing recentres the camera on the moved player, x 60 and y still 24, but grants
    // no grace and sends no creature home.
    Frame(SceneState::InGame, EditorPlayState::Editing);  // leaving Play moves only the camera
    EXPECT_FLOAT_EQ(Access::CameraOf(m_App).m_X, 60.0f);
    EXPECT_FLOAT_EQ(Access::CameraOf(m_App).m_Y, 24.0f);
    EXPECT_FLOAT_EQ(Access::PlayerOf(m_App).invulnerableTimer, 0.0f);
    EachCreature([](const CreatureRecord& c) {
        EXPECT_NE(c.x, c.homeX);
        EXPECT_TRUE(c.hunter);
    });
}

TEST_F(PlayTransitionTest, OnlyGameFramesCountAsThePreviousPlayState) {
    // Back to the menu and into a game again: the remembered state still says Playing.
    Frame(SceneState::InGame, EditorPlayState::Playing);
    // A menu frame does not update the remembered play state, so the next game frame still sees
    // Playing before it and does no entry reset.
    Frame(SceneState::MainMenu, EditorPlayState::Editing);
    Disturb();
    Frame(SceneState::InGame, EditorPlayState::Playing);
    EachCreature([](const CreatureRecord& c) { EXPECT_TRUE(c.hunter); });
}

TEST_F(RenderPassTest, LeavingPlayInTheEditorClosesEveryStationWindow) {
    Access::GameMode(m_App) = false;
    const Access::Windows allOpen{true, true, true, true, true, true};
    // All six station windows stay open while playing; only the step from Playing to Editing in
    // the editor build closes them.
    Access::SetWindows(m_App, allOpen);
    Frame(SceneState::InGame, EditorPlayState::Playing);
    const Access::Windows playing = Access::OpenWindows(m_App);
    EXPECT_TRUE(playing.crafting && playing.handCrafting && playing.alchemy && playing.assembly && playing.trading &&
                playing.bag);
    Frame(SceneState::InGame, EditorPlayState::Editing);
    const Access::Windows editing = Access::OpenWindows(m_App);
    EXPECT_FALSE(editing.crafting || editing.handCrafting || editing.alchemy || editing.assembly || editing.trading ||
                 editing.bag);
    // The game build never leaves Play through the editor: its windows stay as they are.
    Access::GameMode(m_App) = true;
    Access::SetWindows(m_App, allOpen);
    Frame(SceneState::InGame, EditorPlayState::Editing);
    // With the game build set, the Editing frame leaves the reopened windows open.
    EXPECT_TRUE(Access::OpenWindows(m_App).crafting);
}

TEST_F(RenderPassTest, TraceLogsAGameFramesStepsOnlyWhenTheyChange) {
    LogCapture log;
    // With tracing on, a game frame's steps are logged only when the list differs from the last
    // one logged.
    Access::RenderSteps(m_App).SetLogging(true);
    Access::GameMode(m_App) = true;
    Frame(SceneState::InGame, EditorPlayState::Playing);
    Frame(SceneState::InGame, EditorPlayState::Playing);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Render steps: "), 1);
    // Front-end frames are never traced, so the count stays at 1.
    Frame(SceneState::MainMenu, EditorPlayState::Playing);  // front-end frames are not traced
    EXPECT_EQ(log.Count(LogLevel::INFO, "Render steps: "), 1);
    // A sleep fade above 0 adds DrawSleepFade, making the list differ and forcing a second trace
    // line.
    Access::SleepFade(m_App) = 0.5f;
    Frame(SceneState::InGame, EditorPlayState::Playing);
    ASSERT_EQ(log.Count(LogLevel::INFO, "Render steps: "), 2);
    const std::vector<std::string> lines = log.Messages(LogLevel::INFO);
    // Searches from the end for the newest trace line, the faded frame.
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const std::string& l) { return l.rfind("Render steps: ", 0) == 0; });
    // The traced line joins the step names with ", " in recording order.
    EXPECT_EQ(last->rfind("Render steps: Renderer::BeginFrame, PostProcessSystem::IsActive, ", 0), 0u) << *last;
    EXPECT_NE(last->find("Application::ApplyPlayStateTransition, Application::DrawSleepFade, Renderer::EndFrame"),
              std::string::npos)
        << *last;
}

TEST_F(RenderPassTest, WithTheGameUiHiddenOnlyTheHudAndPlacementPreviewVanish) {
    Access::GameMode(m_App) = true;
    Access::OpenEveryOverlay(m_App, kPumpTool);
    // Hiding the game interface removes the HUD and the placement preview; menus, dialogs, journal
    // and boss feedback still draw.
    Access::ShowGameUi(m_App) = false;
    const Steps steps = Frame(SceneState::InGame, EditorPlayState::Playing);
    auto drawn = [&](const char* step) { return std::find(steps.begin(), steps.end(), step) != steps.end(); };
    EXPECT_FALSE(drawn("EditorLayout::DrawGameUI"));
    EXPECT_FALSE(drawn("Application::DrawPlacementPreview"));
    for (const char* step : {"Application::DrawJournal", "Application::DrawBossFeedback", "Application::DrawOptionsMenu",
                             "Application::DrawCheckpointDialog", "Application::DrawAudioDialog"}) {
        EXPECT_TRUE(drawn(step)) << step;
    }
}

TEST_F(RenderPassTest, BiomeUnderThePlayerComesFromTheCaveWorldAndSurvivesAWildPosition) {
    const WorldGenSettings settings;
    // Default cave settings, so the expected biome comes from the same seed and noise frequency.
    Access::WorldOf(m_App).SetGenerator(MakeCaveWorldGenerator(settings));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ordinary, huge, NaN and infinite positions all go through FloorToInt to the same biome
    // lookup, so none of them may crash or differ from it.
    for (const float x : {10.7f, -3.2f, 5000.0f, nan, 1.0e30f, -std::numeric_limits<float>::infinity()}) {
        Access::PlayerOf(m_App).x = x;
        EXPECT_EQ(Access::BiomeUnderPlayer(m_App),
                  static_cast<int>(BiomeAt(FloorToInt(x), settings.seed, settings.biomeNoiseFreq)))
            << x;
    }
    // A generator that is not the cave world gives biome 0.
    Access::WorldOf(m_App).SetGenerator(std::make_unique<BasicWorldGenerator>());
    EXPECT_EQ(Access::BiomeUnderPlayer(m_App), 0);
}

} // namespace
