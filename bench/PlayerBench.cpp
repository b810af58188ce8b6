// Player::Update with the shipped tables: a body standing on level ground (the common frame), and
// the worst case: a fall at full speed through a 17-cell frame, walking into a 5-cell wall and
// climbing it, with a body box full of sand and two magma cells so the hazard scan counts all 45
// cells and deals damage. Figures: time per update.
#include "bench/ShippedContent.h"
#include "gameplay/Player.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGround = 200;
constexpr float kDt = 1.0f / 60.0f;

// The chunks around the origin with a stone floor at kGround.
void BuildFloor(World& world) {
    LoadShippedContent();
    for (int cy = -1; cy <= 1; ++cy) {
        for (int cx = -1; cx <= 1; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    for (int x = -250; x <= 500; ++x) world.SetCell(x, kGround, stone);
}

void BM_PlayerStanding(benchmark::State& state) {
    World world;
    BuildFloor(world);
    Player player;
    player.Reset(20.5f, static_cast<float>(kGround) - 8.0f);
    for (auto _ : state) {
        player.Update(kDt, 0.0f, false, world, nullptr);
        benchmark::DoNotOptimize(player.y);
    }
}

void BM_PlayerWorstCase(benchmark::State& state) {
    World world;
    BuildFloor(world);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    const std::uint8_t magma = MaterialDatabase::FindIdByName("magma");
    // A 5-cell wall where the fall ends, and two magma cells the body meets on top of it.
    for (int y = kGround - 5; y < kGround; ++y) world.SetCell(23, y, stone);
    world.SetCell(24, kGround - 7, magma);
    world.SetCell(24, kGround - 8, magma);
    Player player;
    auto fallOntoTheWall = [&] {
        // Falling at full speed 16 cells above the floor: in one 0.033 s update the body lands, walks
        // four cells, climbs the wall and scans all 45 box cells, where the magma tick falls due.
        player.Reset(19.5f, static_cast<float>(kGround) - 24.0f);
        player.invulnerableTimer = 0.0f;
        player.magmaTimer = 0.74f;
        player.hp = 100;
        player.vy = player.maxFallSpeed;
        player.Update(0.033f, 1.0f, false, world, nullptr);
    };
    fallOntoTheWall();
    if (player.y + 8.0f != static_cast<float>(kGround - 6) || player.hp != 90) {
        state.SkipWithError("the update did not land, climb and burn as set up");
        return;
    }
    for (auto _ : state) {
        fallOntoTheWall();
        benchmark::DoNotOptimize(player.y);
    }
}

} // namespace

BENCHMARK(BM_PlayerStanding)->Name("Player/update_standing");
BENCHMARK(BM_PlayerWorstCase)->Name("Player/update_fall_step_hazards");
