// Blasts, bodies, vessels and the light scan with the shipped tables: one blast of radius 40 into
// stone, a 500-cell powder mass going off, the bodies' frame with 32 falling and with 32 resting
// 8 x 8 bodies, a 2000-cell vessel thrusting through three grid steps, and the light scan of a
// view at zoom 3 and at the widest zoom (0.125) of a 1088 x 612 window.
#include "bench/AirChunks.h"
#include "bench/ShippedContent.h"
#include "render/LightSourceScanner.h"
#include "world/CellVehicle.h"
#include "world/ExplosionSystem.h"
#include "world/MaterialDatabase.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCentre = 256;  // a chunk corner, so the work spans four chunks

void FillSquare(World& world, int half, std::uint8_t material) {
    for (int y = kCentre - half; y <= kCentre + half; ++y) {
        for (int x = kCentre - half; x <= kCentre + half; ++x) world.SetCell(x, y, material);
    }
}

void BM_ExplodeRadius40(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, 0, 1, 0, 1);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    ExplosionSystem explosions;
    explosions.Init(&world, nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        FillSquare(world, 41, stone);
        state.ResumeTiming();
        explosions.Explode({static_cast<float>(kCentre), static_cast<float>(kCentre), 40.0f, 100.0f});
    }
    state.SetItemsProcessed(state.iterations() * 81 * 81);
}
BENCHMARK(BM_ExplodeRadius40)->Unit(benchmark::kMillisecond);

void BM_DetonateCell500(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, 0, 1, 0, 1);
    const std::uint8_t powder = MaterialDatabase::FindIdByName("blast_powder");
    ExplosionSystem explosions;
    explosions.Init(&world, nullptr, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = kCentre; y < kCentre + 20; ++y) {
            for (int x = kCentre; x < kCentre + 25; ++x) world.SetCell(x, y, powder);
        }
        explosions.Clear();
        state.ResumeTiming();
        explosions.DetonateCell(kCentre, kCentre);
    }
}
BENCHMARK(BM_DetonateCell500)->Unit(benchmark::kMillisecond);

// 32 bodies of 8 x 8 stone side by side; resting on a floor or falling through open air.
void SpawnBodies(PhysicsBodySystem& bodies, World& world, float y) {
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    const std::vector<std::uint8_t> cells(64, stone);
    for (int i = 0; i < PhysicsBodySystem::kMaxBodies; ++i) {
        bodies.SpawnBody(cells, 8, 8, static_cast<float>(kCentre - 200 + i * 12), y, world);
    }
}

void BM_BodiesFalling32(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, -1, 2, -1, 2);
    PhysicsBodySystem bodies;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 60 == 0) {  // back to the top every second, before they leave the loaded chunks
            state.PauseTiming();
            bodies.Clear();
            SpawnBodies(bodies, world, 0.0f);
            for (PhysicsBody& body : bodies.Bodies()) body.vy = 400.0f;
            state.ResumeTiming();
        }
        bodies.SnapshotPositions();
        bodies.Update(world, 1.0f / 60.0f, nullptr, nullptr, nullptr);
        ++frame;
    }
}
BENCHMARK(BM_BodiesFalling32)->Unit(benchmark::kMicrosecond);

void BM_BodiesResting32(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, -1, 2, -1, 2);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    for (int x = kCentre - 210; x <= kCentre + 200; ++x) world.SetCell(x, kCentre + 8, stone);
    PhysicsBodySystem bodies;
    SpawnBodies(bodies, world, static_cast<float>(kCentre));
    for (int n = 0; n < 30; ++n) bodies.Update(world, 1.0f / 60.0f, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        bodies.SnapshotPositions();
        bodies.Update(world, 1.0f / 60.0f, nullptr, nullptr, nullptr);
    }
    int resting = 0;
    for (const PhysicsBody& body : bodies.Bodies()) resting += body.resting ? 1 : 0;
    state.counters["resting"] = resting;
}
BENCHMARK(BM_BodiesResting32)->Unit(benchmark::kMicrosecond);

// A vessel of 2000 cells (a 40 x 50 stone hull with a fuel deck), thrusting: every call runs
// three grid steps (dt 0.1, the clock's cap) and the motion.
void BM_VesselUpdate2000(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, 0, 1, 0, 1);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = kCentre - 25; y < kCentre + 25; ++y) {
            for (int x = kCentre - 20; x < kCentre + 20; ++x) world.SetCell(x, y, y < kCentre - 15 ? 81 : stone);
        }
        world.SetCell(kCentre, kCentre, CellVehicle::kConsole);
        CellVehicle vessel;
        vessel.Lift(world, kCentre, kCentre);
        CellVehicle::ResetGridClock();
        state.ResumeTiming();
        vessel.Update(world, 0.1f, true, false, false, false);
        state.PauseTiming();
        vessel.m_Texture.Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VesselUpdate2000)->Unit(benchmark::kMillisecond);

// The light scan of a 1088 x 612 window's view at a zoom, over loaded chunks with six torches
// (fewer than 14, so the whole view is read). At the widest zoom the view spans 35 x 20 chunks, of
// which the streaming keeps at most 21 wide loaded; 21 x 9 are loaded here.
void BM_LightScan(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, -9, 11, -3, 5);
    const std::uint8_t torch = MaterialDatabase::FindIdByName("torch");
    for (int i = 0; i < 6; ++i) world.SetCell(kCentre + i * 30, kCentre + 10, torch);
    const float zoom = static_cast<float>(state.range(0)) / 1000.0f;
    LightSourceScanner scanner;
    for (auto _ : state) scanner.Scan(world, kCentre, kCentre, 1088.0f / zoom, 612.0f / zoom);
    state.counters["lights"] = static_cast<double>(scanner.Lights().size());
    state.counters["cells"] = (1088.0 / zoom + 16.0) * (612.0 / zoom + 16.0);
}
BENCHMARK(BM_LightScan)->Arg(3000)->Arg(125)->Unit(benchmark::kMicrosecond);

} // namespace
