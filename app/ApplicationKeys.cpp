// Application: the first call of every frame. SDL's events go to the user interface and the input
// state, then the one-shot keys of the whole program run in a fixed order: quitting (with the
// autosave), Escape, and the table of global keys. Continuous controls (walking, digging) are
// read by the game update from the input state, not here.
#include "app/Application.h"

#include "app/GlobalKeys.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "core/Screenshot.h"
#include "gameplay/ItemRegistry.h"
#include "persistence/SaveSystem.h"
#include "world/MaterialDatabase.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>

#include <algorithm>
#include <cmath>

namespace {

// Popup colours (alpha in the top byte, then blue, green, red).
constexpr std::uint32_t kNoticeColour = 0xffcc88ffu;
// Used by the empty-bag and no-elixir refusals; the vessel refusals use their own colour, the
// other notices kNoticeColour.
constexpr std::uint32_t kRefusalColour = 0xff8888ffu;
constexpr std::uint32_t kVesselRefusalColour = 0xff5555ffu;
constexpr std::uint32_t kHorseColour = 0xff69b4ffu;
constexpr std::uint32_t kHealColour = 0x88ff88ffu;

// One reach serves both halves of Interact: a horse found with the true flag is mounted, and only
// if none is found is a horse with the false flag fed.
constexpr float kHorseReach = 14.0f;        // cells from the player's feet to a horse to mount or feed
constexpr float kHorseCallReach = 300.0f;   // cells a horse hears the call
// The search covers a square, not a disc: 4 cells each way makes 9 by 9, so 81 cells.
constexpr int kConsoleReach = 4;            // cells around the feet searched for a vessel console

} // namespace

// Every event goes to Dear ImGui and then to the input state, and the keys are read only once the
// queue is empty, so a press from any event this frame counts.
void Application::ProcessEvents() {
    m_Input.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL3_ProcessEvent(&event);
        m_Input.HandleEvent(event);
        // The window keeps the new pixel size, which the scale below reads through GetHeight.
        if (event.type == SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED) m_Window.OnResize(event.window.data1, event.window.data2);
    }

    // The front-end screens grow with the window; the HUD keeps its size.
    float scale = 1.0f;
    if (m_GameMode) {
        // For example, a window first opened 720 high and now 1080 high gives 1.5. A height of 0
        // gives 0, which the guard turns back to 1.0.
        scale = static_cast<float>(m_Window.GetHeight()) / static_cast<float>(m_Window.GetInitialHeight());
        if (scale <= 0.01f) scale = 1.0f;
    }
    // Outside game mode this stays 1.0. SaveCameraZoom stores m_Zoom times this scale, so the
    // saved value includes it.
    m_Camera.m_PixelScale = scale;
    // Only the front-end screens of game mode take the scale; once in game the fonts return to
    // 1.0.
    ImGui::GetStyle().FontScaleMain = (m_GameMode && m_SceneState != SceneState::InGame) ? scale : 1.0f;

    // WantCaptureKeyboard is read after Dear ImGui has seen this frame's events.
    HandleGlobalKeys(ImGui::GetIO().WantCaptureKeyboard);
}

void Application::HandleGlobalKeys(bool keyboardCaptured) {
    if (m_Input.m_QuitRequested && m_Running) {
        // The quit request stays set, but the loop ends after this frame: one autosave per quit.
        if (m_SceneState == SceneState::InGame) {
            // The autosave runs only from inside a game. A failed save is logged, and the program
            // still quits.
            if (SaveToSlot(SaveSystem::kAutosaveSlot)) {
                Logger::Log(LogLevel::INFO, "Autosaved to autosave slot on quit.");
            } else {
                Logger::Log(LogLevel::ERROR, "Autosave on quit failed \xE2\x80\x94 quitting without it.");
            }
        }
        m_Running = false;
    }
    // Quit and Escape are checked before the capture test, so they act even while a text field
    // holds the keyboard.
    if (m_Input.IsKeyPressed(GlobalKeys::kEscape)) {
        // In game the in-game menu takes Escape (the checkpoint dialog); elsewhere it ends the program.
        if (m_SceneState == SceneState::InGame) {
            m_OpenCheckpointRequest = true;
        } else {
            m_Running = false;
        }
    }
    if (keyboardCaptured) return;

    // The developer console opens while playing; once its input has the keyboard the key types.
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    // The console needs both a game in progress and the Playing state.
    if (m_Input.IsKeyPressed(GlobalKeys::kDevConsole) && m_SceneState == SceneState::InGame && playing) {
        m_DevConsole.Open();
    }
    // Bindings marked whilePlaying are skipped in the editor. If several keys are pressed in one
    // frame, each runs, in table order.
    for (const GlobalKeys::Binding& binding : GlobalKeys::kTable) {
        if (binding.whilePlaying && !playing) continue;
        if (!m_Input.IsKeyPressed(binding.scancode)) continue;
        RunGlobalKey(binding.action);
    }
}

