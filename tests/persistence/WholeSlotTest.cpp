// A whole slot: a game written by the ten writers in the order of a complete save, the running
// game cleared, and everything read back in the order of a restore. Also a saver killed at any
// moment: every file of the slot stays whole and loadable.
#include "creatures/AnimalSystem.h"
#include "creatures/Eagle.h"
#include "gameplay/DropSystem.h"
#include "gameplay/ExpeditionSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/PlantSystem.h"
#include "tests/persistence/SaveWorldFixture.h"
#include "world/PhysicsBodySystem.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Three chunks, two of them at negative coordinates, are changed. The save log expects "3 modified
// chunks" and the restore "3 chunk patches".
constexpr std::array<std::pair<int, int>, 3> kChangedChunks = {{{0, 0}, {-1, 2}, {3, -1}}};

// Everything a slot holds besides the world's cells, as the game keeps it.
struct Game {
    World world;
    WorldGenSettings settings;
    Player player;
    std::string worldName = "Hollow of 100% Moss";
    float playTime = 3725.9f;
    PlantSystem plants;
    PhysicsBodySystem bodies;
    Inventory inventory;
    AnimalSystem animals;
    Eagle eagle;
    ExpeditionSystem expeditions;
    // Populate never fills the satchel list; only its position is set.
    std::vector<SatchelItem> satchel;
    float satchelX = 0.0f, satchelY = 0.0f;
    bool satchelActive = false;
    DropSystem drops;
    // Seven flags, passed as one array to SaveAmulets and LoadAmulets.
    bool amulets[7] = {};
};

// Each system is set off its defaults so a reader that restores nothing is caught. stone is the
// material of the plant's body cells and of the physics body's pixels.
void Populate(Game& game, std::uint8_t stone) {
    game.settings.seed = 0x9E3779B97F4A7C15ull;  // above 2^63
    game.settings.surfaceOctaves = 5;
    game.settings.oceanEnabled = true;
    game.player.x = -2048.5f;
    game.player.y = 311.25f;
    game.world.ExploredBits().back() |= std::uint64_t{1} << 63;  // the last cell: x 16383, y 1439
    game.world.ExploredBits().front() |= 1u;                    // the first: x -16384, y -850

    Plant plant;
    plant.species = 4;
    plant.seedGroup = 2;
    plant.x = 12.5f;
    plant.stage = 3;
    // 4000000000 lies above the signed 32-bit maximum of 2147483647 but below the unsigned one, so
    // only an unsigned 32-bit field keeps it.
    plant.seed = 4000000000u;
    plant.matured = true;
    plant.body = {{12, 40, stone}, {13, 40, stone}};
    game.plants.m_Plants = {plant};

    // A 64 by 64 body of stone at (−300.5, 20); a negative index would mean the spawn failed.
    ASSERT_GE(game.bodies.SpawnBody(std::vector<std::uint8_t>(64 * 64, stone), 64, 64, -300.5f, 20.0f, game.world), 0);
    game.bodies.Bodies().back().vx = 1.5f;

    game.inventory.slots[0] = {140, 12, -1.0f};
    game.inventory.slots[29] = {7, 1, 33.5f};
    game.inventory.equipment[5] = {150, 1, 4.0f};
    game.inventory.activeSlot = 7;

    game.animals.Spawn(-120.5f, 64.25f, AnimalVariant::Horse);
    game.animals.Entities().back().tamed = true;
    game.animals.Entities().back().command = HorseCommand::Home;
    game.animals.m_PaddockX = -3.5f;
    game.animals.m_PaddockY = 900.0f;
    game.animals.m_PaddockSet = true;

    game.eagle.m_Owned = true;
    game.eagle.m_CallCooldown = 12.5f;
    game.eagle.SetSnare(40.0f, -8.0f, true);

    game.expeditions.SetEntry(0, 3.0f, false);
    game.expeditions.SetEntry(6, 99.0f, true);
    game.expeditions.m_CabinX = 55.0f;
    game.expeditions.m_CabinY = -5.0f;
    game.expeditions.m_CabinPlaced = true;

    game.satchelX = 8.0f;
    game.satchelY = 9.0f;
    // One drop of item 140; after the restore exactly one active drop is expected.
    game.drops.SpawnAt(4.0f, 5.0f, 140, 3);
    // The first and last of the seven amulets are set.
    game.amulets[0] = game.amulets[6] = true;
}

