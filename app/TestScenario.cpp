// TestScenario: building the scripted set-ups and reporting on them.
#include "app/TestScenario.h"

#include "core/FloatToInt.h"
#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/Player.h"
#include "world/FireSystem.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kLivingWorld = "living-world";
constexpr const char* kPlayerCourse = "player-course";
constexpr int kHalfBox = 60;  // the box's walls lie 60 cells from its centre

// The player course in cells from the spawn column (dx) and the floor row (dy, up is negative).
namespace Course {
constexpr int kLeft = -100, kRight = 130;   // the hall's end walls
constexpr int kCeiling = -80, kBottom = 12; // ceiling row, lowest floor row
constexpr int kLowWall = 20;                // 5 cells high, 5 wide
// 6 cells high, 5 wide; far enough from the low wall that the body has landed again when it gets
// there (a body still falling past a wall may mantle it).
constexpr int kHighWall = 60;
constexpr int kPitLeft = 80, kPitRight = 95, kPitDepth = 8;  // dry pit, magma at its right end
constexpr int kPitWall = 96;                // from the pit floor to the ceiling, 4 wide
constexpr int kPoolLeft = -75, kPoolRight = -30, kPoolDepth = 10;  // wide: a walker sinks in
constexpr int kRopeX = -88, kRopeTop = -30, kRopeBottom = -1;
} // namespace Course

// Ensures the chunks under a rectangle of world cells exist, so a scenario never waits for the worker.
void LoadChunks(World& world, int x0, int y0, int x1, int y1) {
    for (int cy = y0 >> 8; cy <= y1 >> 8; ++cy) {
        for (int cx = x0 >> 8; cx <= x1 >> 8; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
}

} // namespace

bool TestScenario::Begin(World& world, FireSystem& fire, Player& player, float centreX, float centreY) {
    const char* name = std::getenv(kVariable);
    if (!name || !*name) return false;
    m_CentreX = FloorToInt(centreX);
    m_CentreY = FloorToInt(centreY);
    if (std::string(name) == kLivingWorld) {
        BuildLivingWorld(world, fire);
        m_Kind = Kind::LivingWorld;
    } else if (std::string(name) == kPlayerCourse) {
        BuildPlayerCourse(world, player);
        m_Kind = Kind::PlayerCourse;
    } else {
        Logger::Log(LogLevel::WARN, LogFormat("[Scenario] unknown scenario '{}' - nothing built", name));
        return false;
    }
    m_Running = true;
    return true;
}

void TestScenario::BuildLivingWorld(World& world, FireSystem& fire) {
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    m_SandId = MaterialDatabase::FindIdByName("sand");
    m_WaterId = MaterialDatabase::FindIdByName("water");
    m_CoalId = MaterialDatabase::FindIdByName("coal");
    m_FireId = GetFireMaterialId();

    LoadChunks(world, m_CentreX - kHalfBox, m_CentreY - kHalfBox, m_CentreX + kHalfBox, m_CentreY + kHalfBox);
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

void TestScenario::BuildPlayerCourse(World& world, Player& player) {
    using namespace Course;
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    const std::uint8_t water = MaterialDatabase::FindIdByName("water");
    const std::uint8_t magma = MaterialDatabase::FindIdByName("magma");
    const std::uint8_t rope = MaterialDatabase::FindIdByName("rope");
    // The floor row is where the player's feet are, so the player stands on it from the start.
    m_CentreY += 8;
    LoadChunks(world, m_CentreX + kLeft, m_CentreY + kCeiling, m_CentreX + kRight, m_CentreY + kBottom);

    auto materialAt = [&](int dx, int dy) -> std::uint8_t {
        if (dx == kLeft || dx == kRight || dy == kCeiling) return stone;
        if (dx >= kPitWall && dx < kPitWall + 4 && dy <= kPitDepth) return stone;
        if (dx >= kPoolLeft && dx <= kPoolRight && dy >= 0 && dy < kPoolDepth) return water;
        if (dx >= kPitLeft && dx <= kPitRight && dy >= 0 && dy < kPitDepth) return 0;
        if (dy == kPitDepth && (dx == kPitRight - 1 || dx == kPitRight)) return magma;
        if (dy >= 0) return stone;
        if (dx >= kLowWall && dx < kLowWall + 5 && dy >= -5) return stone;
        if (dx >= kHighWall && dx < kHighWall + 5 && dy >= -6) return stone;
        if (dx == kRopeX && dy >= kRopeTop && dy <= kRopeBottom) return rope;
        return 0;
    };
    for (int dy = kCeiling; dy <= kBottom; ++dy) {
        for (int dx = kLeft; dx <= kRight; ++dx) world.SetCell(m_CentreX + dx, m_CentreY + dy, materialAt(dx, dy));
    }
    player.Reset(static_cast<float>(m_CentreX) + 0.5f, static_cast<float>(m_CentreY) - 8.0f);
    m_Peak = player.y - static_cast<float>(m_CentreY);
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] player-course placed at ({}, {}): walls of 5 and 6, a magma pit, "
                                          "a pool and a rope", m_CentreX, m_CentreY));
    ReportPlayer(player);
}

void TestScenario::Update(const World& world, const Player& player, float dt) {
    if (!m_Running) return;
    if (m_Kind == Kind::PlayerCourse) WatchPlayer(player);
    m_Clock += dt;
    if (m_Clock < m_NextReport) return;
    m_NextReport += 1.0f;
    if (m_Kind == Kind::LivingWorld) ReportLivingWorld(world);
    else ReportPlayer(player);
}

void TestScenario::WatchPlayer(const Player& player) {
    const float relativeX = player.x - static_cast<float>(m_CentreX);
    const float relativeY = player.y - static_cast<float>(m_CentreY);
    m_Peak = std::min(m_Peak, relativeY);
    if (player.dead != m_WasDead) {
        // With the game time, since a busy machine stretches game seconds in wall-clock time.
        if (player.dead) {
            Logger::Log(LogLevel::INFO,
                        LogFormat("[Scenario] player-course: died at x {:.1f} after {:.2f}s", relativeX, m_Clock));
        } else {
            Logger::Log(LogLevel::INFO, LogFormat("[Scenario] player-course: back at x {:.1f} y {:.1f} after {:.2f}s",
                                                  relativeX, relativeY, m_Clock));
        }
    }
    m_WasDead = player.dead;
}

void TestScenario::ReportPlayer(const Player& player) {
    const float relativeX = player.x - static_cast<float>(m_CentreX);
    const float relativeY = player.y - static_cast<float>(m_CentreY);
    Logger::Log(LogLevel::INFO,
                LogFormat("[Scenario] player-course after {:.0f}s: x {:.1f} y {:.1f} peak {:.1f} hp {} ground {} "
                          "liquid {} dead {}",
                          m_Clock, relativeX, relativeY, m_Peak, player.hp, player.onGround ? 1 : 0,
                          player.inLiquid ? 1 : 0, player.dead ? 1 : 0));
    m_Peak = relativeY;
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
