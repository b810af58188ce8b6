// MovingMatterScenario: building the chamber, the fuse and the reports.
#include "app/scenarios/MovingMatterScenario.h"

#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/Player.h"
#include "world/CellVehicle.h"
#include "world/MaterialDatabase.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"

#include <vector>

namespace {

// Chamber layout, from its centre: the inside spans +-90 by +-45, walls 3 thick.
constexpr int kHalfWidth = 90;
constexpr int kHalfHeight = 45;
constexpr int kWall = 3;
constexpr int kFloorRow = kHalfHeight;         // the last row of air; the floor is below it
constexpr int kTorchX = -40;
constexpr int kPowderFirstX = -30;             // 20 cells: -30 .. -11, in a groove in the floor
constexpr int kPowderCells = 20;
constexpr int kSlabX = 10;                     // the slab's top-left corner
constexpr int kSlabY = -30;
constexpr int kHullLeft = 46;                  // the vessel's hull: 9 x 3 from here
constexpr int kHullTop = -20;
constexpr int kHullWidth = 9;
constexpr int kHullHeight = 3;

} // namespace

MovingMatterScenario::MovingMatterScenario(ScenarioContext& game) {
    const MovingMatterChamber chamber = BuildChamber(game.world, game.bodies, game.player.x, game.player.y);
    m_CentreX = FloorToInt(chamber.centreX);
    m_CentreY = FloorToInt(chamber.centreY);
    game.camera.m_X = chamber.centreX;
    game.camera.m_Y = chamber.centreY;
    game.boardVessel(chamber.consoleX, chamber.consoleY);
}

MovingMatterChamber MovingMatterScenario::BuildChamber(World& world, PhysicsBodySystem& bodies, float spawnX,
                                                      float spawnY) {
    const int centreX = FloorToInt(spawnX);
    const int centreY = FloorToInt(spawnY) + kDepth;
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    const std::uint8_t torch = MaterialDatabase::FindIdByName("torch");
    const std::uint8_t powder = MaterialDatabase::FindIdByName("blast_powder");
    MovingMatterChamber chamber;
    int& consoleX = chamber.consoleX;
    int& consoleY = chamber.consoleY;

    // Built at once on this thread, so the chamber does not wait for the worker.
    const int reachX = kHalfWidth + kWall + 16;
    const int reachY = kHalfHeight + kWall + 16;
    for (int cy = (centreY - reachY) >> 8; cy <= (centreY + reachY) >> 8; ++cy) {
        for (int cx = (centreX - reachX) >> 8; cx <= (centreX + reachX) >> 8; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    for (int dy = -kHalfHeight - kWall; dy <= kHalfHeight + kWall; ++dy) {
        for (int dx = -kHalfWidth - kWall; dx <= kHalfWidth + kWall; ++dx) {
            const bool wall = dx < -kHalfWidth || dx > kHalfWidth || dy < -kHalfHeight || dy > kHalfHeight;
            world.SetCell(centreX + dx, centreY + dy, wall ? stone : 0);
        }
    }
    world.SetCell(centreX + kTorchX, centreY + kFloorRow, torch);
    // In a groove of the floor, so the loose powder cannot slide along it toward the torch.
    for (int i = 0; i < kPowderCells; ++i) world.SetCell(centreX + kPowderFirstX + i, centreY + kFloorRow + 1, powder);

    bodies.SpawnBody(std::vector<std::uint8_t>(8, stone), 4, 2, static_cast<float>(centreX + kSlabX),
                     static_cast<float>(centreY + kSlabY), world);

    // The vessel: a hull with the console in its middle and five by two fuel on top.
    for (int dy = 0; dy < kHullHeight; ++dy) {
        for (int dx = 0; dx < kHullWidth; ++dx) world.SetCell(centreX + kHullLeft + dx, centreY + kHullTop + dy, stone);
    }
    consoleX = centreX + kHullLeft + kHullWidth / 2;
    consoleY = centreY + kHullTop + 1;
    world.SetCell(consoleX, consoleY, 83);
    for (int dy = 1; dy <= 2; ++dy) {
        for (int dx = 2; dx < kHullWidth - 2; ++dx) world.SetCell(centreX + kHullLeft + dx, centreY + kHullTop - dy, 81);
    }

    chamber.centreX = static_cast<float>(centreX);
    chamber.centreY = static_cast<float>(centreY);
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] moving-matter placed: chamber at ({}, {}), torch at ({}, {}), "
                                          "powder {} in the floor, console at ({}, {})",
                                          centreX, centreY, centreX + kTorchX, centreY + kFloorRow, kPowderCells,
                                          consoleX, consoleY));
    return chamber;
}

void MovingMatterScenario::Update(ScenarioContext& game, float dt) {
    const bool reportDue = ReportDue(dt);
    if (!m_Lit && m_Clock >= kFireSeconds) {
        // A flame above the end of the line: the simulation finds the powder beside it.
        m_Lit = true;
        game.world.SetCell(m_CentreX + kPowderFirstX + kPowderCells - 1, m_CentreY + kFloorRow,
                           MaterialDatabase::FindIdByName("fire"));
        Logger::Log(LogLevel::INFO, "[Scenario] moving-matter: the powder is lit");
    }
    if (reportDue) Report(game.world, game.bodies, game.boardedVessel, game.camera);
}

void MovingMatterScenario::Report(const World& world, const PhysicsBodySystem& bodies, const CellVehicle* vessel,
                                  const Camera& camera) const {
    const std::uint8_t powderId = MaterialDatabase::FindIdByName("blast_powder");
    int powder = 0;
    for (int dy = -kHalfHeight; dy <= kFloorRow + 1; ++dy) {  // the inside and the groove
        for (int dx = -kHalfWidth; dx <= kHalfWidth; ++dx) {
            powder += world.GetCell(m_CentreX + dx, m_CentreY + dy).material == powderId ? 1 : 0;
        }
    }
    const PhysicsBody* slab = bodies.Bodies().empty() ? nullptr : &bodies.Bodies().front();
    Logger::Log(LogLevel::INFO,
                LogFormat("[Scenario] moving-matter after {:.0f}s: powder {}, slab ({:.1f}, {:.1f}) resting {}, "
                          "vessel ({:.1f}, {:.1f}) fuel {} grounded {}, view ({:.2f}, {:.2f})",
                          m_Clock, powder, slab ? slab->x : 0.0f, slab ? slab->y : 0.0f, slab && slab->resting ? 1 : 0,
                          vessel ? vessel->m_X : 0.0f, vessel ? vessel->m_Y : 0.0f, vessel ? vessel->CountMaterial(81) : 0,
                          vessel && vessel->m_Grounded ? 1 : 0, camera.m_X, camera.m_Y));
}