void Application::RunGlobalKey(GlobalKeys::Action action) {
    using GlobalKeys::Action;
    switch (action) {
    case Action::CentreCamera:
        m_Camera.m_X = m_Player.x;
        m_Camera.m_Y = m_Player.y;
        m_Camera.SetZoom(8.0f);
        break;
    case Action::ToggleUi: m_ShowGameUi = !m_ShowGameUi; break;
    case Action::Screenshot: {
        // An empty path queues nothing; otherwise the window takes the path as its pending
        // screenshot.
        const std::string path = Screenshot::RequestPath();
        if (!path.empty()) m_Window.m_PendingScreenshotPath = path;
        break;
    }
    case Action::Whistle: Whistle(); break;
    case Action::CallHorse: CallHorse(); break;
    case Action::ToggleJournal:
        // The click plays only on opening, not on closing.
        m_JournalOpen = !m_JournalOpen;
        if (m_JournalOpen) PlaySound("click");
        break;
    case Action::Interact: Interact(); break;
    case Action::UseElixir: UseElixir(); break;
    case Action::ToggleVessel: ToggleVessel(); break;
    case Action::QuickSave: QuickSave(); break;
    case Action::QuickLoad: QuickLoad(); break;
    }
}

// The text starts at the player's x, with above subtracted from the player's y.
void Application::ShowAtPlayer(const std::string& text, std::uint32_t colour, float above) {
    m_FloatingTexts.AddText(m_Player.x, m_Player.y - above, text, colour, false);
}

// The whistle sound always plays. The eagle call gets the night flag and may fill a message: the
// cry plays on success, the message shows on failure, and a failure with no message shows nothing.
void Application::Whistle() {
    PlaySound("player_whistle");
    const bool night = m_DayNight.GetAmbientLight() < 0.35f;
    std::string message;
    if (m_Eagle.Call(night, message)) {
        PlaySound("eagle_cry");
    } else if (!message.empty()) {
        ShowAtPlayer(message, kNoticeColour);
    }
}

// Riding a horse makes this do nothing. Calling again while a horse is summoned cancels the
// summons without searching.
void Application::CallHorse() {
    if (m_RiddenAnimal >= 0) return;
    if (m_SummonedHorse >= 0) {
        m_SummonedHorse = -1;
        return;
    }
    const int horse = m_Animals.FindNearestHorse(m_Player.x, m_Player.y + 4.0f, kHorseCallReach, true);
    if (horse >= 0) {
        m_SummonedHorse = horse;
        PlaySound("horse_neigh");
    } else {
        ShowAtPlayer("No horse in earshot!", kNoticeColour);
    }
}

// The first case that applies wins: dismount a ridden eagle, mount a perched eagle, dismount the
// ridden horse, mount a near horse, feed a near wild horse, then eat from the bag.
void Application::Interact() {
    if (m_Eagle.m_State == EagleState::Ridden) {
        if (m_Eagle.m_Landed) {
            m_Eagle.Dismount();
            PlaySound("jump");
        } else {
            ShowAtPlayer("Land first!", kNoticeColour);
        }
        return;
    }
    const float feetY = m_Player.y + 4.0f;
    if (m_RiddenAnimal < 0 && m_Eagle.m_State == EagleState::Perched && m_Eagle.TryMount(m_Player.x, feetY)) {
        PlaySound("eagle_cry");
        // The flag keeps the hint to a single showing. DrawInterface draws the banner while
        // m_HintTimer is above zero.
        if (!m_EagleHintShown) {
            m_EagleHintShown = true;
            m_HintText = "Hold [SPACE] to climb - release to glide. [A]/[D] to soar.";
            m_HintTimer = 9.0f;
        }
        return;
    }
    if (m_RiddenAnimal >= 0) {
        DismountHorse();
        return;
    }
    const int tamed = m_Animals.FindNearestHorse(m_Player.x, feetY, kHorseReach, true);
    if (tamed >= 0) {
        m_RiddenAnimal = tamed;
        m_Animals.SetRiddenAnimal(tamed, true);
        PlaySound("saddle_mount");
        m_Ftue.NotifyEvent(9, 1.0f);
        return;
    }
    const int wild = m_Animals.FindNearestHorse(m_Player.x, feetY, kHorseReach, false);
    if (wild >= 0) {
        FeedWildHorse(wild);
        return;
    }
    EatFromBag();
}

