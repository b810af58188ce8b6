// The cell simulation with the shipped tables: one step over a window full of falling sand and
// flowing water (scattered cells, or packed blocks), over a settled window (a sand heap and a lake at rest), over an awake window of
// bare stone and air, and the soil pass that runs every 30th step; and the painting of the texels
// that a step marked, alone and after the step, as a frame needs it. Figures: time per step, and
// cell visits per second (the 193 x 193 cells of the window, every step).
#include "bench/AirChunks.h"
#include "bench/ShippedContent.h"
#include "world/CellSimulation.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCentre = 256;  // a chunk corner: the window spans four chunks
constexpr int kHalf = CellSimulation::kHalfWindow;
constexpr int kWindowCells = (2 * kHalf + 1) * (2 * kHalf + 1);
constexpr float kOneStep = 0.05f;  // more than 1/30 s: every call takes exactly one step

struct Ids {
    std::uint8_t sand, water, stone;
};

const Ids& Prepare() {
    LoadShippedContent();
    static const Ids ids{MaterialDatabase::FindIdByName("sand"), MaterialDatabase::FindIdByName("water"),
                         MaterialDatabase::FindIdByName("stone")};
    return ids;
}

// A pseudo-random value 0 .. 99 per cell, so the fill has no pattern the rules could favour.
int Roll(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 100u);
}

// A stone floor and walls around the window, and inside them sand and water scattered with air
// between, so that nearly everything falls, slides or flows.
void FillActive(World& world, const Ids& ids) {
    for (int y = kCentre - kHalf; y <= kCentre + kHalf; ++y) {
        for (int x = kCentre - kHalf; x <= kCentre + kHalf; ++x) {
            const bool wall = y == kCentre + kHalf || x == kCentre - kHalf || x == kCentre + kHalf;
            const int roll = Roll(x, y);
            std::uint8_t material = 0;
            if (wall) {
                material = ids.stone;
            } else if (roll < 30) {
                material = ids.sand;
            } else if (roll < 60) {
                material = ids.water;
            }
            world.SetCell(x, y, material);
        }
    }
}

// The same box with its upper third packed: sand on the left, water on the right, air below, so
// that whole blocks fall and spread.
void FillBlocks(World& world, const Ids& ids) {
    for (int y = kCentre - kHalf; y <= kCentre + kHalf; ++y) {
        for (int x = kCentre - kHalf; x <= kCentre + kHalf; ++x) {
            const bool wall = y == kCentre + kHalf || x == kCentre - kHalf || x == kCentre + kHalf;
            std::uint8_t material = 0;
            if (wall) {
                material = ids.stone;
            } else if (y < kCentre - kHalf / 3) {
                material = x < kCentre ? ids.sand : ids.water;
            }
            world.SetCell(x, y, material);
        }
    }
}

// The same box split by a stone wall: a sand heap on the left, a lake on the right, both run
// until they no longer change (sand resting under water would keep sliding into it forever).
void FillSettled(World& world, CellSimulation& sim, const Ids& ids) {
    for (int y = kCentre - kHalf; y <= kCentre + kHalf; ++y) {
        for (int x = kCentre - kHalf; x <= kCentre + kHalf; ++x) {
            const bool wall = y == kCentre + kHalf || x == kCentre - kHalf || x == kCentre + kHalf || x == kCentre;
            std::uint8_t material = 0;
            if (wall) {
                material = ids.stone;
            } else if (x > kCentre && y > kCentre) {
                material = ids.water;
            } else if (x < kCentre && x > kCentre - kHalf / 2 && y > kCentre - kHalf / 3) {
                material = ids.sand;
            }
            world.SetCell(x, y, material);
        }
    }
    for (int i = 0; i < 600; ++i) sim.Step(world, kCentre, kCentre, kOneStep);
}

// One iteration is one step: the time column is the time per step, items/s the cell visits.
void ReportVisits(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kWindowCells);
}

// Paints every texel that the simulation marked in the window's chunks, as the frame does before
// the textures go up.
void PaintWindow(World& world) {
    for (const auto& [key, chunk] : world.Chunks().LoadedChunks()) chunk->PaintMarkedTexels();
}

