// The conduit region pass: one pass over the chunks around the centre holding one large network
// (a comb of 127 conduit rows off a spine, 31 000 cells, fed by a source, every tooth an open end),
// and one pass over the same chunks without any conduit.
#include "bench/AirChunks.h"
#include "bench/ShippedContent.h"
#include "world/CellNetworkSystem.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::uint8_t kConduit = 37;
constexpr std::uint8_t kSource = 21;

void BuildComb(World& world) {
    world.SetCell(10, 1, kSource);
    for (int y = 2; y <= 254; ++y) world.SetCell(10, y, kConduit);  // the spine
    for (int y = 2; y <= 254; y += 2) {
        for (int x = 11; x <= 250; ++x) world.SetCell(x, y, kConduit);  // the teeth
    }
}

void BM_RegionPassLargeNetwork(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, -1, 0, -1, 0);
    BuildComb(world);
    CellNetworkSystem networks;
    long cells = 0;
    for (const auto& [key, chunk] : world.Chunks().LoadedChunks()) {
        for (int i = 0; i < 65536; ++i) cells += chunk->Cells()[i].material == kConduit ? 1 : 0;
    }
    for (auto _ : state) networks.Update(world, 128.0f, 128.0f, CellNetworkSystem::kPassSeconds);
    state.SetItemsProcessed(state.iterations() * cells);  // conduit cells switched or confirmed
}
BENCHMARK(BM_RegionPassLargeNetwork)->Unit(benchmark::kMicrosecond);

void BM_RegionPassNoConduits(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, -1, 0, -1, 0);
    CellNetworkSystem networks;
    for (auto _ : state) networks.Update(world, 128.0f, 128.0f, CellNetworkSystem::kPassSeconds);
    state.SetItemsProcessed(state.iterations() * 4 * 65536);  // cells scanned
}
BENCHMARK(BM_RegionPassNoConduits)->Unit(benchmark::kMicrosecond);

} // namespace
