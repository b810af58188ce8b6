// "ui-skin": the interface skin's showcase over the running world: a framed window on a black
// backdrop with the three tiles the game uses, a button and progress bars at 0, 0.5 and 1, plus a
// half-health bar over the camera's centre drawn through the world's health-bar queue. Screenshots
// tell the tilesheet's art from the flat fallback by the colours at fixed places.
#pragma once

#include "app/scenarios/Scenario.h"

#include <cstdint>

// Where the "ui-skin" showcase draws, in window pixels (the end-to-end test probes these).
namespace SkinShowcase {
constexpr float kWindowX = 40.0f, kWindowY = 40.0f;     // the framed window ...
constexpr float kWindowW = 560.0f, kWindowH = 300.0f;   // ... on a black backdrop of its size
constexpr float kTileTop = 80.0f, kTileSize = 120.0f;   // tiles (0, 0), (3, 0), (9, 0) side by side
constexpr float kTileLeft[3] = {80.0f, 220.0f, 360.0f};
constexpr float kTileCorner = 12.0f;
constexpr float kButtonX = 80.0f, kButtonY = 220.0f;     // a 120 x 40 button
constexpr float kButtonW = 120.0f, kButtonH = 40.0f;
constexpr float kBarX = 260.0f, kBarW = 300.0f, kBarH = 28.0f;  // bars at 0, 0.5 and 1
constexpr float kBarTop[3] = {220.0f, 256.0f, 292.0f};
constexpr float kBarFraction[3] = {0.0f, 0.5f, 1.0f};
constexpr std::uint32_t kBarFill = 0xff3cc83cu;         // (60, 200, 60), red in the lowest byte
constexpr float kHealthFraction = 0.5f;                 // the queued health bar
} // namespace SkinShowcase

class UiSkinScenario final : public Scenario {
public:
    UiSkinScenario();
    void Update(ScenarioContext& game, float dt) override;
    void DrawUi(const Camera& camera) const override;
};
