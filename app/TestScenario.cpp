// TestScenario: building the scripted set-ups and reporting on them.
#include "app/TestScenario.h"

#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/FireSystem.h"
#include "world/MaterialDatabase.h"
#include "render/HealthBars.h"
#include "ui/LurrinUI.h"
#include "world/World.h"

#include <imgui.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kLivingWorld = "living-world";
constexpr const char* kFurnitureScan = "furniture-scan";
constexpr const char* kUiSkin = "ui-skin";
constexpr int kHalfBox = 60;  // the box's walls lie 60 cells from its centre

} // namespace

bool TestScenario::Begin(World& world, FireSystem& fire, float centreX, float centreY) {
    const char* name = std::getenv(kVariable);
    if (!name || !*name) return false;
    if (std::string(name) == kFurnitureScan) {
        m_Kind = Kind::FurnitureScan;
        Logger::Log(LogLevel::INFO, "[Scenario] furniture-scan: the loaded chunks are scanned every frame");
        return true;
    }
    if (std::string(name) == kUiSkin) {
        m_Kind = Kind::UiSkin;
        Logger::Log(LogLevel::INFO, LogFormat("[Scenario] ui-skin showcase drawn ({} look)",
                                              LurrinUI::IsLoaded() ? "tilesheet" : "flat"));
        return true;
    }
    if (std::string(name) != kLivingWorld) {
        Logger::Log(LogLevel::WARN, LogFormat("[Scenario] unknown scenario '{}' - nothing built", name));
        return false;
    }
    m_CentreX = FloorToInt(centreX);
    m_CentreY = FloorToInt(centreY);
    BuildLivingWorld(world, fire);
    m_Kind = Kind::LivingWorld;
    return true;
}

void TestScenario::BuildLivingWorld(World& world, FireSystem& fire) {
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    m_SandId = MaterialDatabase::FindIdByName("sand");
    m_WaterId = MaterialDatabase::FindIdByName("water");
    m_CoalId = MaterialDatabase::FindIdByName("coal");
    m_FireId = GetFireMaterialId();

    // The chunks under the box are built at once, so the scenario does not wait for the worker.
    for (int cy = (m_CentreY - kHalfBox) >> 8; cy <= (m_CentreY + kHalfBox) >> 8; ++cy) {
        for (int cx = (m_CentreX - kHalfBox) >> 8; cx <= (m_CentreX + kHalfBox) >> 8; ++cx) {
            world.Chunks().GetOrCreateChunk(cx, cy);
        }
    }
    // In box coordinates (dx, dy) from the centre: the walls, sand top left, water top right, and
    // a pile of coal on a shelf in the middle, out of the water's reach.
    for (int dy = -kHalfBox; dy <= kHalfBox; ++dy) {
        for (int dx = -kHalfBox; dx <= kHalfBox; ++dx) {
            const bool wall = dx == -kHalfBox || dx == kHalfBox || dy == -kHalfBox || dy == kHalfBox;
            const bool shelf = dy == -20 && dx >= -8 && dx <= 8;
            std::uint8_t material = 0;
            if (wall || shelf) {
                material = stone;
            } else if (dy >= -55 && dy <= -46 && dx >= -50 && dx <= -31) {
                material = m_SandId;
                ++m_Sand;
            } else if (dy >= -55 && dy <= -46 && dx >= 31 && dx <= 50) {
                material = m_WaterId;
                ++m_Water;
            } else if (dy >= -23 && dy <= -21 && dx >= -3 && dx <= 3) {
                material = m_CoalId;
                ++m_Coal;
            }
            world.SetCell(m_CentreX + dx, m_CentreY + dy, material);
        }
    }
    fire.Ignite(world, m_CentreX, m_CentreY - 21);
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] living-world placed: sand {}, water {}, coal {} with one cell alight",
                                          m_Sand, m_Water, m_Coal));
    ReportLivingWorld(world);  // the state before anything has moved
}

void TestScenario::Update(World& world, float dt) {
    if (m_Kind == Kind::FurnitureScan) {
        world.ResetFurniture();
        world.ScanFurniture();
        return;
    }
    if (m_Kind != Kind::LivingWorld) return;
    m_Clock += dt;
    if (m_Clock < m_NextReport) return;
    m_NextReport += 1.0f;
    ReportLivingWorld(world);
}

void TestScenario::ReportLivingWorld(const World& world) const {
    int sandLow = 0, waterFloor = 0, fire = 0, coal = 0;
    for (int dy = -kHalfBox + 1; dy < kHalfBox; ++dy) {
        for (int dx = -kHalfBox + 1; dx < kHalfBox; ++dx) {
            const std::uint8_t material = world.GetCell(m_CentreX + dx, m_CentreY + dy).material;
            if (material == 0) continue;
            if (material == m_SandId && dy > 0) ++sandLow;
            if (material == m_WaterId && dy == kHalfBox - 1) ++waterFloor;
            if (material == m_FireId) ++fire;
            if (material == m_CoalId) ++coal;
        }
    }
    Logger::Log(LogLevel::INFO,
                LogFormat("[Scenario] living-world after {:.0f}s: sand {} of {} in the lower half, water {} on the floor, "
                          "fire {}, coal {} of {}",
                          m_Clock, sandLow, m_Sand, waterFloor, fire, coal, m_Coal));
}

void TestScenario::DrawUi(const Camera& camera) const {
    if (m_Kind != Kind::UiSkin) return;
    using namespace SkinShowcase;
    constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
    // Queued now, drawn by the render pass's health-bar step of the next frame.
    HealthBarQueue::Push(camera.m_X, camera.m_Y, kHealthFraction * 100.0f, 100.0f);

    ImGui::SetNextWindowPos(ImVec2(kWindowX, kWindowY));
    ImGui::SetNextWindowSize(ImVec2(kWindowW, kWindowH));
    ImGui::SetNextWindowBgAlpha(0.0f);
    ImGui::Begin("##skinshowcase", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // An opaque backdrop, so the colours on screen do not depend on the world behind.
    drawList->AddRectFilled(ImVec2(kWindowX, kWindowY), ImVec2(kWindowX + kWindowW, kWindowY + kWindowH),
                            IM_COL32(0, 0, 0, 255));
    LurrinUI::DrawWindowFrame(LurrinUI::kPanelTile, kTileCorner, kWhite, 0.0f);
    const TileCoord tiles[3] = {LurrinUI::kPanelTile, LurrinUI::kDarkPanelTile, LurrinUI::kSlotTile};
    for (int i = 0; i < 3; ++i) {
        LurrinUI::DrawNineSlice(drawList, ImVec2(kTileLeft[i], kTileTop),
                                ImVec2(kTileLeft[i] + kTileSize, kTileTop + kTileSize), tiles[i], kTileCorner, kWhite);
    }
    ImGui::SetCursorScreenPos(ImVec2(kButtonX, kButtonY));
    LurrinUI::DrawButton("##showcasebutton", "Skin", ImVec2(kButtonW, kButtonH), LurrinUI::kPanelTile, kWhite,
                         IM_COL32(56, 36, 15, 255), kTileCorner);
    for (int i = 0; i < 3; ++i) {
        LurrinUI::DrawProgressBar(drawList, ImVec2(kBarX, kBarTop[i]), ImVec2(kBarX + kBarW, kBarTop[i] + kBarH),
                                  kBarFraction[i], kBarFill, kWhite);
    }
    ImGui::End();
}