// From a fresh fill every `stepsPerFill` steps (the refill is not timed): the step alone (Paint
// false), the step followed by the painting that the frame then needs, or the painting alone of
// what one step marked (Step false: the step itself untimed).
template <void (*Fill)(World&, const Ids&), bool Step, bool Paint>
void StepAndPaint(benchmark::State& state) {
    const Ids& ids = Prepare();
    World world;
    LoadAirChunks(world, 0, 1, 0, 1);
    CellSimulation sim;
    const int stepsPerFill = static_cast<int>(state.range(0));
    int step = stepsPerFill;
    for (auto _ : state) {
        if (step == stepsPerFill) {
            state.PauseTiming();
            Fill(world, ids);
            PaintWindow(world);
            step = 0;
            state.ResumeTiming();
        }
        if (!Step) state.PauseTiming();
        sim.Step(world, kCentre, kCentre, kOneStep);
        if (!Step) state.ResumeTiming();
        if (Paint) PaintWindow(world);
        ++step;
    }
    ReportVisits(state);
}

void BM_StepFallingSandAndWater(benchmark::State& state) { StepAndPaint<FillActive, true, false>(state); }
void BM_PaintFallingSandAndWater(benchmark::State& state) { StepAndPaint<FillActive, false, true>(state); }
void BM_StepAndPaintFallingSandAndWater(benchmark::State& state) { StepAndPaint<FillActive, true, true>(state); }
BENCHMARK(BM_PaintFallingSandAndWater)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepAndPaintFallingSandAndWater)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
void BM_StepAndPaintFallingBlocks(benchmark::State& state) { StepAndPaint<FillBlocks, true, true>(state); }
BENCHMARK(BM_StepAndPaintFallingBlocks)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepFallingSandAndWater)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_StepFallingBlocks(benchmark::State& state) { StepAndPaint<FillBlocks, true, false>(state); }
BENCHMARK(BM_StepFallingBlocks)->Arg(32)->Unit(benchmark::kMicrosecond);

// Stone in the lower half of the window and air above, in awake chunks: nothing to move.
void FillStill(World& world, CellSimulation& /*sim*/, const Ids& ids) {
    for (int y = kCentre; y <= kCentre + kHalf; ++y) {
        for (int x = kCentre - kHalf; x <= kCentre + kHalf; ++x) world.SetCell(x, y, ids.stone);
    }
    for (const auto& [key, chunk] : world.Chunks().LoadedChunks()) chunk->SetActive(true);
}

// Steps a window that the fill has brought to rest.
template <void (*Fill)(World&, CellSimulation&, const Ids&)>
void StepAtRest(benchmark::State& state) {
    const Ids& ids = Prepare();
    World world;
    LoadAirChunks(world, 0, 1, 0, 1);
    CellSimulation sim;
    Fill(world, sim, ids);
    for (auto _ : state) sim.Step(world, kCentre, kCentre, kOneStep);
    ReportVisits(state);
}

void BM_StepSettledWindow(benchmark::State& state) { StepAtRest<FillSettled>(state); }
BENCHMARK(BM_StepSettledWindow)->Unit(benchmark::kMicrosecond);

void BM_StepStillWindow(benchmark::State& state) { StepAtRest<FillStill>(state); }
BENCHMARK(BM_StepStillWindow)->Unit(benchmark::kMicrosecond);

void BM_GrowSoil(benchmark::State& state) {
    const Ids& ids = Prepare();
    World world;
    LoadAirChunks(world, -1, 2, -1, 2);
    FillActive(world, ids);
    CellSimulation sim;
    for (auto _ : state) {
        sim.GrowSoil(world, kCentre - kHalf, kCentre + kHalf, kCentre - kHalf, kCentre + kHalf);
    }
    state.SetItemsProcessed(state.iterations() * 16 * 65536);
}
BENCHMARK(BM_GrowSoil)->Unit(benchmark::kMicrosecond);

} // namespace
