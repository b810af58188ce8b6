// ApplicationTestAccess: the one door through which the frame's tests reach into the Application.
//
// Shared by every test of the per-frame update, so the friend class has a single definition.
#pragma once

#include "app/Application.h"
#include "app/FrameTrace.h"

#include <string>
#include <vector>

// The frame's tests reach into the Application through this one door.
class ApplicationTestAccess {
public:
    // Forwards to the private per-frame update; the update tests call it once per simulated frame,
    // usually after clearing the trace's recorded steps.
    static void Update(Application& app, float dt) { app.Update(dt); }
    // Writes the scene, the play state and the ready flag straight into the Application, with no
    // scene transition run, so a test can start in any state, InGame included, from a freshly
    // built Application.
    static void Enter(Application& app, SceneState scene, EditorPlayState play) {
        app.m_SceneState = scene;
        app.m_EditorPlayState = play;
        app.m_WorldReady = true;  // the loading state would otherwise build a world with GL
    }
    // These accessors return references to the Application's own members, so a test's writes land
    // in the running state and stay valid only as long as that Application lives.
    static Player& PlayerOf(Application& app) { return app.m_Player; }
    static World& WorldOf(Application& app) { return app.m_World; }
    static InputManager& Input(Application& app) { return app.m_Input; }
    static Camera& CameraOf(Application& app) { return app.m_Camera; }
    // Returned const: the tests only read its step count before and after a frame to see whether
    // the world was simulated.
    static const CellSimulation& Simulation(Application& app) { return app.m_CellSimulation; }
    static float& CraftFlashTimer(Application& app) { return app.m_CraftFlashTimer; }
    static std::int32_t& CraftFlashRecipe(Application& app) { return app.m_CraftFlashRecipe; }
    static float PlayTime(const Application& app) { return app.m_PlayTime; }
    static Inventory& InventoryOf(Application& app) { return app.m_Inventory; }
    static DropSystem& DropsOf(Application& app) { return app.m_Drops; }
    static std::uint8_t& HeldTool(Application& app) { return app.m_CurrentTool; }
    static bool& CameraFollow(Application& app) { return app.m_CameraFollow; }
    static bool& ZoomDirty(Application& app) { return app.m_ZoomDirty; }
    static float& SwingTimer(Application& app) { return app.m_SwingTimer; }
    static WeatherSystem& WeatherOf(Application& app) { return app.m_Weather; }
    static LiquidRenderer& LiquidsOf(Application& app) { return app.m_Liquids; }
    static const LightingSystem& LightingOf(const Application& app) { return app.m_Lighting; }
    // A copy of the six window flags, taken by value, so later frames do not change a snapshot
    // already read.
    struct Windows {
        bool crafting, handCrafting, alchemy, assembly, trading, bag;
    };
    // The braced list fills the fields in declaration order, so the order of members here must
    // stay crafting, handCrafting, alchemy, assembly, trading, bag.
    static Windows OpenWindows(const Application& app) {
        return {app.m_ShowCrafting, app.m_ShowHandCrafting, app.m_ShowAlchemy, app.m_ShowAssembly, app.m_ShowTrading,
                app.m_ShowBag};
    }
    // Writes every flag, closed ones included, so passing back an OpenWindows snapshot restores
    // the exact set of open windows.
    static void SetWindows(Application& app, const Windows& open) {
        app.m_ShowCrafting = open.crafting;
        app.m_ShowHandCrafting = open.handCrafting;
        app.m_ShowAlchemy = open.alchemy;
        app.m_ShowAssembly = open.assembly;
        app.m_ShowTrading = open.trading;
        app.m_ShowBag = open.bag;
    }
    // Forwards to the private const query that the render test checks against the cave world's
    // biome of the floored column.
    static std::uint8_t BiomeUnderPlayer(const Application& app) { return app.BiomeUnderPlayer(); }
    // Only raw pointers and the reader are stored, so the trace and the sound list must outlive
    // every frame run afterwards; one update test passes nullptr for the sounds.
    static void Observe(Application& app, FrameTrace* trace, std::vector<std::string>* sounds,
                        UiCaptureReader reader) {
        app.m_FrameTrace = trace;
        app.m_Sfx.RecordRequestsInto(sounds);
        app.m_ReadUiCapture = reader;
    }
    // Start-up's pieces that run without a window.
    static void LoadFrontEndTextures(Application& app) { app.LoadFrontEndTextures(); }
    static void ReleaseFrontEndTextures(Application& app) { app.ReleaseFrontEndTextures(); }
    // The index is used as given on the Application's array, with no check of its range.
    static unsigned int AmuletTexture(const Application& app, int i) { return app.m_AmuletTextures[i]; }
    static int AmuletFrames(const Application& app, int i) { return app.m_AmuletFrames[i]; }
    // Each background accessor hands back only the texture's id field, which the tests can compare
    // without a GL context.
    static unsigned int SplashTexture(const Application& app) { return app.m_SplashTexture.id; }
    static unsigned int MainMenuBackground(const Application& app) { return app.m_MainMenuBackground.id; }
    static unsigned int LoadSessionBackground(const Application& app) { return app.m_LoadSessionBackground.id; }
    static SceneDescriptor& MainMenuScene(Application& app) { return app.m_MainMenuScene; }
    static void RegisterEditorReflection(Application& app) { app.RegisterEditorReflection(); }
    static const EditorLayout& Layout(const Application& app) { return app.m_EditorLayout; }
    static SceneState State(const Application& app) { return app.m_SceneState; }
    // Untyped addresses, meant only to be compared for identity with what the editor reflection
    // registered.
    struct Reflected {
        const void* slimes; const void* bats; const void* worms; const void* scorpions; const void* phantoms;
        const void* alienDrones; const void* voidCrawlers; const void* golems; const void* animals; const void* plants;
        const void* dayNight; const void* lighting; const void* godRays; const void* weather; const void* player;
    };
    // Filled in field order; the golems entry is the meteorite golem system.
    static Reflected Members(const Application& app) {
        return {&app.m_Slimes, &app.m_Bats, &app.m_Worms, &app.m_Scorpions, &app.m_Phantoms, &app.m_AlienDrones,
                &app.m_VoidCrawlers, &app.m_MeteoriteGolems, &app.m_Animals, &app.m_Plants, &app.m_DayNight,
                &app.m_Lighting, &app.m_GodRays, &app.m_Weather, &app.m_Player};
    }
    // The render pass, run without a GL context: its steps are recorded, nothing is drawn.
    static void RenderDry(Application& app, float dt) {
        // Drawing is switched off before Render and never switched back here, so any later render
        // of the same Application stays dry as well.
        app.m_RenderSteps.SetDrawing(false);
        app.Render(dt);
    }
    static RenderStepTrace& RenderSteps(Application& app) { return app.m_RenderSteps; }
    // The int is cast to SceneState without any range check, so a test can set any state by its
    // number.
    static void SetScene(Application& app, int state) { app.m_SceneState = static_cast<SceneState>(state); }
    static void SetPlay(Application& app, EditorPlayState play) { app.m_EditorPlayState = play; }
    static bool& GameMode(Application& app) { return app.m_GameMode; }
    static bool& LoadSessionOpen(Application& app) { return app.m_LoadSessionOpen; }
    static float& SleepFade(Application& app) { return app.m_SleepFade; }
    // Plain references bound to the Application's systems, so a Hostiles value must not outlive
    // the Application it came from.
    struct Hostiles {
        EnemySystem& slimes; BatSystem& bats; WormSystem& worms; ScorpionSystem& scorpions; PhantomSystem& phantoms;
        AlienDroneSystem& alienDrones; VoidCrawlerSystem& voidCrawlers; MeteoriteGolemSystem& golems;
    };
    // Bound in field order; the golems reference is m_MeteoriteGolems.
    static Hostiles HostilesOf(Application& app) {
        return {app.m_Slimes, app.m_Bats, app.m_Worms, app.m_Scorpions, app.m_Phantoms, app.m_AlienDrones,
                app.m_VoidCrawlers, app.m_MeteoriteGolems};
    }
    // Every condition of the interface over the world switched on (a pump in hand, a drawn bow...).
    static void OpenEveryOverlay(Application& app, std::uint8_t pumpTool) {
        // Each condition is set directly, and nothing else in the Application is cleared first, so
        // state from earlier frames stays alongside these.
        app.m_Gear.bowDrawn = true;
        app.m_HintTimer = 3.0f;
        app.m_HorseWheelTarget = 0;
        app.m_JournalOpen = true;
        app.m_CurrentTool = pumpTool;
        app.m_PostFxTuningOpen = true;
        app.m_AmuletPopup.active = true;
        app.m_CheckpointDialogOpen = true;
        app.m_AudioDialogOpen = true;
        app.m_OpenCheckpointRequest = true;
        app.m_SleepFade = 0.4f;
    }
    static bool& ShowGameUi(Application& app) { return app.m_ShowGameUi; }
    // Events and the global keys, saving and loading.
    static void GlobalKeys(Application& app, bool captured) { app.HandleGlobalKeys(captured); }
    static bool SaveToSlot(Application& app, int slot) { return app.SaveToSlot(slot); }
    static bool PickSlot(Application& app, int slot) { return app.PickSlotForLoading(slot); }
    static bool BoardVesselAt(Application& app, int x, int y) { return app.BoardVesselAt(x, y); }
    static CellVehicle* BoardedVehicle(Application& app) { return app.m_BoardedVehicle; }
    static std::size_t VehicleCount(const Application& app) { return app.m_Vehicles.size(); }
    static bool& Running(Application& app) { return app.m_Running; }
    static bool& JournalOpen(Application& app) { return app.m_JournalOpen; }
    static bool& CheckpointRequest(Application& app) { return app.m_OpenCheckpointRequest; }
    static int& CurrentSlot(Application& app) { return app.m_CurrentSlot; }
    static int& RestoreSlot(Application& app) { return app.m_RestoreSlot; }
    static int& RiddenAnimal(Application& app) { return app.m_RiddenAnimal; }
    static int& SummonedHorse(Application& app) { return app.m_SummonedHorse; }
    static float& InvisibilityTimer(Application& app) { return app.m_InvisibilityTimer; }
    static float& FuelBoostTimer(Application& app) { return app.m_FuelBoostTimer; }
    static std::string& WorldName(Application& app) { return app.m_WorldName; }
    static const char* WorldNameBuffer(const Application& app) { return app.m_WorldNameBuffer; }
    static WorldGenSettings& GenSettings(Application& app) { return app.m_WorldGenSettings; }
    static bool WorldReady(const Application& app) { return app.m_WorldReady; }
    static AnimalSystem& AnimalsOf(Application& app) { return app.m_Animals; }
    static FloatingTextSystem& FloatingTextsOf(Application& app) { return app.m_FloatingTexts; }
    static Window& WindowOf(Application& app) { return app.m_Window; }
    // The items are moved in, so the caller's vector is left moved-from; position and active flag
    // are written alongside them.
    static void SetSatchel(Application& app, std::vector<SatchelItem> items, float x, float y, bool active) {
        app.m_SatchelItems = std::move(items);
        app.m_SatchelX = x;
        app.m_SatchelY = y;
        app.m_SatchelActive = active;
    }
    static bool SatchelActive(const Application& app) { return app.m_SatchelActive; }
    static void MigrateLegacySatchel(Application& app) { app.MigrateLegacySatchel(); }
    // World entry: the loading state as the scene dispatch runs it, and the entry itself.
    static void StartLoading(Application& app) {
        app.m_SceneState = SceneState::Loading;
        app.m_WorldReady = false;
    }
    // Runs the loading scene's update with a zero time step, so only its state changes and no time
    // passes.
    static void UpdateLoading(Application& app) { app.UpdateLoadingScene(0.0f); }
    static void EnterWorld(Application& app) { app.InitializeWorldSystems(); }
    static PhysicsBodySystem& BodiesOf(Application& app) { return app.m_Bodies; }
    static bool Initialize(Application& app) { return app.Initialize(); }
    static void Shutdown(Application& app) { app.Shutdown(); }
    // The front end's ways into a world, and what they leave behind.
    static void StartQuickPlay(Application& app) { app.StartQuickPlay(); }
    // A by-value snapshot of the front end: the world name buffer is copied into a std::string,
    // and both the scene's seed and the generation settings' seed are kept so a test can compare
    // them.
    struct FrontEndState {
        SceneState scene;
        int currentSlot, restoreSlot;
        bool worldReady;
        std::string worldName, worldNameBuffer, loadingTip;
        float playTime;
        std::uint64_t sceneSeed, settingsSeed;
        float playerX, playerY;
    };
    // Filled in field order; sceneSeed comes from m_Scene and settingsSeed from
    // m_WorldGenSettings, and the player's position is read last.
    static FrontEndState FrontEnd(const Application& app) {
        return {app.m_SceneState, app.m_CurrentSlot, app.m_RestoreSlot, app.m_WorldReady, app.m_WorldName,
                app.m_WorldNameBuffer, app.m_LoadingTip, app.m_PlayTime, app.m_Scene.seed,
                app.m_WorldGenSettings.seed, app.m_Player.x, app.m_Player.y};
    }
};

