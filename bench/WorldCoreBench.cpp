// The chunk store's throughput through the worker, and the furniture scan over loaded chunks.
#include "world/MaterialDatabase.h"
#include "world/World.h"
#include "worldgen/BasicWorldGenerator.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void LoadTables() {
    static const bool loaded = MaterialDatabase::Load(ORVANE_SOURCE_DIR "/data/materials.json");
    (void)loaded;
}

// Requests a batch of new chunks and integrates until all have arrived: chunks per second
// through the worker with the basic generator.
void BM_WorkerIntegration(benchmark::State& state) {
    LoadTables();
    ChunkStore store;
    std::unique_ptr<WorldGenerator> generator = std::make_unique<BasicWorldGenerator>();
    store.SetGenerator(generator);
    const int batch = static_cast<int>(state.range(0));
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) store.RequestChunk(next + i, 0);
        size_t arrived = 0;
        while (arrived < static_cast<size_t>(batch)) {
            arrived += store.IntegrateReadyChunks().size();
            if (arrived < static_cast<size_t>(batch)) std::this_thread::yield();
        }
        state.PauseTiming();
        store.UnloadChunksOutside(next + batch * 4, 0, 0);  // keep memory flat
        next += batch;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

// A full furniture scan over the 3 x 3 chunks around the player, nothing found (worst case).
void BM_FurnitureScan3x3(benchmark::State& state) {
    LoadTables();
    World world;
    std::unique_ptr<WorldGenerator> generator = std::make_unique<BasicWorldGenerator>();
    world.SetGenerator(std::move(generator));
    for (int cy = -1; cy <= 1; ++cy) {
        for (int cx = -1; cx <= 1; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
    for (auto _ : state) {
        world.ResetFurniture();
        world.ScanFurniture();
    }
    state.SetItemsProcessed(state.iterations() * 9 * WorldChunk::kCellCount);
}

} // namespace

BENCHMARK(BM_WorkerIntegration)->Name("ChunkStore/worker_integration")->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FurnitureScan3x3)->Name("World/furniture_scan_3x3")->Unit(benchmark::kMillisecond);
