/*
 * Loads the shipped material and structure tables once per process, through a scratch folder
 * linked to the source data, and fills rectangles with empty chunks.
 */
#include "bench/BenchWorld.h"

#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"
#include "world/World.h"

#include <filesystem>

namespace BenchWorld {

void LoadShippedTables() {
    static const bool loaded = [] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / "orvane-bench";
        fs::create_directories(dir);
        std::error_code ignored;
        // Drops a link left by an earlier run first, since create_directory_symlink would throw if
        // one existed.
        fs::remove(dir / "data", ignored);
        fs::create_directory_symlink(fs::path(ORVANE_SOURCE_DIR) / "data", dir / "data");
        // The relative data/ paths below resolve through the link.
        fs::current_path(dir);
        MaterialDatabase::Load("data/materials.json");
        MaterialTextureAtlas::Load();
        StructureDatabase::Load("data/structures.json");
        return true;
    }();
    (void)loaded;
}

void LoadAirChunks(World& world, int cx0, int cx1, int cy0, int cy1) {
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) world.Chunks().GetOrCreateChunk(cx, cy);
    }
}

} // namespace BenchWorld
