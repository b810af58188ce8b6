// Application::DrawInterface: the user interface laid over the game world, one item after another.
//
// Each item draws on one Dear ImGui layer: the background draw list (below every window), a window
// of its own, or the foreground draw list (above every window). Within a layer a later item lies
// over an earlier one, so this order is the stacking order. The editing view keeps only what
// helps editing; the items that belong to play are drawn while Playing. The frame's transition
// into and out of Play, and the sleep veil, close the list.
#include "app/Application.h"

#include "app/OverlayProjection.h"
#include "gameplay/ToolDatabase.h"
#include "ui/PostFxTuningWindow.h"
#include "world/WaterStyle.h"

#include <imgui.h>

namespace {

// Calls f on every hostile kind, in the creature systems' fixed order.
template <typename F, typename... Kinds>
void ForEachKind(F f, Kinds&... kinds) {
    (f(kinds), ...);
}

} // namespace

void Application::DrawInterface() {
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    if (playing) DrawStationPrompts();                                   //  1 background list
    if (playing && m_ShowGameUi) DrawPlacementPreview();                 //  2 background list
    if (playing) DrawHorsePanel();                                       //  3 background list
    if (playing) DrawTutorialOverlay();                                  //  4
    DrawRideStaminaBar();                                                //  5 also while editing: a ridden horse
    if (playing && m_HintTimer > 0.0f) DrawHintBanner();                 //  6 foreground list
    if (playing && m_HorseWheelTarget >= 0) DrawHorseWheel();            //  7
    if (playing && m_JournalOpen) DrawJournal();                         //  8 its own window
    if (playing && m_CurrentTool != 0 && ToolDatabase::Get(m_CurrentTool).type == ToolType::Pump) DrawPumpGauge();  // 9
    DrawMinimap();                                                       // 10 decides for itself
    if (playing) DrawSpaceOverlay();                                     // 11 background list
    if (playing) DrawDevConsole();                                       // 12 its own window
    if (m_PostFxTuningOpen) DrawPostFxTuning();                          // 13 its own window, either state
    DrawUiRoot();                                                        // 14
    // The editor may have left Play inside the root: the rest follows the state it returned.
    const bool stillPlaying = m_EditorPlayState == EditorPlayState::Playing;
    DrawAssemblyPlacement();                                             // 15
    if (stillPlaying) DrawOxygenHud();                                   // 16
    if (stillPlaying) DrawBossFeedback();                                // 17
    if (stillPlaying && m_AmuletPopup.active) DrawAmuletPopup();         // 18
    if (stillPlaying || m_GameMode) DrawOptionsMenu();                   // 19
    if (m_CheckpointDialogOpen) DrawCheckpointDialog();                  // 20
    if (m_AudioDialogOpen) DrawAudioDialog();                            // 21
    if (m_OpenCheckpointRequest) HandleCheckpointRequest();              // 22
    ApplyPlayStateTransition();                                          // 23
    if (stillPlaying && m_SleepFade != 0.0f) DrawSleepFade();            // 24 foreground list
}

// ---------------------------------------------------------------------------------------------
// The user-interface root: the game's HUD and windows, or the editor's panels
// ---------------------------------------------------------------------------------------------

void Application::DrawUiRoot() {
    if (m_EditorPlayState == EditorPlayState::Playing) {
        m_EditorLayout.m_EatCallback = [this](std::uint8_t item) { return EatFood(item); };
        const ScreenPoint feet = ProjectToScreen(m_Camera, m_Player.x, m_Player.y + 4.0f,
                                                 static_cast<float>(m_Window.GetWidth()),
                                                 static_cast<float>(m_Window.GetHeight()));
        m_EditorLayout.m_PlayerScreenPos = ImVec2(feet.x, feet.y);
    }
    if (!m_GameMode) {
        // The editor's panels; the Play and Stop buttons will hand back the new play state here.
        if (RenderStep("EditorLayout::Draw")) m_EditorLayout.Draw(m_World, m_WorldRenderer, &m_Overlays);
        // The panels leave the assembly table out, so it is drawn here in the editor.
        if (m_ShowAssembly) RenderStep("EditorLayout::DrawAssemblyTable");  // comes with the assembly window
        // No station window survives leaving Play.
        if (m_EditorPlayState != EditorPlayState::Playing) CloseStationWindows();
    } else if (m_ShowGameUi) {
        RenderStep("EditorLayout::DrawGameUI");  // the HUD and the in-game windows come with the game UI
    }
}

