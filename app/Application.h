// Application: the one object that owns every system of the program.
//
// main() creates it on the stack and calls Run(); systems are members held by value and reach
// each other only through what the Application passes them. Members are constructed in
// declaration order and destroyed in reverse, the Window last.
#pragma once

#include "app/RenderStepTrace.h"
#include "app/GlobalKeys.h"
#include "app/SceneRegistry.h"
#include "app/SceneState.h"
#include "app/StartupTrace.h"
#include "app/TestScenario.h"
#include "audio/SFXManager.h"
#include "audio/MusicPlayer.h"
#include "audio/Ambience.h"
#include "app/UiCapture.h"
#include "creatures/CreatureSpawner.h"
#include "core/Camera.h"
#include "core/InputManager.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "editor/EditorLayout.h"
#include "editor/DevConsole.h"
#include "gameplay/CraftingSystem.h"
#include "gameplay/DropSystem.h"
#include "gameplay/FtueSystem.h"
#include "gameplay/Inventory.h"
#include "creatures/AnimalSystem.h"
#include "creatures/EnemySystem.h"
#include "creatures/HostileKinds.h"
#include "creatures/WorldEvents.h"
#include "creatures/Eagle.h"
#include "creatures/Keepers.h"
#include "gameplay/AssemblyCanvas.h"
#include "gameplay/ExpeditionSystem.h"
#include "render/BackgroundRenderer.h"
#include "render/GodRayRenderer.h"
#include "render/PostProcessSystem.h"
#include "render/SpriteManager.h"
#include "gameplay/Player.h"
#include "gameplay/PlantSystem.h"
#include "gameplay/ToolDatabase.h"
#include "persistence/SaveSystem.h"
#include "persistence/SceneDescriptor.h"
#include "render/DayNightCycle.h"
#include "render/SkyRenderer.h"
#include "render/BackgroundRenderer.h"
#include "render/SpriteManager.h"
#include "render/GodRayRenderer.h"
#include "gameplay/PlayerWorldLink.h"
#include "render/FloatingTextSystem.h"
#include "render/LightSourceScanner.h"
#include "render/LightingSystem.h"
#include "render/LiquidRenderer.h"
#include "render/ParticleSystem.h"
#include "render/WeatherSystem.h"
#include "render/PostProcessSystem.h"
#include "render/WorldRenderer.h"
#include "render/WorldViewOverlays.h"
#include "ui/MenuBackdropWorld.h"
#include "ui/SplashCinematic.h"
#include "world/CellNetworkSystem.h"
#include "world/CellSimulation.h"
#include "world/CellVehicle.h"
#include "world/ExplosionSystem.h"
#include "world/FireSystem.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"
#include "worldgen/WorldGenSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CaveWorldGenerator;
class SFXManager;
struct FrameTrace;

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

    // Loads a picture into a new OpenGL texture (linear filtering) and writes its size; an empty
    // path does nothing, and a picture that cannot be read leaves all three unchanged with a warning.
    static void LoadTexture(const std::string& path, unsigned int& texture, int& width, int& height);

    // The user interface's reload of the current slot: the pick sequence below on m_CurrentSlot;
    // false when the slot holds no readable world (nothing changes then).
    bool ReloadCurrentSlot();
    // Writes the whole game into a slot (0 .. 2, 3 the autosave) through the save system's ten
    // writers; true only when every one of them succeeded. The only place that saves.
    bool SaveToSlot(int slot);
    // Picks a slot to load: its meta is read into a copy (false, nothing changed, when that fails),
    // then the chunk store is emptied, the slot's settings and generator installed, the player put
    // at the saved position and the Loading state entered, which restores the slot's files. The
    // load-session screen and F9 both come in here.
    bool PickSlotForLoading(int slot);
    // Turns an old save's satchel into ground drops where it lay; nothing when it is not active.
    void MigrateLegacySatchel();

    // Claims amulet 0 .. 6 (Guardian, Slime King, Eye of the Void, Deep Shark, Sand Leviathan,
    // Frost Colossus, Spore Mother) when it is not yet claimed.
    void ClaimAmulet(int index);
    // Eats one unit of a food; false when the item is no food or the player is dead. The caller
    // takes the unit from its slot.
    bool EatFood(std::uint8_t item);
    // A standing spot for a width x height furniture block near the aim point; x and y are filled
    // either way.
    bool FindPlacementSpot(int width, int height, int& x, int& y);

