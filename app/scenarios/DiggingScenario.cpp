// DiggingScenario: the hall with its stone block, and the reports of the dig.
#include "app/scenarios/DiggingScenario.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "gameplay/DropSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"


namespace {

// The hall in cells from the spawn column (dx) and the floor row (dy, up is negative).
namespace Hall {
// The hall spans dx -40 .. 60 and dy -40 .. 10; the end columns and the ceiling row are walls, and
// every row from dy 0 down is solid floor, 11 rows deep.
constexpr int kLeft = -40, kRight = 60;      // end walls
constexpr int kCeiling = -40, kBottom = 10;
// Columns 20 .. 32 and rows -12 .. -1 above the floor: 13 by 12, so 156 stone cells.
constexpr int kBlockLeft = 20, kBlockRight = 32, kBlockTop = -12;
} // namespace Hall

// The id is looked up once, on the first call, and then kept, so the material table must be loaded
// before any digging scenario is built.
std::uint8_t Stone() {
    static const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    return stone;
}

} // namespace

DiggingScenario::DiggingScenario(ScenarioContext& game, int centreX, int centreY)
    : m_CentreX(centreX), m_CentreY(centreY + 8) {
    using namespace Hall;
    World& world = game.world;
    // The chunks of the whole rectangle are loaded before any cell is written.
    LoadScenarioChunks(world, m_CentreX + kLeft, m_CentreY + kCeiling, m_CentreX + kRight, m_CentreY + kBottom);
    auto materialAt = [&](int dx, int dy) -> std::uint8_t {
        // Walls and floor are tested first; the block test below also matches floor rows, which
        // are stone anyway.
        if (dx == kLeft || dx == kRight || dy == kCeiling || dy >= 0) return Stone();
        if (dx >= kBlockLeft && dx <= kBlockRight && dy >= kBlockTop) return Stone();
        return 0;
    };
    for (int dy = kCeiling; dy <= kBottom; ++dy) {
        for (int dx = kLeft; dx <= kRight; ++dx) world.SetCell(m_CentreX + dx, m_CentreY + dy, materialAt(dx, dy));
    }
    // m_CentreY was moved 8 rows down, so -8 puts the player back on the given centre row, in the
    // middle of the spawn cell.
    game.player.Reset(static_cast<float>(m_CentreX) + 0.5f, static_cast<float>(m_CentreY) - 8.0f);
    // Counted from the world rather than from the layout, so the reports compare against what was
    // actually written.
    m_BlockCells = CountBlock(world);
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] digging placed at ({}, {}): a stone block of {} cells beside the player",
                                          m_CentreX, m_CentreY, m_BlockCells));
}

int DiggingScenario::CountBlock(const World& world) const {
    using namespace Hall;
    int stone = 0;
    // Stops at dy -1, since the floor below is stone too and would be counted.
    for (int dy = kBlockTop; dy < 0; ++dy) {
        for (int dx = kBlockLeft; dx <= kBlockRight; ++dx) {
            stone += world.GetCell(m_CentreX + dx, m_CentreY + dy).material == Stone() ? 1 : 0;
        }
    }
    return stone;
}

void DiggingScenario::Update(ScenarioContext& game, float dt) {
    if (!ReportDue(dt)) return;
    int live = 0;
    for (const DropRecord& drop : game.drops.Drops()) live += drop.active ? 1 : 0;
    Logger::Log(LogLevel::INFO, LogFormat("[Scenario] digging after {:.0f}s: block {} of {} drops {} stone in bag {}", m_Clock,
                                          CountBlock(game.world), m_BlockCells, live, game.inventory.Count(Stone())));
}
