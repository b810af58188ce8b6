// Tool digging and ground drops with the shipped tables: one DigWithTool call of a radius-8 tool
// into solid stone (every cell of the disc damaged, none destroyed) and into a disc that gives way
// (debris, drops and woken neighbours), one DropSystem::Update of a full ring of 1024 drops, and
// the drop pass of 1024 drops in a 1280x720 window (needs a GL context: run under Xvfb). Targets:
// 0.1 ms per dig call and per update; the pass against the 16.7 ms frame.
#include "bench/BenchWindow.h"
#include "bench/ShippedContent.h"
#include "core/Camera.h"
#include "core/GlApi.h"
#include "core/Renderer.h"
#include "core/Window.h"
#include "gameplay/DropSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "gameplay/ToolDigging.h"
#include "render/ParticleSystem.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCentre = 128;  // the middle of chunk (0, 0)

ToolDef RadiusEightPickaxe(float power) {
    ToolDef tool;
    tool.type = ToolType::Pickaxe;
    tool.base_power = power;
    tool.radius = 8.0f;
    tool.tier = 3;
    return tool;
}

void FillStone(World& world, std::uint8_t stone) {
    for (int y = kCentre - 10; y <= kCentre + 10; ++y) {
        for (int x = kCentre - 10; x <= kCentre + 10; ++x) world.SetCell(x, y, stone);
    }
}

// Every cell of the disc loses durability; stone's 80 points outlast the run's calls, so each call
// does the same work (refilled when worn through).
void BM_DigIntoStone(benchmark::State& state) {
    LoadShippedContent();
    World world;
    world.Chunks().GetOrCreateChunk(0, 0);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    FillStone(world, stone);
    ParticleSystem particles;
    DropSystem drops;
    const ToolDef tool = RadiusEightPickaxe(0.01f);
    int calls = 0;
    for (auto _ : state) {
        DigWithTool(world, kCentre + 0.5f, kCentre + 0.5f, tool, 1.0f / 60.0f, &particles, &drops, nullptr);
        if (++calls == 70) {
            state.PauseTiming();
            FillStone(world, stone);
            calls = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 197);  // cells in a disc of radius 8
}

// The whole disc gives way in one call: bursts, drops (stone is capped at three), flint draws and
// woken neighbours. The stone is put back outside the timing.
void BM_DigThroughStone(benchmark::State& state) {
    LoadShippedContent();
    World world;
    world.Chunks().GetOrCreateChunk(0, 0);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    ParticleSystem particles;
    DropSystem drops;
    const ToolDef tool = RadiusEightPickaxe(255.0f);
    for (auto _ : state) {
        state.PauseTiming();
        FillStone(world, stone);
        state.ResumeTiming();
        DigWithTool(world, kCentre + 0.5f, kCentre + 0.5f, tool, 1.0f / 60.0f, &particles, &drops, nullptr);
    }
}

// A full ring, none in the player's reach: half lying on a floor, half tossed from above (they
// come to rest on it as the run goes on).
void BM_DropUpdateFullRing(benchmark::State& state) {
    LoadShippedContent();
    World world;
    world.Chunks().GetOrCreateChunk(0, 0);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    for (int x = 0; x < 256; ++x) world.SetCell(x, 200, stone);
    DropSystem drops;
    for (int i = 0; i < DropSystem::kPoolSize; ++i) {
        const float x = 20.0f + static_cast<float>(i % 200);
        if (i % 2 == 0) drops.SpawnAt(x, 197.0f, stone, 2);
        else drops.Spawn(x, 100.0f, 161, 1);
    }
    Player player;
    player.x = 5000.0f;
    Inventory inventory;
    for (auto _ : state) drops.Update(1.0f / 60.0f, player, world, &inventory);
    state.SetItemsProcessed(state.iterations() * DropSystem::kPoolSize);
}

// The drop pass of a full ring spread over the screen: the vertices, one upload, one draw call,
// finished on the GPU each time.
void BM_DropRenderFullRing(benchmark::State& state) {
    BenchWindow& gl = SharedBenchWindow(1280, 720);
    if (!gl.ready) {
        state.SkipWithError("no GL context (run under Xvfb)");
        return;
    }
    DropSystem drops;
    if (!drops.Initialize()) {
        state.SkipWithError("the drop program did not build");
        return;
    }
    for (int i = 0; i < DropSystem::kPoolSize; ++i) {
        drops.SpawnAt(static_cast<float>(i % 64) * 6.0f - 190.0f, static_cast<float>(i / 64) * 6.0f - 48.0f, 6, 1 + i % 30);
    }
    Camera camera;
    camera.SetZoom(3.0f);
    for (auto _ : state) {
        drops.Render(camera, 1280, 720);
        FinishGl();
    }
    drops.Shutdown();
    state.SetItemsProcessed(state.iterations() * DropSystem::kPoolSize);
}

} // namespace

BENCHMARK(BM_DigIntoStone)->Name("DigWithTool/radius_8_stone_damaged")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigThroughStone)->Name("DigWithTool/radius_8_stone_destroyed")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropUpdateFullRing)->Name("DropSystem/update_1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropRenderFullRing)->Name("DropSystem/render_1024_1280x720")->Unit(benchmark::kMillisecond)->UseRealTime();
