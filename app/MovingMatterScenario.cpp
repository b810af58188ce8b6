// MovingMatterScenario: building the chamber, the fuse and the reports.
#include "app/MovingMatterScenario.h"

#include "core/Camera.h"
#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "world/CellVehicle.h"
#include "world/MaterialDatabase.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"

#include <cstdlib>
#include <string>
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

bool MovingMatterScenario::Begin(World& world, PhysicsBodySystem& bodies, float spawnX, float spawnY, float& centreX,
                                 float& centreY, int& consoleX, int& consoleY) {
    const char* name = std::getenv("ORVANE_TEST_SCENARIO");
    if (!name || std::string(name) != kName) return false;
    Build(world, bodies, spawnX, spawnY, centreX, centreY, consoleX, consoleY);
    return true;
}

void MovingMatterScenario::Build(World& world, PhysicsBodySystem& bodies, float spawnX, float spawnY, float& centreX,
                                 float& centreY, int& consoleX, int& consoleY) {
    m_CentreX = FloorToInt(spawnX);
    m_CentreY = FloorToInt(spawnY) + kDepth;
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    const std::uint8_t torch = MaterialDatabase::FindIdByName("torch");
    m_PowderId = MaterialDatabase::FindIdByName("blast_powder");
    m_FireId = MaterialDatabase::FindIdByName("fire");

    // Built at once on this thread, so the chamber does not wait for the worker.
    const int reachX = kHalfWidth + kWall + 16;
    const int reachY = kHalfHeight + kWall + 16;
    for (int cy = (m_CentreY - reachY) >> 8; cy <= (m_CentreY + reachY) >> 8; ++cy) {
        for (int cx = (m_CentreX - reachX) >> 8; cx <= (m_CentreX + reachX) >> 8; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    for (int dy = -kHalfHeight - kWall; dy <= kHalfHeight + kWall; ++dy) {
        for (int dx = -kHalfWidth - kWall; dx <= kHalfWidth + kWall; ++dx) {
            const bool wall = dx < -kHalfWidth || dx > kHalfWidth || dy < -kHalfHeight || dy > kHalfHeight;
            world.SetCell(m_CentreX + dx, m_CentreY + dy, wall ? stone : 0);
        }
    }
    world.SetCell(m_CentreX + kTorchX, m_CentreY + kFloorRow, torch);
    // In a groove of the floor, so the loose powder cannot slide along it toward the torch.
    for (int i = 0; i < kPowderCells; ++i) world.SetCell(m_CentreX + kPowderFirstX + i, m_CentreY + kFloorRow + 1, m_PowderId);

    bodies.SpawnBody(std::vector<std::uint8_t>(8, stone), 4, 2, static_cast<float>(m_CentreX + kSlabX),
                     static_cast<float>(m_CentreY + kSlabY), world);

    // The vessel: a hull with the console in its middle and five by two fuel on top.
    for (int dy = 0; dy < kHullHeight; ++dy) {
        for (int dx = 0; dx < kHullWidth; ++dx) world.SetCell(m_CentreX + kHullLeft + dx, m_CentreY + kHullTop + dy, stone);
    }
    consoleX = m_CentreX + kHullLeft + kHullWidth / 2;
    consoleY = m_CentreY + kHullTop + 1;
    world.SetCell(consoleX, consoleY, 83);
    for (int dy = 1; dy <= 2; ++dy) {
        for (int dx = 2; dx < kHullWidth - 2; ++dx) world.SetCell(m_CentreX + kHullLeft + dx, m_CentreY + kHullTop - dy, 81);
    }

    centreX = static_cast<float>(m_CentreX);
    centreY = static_cast<float>(m_CentreY);
    m_Running = true;
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] moving-matter placed: chamber at ({}, {}), torch at ({}, {}), "
                                          "powder {} in the floor, console at ({}, {})",
                                          m_CentreX, m_CentreY, m_CentreX + kTorchX, m_CentreY + kFloorRow, kPowderCells,
                                          consoleX, consoleY));
}

void MovingMatterScenario::Update(World& world, const PhysicsBodySystem& bodies, const CellVehicle* vessel,
                                  const Camera& camera, float dt) {
    if (!m_Running) return;
    m_Clock += dt;
    if (!m_Lit && m_Clock >= kFireSeconds) {
        // A flame above the end of the line: the simulation finds the powder beside it.
        m_Lit = true;
        world.SetCell(m_CentreX + kPowderFirstX + kPowderCells - 1, m_CentreY + kFloorRow, m_FireId);
        Logger::Log(LogLevel::INFO, "[Scenario] moving-matter: the powder is lit");
    }
    if (m_Clock < m_NextReport) return;
    m_NextReport += 1.0f;
    Report(world, bodies, vessel, camera);
}

void MovingMatterScenario::Report(const World& world, const PhysicsBodySystem& bodies, const CellVehicle* vessel,
                                  const Camera& camera) const {
    int powder = 0;
    for (int dy = -kHalfHeight; dy <= kFloorRow + 1; ++dy) {  // the inside and the groove
        for (int dx = -kHalfWidth; dx <= kHalfWidth; ++dx) {
            powder += world.GetCell(m_CentreX + dx, m_CentreY + dy).material == m_PowderId ? 1 : 0;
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
