// Chunk colouring with the shipped tables and tiles: building and colouring a whole chunk, a full
// rebake, single-cell writes with their recolouring, and tile sampling.
#include "bench/ShippedContent.h"
#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"
#include "world/WorldChunk.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Ids {
    std::uint8_t grass, dirt, stone, hardStone, water, coal;
    std::uint8_t cracked;
};

// The shipped tables and tiles, and the ids the chunk below is made of.
const Ids& Prepare() {
    static const Ids ids = [] {
        LoadShippedContent();
        return Ids{MaterialDatabase::FindIdByName("grass"), MaterialDatabase::FindIdByName("dirt"),
                   MaterialDatabase::FindIdByName("stone"), MaterialDatabase::FindIdByName("hard_stone"),
                   MaterialDatabase::FindIdByName("water"), MaterialDatabase::FindIdByName("coal"),
                   StructureDatabase::FindIdByName("cracked")};
    }();
    return ids;
}

// A surface chunk: air, grass, dirt with a pond, then stone (tiled) with coal and cracks.
std::uint8_t MaterialAt(const Ids& ids, int x, int y) {
    if (y < 60) return 0;
    if (y < 64) return ids.grass;
    if (y < 110) return (x > 80 && x < 140 && y < 80) ? ids.water : ids.dirt;
    if ((x * 7 + y * 13) % 97 == 0) return ids.coal;
    return y < 200 ? ids.stone : ids.hardStone;
}

void FillChunk(WorldChunk& chunk, const Ids& ids) {
    for (int y = 0; y < WorldChunk::kSize; ++y) {
        for (int x = 0; x < WorldChunk::kSize; ++x) {
            chunk.SetCell(x, y, MaterialAt(ids, x, y));
            if (y >= 110 && (x + y) % 11 == 0) chunk.SetCellStructure(x, y, ids.cracked);
        }
    }
    chunk.ShadeWater();
}

void BM_ConstructAndColourChunk(benchmark::State& state) {
    const Ids& ids = Prepare();
    for (auto _ : state) {
        WorldChunk chunk(1, 0);
        FillChunk(chunk, ids);
        benchmark::DoNotOptimize(chunk.Pixels().Data());
    }
    state.SetItemsProcessed(state.iterations() * WorldChunk::kCellCount);
}

void BM_RebakeColors(benchmark::State& state) {
    const Ids& ids = Prepare();
    WorldChunk chunk(1, 0);
    FillChunk(chunk, ids);
    for (auto _ : state) {
        chunk.RebakeColors();
        benchmark::DoNotOptimize(chunk.Pixels().Data());
    }
    state.SetItemsProcessed(state.iterations() * WorldChunk::kCellCount);
}

// Digging and placing: one cell written and recoloured at a time, across the chunk.
void BM_SetCell(benchmark::State& state) {
    const Ids& ids = Prepare();
    WorldChunk chunk(1, 0);
    FillChunk(chunk, ids);
    const std::uint8_t materials[] = {ids.dirt, ids.stone, 0, ids.water, ids.grass};
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned cell = (i * 40503u) & 0xFFFFu;
        chunk.SetCell(static_cast<int>(cell & 255), static_cast<int>(cell >> 8), materials[i % 5]);
        ++i;
    }
    benchmark::DoNotOptimize(chunk.Pixels().Data());
    state.SetItemsProcessed(state.iterations());
}

void BM_SampleTexel(benchmark::State& state) {
    const Ids& ids = Prepare();
    int x = -5000, y = 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MaterialTextureAtlas::SampleTexel(ids.stone, x, y));
        x += 3;
        y -= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_ConstructAndColourChunk)->Name("WorldChunk/construct_and_colour")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebakeColors)->Name("WorldChunk/rebake_colors")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetCell)->Name("WorldChunk/set_cell");
BENCHMARK(BM_SampleTexel)->Name("MaterialTextureAtlas/sample_texel");
