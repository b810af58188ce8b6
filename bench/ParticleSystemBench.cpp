// The particle pool at a full ring: one update of all 2048 particles, building the frame's
// vertices, and emission of material bursts.
#include "render/ParticleSystem.h"

#include <benchmark/benchmark.h>

namespace {

void FillRing(ParticleSystem& particles) {
    // Long-lived, so the ring stays full for the whole run.
    particles.EmitCone(0.0f, 0.0f, 0.0f, -1.0f, 40.0f, 1.5f, ParticleSystem::kPoolSize, 1.0e6f, 200, 120, 40);
}

void BM_UpdateFullRing(benchmark::State& state) {
    ParticleSystem particles;
    FillRing(particles);
    for (auto _ : state) {
        particles.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(particles.GetParticle(0).y);
    }
    state.SetItemsProcessed(state.iterations() * ParticleSystem::kPoolSize);
}
BENCHMARK(BM_UpdateFullRing);

void BM_VerticesOfFullRing(benchmark::State& state) {
    ParticleSystem particles;
    FillRing(particles);
    static ParticleVertex vertices[ParticleSystem::kPoolSize];
    for (auto _ : state) benchmark::DoNotOptimize(particles.FillVertices(vertices));
    state.SetItemsProcessed(state.iterations() * ParticleSystem::kPoolSize);
}
BENCHMARK(BM_VerticesOfFullRing);

void BM_EmitMaterialBurst(benchmark::State& state) {
    ParticleSystem particles;
    for (auto _ : state) particles.EmitMaterialBurst(10.0f, 10.0f, 23);  // 8 particles
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_EmitMaterialBurst);

} // namespace
