// PlayerCourseScenario: the hall of walls, pit, pool and rope, and the player's reports.
#include "app/scenarios/PlayerCourseScenario.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/Player.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <algorithm>

namespace {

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

} // namespace

PlayerCourseScenario::PlayerCourseScenario(ScenarioContext& game, int centreX, int centreY)
    : m_CentreX(centreX), m_CentreY(centreY) {
    World& world = game.world;
    Player& player = game.player;
    using namespace Course;
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    const std::uint8_t water = MaterialDatabase::FindIdByName("water");
    const std::uint8_t magma = MaterialDatabase::FindIdByName("magma");
    const std::uint8_t rope = MaterialDatabase::FindIdByName("rope");
    // The floor row is where the player's feet are, so the player stands on it from the start.
    m_CentreY += 8;
    LoadScenarioChunks(world, m_CentreX + kLeft, m_CentreY + kCeiling, m_CentreX + kRight, m_CentreY + kBottom);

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

void PlayerCourseScenario::Update(ScenarioContext& game, float dt) {
    WatchPlayer(game.player);
    if (ReportDue(dt)) ReportPlayer(game.player);
}

void PlayerCourseScenario::WatchPlayer(const Player& player) {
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

void PlayerCourseScenario::ReportPlayer(const Player& player) {
    const float relativeX = player.x - static_cast<float>(m_CentreX);
    const float relativeY = player.y - static_cast<float>(m_CentreY);
    Logger::Log(LogLevel::INFO,
                LogFormat("[Scenario] player-course after {:.0f}s: x {:.1f} y {:.1f} peak {:.1f} hp {} ground {} "
                          "liquid {} dead {}",
                          m_Clock, relativeX, relativeY, m_Peak, player.hp, player.onGround ? 1 : 0,
                          player.inLiquid ? 1 : 0, player.dead ? 1 : 0));
    m_Peak = relativeY;
}
