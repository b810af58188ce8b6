// LivingWorldScenario: the sand, water and fire box and its once-a-second counts.
#include "app/scenarios/LivingWorldScenario.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/FireSystem.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

namespace {
// Walls included, the box covers dx and dy -60 .. 60: 121 by 121 cells.
constexpr int kHalfBox = 60;  // the box's walls lie 60 cells from its centre
} // namespace

LivingWorldScenario::LivingWorldScenario(ScenarioContext& game, int centreX, int centreY)
    : m_CentreX(centreX), m_CentreY(centreY) {
    // Stone is needed only while building; the other ids are kept for the reports.
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    m_SandId = MaterialDatabase::FindIdByName("sand");
    m_WaterId = MaterialDatabase::FindIdByName("water");
    m_CoalId = MaterialDatabase::FindIdByName("coal");
    // Fire's id comes from the fire system rather than a name lookup.
    m_FireId = GetFireMaterialId();

    // The chunks of the whole box are loaded before the loop writes into them.
    LoadScenarioChunks(game.world, m_CentreX - kHalfBox, m_CentreY - kHalfBox, m_CentreX + kHalfBox,
                       m_CentreY + kHalfBox);
    // In box coordinates (dx, dy) from the centre: the walls, sand top left, water top right, and
    // a pile of coal on a shelf in the middle, out of the water's reach.
    for (int dy = -kHalfBox; dy <= kHalfBox; ++dy) {
        for (int dx = -kHalfBox; dx <= kHalfBox; ++dx) {
            const bool wall = dx == -kHalfBox || dx == kHalfBox || dy == -kHalfBox || dy == kHalfBox;
            // The shelf is row -20, columns -8 .. 8, 17 stone cells.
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
            game.world.SetCell(m_CentreX + dx, m_CentreY + dy, material);
        }
    }
    // The ignited cell is the centre of the coal's bottom row, resting on the shelf.
    game.fire.Ignite(game.world, m_CentreX, m_CentreY - 21);
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] living-world placed: sand {}, water {}, coal {} with one cell alight",
                                          m_Sand, m_Water, m_Coal));
    // This first report is the baseline the timed reports are read against.
    Report(game.world);  // the state before anything has moved
}

void LivingWorldScenario::Update(ScenarioContext& game, float dt) {
    if (ReportDue(dt)) Report(game.world);
}

void LivingWorldScenario::Report(const World& world) const {
    int sandLow = 0, waterFloor = 0, fire = 0, coal = 0;
    // Starting one cell in from each wall, dy and dx run -59 .. 59, so the stone walls are never
    // counted.
    for (int dy = -kHalfBox + 1; dy < kHalfBox; ++dy) {
        for (int dx = -kHalfBox + 1; dx < kHalfBox; ++dx) {
            const std::uint8_t material = world.GetCell(m_CentreX + dx, m_CentreY + dy).material;
            if (material == 0) continue;
            // Sand counts as low once below the centre row (dy > 0); water counts only on dy 59,
            // the last row of air above the bottom wall.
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