// The ten writers in the order of a complete save; true when every one of them succeeded.
bool SaveAll(Game& game, int slot) {
    // &= on bool does not short-circuit, so every writer runs even after one fails, and the result
    // is false if any of them failed.
    bool all = SaveSystem::SaveWorld(game.world, game.player, game.settings, slot, game.worldName, game.playTime);
    all &= SaveSystem::SavePlants(game.plants, slot);
    all &= SaveSystem::SaveBodies(game.bodies, slot);
    all &= SaveSystem::SaveInventory(game.inventory, slot);
    all &= SaveSystem::SaveAnimals(game.animals, slot);
    all &= SaveSystem::SaveEagle(game.eagle, slot);
    all &= SaveSystem::SaveExpeditions(game.expeditions, slot);
    all &= SaveSystem::SaveSatchel(game.satchel, game.satchelX, game.satchelY, game.satchelActive, slot);
    all &= SaveSystem::SaveDrops(game.drops, slot);
    all &= SaveSystem::SaveAmulets(game.amulets, slot);
    return all;
}

// LoadMeta, LoadWorld and the readers in the order of a restore; how many reported true.
int RestoreAll(Game& game, int slot) {
    // The world gets its generator before LoadWorld, which the test checks applies three chunk
    // patches. Each bool result adds 0 or 1.
    int read = SaveSystem::LoadMeta(game.settings, game.player.x, game.player.y, slot, &game.worldName, &game.playTime);
    game.world.SetGenerator(std::make_unique<BasicWorldGenerator>());
    read += SaveSystem::LoadWorld(game.world, slot, {});
    read += SaveSystem::LoadPlants(game.plants, slot);
    read += SaveSystem::LoadBodies(game.bodies, game.world, slot);
    read += SaveSystem::LoadInventory(game.inventory, slot);
    read += SaveSystem::LoadAnimals(game.animals, slot);
    read += SaveSystem::LoadEagle(game.eagle, slot);
    read += SaveSystem::LoadExpeditions(game.expeditions, slot);
    read += SaveSystem::LoadSatchel(game.satchel, game.satchelX, game.satchelY, game.satchelActive, slot);
    read += SaveSystem::LoadDrops(game.drops, slot);
    read += SaveSystem::LoadAmulets(game.amulets, slot);
    return read;
}

} // namespace

using WholeSlotTest = SaveWorldFixture;

