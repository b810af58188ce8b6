// The world part of a save slot: SaveWorld with 0, 20 and 100 changed chunks, with and without the
// sync to disk; LoadWorld of 20 patches; and the slot summary the load screen reads four times a
// frame. The slots live in a scratch folder (ORVANE_SAVE_BENCH_DIR picks another disk).
#include "bench/ShippedContent.h"
#include "core/platform/Platform.h"
#include "gameplay/Player.h"
#include "persistence/SaveSystem.h"
#include "world/MaterialDatabase.h"
#include "world/World.h"
#include "worldgen/BasicWorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr int kSlot = 1;
constexpr double kPatchBytes = 458756.0;
constexpr double kMapBytes = 4.0 + 32768.0 * 2290.0 / 8.0;

// A world of the basic generator whose first `count` chunks (a row of them) were dug into.
std::unique_ptr<World> ChangedWorld(int count) {
    auto world = std::make_unique<World>();
    world->SetGenerator(std::make_unique<BasicWorldGenerator>());
    const std::uint8_t sand = MaterialDatabase::FindIdByName("sand");
    for (int i = 0; i < count; ++i) {
        const int cx = i % 10 - 5, cy = i / 10 - 2;
        world->Chunks().GetOrCreateChunk(cx, cy);
        for (int k = 0; k < 64; ++k) world->SetCell(cx * 256 + k * 3, cy * 256 + k * 4, (k & 1) ? 0 : sand);
    }
    world->RevealCircle(0.0f, 0.0f, 200.0f);
    return world;
}

void SaveWorld(benchmark::State& state) {
    const int chunks = static_cast<int>(state.range(0));
    const bool sync = state.range(1) != 0;
    const std::unique_ptr<World> world = ChangedWorld(chunks);
    const WorldGenSettings settings;
    const Player player;
    Platform::SkipAtomicWriteSyncForBenchmarking(!sync);
    for (auto _ : state) {
        if (!SaveSystem::SaveWorld(*world, player, settings, kSlot, "Bench Land", 100.0f)) state.SkipWithError("save failed");
    }
    Platform::SkipAtomicWriteSyncForBenchmarking(false);
    const double bytes = chunks * kPatchBytes + kMapBytes;
    state.counters["MB"] = bytes / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void LoadWorld(benchmark::State& state) {
    {
        const std::unique_ptr<World> saved = ChangedWorld(20);
        SaveSystem::SaveWorld(*saved, Player(), WorldGenSettings(), kSlot, "Bench Land", 100.0f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();  // a fresh world each time: patches build their chunks
        world->SetGenerator(std::make_unique<BasicWorldGenerator>());
        state.ResumeTiming();
        SaveSystem::LoadWorld(*world, kSlot, {});
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

void ReadSlotSummary(benchmark::State& state) {
    SaveSystem::SaveWorld(*ChangedWorld(0), Player(), WorldGenSettings(), kSlot, "Bench Land", 100.0f);
    std::string name;
    float playTime = 0.0f;
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::ReadSlotSummary(kSlot, name, playTime));
}

BENCHMARK(SaveWorld)->ArgsProduct({{0, 20, 100}, {1, 0}})->ArgNames({"chunks", "sync"})->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSlotSummary)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Log lines stay out of the figures.
    std::freopen("/dev/null", "w", stdout);
    LoadShippedContent();
    namespace fs = std::filesystem;
    const char* chosen = std::getenv("ORVANE_SAVE_BENCH_DIR");
    std::error_code error;
    const fs::path folder = chosen ? fs::path(chosen) : fs::temp_directory_path(error) / "orvane-save-bench";
    fs::create_directories(folder, error);
    Platform::SetPrefPathForTesting(folder.string() + "/");
    const int result = RunBenchmarksOnStandardError(argc, argv);
    fs::remove_all(fs::path(SaveSystem::GetSlotDirectory(kSlot)), error);
    return result;
}