// The horse stays ridden if any cell in the block is solid.
void Application::DismountHorse() {
    // Room to stand: a 5 x 8 block at the player of air or liquid.
    const int x0 = FloorToInt(m_Player.x - 2.0f);
    const int x1 = FloorToInt(m_Player.x + 2.0f);
    const int y0 = FloorToInt(m_Player.y);
    const int y1 = FloorToInt(m_Player.y + 8.0f - 1.0f);
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const std::uint8_t material = m_World.GetCell(x, y).material;
            if (material != 0 && MaterialDatabase::Get(material).category != MaterialCategory::Liquid) {
                ShowAtPlayer("No room to dismount!", kNoticeColour);
                return;
            }
        }
    }
    m_Animals.SetRiddenAnimal(m_RiddenAnimal, false);
    m_RiddenAnimal = -1;
    PlaySound("saddle_dismount");
    m_Ftue.NotifyEvent(10, 1.0f);
}

void Application::FeedWildHorse(int index) {
    const Animal& horse = m_Animals.Entities()[static_cast<std::size_t>(index)];
    const float textX = horse.x;
    const float textY = horse.y - 10.0f;
    // The offer is whatever the active hotbar slot holds. It must be food and actually held.
    const std::uint8_t item = m_Inventory.slots[static_cast<std::size_t>(m_Inventory.activeSlot)].item;
    if (!ItemRegistry::FindFood(item) || !m_Inventory.Has(item, 1)) {
        m_FloatingTexts.AddText(textX, textY, "He wants food (select it in your hotbar)", kNoticeColour, false);
        return;
    }
    m_Inventory.Remove(item, 1);
    const bool tamed = m_Animals.FeedHorse(index);
    PlaySound("horse_neigh");
    m_Ftue.NotifyEvent(7, 1.0f);
    if (tamed) {
        m_FloatingTexts.AddText(textX, textY, "He's yours now!", kHorseColour, false);
        PlaySound("horse_neigh");
        m_Ftue.NotifyEvent(8, 1.0f);
    } else {
        // The feed count is read again after FeedHorse, so the popup shows the count including
        // this feeding.
        const int fed = static_cast<int>(m_Animals.Entities()[static_cast<std::size_t>(index)].feedCount);
        m_FloatingTexts.AddText(textX, textY, LogFormat("<3  ({}/3)", fed), kHorseColour, false);
    }
}

// This eats the first held food in the registry's table order, whatever the hotbar has selected.
void Application::EatFromBag() {
    std::size_t count = 0;
    const FoodDef* table = ItemRegistry::GetFoodTable(count);
    const FoodDef* food = nullptr;
    for (std::size_t i = 0; i < count && !food; ++i) {
        if (m_Inventory.Has(table[i].itemId, 1)) food = &table[i];
    }
    if (!food) {
        ShowAtPlayer("Nothing to eat!", kRefusalColour);
        Logger::Log(LogLevel::INFO, "[E] No food in inventory.");
        return;
    }
    m_Inventory.Remove(food->itemId, 1);
    m_Player.Heal(food->heal);
    // Hunger is capped at 100: 90 plus 25 gives 100.
    m_Player.hunger = std::min(m_Player.hunger + food->hunger, 100.0f);
    ShowAtPlayer(LogFormat("+{} HP", food->heal), kHealColour);
    Logger::Log(LogLevel::INFO, LogFormat("[E] Ate {}: +{}HP +{:.0f} hunger  (HP {}/{}, hunger {:.0f})", food->name,
                                          food->heal, static_cast<double>(food->hunger), m_Player.hp, 100,
                                          static_cast<double>(m_Player.hunger)));
    PlaySound("eat");
}

