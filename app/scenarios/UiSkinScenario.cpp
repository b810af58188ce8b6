// UiSkinScenario: the skin's showcase window and a queued health bar.
#include "app/scenarios/UiSkinScenario.h"

#include "core/Camera.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "render/HealthBars.h"
#include "ui/LurrinUI.h"

#include <imgui.h>

// The log line tells a screenshot reader which look to expect: the tilesheet when LurrinUI reports
// it loaded, else the flat one.
UiSkinScenario::UiSkinScenario() {
    Logger::Log(LogLevel::INFO,
                LogFormat("[Scenario] ui-skin showcase drawn ({} look)", LurrinUI::IsLoaded() ? "tilesheet" : "flat"));
}

// Nothing changes over time; everything the showcase shows is drawn afresh in DrawUi each frame.
void UiSkinScenario::Update(ScenarioContext& /*game*/, float /*dt*/) {}

void UiSkinScenario::DrawUi(const Camera& camera) const {
    using namespace SkinShowcase;
    constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
    // Queued now, drawn by the render pass's health-bar step of the next frame.
    HealthBarQueue::Push(camera.m_X, camera.m_Y, kHealthFraction * 100.0f, 100.0f);

    // Position and size are set every frame, so the probed pixels stay at the same place.
    ImGui::SetNextWindowPos(ImVec2(kWindowX, kWindowY));
    ImGui::SetNextWindowSize(ImVec2(kWindowW, kWindowH));
    // The window's own background is left transparent because the black rectangle below paints it.
    ImGui::SetNextWindowBgAlpha(0.0f);
    // The "##" label gives the window an id with no visible title.
    ImGui::Begin("##skinshowcase", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // An opaque backdrop, so the colours on screen do not depend on the world behind.
    drawList->AddRectFilled(ImVec2(kWindowX, kWindowY), ImVec2(kWindowX + kWindowW, kWindowY + kWindowH),
                            IM_COL32(0, 0, 0, 255));
    // The backdrop was added to the draw list first, so what is drawn after it lies over it.
    LurrinUI::DrawWindowFrame(LurrinUI::kPanelTile, kTileCorner, kWhite, 0.0f);
    // The order matches kTileLeft, so each tile lands at its probed column.
    const TileCoord tiles[3] = {LurrinUI::kPanelTile, LurrinUI::kDarkPanelTile, LurrinUI::kSlotTile};
    for (int i = 0; i < 3; ++i) {
        LurrinUI::DrawNineSlice(drawList, ImVec2(kTileLeft[i], kTileTop),
                                ImVec2(kTileLeft[i] + kTileSize, kTileTop + kTileSize), tiles[i], kTileCorner, kWhite);
    }
    // The cursor is placed first so the button appears at kButtonX, kButtonY.
    ImGui::SetCursorScreenPos(ImVec2(kButtonX, kButtonY));
    LurrinUI::DrawButton("##showcasebutton", "Skin", ImVec2(kButtonW, kButtonH), LurrinUI::kPanelTile, kWhite,
                         IM_COL32(56, 36, 15, 255), kTileCorner);
    // The bars stand 36 pixels apart with a height of 28, leaving 8-pixel gaps.
    for (int i = 0; i < 3; ++i) {
        LurrinUI::DrawProgressBar(drawList, ImVec2(kBarX, kBarTop[i]), ImVec2(kBarX + kBarW, kBarTop[i] + kBarH),
                                  kBarFraction[i], kBarFill, kWhite);
    }
    // Closes the window opened by Begin; End is called whatever Begin returned.
    ImGui::End();
}
