// Application input steps: the station windows, the bag and sleep keys, the editing camera with
// its saved zoom, panning, the camera-follow toggle, the aim point and the hotbar.
//
// These run at their numbered places in Application::Update (17, 18, 21, 22, 28, 29, 32; the Tab
// toggle inside the movement block of step 20).
//
// [SECTION] Station and home-base tests
// [SECTION] Station windows, bag and sleep (step 17)
// [SECTION] Camera (steps 18, 20, 22)
// [SECTION] Aim point (step 21)
// [SECTION] Hotbar (steps 28, 29, 32)
#include "app/Application.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/ItemRegistry.h"
#include "persistence/SceneLoader.h"

#include <SDL3/SDL_scancode.h>

#include <cmath>

namespace {

// Furniture by material id.
constexpr std::uint8_t kFireplace = 90;
constexpr std::uint8_t kBed = 91;
constexpr std::uint8_t kCraftingBench = 92;
constexpr std::uint8_t kAlchemyTable = 94;
constexpr std::uint8_t kAssemblyTable = 95;
constexpr std::uint8_t kTradingPost = 109;

constexpr int kStationRadius = 12;          // cells from the top of the body
constexpr int kHomeFurnitureRadius = 24;
constexpr float kHomeX = 12.0f;             // the starting camp
constexpr float kHomeY = -60.0f;
constexpr float kHomeRadius = 80.0f;

constexpr float kZoomStep = 1.15f;          // per wheel frame, whatever the wheel's amount
constexpr const char* kSceneFile = "data/scenes/default.scene.json";
constexpr int kMiddleButton = 2;
constexpr float kChestOffset = 4.0f;
constexpr float kBowFacingDeadZone = 0.5f;  // cells either side of the body where facing holds

} // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Station and home-base tests
// ---------------------------------------------------------------------------------------------

bool Application::IsMaterialNear(std::uint8_t material, int radius) const {
    // Around the top of the body, not its centre, as the furniture checks always have been.
    const int px = FloorToInt(m_Player.x);
    const int py = FloorToInt(m_Player.y);
    const int radiusSquared = radius * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radiusSquared) continue;
            if (m_World.GetCell(px + dx, py + dy).material == material) return true;
        }
    }
    return false;
}

Application::NearbyStations Application::ScanStations() const {
    // The auto-close asks all four every frame: one pass over the disc instead of four.
    NearbyStations nearby;
    const int px = FloorToInt(m_Player.x);
    const int py = FloorToInt(m_Player.y);
    for (int dy = -kStationRadius; dy <= kStationRadius; ++dy) {
        for (int dx = -kStationRadius; dx <= kStationRadius; ++dx) {
            if (dx * dx + dy * dy > kStationRadius * kStationRadius) continue;
            switch (m_World.GetCell(px + dx, py + dy).material) {
            case kAlchemyTable: nearby.alchemy = true; break;
            case kAssemblyTable: nearby.assembly = true; break;
            case kCraftingBench: nearby.bench = true; break;
            case kTradingPost: nearby.trading = true; break;
            default: break;
            }
        }
    }
    return nearby;
}

bool Application::IsNearAlchemyTable() const { return IsMaterialNear(kAlchemyTable, kStationRadius); }
bool Application::IsNearAssemblyTable() const { return IsMaterialNear(kAssemblyTable, kStationRadius); }
bool Application::IsNearCraftingBench() const { return IsMaterialNear(kCraftingBench, kStationRadius); }
bool Application::IsNearTradingPost() const { return IsMaterialNear(kTradingPost, kStationRadius); }

