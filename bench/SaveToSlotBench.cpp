// Application::SaveToSlot with 20 modified chunks: the whole save a player waits for on F5 or on
// quitting (world file, 20 chunk patches, the explored map and the nine other parts), written
// atomically into a slot in a temporary folder. Target: 100 ms.
#include "app/Application.h"
#include "bench/AirChunks.h"
#include "bench/ShippedContent.h"
#include "core/platform/Platform.h"
#include "world/MaterialDatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

// The benchmark reaches the save through the same door as the tests.
class ApplicationTestAccess {
public:
    static World& WorldOf(Application& app) { return app.m_World; }
    static bool SaveToSlot(Application& app, int slot) { return app.SaveToSlot(slot); }
};

namespace {

void BM_SaveToSlot20ModifiedChunks(benchmark::State& state) {
    LoadShippedContent();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) / "orvane-save-bench";
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    Platform::SetPrefPathForTesting(folder.string() + "/");

    Application app;
    World& world = ApplicationTestAccess::WorldOf(app);
    LoadAirChunks(world, 0, 4, 0, 3);  // 5 x 4 = 20 chunks
    const std::uint8_t stone = MaterialDatabase::FindIdByName("stone");
    for (int cy = 0; cy < 4; ++cy) {
        for (int cx = 0; cx < 5; ++cx) {
            // A dug and built chunk: a third of its rows stone.
            for (int y = 0; y < 256; y += 3) {
                for (int x = 0; x < 256; ++x) world.SetCell(cx * 256 + x, cy * 256 + y, stone);
            }
        }
    }
    for (auto _ : state) {
        if (!ApplicationTestAccess::SaveToSlot(app, 1)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    Platform::SetPrefPathForTesting("");
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_SaveToSlot20ModifiedChunks)->Unit(benchmark::kMillisecond);

} // namespace