void Application::UseElixir() {
    const GlobalKeys::Elixir* elixir = GlobalKeys::FirstHeldElixir(
        [this](std::uint8_t item) { return m_Inventory.Has(item, 1); });
    if (!elixir) {
        ShowAtPlayer("No alchemy items to use!", kRefusalColour);
        return;
    }
    // The elixir is taken from the bag before its effect is applied.
    m_Inventory.Remove(elixir->item, 1);
    using GlobalKeys::ElixirEffect;
    switch (elixir->effect) {
    case ElixirEffect::Warp:
        // The warp acts only when the current generator is a CaveWorldGenerator.
        if (const auto* cave = dynamic_cast<const CaveWorldGenerator*>(m_World.Chunks().CurrentGenerator())) {
            const int column = TruncToInt(m_Player.x);
            int surface = cave->SurfaceHeight(column);
            // An ocean column's height is capped at 30: a surface of 45 becomes 30, and the player
            // lands at y 27.
            if (cave->IsOceanColumn(column)) surface = std::min(surface, 30);
            m_Player.y = static_cast<float>(surface - 3);
            // Zeroing the vertical speed keeps a fall from carrying on past the warp.
            m_Player.vy = 0.0f;
            m_Camera.AddShake(2.0f);
        }
        break;
    case ElixirEffect::Invisibility: m_InvisibilityTimer = 30.0f; break;
    case ElixirEffect::RevealCaves:
        m_World.RevealCircle(m_Player.x, m_Player.y, 500.0f);
        m_Camera.AddShake(1.0f);
        break;
    case ElixirEffect::SlowBreath:
        m_Oxygen = 30.0f;
        m_SlowBreathTimer = 90.0f;
        break;
    case ElixirEffect::FuelBoost: m_FuelBoostTimer = 60.0f; break;
    // The super jump also starts the 60-second fuel boost.
    case ElixirEffect::SuperJump:
        m_FuelBoostTimer = 60.0f;
        m_Player.jumpVelocity = -500.0f;
        break;
    }
    ShowAtPlayer(elixir->popup, elixir->colour, 14.0f);
    Logger::Log(LogLevel::INFO, elixir->log);
}

void Application::ToggleVessel() {
    if (m_BoardedVehicle) {
        // Bake must come before the erase, because the erase destroys the vessel that
        // m_BoardedVehicle points at; the pointer is cleared right after.
        m_BoardedVehicle->Bake(m_World);
        m_Vehicles.erase(std::remove_if(m_Vehicles.begin(), m_Vehicles.end(),
                                        [this](const std::unique_ptr<CellVehicle>& v) { return v.get() == m_BoardedVehicle; }),
                         m_Vehicles.end());
        m_BoardedVehicle = nullptr;
        m_Player.inVehicle = false;
        // Only where the pilot stands up: leaving a vessel is no respawn, so health, life and the
        // respawn point stay as they are.
        m_Player.y -= 12.0f;
        m_Player.vx = 0.0f;
        m_Player.vy = 0.0f;
        PlaySound("vessel_board");
        Logger::Log(LogLevel::INFO, "Disembarked and parked the vessel.");
        return;
    }
    const int xc = FloorToInt(m_Player.x);
    const int yc = FloorToInt(m_Player.y + 4.0f);
    // The scan runs row by row from the top-left corner. Only the first console found is tried,
    // and a failed capture ends the search.
    for (int y = yc - kConsoleReach; y <= yc + kConsoleReach; ++y) {
        for (int x = xc - kConsoleReach; x <= xc + kConsoleReach; ++x) {
            if (m_World.GetCell(x, y).material != CellVehicle::kConsole) continue;
            if (BoardVesselAt(x, y)) {
                PlaySound("vessel_board");
                m_Ftue.NotifyEvent(17, 1.0f);
            } else {
                ShowAtPlayer("Capture failed: too large!", kVesselRefusalColour, 10.0f);
            }
            return;
        }
    }
    ShowAtPlayer("No console nearby to board!", kVesselRefusalColour, 10.0f);
}

void Application::QuickSave() {
    if (SaveToSlot(m_CurrentSlot)) {
        Logger::Log(LogLevel::INFO, LogFormat("World saved (F5) -> slot {}.", m_CurrentSlot));
    } else {
        Logger::Log(LogLevel::ERROR, "Failed to save world!");
    }
    // The tutorial is told about the save whether or not the save worked.
    m_Ftue.NotifyEvent(6, 1.0f);
}

void Application::QuickLoad() {
    if (!SaveSystem::SlotExists(m_CurrentSlot)) {
        Logger::Log(LogLevel::WARN, LogFormat("Quick load: slot {} holds no saved world.", m_CurrentSlot));
        return;
    }
    // The same way in as the load screen's: the world is rebuilt from the slot, and the line
    // below is logged once the world has entered.
    if (PickSlotForLoading(m_CurrentSlot)) m_QuickLoadSlot = m_CurrentSlot;
}
