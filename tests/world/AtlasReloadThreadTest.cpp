// The chunk worker colours chunks from material tiles while the main thread reloads the atlas:
// every cell sees one whole table, old or new, and no table is freed under the worker's feet.
#include "tests/support/TempDir.h"
#include "tests/world/AtlasTestFiles.h"
#include "tests/world/TestTables.h"
#include "world/MaterialTextureAtlas.h"
#include "world/WorldChunk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

TEST(AtlasReloadThreadTest, AWorkerColouringChunksDuringReloadsSeesWholeTiles) {
    TestTables::Load();
    TempDir dir;
    ScopedWorkingDir in(dir.Path());
    std::filesystem::create_directories("data/textures");
    AtlasTestFiles::WriteGradientTile("data/textures/plain.png", 16, 16);
    MaterialTextureAtlas::Load();

    std::atomic<bool> stop{false};
    std::atomic<int> wrongTexels{0};
    std::atomic<int> chunksColoured{0};
    std::thread worker([&] {
        while (!stop.load()) {
            WorldChunk chunk(0, 0);
            for (int lx = 0; lx < 256; ++lx) chunk.SetCell(lx, 0, TestTables::kPlain);
            for (int lx = 0; lx < 256; ++lx) {
                const std::uint8_t* p = chunk.Pixels().Data() + lx * 4;
                // With a tile: the gradient texel; without one (a table published without it): flat (100, 150, 200).
                const bool tiled = p[0] == (lx % 16) * 16 && p[1] == 0 && p[2] == 7;
                const bool flat = p[0] == 100 && p[1] == 150 && p[2] == 200;
                if (!tiled && !flat) ++wrongTexels;
            }
            ++chunksColoured;
        }
    });
    for (int i = 0; i < 40; ++i) {
        if (i % 2) {
            std::filesystem::remove("data/textures/plain.png");
        } else {
            AtlasTestFiles::WriteGradientTile("data/textures/plain.png", 16, 16);
        }
        MaterialTextureAtlas::Reload();
    }
    while (chunksColoured.load() < 3) std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_EQ(wrongTexels.load(), 0);
}
