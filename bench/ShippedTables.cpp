// ShippedTables: scratch folder and table loading.
#include "bench/ShippedTables.h"

#include "world/MaterialDatabase.h"
#include "world/MaterialTextureAtlas.h"
#include "world/StructureDatabase.h"

#include <filesystem>

namespace ShippedTables {

// Each call redoes every step with no once-only guard, so repeated calls recreate the link, move
// the working directory and reload all three tables.
void Load(const char* scratchName) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / scratchName;
    fs::create_directories(dir);
    std::error_code ignored;
    // Dropping an earlier run's link first keeps create_directory_symlink from failing on an
    // existing entry.
    fs::remove(dir / "data", ignored);
    fs::create_directory_symlink(fs::path(ORVANE_SOURCE_DIR) / "data", dir / "data");
    fs::current_path(dir);
    MaterialDatabase::Load("data/materials.json");
    MaterialTextureAtlas::Load();
    StructureDatabase::Load("data/structures.json");
}

} // namespace ShippedTables