bool Application::IsAtHomeBase() const {
    const float dx = m_Player.x - kHomeX;
    const float dy = m_Player.y - kHomeY;
    if (dx * dx + dy * dy < kHomeRadius * kHomeRadius) return true;
    return IsMaterialNear(kFireplace, kHomeFurnitureRadius) || IsMaterialNear(kBed, kHomeFurnitureRadius);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Station windows, bag and sleep (step 17)
// ---------------------------------------------------------------------------------------------

void Application::UpdateStationKeys(const UiCapture& capture) {
    if (m_EditorPlayState != EditorPlayState::Playing) return;
    if (!capture.wantsTextInput && m_Input.IsKeyPressed(SDL_SCANCODE_C)) PressStationKey();
    if (!capture.wantsTextInput && m_Input.IsKeyPressed(SDL_SCANCODE_I)) {
        m_ShowBag = !m_ShowBag;
        PlaySound(m_ShowBag ? "bag_open" : "bag_close");
        if (m_ShowBag) m_Ftue.NotifyEvent(FtueEvent::BagOpened);
    }
    if (!capture.wantsKeyboard && m_Input.IsKeyPressed(SDL_SCANCODE_Z)) {
        if (IsAtHomeBase()) {
            StartSleeping();
        } else {
            m_FloatingTexts.AddText(m_Player.x, m_Player.y - 12.0f, "Can only sleep at Home Base near a Bed or Fireplace!",
                                    0xFF8888FFu, false);
        }
    }
    AutoCloseStations();
}

void Application::PressStationKey() {
    // One press closes the first open window in this order and does nothing else.
    for (bool* open : {&m_ShowAlchemy, &m_ShowCrafting, &m_ShowHandCrafting, &m_ShowAssembly, &m_ShowTrading}) {
        if (*open) {
            *open = false;
            return;
        }
    }
    m_ShowAlchemy = m_ShowCrafting = m_ShowHandCrafting = m_ShowAssembly = m_ShowTrading = false;
    const NearbyStations nearby = ScanStations();
    if (nearby.alchemy) {
        m_ShowAlchemy = true;
    } else if (nearby.assembly) {
        m_ShowAssembly = true;
        m_Ftue.NotifyEvent(FtueEvent::AssemblyOpened);
    } else if (nearby.trading) {
        m_ShowTrading = true;
    } else if (IsAtHomeBase() || nearby.bench) {
        m_ShowCrafting = true;
    } else {
        m_ShowHandCrafting = true;
    }
    m_Ftue.NotifyEvent(FtueEvent::StationOpened);
}

void Application::AutoCloseStations() {
    const NearbyStations nearby = ScanStations();
    const bool nearAlchemy = nearby.alchemy;
    const bool nearBench = nearby.bench;
    const bool nearAssembly = nearby.assembly;
    const bool nearTrading = nearby.trading;
    // Walking away from a station closes its window; the crafting window also stays open anywhere
    // at home, since home counts as a workbench.
    if (!nearAlchemy && m_WasNearAlchemy) m_ShowAlchemy = false;
    if (!nearBench && m_ShowCrafting && !IsAtHomeBase()) m_ShowCrafting = false;
    if (!nearAssembly && m_WasNearAssembly) m_ShowAssembly = false;
    if (!nearTrading && m_WasNearTrading) m_ShowTrading = false;
    m_WasNearAlchemy = nearAlchemy;
    m_WasNearBench = nearBench;
    m_WasNearAssembly = nearAssembly;
    m_WasNearTrading = nearTrading;
}

void Application::StartSleeping() {
    // Sleeping through the night arrives with the survival rules; the key is already answered.
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Camera (steps 18, 20, 22)
// ---------------------------------------------------------------------------------------------

void Application::UpdateEditingCamera(const UiCapture& capture) {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    const float wheel = m_Input.m_Wheel;
    if (wheel != 0.0f) {
        if (playing || capture.wantsKeyboard) return;  // in play the wheel steps the hotbar instead
        m_Camera.ZoomAt(wheel > 0.0f ? kZoomStep : 1.0f / kZoomStep, m_Input.m_MouseX, m_Input.m_MouseY,
                        m_Window.GetWidth(), m_Window.GetHeight());
        m_ZoomDirty = true;
        return;
    }
    // Written once the wheel rests, so a long scroll costs one write.
    if (m_ZoomDirty && !playing) SaveCameraZoom();
}

void Application::SaveCameraZoom() {
    m_Scene.cameraZoom = m_Camera.m_Zoom * m_Camera.m_PixelScale;
    // A failed write is reported by the loader, not claimed as saved; the wheel must move to try again.
    if (SceneLoader::Save(kSceneFile, m_Scene)) {
        Logger::Log(LogLevel::INFO, LogFormat("Camera zoom saved: {:.2f}", m_Scene.cameraZoom));
    }
    m_ZoomDirty = false;
}

void Application::PanCamera(const UiCapture& capture) {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    if (playing && m_CameraFollow) return;
    if (!m_Input.IsMouseDown(kMiddleButton) || capture.wantsMouse) return;
    m_Camera.Pan(m_Input.m_MouseDeltaX, m_Input.m_MouseDeltaY);
}

void Application::ToggleCameraFollow() {
    if (m_Ftue.IsRunning()) return;  // a running tutorial takes Tab for itself
    m_CameraFollow = !m_CameraFollow;
    if (m_CameraFollow) {
        m_FloatingTexts.AddText(m_Player.x, m_Player.y - 16.0f, "Camera: follow", 0x88FF88FFu, false);
    } else {
        m_FloatingTexts.AddText(m_Player.x, m_Player.y - 16.0f, "Camera: free (TAB to re-follow)", 0xFFCC66FFu, false);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Aim point (step 21)
// ---------------------------------------------------------------------------------------------

void Application::UpdateAimPoint() {
    float worldX = 0.0f;
    float worldY = 0.0f;
    m_Camera.ScreenToWorld(m_Input.m_MouseX, m_Input.m_MouseY, m_Window.GetWidth(), m_Window.GetHeight(), worldX, worldY);
    m_Player.AimAt(worldX, worldY);
    const ToolDef& tool = ToolDatabase::Get(m_CurrentTool);
    if (tool.type == ToolType::Bow) {
        // A bow is aimed by pulling back: the body faces away from the cursor.
        const float away = m_Player.x - worldX;
        if (away > kBowFacingDeadZone) m_Player.facing = 1;
        else if (away < -kBowFacingDeadZone) m_Player.facing = -1;
    }
    // Tools act no farther from the chest than the tool reaches, along the same direction.
    const float chestX = m_Player.x;
    const float chestY = m_Player.y + kChestOffset;
    const float dx = worldX - chestX;
    const float dy = worldY - chestY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > tool.range) {
        worldX = chestX + dx * tool.range / distance;
        worldY = chestY + dy * tool.range / distance;
    }
    m_Player.aimX = worldX;
    m_Player.aimY = worldY;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Hotbar (steps 28, 29, 32)
// ---------------------------------------------------------------------------------------------

void Application::UpdateHotbarKeys() {
    // 1 .. 9 then 0, in this order, so the last key pressed in it wins.
    static constexpr SDL_Scancode kKeys[Inventory::kHotbarSize] = {
        SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
        SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0};
    for (int slot = 0; slot < Inventory::kHotbarSize; ++slot) {
        if (!m_Input.IsKeyPressed(kKeys[slot])) continue;
        m_Inventory.activeSlot = slot;
        PlaySound("hotbar_tick");
        m_Ftue.NotifyEvent(FtueEvent::HotbarPick);
    }
}

void Application::UpdateHeldTool() {
    const int active = m_Inventory.activeSlot;
    m_CurrentTool = 0;
    if (active < 0 || active >= Inventory::kSlotCount) return;  // a damaged save may point anywhere
    const InventorySlot& slot = m_Inventory.slots[static_cast<std::size_t>(active)];
    if (slot.item < ItemRegistry::kFirstItemId || slot.count < 1) return;
    const ItemInfo& info = ItemRegistry::GetItemInfo(slot.item);
    if (info.isTool) m_CurrentTool = info.toolId;
}

void Application::UpdateHotbarWheel() {
    const float wheel = m_Input.m_Wheel;
    if (wheel == 0.0f) return;
    const int step = wheel > 0.0f ? -1 : 1;  // away from the user selects the previous slot
    const int size = Inventory::kHotbarSize;
    m_Inventory.activeSlot = ((m_Inventory.activeSlot + step) % size + size) % size;
    PlaySound("hotbar_tick");
}