private:
    friend class ApplicationTestAccess;  // the frame's tests drive single updates

    // One frame: events, then the game update, then the render pass.
    void ProcessEvents();
    // The one-shot keys of the frame (ApplicationKeys.cpp): quit, Escape and the key table; none
    // of the table's keys while the user interface has the keyboard.
    void HandleGlobalKeys(bool keyboardCaptured);
    void RunGlobalKey(GlobalKeys::Action action);
    void ShowAtPlayer(const std::string& text, std::uint32_t colour, float above = 12.0f);
    void Whistle();
    void CallHorse();
    void Interact();
    void DismountHorse();
    void FeedWildHorse(int index);
    void EatFromBag();
    void UseElixir();
    void ToggleVessel();
    void QuickSave();
    void QuickLoad();
    void Update(float dt);
    void Render(float dt);

    // The surface biome of the player's column (0 unless the world is the cave generator's); the
    // backdrops and the colour grade both follow it.
    std::uint8_t BiomeUnderPlayer() const;

    // Parts of the game update (ApplicationUpdate.cpp), in the order the frame runs them.
    void MarkStep(int step);
    void PlaySound(const char* name);
    void IntegrateChunks();
    void SimulateWorld(float dt);
    void CarryPlayerOnBodies();
    void UpdateOnFoot(float dt);
    void FollowPlayerWithCamera(float dt);

    // Steps of the frame whose rules are not in this build yet; each is called at its place.
    void UpdateMagmaAndAmbience(float dt);
    void UpdateMusicLevel(float dt);
    void UpdateAmbientCreatureCalls(float dt);
    void UpdateAudioEnable();
    void AdvanceBowTimers(float dt);
    void AdvanceSleepFade(float dt);
    void UpdateSplashScene(float dt);
    void UpdateMainMenuScene();
    void UpdateStationKeys(const UiCapture& capture);
    void UpdateEditingCamera(const UiCapture& capture);
    void UpdateAimPoint();
    void PanCamera(const UiCapture& capture);
    void UpdateSwing(float dt, const UiCapture& capture);
    void UpdateBow(float dt);
    void UpdateElementTools(float dt);
    void UpdateRightButton(float dt);
    void UpdateHotbarKeys();
    void UpdateHeldTool();
    void UpdateHotbarWheel();
    void UpdateTutorialContext(float dt);

    // Station windows, the bag, sleeping and the camera (ApplicationInput.cpp).
    bool IsNearAlchemyTable() const;
    bool IsNearAssemblyTable() const;
    bool IsNearCraftingBench() const;
    bool IsNearTradingPost() const;
    bool IsAtHomeBase() const;
    bool IsMaterialNear(std::uint8_t material, int radius) const;
    struct NearbyStations {
        bool alchemy = false, assembly = false, bench = false, trading = false;
    };
    NearbyStations ScanStations() const;  // the four station tests in one pass over the disc
    void PressStationKey();
    void AutoCloseStations();
    void ToggleCameraFollow();
    void SaveCameraZoom();
    void StartSleeping();

    // The left button's swing (ApplicationSwing.cpp).
    bool SwingAllowed(const UiCapture& capture) const;
    void DigAtAim(const ToolDef& tool, float dt);
    void WearHeldTool(float dt);
    void HitAtAim(float radius, int damage);
    bool DamageSprites(float x, float y, float radius, const ToolDef& tool, float dt);
    void UpdateTimedEffects(float dt);
    void UpdateNightSpawns(float dt);
    void UpdateCreatures(float dt);
    void UpdateBosses(float dt);
    void UpdateEagle(float dt);
    void ScatterItemsOnDeath();
    void UpdateBossDefeats();
    void UpdateTrophiesAndExpeditions();
    void UpdateHorseRiding(float dt);
    void UpdatePlantsAndProjectiles(float dt);
    void UpdateGolemSlam();
    void UpdateHurtFeedback(float dt);
    void UpdateWorldEvents(float dt);
    void UpdateWeather(float dt);
    void UpdateLights(float dt);

    // Start-up.
    void PlaceSpawn();
    void RegisterScenes();
    void LoadSceneFiles();
    void LoadFrontEndTextures();
    void ReleaseFrontEndTextures();  // while the context still exists
    void RegisterEditorReflection();
    // Sound effects, then the music and the ambience on their device, set for the mode.
    void StartAudio();
    static void LoadTextureFiltered(const std::string& path, unsigned int& texture, int& width, int& height, int filter);

    // World entry and the loading state (ApplicationWorldEntry.cpp), in the order of the entry.
    void UpdateLoadingScene(float dt);
    void InitializeWorldSystems();
    void CarveCaves(CaveWorldGenerator& cave);
    void RestoreSavedChunks();
    void PlaceFreshSpawn(const CaveWorldGenerator& cave);
    void PreloadSpawnChunks();
    void CarveStarterNook(const CaveWorldGenerator& cave);
    void ResetSavedParts();               // a fresh world: no amulets, expeditions, eagle or satchel
    void RestoreSavedParts(int slot);     // the slot's readers after the world systems are reset
    void PlaceKeepers(CaveWorldGenerator* cave);
    void PopulateCreatures(CaveWorldGenerator& cave);
    void SpawnSceneCreatures(const CaveWorldGenerator& cave);
    void SpawnSurfaceAnimals(const CaveWorldGenerator& cave);
    void PlaceStarterHorse(const CaveWorldGenerator& cave);
    void GiveStarterPickaxe();
    void ApplySceneAtmosphere();          // day and night, weather, fog, god rays, growth
    void PumpLoadingScreen();
    void DrawLoadingScreen();
    void ApplyDeveloperOverrides();

    // The render pass (ApplicationRender.cpp: the frame and the world; ApplicationInterface.cpp:
    // the user interface over it). Each call point names its step in m_RenderSteps first.
    bool RenderStep(const char* name) { return m_RenderSteps.Step(name); }
    void RenderInGame(float dt);
    bool BeginPostProcessing();          // true when the frame is redirected into post-processing
    void DrawSkyAndBackdrops(float dt);  // sky, backdrops and colour grade: Playing only
    void DrawBackdrops(int biome, float depth, float dt);
    void UpdateGrade(float dt, int biome, float depth);
    void DrawWorldAndMatter();
    void DrawPlayer(float dt);
    void DrawCreatures();
    void DrawBosses();
    void DrawEffectsAndLight();
    void DrawGodRays();
    void EndPostProcessing();
    void RenderSplashScene();
    // The menu backdrop world (ApplicationSplash.cpp). The splash passes false, leaving a game for
    // the menu true.
    void BuildMenuBackdropWorld(bool spawnAnimals);
    void SpawnSplashAnimals(int row);
    // How a front-end screen shows the backdrop world.
    struct MenuBackdropView {
        float spaceBlend = 0.05f;   // the sky's blend toward the space look
        int parallaxBiome = 0;      // the parallax backdrop's biome; -1 draws none
        bool animals = true;        // the backdrop's animals
    };
    // The backdrop world behind a front-end screen, in two halves so the main menu can fly its
    // eagle between them: sky, parallax and chunks (and animals), then drops and particles.
    void DrawMenuBackdropBack(const MenuBackdropView& view);
    void DrawMenuBackdropFront();
    void DrawMainMenu();
    void DrawLoadSessionScreen();
    void BuildProjectileSprites();
    void DrawAimTrajectory();
    // The user interface over the world, in its drawing order.
    void DrawInterface();
    void DrawStationPrompts();
    void DrawPlacementPreview();
    void DrawHorsePanel();
    void DrawTutorialOverlay();
    void DrawRideStaminaBar();
    void DrawHintBanner();
    void DrawHorseWheel();
    void DrawJournal();
    void DrawPumpGauge();
    void DrawMinimap();
    void DrawSpaceOverlay();
    void DrawDevConsole();
    void DrawPostFxTuning();
    void DrawUiRoot();
    void DrawAssemblyPlacement();
    void DrawOxygenHud();
    void DrawBossFeedback();
    void DrawAmuletPopup();
    void DrawOptionsMenu();
    void DrawCheckpointDialog();
    void DrawAudioDialog();
    void HandleCheckpointRequest();
    void ApplyPlayStateTransition();
    void DrawSleepFade();
    void CloseStationWindows();

    // The front end's menus (ApplicationFrontEnd.cpp).
    void StartQuickPlay();
    // The new world's generator in an emptied chunk store, and the Loading state with a tip.
    void BeginLoadingWorld(const WorldGenSettings& settings);

    // The systems the developer console's commands act on this frame.
    DevConsoleTargets DevConsoleTargetsForFrame();
    // Blasts, bodies, vessels and light (ApplicationUpdate.cpp and Application.cpp).
    void WireMovingMatter();
    void EnterWorldMatterAndLight();
    // The scene's destructible props, placed anew.
    void EnterWorldSprites();
    // The creature systems in their fixed order, each cleared (and, entering a world, initialised).
    void ResetCreatures(bool initialize);
    // The systems a test scenario builds in and watches.
    ScenarioContext ScenarioSystems() {
        return {m_World,  m_Fire,   m_Player,         m_Drops,
                m_Inventory, m_Bodies, m_Camera, m_BoardedVehicle,
                [this](int consoleX, int consoleY) { return BoardVesselAt(consoleX, consoleY); },
                &m_SpriteManager};
    }
    // The eight hostile kinds, for the systems that spawn or hunt with them.
    HostileSystems HostileKinds();
    void UpdateBoardedVessel(float dt);
    bool BoardVesselAt(int consoleX, int consoleY);
    // Bakes every vessel back into the world (or only drops them) and forgets the boarded one.
    void ReleaseVessels(bool bake);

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
    // The editor's panels and the in-game windows' state; its log console is a sink of the logger
    // from start-up until the Application is destroyed.
    EditorLayout m_EditorLayout;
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
    std::uint8_t m_CurrentTool = 0;      // ToolDatabase id of the tool in hand (m_HeldToolId); 0 is the bare hand
    WorldViewOverlays m_Overlays;        // chunk grid and debug view of the world renderer
    Player m_Player;                     // the player body
    EditorPlayState m_EditorPlayState = EditorPlayState::Editing;
    WorldGenSettings m_WorldGenSettings; // the generator settings of the current world
    SpriteManager m_SpriteManager;       // the scene's destructible props
    SceneDescriptor m_Scene;             // the running scene (its zoom is saved by the editing camera)
    ParticleSystem m_Particles;          // debris, dust and sprays
    DropSystem m_Drops;                  // items and materials lying in the world
    Inventory m_Inventory;               // the player's bag and worn items
    PlayerWorldLink m_PlayerLink{m_Player, m_Inventory};  // the player and bag as blasts and bodies touch them
    CraftingSystem m_Crafting;           // recipes, loaded at world entry
    float m_CraftFlashTimer = 0.0f;      // written by the crafting window when a craft completes
    std::int32_t m_CraftFlashRecipe = -1;  // recipe the crafting window flashes; -1 when none
    float m_LastCraftFlash = 0.0f;       // m_CraftFlashTimer as the previous frame began
    ExplosionSystem m_Explosions;        // blasts in the cell world
    PhysicsBodySystem m_Bodies;          // rigid bodies made of cells
    MeteorShowerSystem m_MeteorShower;
    SwarmSystem m_Swarm;
    VolcanoSystem m_Volcano;
    AssemblyCanvas m_AssemblyCanvas;     // the Assembly Table's grid, 8 x 8 at start
    int m_AssemblyMode = 0;              // 0 Structure, 1 Physics
    std::uint8_t m_AssemblyMaterial = 0; // ItemId chosen in the assembly palette
    int m_AssemblyTool = 0;              // 0 Paint, 1 Fill
    bool m_AssemblyPlaceRequest = false; // the Assembly Table's "Craft" button was pressed
    float m_InvisibilityTimer = 0.0f;    // seconds of the Void Cloak left
    float m_SlowBreathTimer = 0.0f;      // seconds of the Breath Elixir left
    float m_FuelBoostTimer = 0.0f;       // seconds of Hyper or Plasma Fuel left
    LightingSystem m_Lighting;           // darkness and fog of war over the world image
    LightSourceScanner m_LightScanner;   // glowing furniture near the view
    std::vector<PointLight> m_FireplaceLights;  // this frame's fireplace lights (slimes and bats keep out)
    LiquidRenderer m_Liquids;            // shimmer on the liquids near the player, rebuilt at each world entry
    float m_SurfaceY = 0.0f;             // surface row at the spawn column + 1, set at world entry
    EnemySystem m_Slimes;                // slimes: hurt by blasts and falling bodies
    BatSystem m_Bats;                    // the other hostile kinds (their behaviour is still to come)
    WormSystem m_Worms;
    ScorpionSystem m_Scorpions;
    PhantomSystem m_Phantoms;
    AlienDroneSystem m_AlienDrones;
    VoidCrawlerSystem m_VoidCrawlers;
    MeteoriteGolemSystem m_MeteoriteGolems;
    GloomgardenSystem m_Gloomgarden;     // cave hazards: blast caps reach m_Explosions
    CreatureSpawner m_CreatureSpawner;   // populates chunks once, as they arrive
    DayNightCycle m_DayNight;            // the clock of day and night
    WeatherSystem m_Weather;             // rain, snow and lightning; automatic unless the scene fixes it
    FloatingTextSystem m_FloatingTexts;  // messages, damage numbers and pickup notices over the world
    FtueSystem m_Ftue;                   // the first-run tutorial
    CellSimulation m_CellSimulation;     // powders and liquids; reports blast powder to m_Explosions
    CellNetworkSystem m_CellNetworks;    // conduits
    FireSystem m_Fire;                   // burning cells
    SkyRenderer m_Sky;                   // the sky behind the world, built at start-up and each world entry
    BackgroundRenderer m_Background;     // parallax backdrops between the sky and the world, built with the sky
    GodRayRenderer m_GodRays;            // shafts of sun and moon light and glowing light volumes
    PostProcessSystem m_PostProcess;     // bloom, grade and vignette; built at start-up and each world entry
    bool m_PostFxTuningOpen = false;     // the PostFX Tuning window is shown
    bool m_FogOff = false;               // full visibility, fog and darkness off; cleared at world entry
    bool m_FogOffApplied = false;        // m_FogOff as the update last applied it
    float m_SavedFogOpacity = 1.0f;      // the opacity to restore when the switch goes off
    DevConsole m_DevConsole;             // cheat and test commands; its history lives as long as we do
    AnimalSystem m_Animals;              // surface animals and the horse: hurt by blasts
    int m_RiddenAnimal = -1;             // the horse being ridden; -1 none
    int m_SummonedHorse = -1;            // the horse called with H; -1 none
    int m_HorseWheelTarget = -1;         // the horse whose command wheel is open; -1 none
    Eagle m_Eagle;                       // the companion eagle and its snare
    ExpeditionSystem m_Expeditions;      // the seven goals and the trophy cabin
    Guardian m_Guardian;                 // the first Keeper; the other six stand with the bosses below
    bool m_JournalOpen = false;          // the expedition journal (J)
    // The legacy satchel: only an old save fills it, and world entry turns it into ground drops.
    std::vector<SatchelItem> m_SatchelItems;
    float m_SatchelX = 0.0f;
    float m_SatchelY = 0.0f;
    bool m_SatchelActive = false;
    bool m_EagleHintShown = false;       // the hint banner: each hint is shown once
    float m_HintTimer = 0.0f;            // seconds the banner stays
    std::string m_HintText;
    PlantSystem m_Plants;                // planted crops; start-up sets their growth factor
    std::vector<std::unique_ptr<CellVehicle>> m_Vehicles;  // lifted vessels
    CellVehicle* m_BoardedVehicle = nullptr;               // the piloted one, in m_Vehicles; null when none
    float m_PlayTime = 0.0f;             // seconds played in this world
    std::string m_WorldName = "New World";  // written into the slot's world file
    int m_CurrentSlot = 0;               // the slot F5 saves to and F9 loads from
    int m_QuickLoadSlot = -1;            // F9's slot, announced once the world has entered; -1 none
    bool m_OpenCheckpointRequest = false;  // Escape asked for the checkpoint dialog
    bool m_CheckpointDialogOpen = false; // the named-checkpoint dialog
    bool m_AudioDialogOpen = false;      // the audio settings dialog
    int m_VisualFxLevel = 2;             // 0 off, 1 low, 2 full; the post-processing strength is level x 0.5
    char m_WorldNameBuffer[64] = "New World";  // the editable copy of the world name
    SceneState m_SceneState = SceneState::Splash;
    std::vector<SceneRegistryEntry> m_SceneRegistry;  // the scenes the program knows
    bool m_LoadSessionOpen = false;      // the main menu shows the load-session screen instead
    bool m_WorldReady = false;           // world entry has completed
    int m_RestoreSlot = -1;              // the slot world entry restores; -1 for a fresh world
    int m_PendingDeleteSlot = -1;        // the slot whose deletion waits for "Delete" or "Keep"; -1 none
    std::string m_LoadingTip;            // the tip the loading screen shows
    bool m_LoadingScreenshotChecked = false;  // "ORVANE_LOADING_SCREENSHOT" was looked at (once a run)
    float m_LoadingProgress = 0.0f;      // 0 .. 1, shown by the loading screen
    SceneDescriptor m_SplashScene;       // the front-end scenes, read at start-up
    SceneDescriptor m_MainMenuScene;
    SceneDescriptor m_LoadSessionScene;
    // A front-end picture as start-up loaded it; id 0 when it did not load (the screen draws without).
    struct FrontEndTexture {
        unsigned int id = 0;             // GL texture
        int width = 0;                   // pixels
        int height = 0;
    };
    FrontEndTexture m_SplashTexture;     // the splash cinematic's picture
    FrontEndTexture m_MainMenuBackground;
    FrontEndTexture m_LoadSessionBackground;
    bool m_FlyMode = false;              // free flight ("superman"), carried out by the game update
    // Travel gear in use (the movement rules call them m_GliderOn, m_SledOn, m_JetpackOn, m_RocketOn):
    bool m_GliderEquipped = false;       // glider (item 135),
    bool m_RocketSledEquipped = false;   // rocket sled (138),
    bool m_JetpackEquipped = false;      // jetpack (146)
    bool m_RocketBoarded = false;        // and rocket (148)
    PlayerGear m_Gear;                   // glider, sled, jetpack, rocket and bow: all off until they are built
    float m_Oxygen = 30.0f;              // seconds of air left; full is 30
    bool m_OxygenDraining = false;       // the head is under liquid
    float m_PumpAmount = 0.0f;           // the liquid pump's tank
    std::uint8_t m_PumpMaterial = 0;     // the liquid in it; 0 empty
    float m_SleepFade = 0.0f;            // 0.01 .. 1 falling asleep, -1 while the clock jumps, back to 0
    float m_ChunkUnloadTimer = 0.0f;     // seconds since far chunks were last unloaded
    bool m_CameraFollow = true;          // the camera follows the player
    bool m_ZoomDirty = false;            // the editing zoom changed and is not saved yet
    bool m_ShowCrafting = false;         // crafting-station window open
    bool m_ShowHandCrafting = false;     // hand-crafting window open
    bool m_ShowAlchemy = false;          // alchemy window open
    bool m_ShowAssembly = false;         // assembly window open
    bool m_ShowTrading = false;          // trading-post window open
    bool m_ShowBag = false;              // bag window open
    bool m_WasNearAlchemy = false;       // the station tests of the previous frame
    bool m_WasNearBench = false;
    bool m_WasNearAssembly = false;
    bool m_WasNearTrading = false;
    float m_SwingTimer = 0.0f;           // toward the next swing tick; 0.1 while no swing is under way
    float m_SwingDamageCarry = 0.0f;     // fractional hit damage carried between ticks
    float m_WhooshTimer = 0.0f;          // time to the next possible "swing_whoosh"
    // The play state of the last game frame. It starts at Editing, so the first Playing frame
    // puts the creatures home; front-end frames leave it alone.
    EditorPlayState m_PreviousPlayState = EditorPlayState::Editing;
    MusicPlayer m_Music;                 // streamed music on its own thread; joined by Shutdown
    SFXManager m_Sfx;                    // sound effects; its device is the one the music and ambience share
    Ambience m_Ambience;                 // looping sound beds on the effects' device
    SlimeKing m_SlimeKing;
    SpaceEye m_SpaceEye;
    DeepShark m_DeepShark;
    Leviathan m_SandLeviathan;
    Colossus m_FrostColossus;
    SporeMother m_SporeMother;
    float m_FelledBannerTimer = 0.0f;    // seconds of the "felled" banner left after a boss defeat
    float m_WhiteFlashTimer = 0.0f;      // seconds of the white screen flash left
    bool m_AmuletClaimed[7] = {};        // one per Keeper, in the order of ClaimAmulet's index
    bool m_BossPresent[7] = {};          // the Keeper exists in this world (also called m_AmuletPresent)
    unsigned int m_AmuletTextures[7] = {};  // the Keepers' amulets, each a strip of square frames; 0 = none
    int m_AmuletFrames[7] = {};          // frames in each strip (1 for a single picture)
    // The amulet claim popup (also called m_ClaimPopup).
    struct AmuletPopup {
        bool active = false;
        int index = 0;                   // amulet 0 .. 6
        float timer = 0.0f;              // seconds since the claim
        float x = 0.0f;                  // world position it rises from
        float y = 0.0f;
    };
    AmuletPopup m_AmuletPopup;

    // Development and test hooks, not part of the game's state.
    UiCaptureReader m_ReadUiCapture = &ReadImGuiCapture;  // the user interface's claims on input
    FrameTrace* m_FrameTrace = nullptr;  // tests only: what each frame did
    TestScenario m_TestScenario;         // a scripted world for the end-to-end tests, when asked for
    StartupTrace m_StartupTrace;         // "ORVANE_TRACE_STARTUP": the time of each start-up step
    RenderStepTrace m_RenderSteps;       // "ORVANE_TRACE_RENDER": the drawing steps of the frame

    // The front end: the live world behind the menus (its biome clock is m_MenuBiomeTimer and
    // m_MenuBiomeIndex) and the opening cinematic. Declared last: they hold the systems above.
    MenuBackdropWorld m_MenuBackdrop{MenuBackdropSystems{&m_World, &m_Camera, &m_Player, &m_Animals, &m_Particles,
                                                         &m_Drops, &m_CellSimulation, &m_Sfx}};
    SplashCinematic m_Splash;            // m_SplashTime, m_SplashFade and the rest of the splash's state
};
