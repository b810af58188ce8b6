// The fire pass with the shipped tables: one tick over its 321 x 321 window with a field of coal
// burning (every fourth cell alight at the start, the rest catching), and one tick over an awake
// window where nothing burns.
#include "bench/AirChunks.h"
#include "bench/ShippedContent.h"
#include "world/FireSystem.h"
#include "world/MaterialDatabase.h"
#include "world/ParticleEmitter.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCentre = 256;  // a chunk corner: the window spans four chunks
constexpr int kHalf = FireSystem::kHalfWindow;

// Counts the bursts instead of drawing them.
class CountingEmitter : public ParticleEmitter {
public:
    void EmitSmallMaterialBurst(float, float, std::uint8_t) override { ++bursts; }
    void EmitMaterialBurst(float, float, std::uint8_t) override { ++bursts; }
    long bursts = 0;
};

void FillBurningField(World& world, std::uint8_t coal) {
    const std::uint8_t fire = GetFireMaterialId();
    for (int y = kCentre - kHalf; y <= kCentre + kHalf; ++y) {
        for (int x = kCentre - kHalf; x <= kCentre + kHalf; ++x) world.SetCell(x, y, (x + y) % 4 == 0 ? fire : coal);
    }
}

void BM_FireTickBurningField(benchmark::State& state) {
    LoadShippedContent();
    const std::uint8_t coal = MaterialDatabase::FindIdByName("coal");
    World world;
    LoadAirChunks(world, 0, 1, 0, 1);
    FireSystem fire;
    CountingEmitter particles;
    int tick = 0;
    for (auto _ : state) {
        if (tick % 24 == 0) {  // refilled every two seconds of fire, before the field burns out
            state.PauseTiming();
            FillBurningField(world, coal);
            state.ResumeTiming();
        }
        fire.Update(world, particles, kCentre, kCentre, FireSystem::kTickSeconds);
        ++tick;
    }
    state.SetItemsProcessed(state.iterations() * (2 * kHalf + 1) * (2 * kHalf + 1));
    state.counters["bursts_per_tick"] = static_cast<double>(particles.bursts) / static_cast<double>(tick);
}
BENCHMARK(BM_FireTickBurningField)->Unit(benchmark::kMicrosecond);

void BM_FireTickNothingBurning(benchmark::State& state) {
    LoadShippedContent();
    World world;
    LoadAirChunks(world, 0, 1, 0, 1);
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    for (int y = kCentre; y <= kCentre + kHalf; ++y) {
        for (int x = kCentre - kHalf; x <= kCentre + kHalf; ++x) world.SetCell(x, y, stone);
    }
    for (const auto& [key, chunk] : world.Chunks().LoadedChunks()) chunk->SetActive(true);
    FireSystem fire;
    CountingEmitter particles;
    for (auto _ : state) fire.Update(world, particles, kCentre, kCentre, FireSystem::kTickSeconds);
    state.SetItemsProcessed(state.iterations() * (2 * kHalf + 1) * (2 * kHalf + 1));
}
BENCHMARK(BM_FireTickNothingBurning)->Unit(benchmark::kMicrosecond);

} // namespace
