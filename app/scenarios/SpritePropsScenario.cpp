// SpritePropsScenario: the furniture row and the two crates.
#include "app/scenarios/SpritePropsScenario.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/Player.h"
#include "render/SpriteManager.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

namespace {

// The stage in cells from the spawn column (dx) and the floor row (dy, up is negative).
namespace Stage {
constexpr int kLeft = -50, kRight = 70;
constexpr int kTop = -40, kFloorDepth = 4;
constexpr int kPlayer = 6;  // between the fireplace and the first crate, within a pickaxe's reach of it
constexpr int kBed = -20, kBench = -10, kFireplace = 0;
constexpr int kCrateA = 10, kCrateB = 34, kCrateTop = -16;
} // namespace Stage

} // namespace

SpritePropsScenario::SpritePropsScenario(ScenarioContext& game, int centreX, int centreY) {
    using namespace Stage;
    const int floorY = centreY + 8;
    World& world = game.world;
    LoadScenarioChunks(world, centreX + kLeft, floorY + kTop, centreX + kRight, floorY + kFloorDepth);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    for (int dy = kTop; dy <= kFloorDepth; ++dy) {
        for (int dx = kLeft; dx <= kRight; ++dx) world.SetCell(centreX + dx, floorY + dy, dy >= 0 ? stone : 0);
    }
    world.SetCell(centreX + kBed, floorY - 1, 91);
    world.SetCell(centreX + kBench, floorY - 1, 92);
    world.SetCell(centreX + kFireplace, floorY - 1, 90);
    game.player.Reset(static_cast<float>(centreX + kPlayer) + 0.5f, static_cast<float>(floorY) - 8.0f);

    int first = -1, second = -1;
    if (game.sprites) {
        first = game.sprites->Place(kProp, static_cast<float>(centreX + kCrateA), static_cast<float>(floorY + kCrateTop));
        second = game.sprites->Place(kProp, static_cast<float>(centreX + kCrateB), static_cast<float>(floorY + kCrateTop));
    }
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] sprite-props placed at ({}, {}): furniture and crates {} and {}",
                                          centreX, floorY, first, second));
}

void SpritePropsScenario::Update(ScenarioContext& game, float dt) {
    if (!ReportDue(dt) || !game.sprites) return;
    int alive = 0;
    for (const SpriteInstanceInfo& info : game.sprites->GetInstanceList()) alive += info.alive ? 1 : 0;
    // Pixels of the first crate that tools have worn.
    int worn = 0;
    if (game.sprites->InstanceCount() > 0) {
        const SpriteInstance& crate = game.sprites->Instance(0);
        for (std::size_t i = 0; i < crate.Health().size(); ++i) worn += crate.Health()[i] < crate.Asset()->cells[i].health;
    }
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] sprite-props after {:.0f}s: {} props, {} pixels of the first worn",
                                          m_Clock, alive, worn));
}