TEST_F(WholeSlotTest, AGameComesBackAsItWasSaved) {
    Game saved;
    MakeBasic(saved.world);
    for (const auto& [cx, cy] : kChangedChunks) ChangeChunk(saved.world, cx, cy);
    Populate(saved, Id("stone"));

    LogCapture log;
    ASSERT_TRUE(SaveAll(saved, kSlot));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved slot 2 \xE2\x80\x94 3 modified chunks written."), 1);

    Game restored;  // a fresh game: nothing of the saved one is in memory
    // 11 is LoadMeta, LoadWorld and nine readers, all reporting true.
    EXPECT_EQ(RestoreAll(restored, kSlot), 11);
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: applied 3 chunk patches from slot 2."), 1);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);

    for (const auto& [cx, cy] : kChangedChunks) {
        const WorldChunk* before = saved.world.Chunks().FindChunk(cx, cy);
        const WorldChunk* after = restored.world.Chunks().FindChunk(cx, cy);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->IsModified());
        // Differences are counted rather than stopping at the first, so the failure message gives
        // how many cells differ.
        int differing = 0;
        for (int i = 0; i < WorldChunk::kCellCount; ++i) {
            const Cell a = before->Cells()[i], b = after->Cells()[i];
            // Only material, health and structure are compared; the comparison adds 1 for each
            // differing cell.
            differing += std::tie(a.material, a.health, a.structure) != std::tie(b.material, b.health, b.structure);
        }
        EXPECT_EQ(differing, 0) << "chunk " << cx << "," << cy;
    }
    EXPECT_TRUE(restored.world.HasExploredBit(16383, 1439));
    EXPECT_TRUE(restored.world.HasExploredBit(-16384, -850));
    // The cell at (0, 0) stays unset, so the two set bits are not part of an all-set map.
    EXPECT_FALSE(restored.world.HasExploredBit(0, 0));

    EXPECT_EQ(restored.settings.seed, saved.settings.seed);
    EXPECT_EQ(restored.settings.surfaceOctaves, 5);
    EXPECT_TRUE(restored.settings.oceanEnabled);
    EXPECT_EQ(restored.player.x, saved.player.x);
    EXPECT_EQ(restored.player.y, saved.player.y);
    EXPECT_EQ(restored.worldName, saved.worldName);
    EXPECT_EQ(restored.playTime, saved.playTime);

    ASSERT_EQ(restored.plants.m_Plants.size(), 1u);
    const Plant& plant = restored.plants.m_Plants[0];
    EXPECT_EQ(std::tie(plant.species, plant.seedGroup, plant.x, plant.stage, plant.seed, plant.matured), std::make_tuple(4, 2, 12.5f, 3, 4000000000u, true));
    EXPECT_EQ(plant.body.size(), 2u);

    ASSERT_EQ(restored.bodies.Count(), 1);
    const PhysicsBody& body = restored.bodies.Bodies()[0];
    EXPECT_EQ(std::tie(body.width, body.height, body.x, body.y, body.vx), std::make_tuple(64, 64, -300.5f, 20.0f, 1.5f));

    for (int i = 0; i < Inventory::kSlotCount; ++i) {
        const InventorySlot &a = saved.inventory.slots[i], &b = restored.inventory.slots[i];
        EXPECT_EQ(std::tie(a.item, a.count, a.durability), std::tie(b.item, b.count, b.durability)) << i;
    }
    EXPECT_EQ(restored.inventory.equipment[5].item, 150);
    EXPECT_EQ(restored.inventory.activeSlot, 7);

    ASSERT_EQ(restored.animals.Entities().size(), 1u);
    EXPECT_TRUE(restored.animals.Entities()[0].tamed);
    EXPECT_EQ(restored.animals.Entities()[0].command, HorseCommand::Home);
    EXPECT_EQ(restored.animals.m_PaddockY, 900.0f);

    EXPECT_TRUE(restored.eagle.m_Owned);
    EXPECT_EQ(restored.eagle.m_CallCooldown, 12.5f);
    EXPECT_TRUE(restored.eagle.GetSnareInfo().placed);

    EXPECT_EQ(restored.expeditions.m_Progress, saved.expeditions.m_Progress);
    EXPECT_EQ(restored.expeditions.m_Completed, saved.expeditions.m_Completed);
    EXPECT_TRUE(restored.expeditions.m_CabinPlaced);
    // Completions restored from the file are not queued, so they are not announced a second time.
    EXPECT_TRUE(restored.expeditions.m_CompletedQueue.empty());  // not announced again

    EXPECT_EQ(restored.satchelX, 8.0f);
    EXPECT_FALSE(restored.satchelActive);

    int liveDrops = 0;
    // Drops() can hold inactive records, so only the active ones are counted.
    for (const DropRecord& drop : restored.drops.Drops()) liveDrops += drop.active;
    EXPECT_EQ(liveDrops, 1);

    EXPECT_TRUE(std::equal(std::begin(saved.amulets), std::end(saved.amulets), std::begin(restored.amulets)));
}

#ifndef _WIN32
// POSIX only, through fork. In each of 20 rounds a child saves in a loop, the parent kills it with
// SIGKILL after a random wait, and a full restore must then log no ERROR or WARN line.
TEST_F(WholeSlotTest, ASaverKilledAtAnyMomentLeavesEveryFileWholeAndLoadable) {
    Game game;
    MakeBasic(game.world);
    for (const auto& [cx, cy] : kChangedChunks) ChangeChunk(game.world, cx, cy);
    Populate(game, Id("stone"));

    // The fixed seed gives the same sequence of waits on every run.
    std::mt19937 random(11u);
    for (int round = 0; round < 20; ++round) {
        // The child has its own copy of game, so its changes to the player never reach the parent.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the whole game without end, moving the player each time, until killed.
            if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
            for (int i = 0;; ++i) {
                // The player moves on each pass, so consecutive saves write different bytes.
                game.player.x = static_cast<float>(i);
                SaveAll(game, kSlot);
            }
        }
        // random() % 300 is 0 to 299, so the wait lies between 20 and 319 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 300));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must have died by a signal; an _exit(2) after a failed freopen would fail this
        // check.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        Game restored;
        // Only the log matters here; how many readers reported true is not checked.
        RestoreAll(restored, kSlot);
        EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << "round " << round;
        EXPECT_EQ(log.Count(LogLevel::WARN), 0) << "round " << round;
    }
    // A killed write may leave its temporary file behind; the next complete save takes every one up.
    ASSERT_TRUE(SaveAll(game, kSlot));
    std::error_code error;
    // The error_code overload keeps the walk from throwing, and any file still ending in .tmp
    // fails the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::u8path(SaveSystem::GetSlotDirectory(kSlot)), error))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}
#endif
