// SaveSystem: every reader and writer the game calls exists with its signature, and until slots
// are written each reports false and creates no file.
#include "persistence/SaveSystem.h"

#include "creatures/AnimalSystem.h"
#include "creatures/Eagle.h"
#include "gameplay/DropSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/PlantSystem.h"
#include "gameplay/Player.h"
#include "tests/support/TempDir.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"
#include "worldgen/WorldGenSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

// For every slot from 0 to kSlotCount - 1, each Load and Save call is made in an empty temporary
// working folder and must return false. The targets hold known values, so any change made by a
// call shows up afterwards.
TEST(SaveSystemContractTest, EveryCallReportsFalseAndTouchesNoFile) {
    TempDir dir("orvane-slots");
    // The temporary folder becomes the working folder, so any file written through a relative path
    // would land where the loop at the end finds it.
    ScopedWorkingDir in(dir.Path());
    World world;
    WorldGenSettings settings;
    Player player;
    PlantSystem plants;
    PhysicsBodySystem bodies;
    Inventory inventory;
    AnimalSystem animals;
    Eagle eagle;
    DropSystem drops;
    // The satchel starts with one item, so a load that cleared or filled it would change the size
    // checked below.
    std::vector<SatchelItem> satchel{{128, 1}};
    float x = 1.0f, y = 2.0f, playTime = 3.0f;
    bool active = true;
    bool amulets[7] = {true, false, false, false, false, false, false};
    std::string worldName = "kept";
    int progressCalls = 0;

    for (int slot = 0; slot < SaveSystem::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(SaveSystem::SlotExists(slot));
        EXPECT_FALSE(SaveSystem::LoadMeta(settings, x, y, slot, worldName, playTime));
        // LoadWorld is called once with a progress callback and once with an empty one; the
        // callback must never run.
        EXPECT_FALSE(SaveSystem::LoadWorld(world, slot, [&](int, int) { ++progressCalls; }));
        EXPECT_FALSE(SaveSystem::LoadWorld(world, slot, {}));
        EXPECT_FALSE(SaveSystem::LoadPlants(plants, slot));
        EXPECT_FALSE(SaveSystem::LoadBodies(bodies, world, slot));
        EXPECT_FALSE(SaveSystem::LoadInventory(inventory, slot));
        EXPECT_FALSE(SaveSystem::LoadAnimals(animals, slot));
        EXPECT_FALSE(SaveSystem::LoadEagle(eagle, slot));
        EXPECT_FALSE(SaveSystem::LoadSatchel(satchel, x, y, active, slot));
        EXPECT_FALSE(SaveSystem::LoadDrops(drops, slot));
        EXPECT_FALSE(SaveSystem::LoadAmulets(amulets, slot));
        EXPECT_FALSE(SaveSystem::SaveWorld(world, player, settings, slot, worldName, playTime));
        EXPECT_FALSE(SaveSystem::SavePlants(plants, slot));
        EXPECT_FALSE(SaveSystem::SaveBodies(bodies, slot));
        EXPECT_FALSE(SaveSystem::SaveInventory(inventory, slot));
        EXPECT_FALSE(SaveSystem::SaveAnimals(animals, slot));
        EXPECT_FALSE(SaveSystem::SaveEagle(eagle, slot));
        EXPECT_FALSE(SaveSystem::SaveSatchel(satchel, x, y, active, slot));
        EXPECT_FALSE(SaveSystem::SaveDrops(drops, slot));
        EXPECT_FALSE(SaveSystem::SaveAmulets(amulets, slot));
    }
    // The expedition log has no class of its own yet: its two calls are compiled here.
    [[maybe_unused]] auto expeditions = [](ExpeditionSystem& log, int slot) {
        // The lambda is never called; its body only has to compile against the two expedition
        // signatures.
        return SaveSystem::LoadExpeditions(log, slot) || SaveSystem::SaveExpeditions(log, slot);
    };

    // Nothing was read into the targets, and nothing was written.
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(worldName, "kept");
    EXPECT_EQ(satchel.size(), 1u);
    EXPECT_TRUE(amulets[0]);
    EXPECT_EQ(progressCalls, 0);
    // Any entry in the folder other than crash_log.txt fails the test, and the message names its
    // path.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename(), "crash_log.txt") << "written: " << entry.path();  // the log's own copy
    }
}
