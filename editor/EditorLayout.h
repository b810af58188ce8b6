// EditorLayout: the state of every editor panel and in-game window from frame to frame.
//
// One member of the Application, constructed and destroyed with it. It owns the editor's log
// console (constructed first, destroyed last, so it sees the whole life of the layout), the
// reflection adapters and world-setting components, the build job, the Project tab's file tree and
// the editable copies of the front-end scenes. Initialize, called once at start-up after Dear
// ImGui exists, registers the console as a log sink and writes the program's one global style.
//
// The pointer members are non-owning and set at the start of every frame by the code that draws
// through the layout; they are null until then. Main thread only, except the console's sink.
#pragma once

#include "editor/BuildPipeline.h"
#include "editor/EditorConsole.h"
#include "editor/IEditableSystem.h"
#include "editor/IWorldComponent.h"
#include "persistence/SceneDescriptor.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Camera;
class DayNightCycle;
class MusicPlayer;
class SFXManager;
class WeatherSystem;
class World;
class WorldRenderer;
struct WorldViewOverlays;

// What the editor has selected (the value of EditorLayout::m_SelectionKind).
enum EditorSelectionKind : std::int32_t {
    kSelectNothing = 0,
    kSelectPlayer = 1,
    // 2, 3 and 5 .. 12: an entity of the adapter whose type id is this value
    kSelectSprite = 4,
    kSelectUiElement = 13,
    kSelectWorldComponent = 14,
};

// An editable copy of one front-end scene.
struct EditorUiScene {
    SceneDescriptor scene;      // as read from its file
    std::string path;           // the file it was read from
    std::uint32_t bgTexture = 0; // GL texture of its background image; 0 while not loaded
    std::int32_t bgWidth = 0;   // background size in pixels (0 until loaded)
    std::int32_t bgHeight = 0;
};

class EditorLayout {
public:
    // One node of the Project tab's file tree.
    struct AssetEntry {
        std::string name;                 // last path component
        std::string path;                 // relative to the working directory
        bool isDirectory = false;
        std::vector<AssetEntry> children; // folders first, then by name; empty for a file
    };

    static constexpr float kDefaultBottomPanelHeight = 220.0f;
    static constexpr const char* kDefaultBuildOutputDir = "builds/PC_May29_Restore";
    static constexpr const char* kDefaultScenePath = "data/scenes/default.scene.json";

    EditorLayout();
    ~EditorLayout() = default;  // members go in reverse order, the console last
    EditorLayout(const EditorLayout&) = delete;
    EditorLayout& operator=(const EditorLayout&) = delete;

    // Registers the console's log sink, resets the bottom panel and writes the global style. Once,
    // after Dear ImGui's context exists.
    void Initialize();

    // Take ownership of a reflection adapter or world-setting component, in registration order.
    void RegisterEditableSystem(std::unique_ptr<IEditableSystem> system);
    void RegisterWorldComponent(std::unique_ptr<IWorldComponent> component);

    // The editor's panels over the world, every frame: the hierarchy, inspector, asset browser,
    // texture manager and weather overlay. The panels arrive with the editor; until then a frame
    // draws nothing of them.
    void Draw(World& world, WorldRenderer& worldRenderer, WorldViewOverlays* overlays);
    void DrawAssetBrowser();
    void DrawTextureManager();
    void DrawWeatherHUD();

    EditorConsole& Console() { return m_Console; }
    const std::vector<std::unique_ptr<IEditableSystem>>& EditableSystems() const { return m_EditableSystems; }
    const std::vector<std::unique_ptr<IWorldComponent>>& WorldComponents() const { return m_WorldComponents; }

    EditorConsole m_Console;                        // the log panel and sink; constructed first
    float m_BottomPanelHeight = kDefaultBottomPanelHeight;  // pixels; other windows sit above it
    std::int32_t m_SelectionKind = kSelectNothing;  // an EditorSelectionKind
    std::int32_t m_SelectedIndex = -1;              // selected entity, sprite, component or element; -1 none
    std::int32_t m_SelectedUiScene = -1;            // for a UI element: its scene in m_UiScenes
    bool m_ShowBuildSettings = false;               // the Build Settings window is open
    bool m_ShowTextureManager = false;              // the Texture Manager window is open
    char m_BuildOutputDir[512] = {};                // build output folder, edited in place
    BuildPipeline m_BuildPipeline;                  // the build-and-package job
    DayNightCycle* m_DayNightCycle = nullptr;       // set per frame
    WeatherSystem* m_WeatherSystem = nullptr;       // set per frame
    SceneDescriptor* m_Scene = nullptr;             // set per frame: the game scene being edited
    bool* m_GliderEquippedPtr = nullptr;            // set per frame: the Application's gear flags
    bool* m_RocketSledEquippedPtr = nullptr;
    bool* m_JetpackEquippedPtr = nullptr;
    bool* m_RocketBoardedPtr = nullptr;
    std::string m_ScenePath = kDefaultScenePath;    // where scene edits are saved
    std::vector<EditorUiScene> m_UiScenes;          // editable copies of the front-end scenes
    bool m_UiScenesLoaded = false;                  // m_UiScenes has been filled (once per run)
    std::int32_t m_EditedUiScene = -1;              // scene open in the editor; -1 = the game world
    bool m_MoveTool = false;                        // the move gizmo is active
    std::int32_t m_CraftSelectedRecipe = -1;        // Crafting Table window
    std::int32_t m_CraftTab = 0;
    float m_CraftFeedbackTimer = 0.0f;
    std::int32_t m_CraftFeedbackCount = 0;
    bool m_CraftableOnly = false;
    bool m_ShowHotkeyHints = false;                 // hotkey hints panel expanded
    bool m_ShowEquipment = true;                    // equipment window open
    bool m_CraftingWasOpen = false;                 // crafting window flag of the previous frame
    std::int32_t m_HandSelectedRecipe = -1;         // Hand Crafting window
    std::int32_t m_HandTab = 0;
    float m_HandFeedbackTimer = 0.0f;
    std::int32_t m_HandFeedbackCount = 0;
    std::int32_t m_AlchemySelectedRecipe = -1;      // Alchemy Table window
    std::int32_t m_AlchemyTab = 0;
    float m_AlchemyFeedbackTimer = 0.0f;
    std::int32_t m_AlchemyFeedbackCount = 0;
    std::uint8_t m_TradeGiveId = 0;                 // Trading Post window: material offered ...
    std::uint8_t m_TradeGetId = 0;                  // ... material wanted ...
    std::int32_t m_TradeAmount = 1;                 // ... amount offered
    std::int32_t m_AssemblyTab = 0;                 // Assembly Table palette: 0 materials, 1 parts
    AssetEntry m_AssetRoot;                         // root of the Project tab's file tree
    bool m_AssetsScanned = false;                   // the file tree is current
    Camera* m_Camera = nullptr;                     // set per frame
    std::int32_t m_EditMaterialId = -1;             // material whose inline editor is open
    std::vector<std::unique_ptr<IEditableSystem>> m_EditableSystems;  // reflection adapters, in order
    std::vector<std::unique_ptr<IWorldComponent>> m_WorldComponents;  // world-setting groups, in order
    std::function<bool(std::uint8_t)> m_EatCallback;  // set while playing: eats an item, true when eaten
    ImVec2 m_PlayerScreenPos{0.0f, 0.0f};           // the player on screen, written while playing
    MusicPlayer* m_MusicPlayer = nullptr;           // set per frame
    SFXManager* m_SfxManager = nullptr;             // set per frame
};