void Application::CloseStationWindows() {
    m_ShowCrafting = m_ShowHandCrafting = m_ShowAlchemy = m_ShowAssembly = m_ShowTrading = m_ShowBag = false;
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving Play
// ---------------------------------------------------------------------------------------------

void Application::ApplyPlayStateTransition() {
    RenderStep("Application::ApplyPlayStateTransition");
    const bool playing = m_EditorPlayState == EditorPlayState::Playing;
    const bool wasPlaying = m_PreviousPlayState == EditorPlayState::Playing;
    auto hostileKinds = [this](auto f) {
        ForEachKind(f, m_Slimes, m_Bats, m_Worms, m_Scorpions, m_Phantoms, m_AlienDrones, m_VoidCrawlers,
                    m_MeteoriteGolems);
    };
    if (playing && !wasPlaying) {
        // A run starts from the scene as laid out: creatures home, events quiet, no hunt under
        // way, and a moment of grace for the player.
        hostileKinds([](auto& kind) { kind.ResetAll(); });
        m_Swarm.Reset();
        m_Volcano.Reset();
        hostileKinds([](auto& kind) { kind.ClearHunterFlags(); });
        m_Player.invulnerableTimer = 2.5f;
    }
    if (playing != wasPlaying) {
        m_Camera.m_X = m_Player.x;
        m_Camera.m_Y = m_Player.y + 4.0f;  // the body's middle
    }
    m_PreviousPlayState = m_EditorPlayState;
}

// ---------------------------------------------------------------------------------------------
// Items drawn by this file
// ---------------------------------------------------------------------------------------------

void Application::DrawDevConsole() {
    if (RenderStep("DevConsole::Draw")) m_DevConsole.Draw(DevConsoleTargetsForFrame());
}

void Application::DrawPostFxTuning() {
    if (RenderStep("PostFxTuningWindow::Draw")) PostFxTuningWindow::Draw(m_PostFxTuningOpen, m_World, GetWaterStyle());
}

void Application::DrawSleepFade() {
    if (!RenderStep("Application::DrawSleepFade")) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), display,
                                                  IM_COL32(0, 0, 0, SleepFadeAlpha(m_SleepFade)));
}

// ---------------------------------------------------------------------------------------------
// Items that come with their own windows and overlays; each holds its place in the order
// ---------------------------------------------------------------------------------------------

void Application::DrawStationPrompts() { RenderStep("Application::DrawStationPrompts"); }
void Application::DrawPlacementPreview() { RenderStep("Application::DrawPlacementPreview"); }
void Application::DrawHorsePanel() { RenderStep("Application::DrawHorsePanel"); }
void Application::DrawTutorialOverlay() { RenderStep("FtueSystem::Render"); }
void Application::DrawRideStaminaBar() { RenderStep("Application::DrawRideStaminaBar"); }
void Application::DrawHintBanner() { RenderStep("FtueSystem::DrawGoalRow"); }
void Application::DrawHorseWheel() { RenderStep("Application::DrawHorseWheel"); }
void Application::DrawJournal() { RenderStep("Application::DrawJournal"); }
void Application::DrawPumpGauge() { RenderStep("Application::DrawPumpGauge"); }
void Application::DrawMinimap() { RenderStep("Application::DrawMinimap"); }
void Application::DrawSpaceOverlay() { RenderStep("Application::DrawSpaceOverlay"); }
void Application::DrawAssemblyPlacement() { RenderStep("Application::DrawAssemblyPlacement"); }
void Application::DrawOxygenHud() { RenderStep("EditorLayout::DrawOxygenHUD"); }
void Application::DrawBossFeedback() { RenderStep("Application::DrawBossFeedback"); }
void Application::DrawAmuletPopup() { RenderStep("Application::DrawAmuletPopup"); }
void Application::DrawOptionsMenu() { RenderStep("Application::DrawOptionsMenu"); }
void Application::DrawCheckpointDialog() { RenderStep("Application::DrawCheckpointDialog"); }
void Application::DrawAudioDialog() { RenderStep("Application::DrawAudioDialog"); }
void Application::HandleCheckpointRequest() { RenderStep("Application::HandleCheckpointRequest"); }
