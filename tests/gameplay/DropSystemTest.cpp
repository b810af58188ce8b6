// Ground drops without a window: the ring and what may replace what, the spawns that make
// nothing, the drop rule and palm wood, the pickup delay, the pull, collection into the bag (with
// what a full bag leaves behind), the names that collection reports and a failed program.
#include "gameplay/DropSystem.h"

#include "audio/SFXManager.h"
#include "core/Camera.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "render/FloatingTextSystem.h"
#include "tests/gameplay/DigTables.h"
#include "tests/support/LogCapture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace DigTables;

constexpr std::uint8_t kWoodenPickaxe = 128;
constexpr std::uint8_t kRawMeat = 156;

class DropSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        DigTables::Load();
        m_World.Chunks().GetOrCreateChunk(0, 0);
        m_Player.x = 50.0f;
        m_Player.y = 50.0f;  // chest at (50, 54)
        m_Drops.SetSfx(&m_Sfx);
        m_Drops.SetFloatingText(&m_Texts);
        m_Sfx.RecordRequestsInto(&m_Sounds);
    }

    // Small steps, so a drop at rest on a floor stays where it is.
    void Run(float seconds, Inventory* inventory) {
        for (float t = 0.0f; t < seconds; t += 0.001f) m_Drops.Update(0.001f, m_Player, m_World, inventory);
    }

    int ActiveCount() const {
        int n = 0;
        for (const DropRecord& drop : m_Drops.Drops()) n += drop.active ? 1 : 0;
        return n;
    }

    World m_World;
    Player m_Player;
    DropSystem m_Drops;
    SFXManager m_Sfx;
    FloatingTextSystem m_Texts;
    std::vector<std::string> m_Sounds;
    Inventory m_Inventory;
};

} // namespace

TEST_F(DropSystemTest, The1025thSpawnReplacesTheFirstAndSaysSo) {
    LogCapture log;
    for (int i = 0; i < DropSystem::kPoolSize; ++i) m_Drops.Spawn(10.0f, 10.0f, kCopper, 1);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);
    m_Drops.Spawn(10.0f, 10.0f, kRawMeat, 1);
    EXPECT_EQ(m_Drops.Drops()[0].item, kRawMeat);
    EXPECT_EQ(m_Drops.NextIndex(), 1);
    EXPECT_EQ(ActiveCount(), DropSystem::kPoolSize);
    EXPECT_EQ(log.Count(LogLevel::WARN, "DropSystem: all 1024 drops are stacks; replacing 1x copper"), 1);
}

// Restored drops fill the ring as spawns do: the 1025th lies exactly where it was saved, in slot 0.
TEST_F(DropSystemTest, The1025thRestoredDropOverwritesEntryZeroAtItsSavedPlace) {
    for (int i = 0; i < DropSystem::kPoolSize; ++i) m_Drops.SpawnAt(10.0f + static_cast<float>(i), 20.0f, kCopper, 1);
    m_Drops.SpawnAt(7.25f, 31.5f, kRawMeat, 70000);
    const DropRecord& first = m_Drops.Drops()[0];
    EXPECT_EQ(first.item, kRawMeat);
    EXPECT_FLOAT_EQ(first.x, 7.25f);
    EXPECT_FLOAT_EQ(first.y, 31.5f);
    EXPECT_EQ(first.count, 65535);
    EXPECT_FLOAT_EQ(first.vx, 0.0f);
    EXPECT_FLOAT_EQ(first.pickupDelay, 0.2f);
    EXPECT_EQ(m_Drops.Drops()[1].item, kCopper);
    EXPECT_EQ(m_Drops.NextIndex(), 1);
}

// A saved item is an int; only its low byte names the item.
TEST_F(DropSystemTest, ARestoredItemIsReadFromItsLowByte) {
    m_Drops.SpawnAt(10.0f, 10.0f, 256, 5);        // low byte 0: nothing
    m_Drops.SpawnAt(10.0f, 10.0f, -256, 5);
    EXPECT_EQ(ActiveCount(), 0);
    m_Drops.SpawnAt(10.0f, 10.0f, 256 + kRawMeat, 2);
    EXPECT_EQ(m_Drops.Drops()[0].item, kRawMeat);
    EXPECT_EQ(m_Drops.Drops()[0].count, 2);
}

TEST_F(DropSystemTest, DiggingDebrisNeverReplacesAStackThePlayerOwned) {
    for (int i = 0; i < DropSystem::kPoolSize; ++i) m_Drops.SpawnOne(10.0f, 10.0f, kRawMeat);
    LogCapture log;
    m_Drops.SpawnMaterial(10.0f, 10.0f, kCopper, 2);  // skipped: nothing but owned stacks
    for (const DropRecord& drop : m_Drops.Drops()) ASSERT_EQ(drop.item, kRawMeat);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);

    // Debris may replace debris, and an owned stack takes a debris slot before any other stack.
    m_Drops.Clear();
    for (int i = 0; i < DropSystem::kPoolSize; ++i) {
        if (i == 500) {
            m_Drops.SpawnMaterial(10.0f, 10.0f, kCopper, 2);
        } else {
            m_Drops.SpawnAt(10.0f, 10.0f, kRawMeat, 3);
        }
    }
    ASSERT_EQ(m_Drops.Drops()[500].item, kCopper);
    m_Drops.SpawnMaterial(10.0f, 10.0f, kSand, 2);
    EXPECT_EQ(m_Drops.Drops()[500].item, kSand);
    m_Drops.Spawn(10.0f, 10.0f, kWoodenPickaxe, 1);
    EXPECT_EQ(m_Drops.Drops()[500].item, kWoodenPickaxe);
    EXPECT_EQ(log.Count(LogLevel::WARN), 0);
}

TEST_F(DropSystemTest, EmptyStacksAndMaterialsThatLeaveNothingMakeNoDrop) {
    m_Drops.Spawn(10.0f, 10.0f, 0, 5);
    m_Drops.Spawn(10.0f, 10.0f, 130, 0);
    m_Drops.Spawn(10.0f, 10.0f, 130, -3);
    m_Drops.SpawnAt(10.0f, 10.0f, 0, 5);
    m_Drops.SpawnAt(10.0f, 10.0f, 130, 0);
    m_Drops.SpawnOne(10.0f, 10.0f, 0);
    m_Drops.SpawnMaterial(10.0f, 10.0f, 0, 2);
    m_Drops.SpawnMaterial(10.0f, 10.0f, kWater, 2);
    for (const std::uint8_t none : {21, 24, 30, 36, 41, 48, 54, 67, 96, 100, 107, 255}) {
        m_Drops.SpawnMaterial(10.0f, 10.0f, none, 2);
    }
    EXPECT_EQ(ActiveCount(), 0);
    EXPECT_EQ(m_Drops.NextIndex(), 0);
    for (const std::uint8_t some : {1, 23, 31, 42, 47, 53, 66, 97, 106}) m_Drops.SpawnMaterial(10.0f, 10.0f, some, 2);
    EXPECT_EQ(ActiveCount(), 9);
}

TEST_F(DropSystemTest, PalmWoodDropsAsWood) {
    m_Drops.SpawnMaterial(10.0f, 10.0f, kPalmWood, 2);
    EXPECT_EQ(m_Drops.Drops()[0].item, kWood);
    EXPECT_EQ(m_Drops.Drops()[0].count, 2);
}

TEST_F(DropSystemTest, NothingIsCollectedDuringThePickupDelay) {
    m_World.SetCell(50, 55, kStone);  // the floor under the chest
    m_Drops.SpawnAt(50.0f, 54.0f, kCopper, 4);
    Run(0.19f, &m_Inventory);
    EXPECT_EQ(m_Inventory.Count(kCopper), 0);
    EXPECT_EQ(ActiveCount(), 1);
    Run(0.03f, &m_Inventory);
    EXPECT_EQ(m_Inventory.Count(kCopper), 4);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(DropSystemTest, ADropFiveCellsAwayIsPulledAt105CellsASecond) {
    m_World.SetCell(55, 55, kStone);
    m_Drops.SpawnAt(55.0f, 54.0f, kCopper, 1);
    const DropRecord& drop = m_Drops.Drops()[0];
    while (drop.pickupDelay > 0.0f) m_Drops.Update(0.001f, m_Player, m_World, &m_Inventory);  // at rest on the floor
    ASSERT_TRUE(drop.active);
    const float distance = std::hypot(50.0f - drop.x, 54.0f - drop.y);
    ASSERT_NEAR(distance, 5.0f, 0.1f);
    m_Drops.Update(0.001f, m_Player, m_World, &m_Inventory);
    EXPECT_NEAR(std::hypot(drop.vx, drop.vy), (1.0f - distance / 12.0f) * 180.0f, 0.01f);
    EXPECT_NEAR(std::hypot(drop.vx, drop.vy), 105.0f, 0.5f);
    EXPECT_LT(drop.vx, 0.0f) << "towards the chest";
}

TEST_F(DropSystemTest, ABigStackFillsTwoSlotsWithOnePop) {
    LogCapture log;
    m_Drops.SpawnAt(50.0f, 54.0f, kCopper, 1500);
    Run(0.25f, &m_Inventory);
    EXPECT_EQ(m_Inventory.slots[0].count, 999);
    EXPECT_EQ(m_Inventory.slots[1].count, 501);
    EXPECT_EQ(m_Sounds, std::vector<std::string>{"pickup_pop"});
    EXPECT_EQ(m_Drops.TotalCollected(), 1500);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Collected: 1500x copper"), 1);
}

TEST_F(DropSystemTest, AFullBagLeavesTheRestOnTheGround) {
    for (InventorySlot& slot : m_Inventory.slots) slot = {kSand, 999, -1.0f};
    m_Inventory.slots[7] = {kCopper, 990, -1.0f};
    m_World.SetCell(50, 56, kStone);
    LogCapture log;
    m_Drops.SpawnAt(50.0f, 54.0f, kCopper, 20);
    Run(0.25f, &m_Inventory);
    EXPECT_EQ(m_Inventory.slots[7].count, 999);
    const DropRecord& drop = m_Drops.Drops()[0];
    ASSERT_TRUE(drop.active) << "the 11 units that did not fit stay";
    EXPECT_EQ(drop.count, 11);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Collected: 9x copper"), 1);
    EXPECT_EQ(m_Drops.TotalCollected(), 9);
    EXPECT_EQ(m_Sounds.size(), 1u);

    // Nothing fits any more: the drop lies there, offered again now and then, silently.
    Run(2.0f, &m_Inventory);
    EXPECT_TRUE(drop.active);
    EXPECT_EQ(drop.count, 11);
    EXPECT_EQ(m_Sounds.size(), 1u);
    EXPECT_EQ(log.Count("Collected:"), 1);
    EXPECT_LT(std::fabs(drop.y - 54.0f), 2.0f) << "it rests on the floor by the player, not somewhere else";

    // Room again: the rest is collected.
    m_Inventory.slots[3] = {};
    Run(1.0f, &m_Inventory);
    EXPECT_FALSE(drop.active);
    EXPECT_EQ(m_Inventory.slots[3].count, 11);
}

// The last bounce of a toss leaves a drop some speed; at rest it must neither float up off the
// floor nor sink through it, and it falls again when the floor under it is dug away.
TEST_F(DropSystemTest, ADropThatHasLandedStaysOnItsFloor) {
    m_World.Chunks().GetOrCreateChunk(-1, 0);
    for (int x = -150; x < 190; ++x) m_World.SetCell(x, 20, kStone);  // wider than any toss
    m_Player.x = 1000.0f;  // far away: no pull
    for (int i = 0; i < 20; ++i) m_Drops.Spawn(20.0f, 10.0f, kCopper, 1);
    m_Drops.SpawnMaterial(20.0f, 18.0f, kStone, 2);
    Run(5.0f, &m_Inventory);
    for (const DropRecord& drop : m_Drops.Drops()) {
        if (!drop.active) continue;
        EXPECT_TRUE(drop.grounded);
        EXPECT_EQ(drop.vy, 0.0f);
        EXPECT_GT(drop.y, 17.0f) << "not floated up";
        EXPECT_LT(drop.y, 19.0f) << "not sunk through the floor at row 20";
    }
    for (int x = -150; x < 190; ++x) m_World.SetCell(x, 20, 0);
    Run(0.5f, &m_Inventory);
    for (const DropRecord& drop : m_Drops.Drops()) {
        if (!drop.active) continue;
        EXPECT_GT(drop.y, 21.0f) << "fell once its floor was gone";
    }
}

TEST_F(DropSystemTest, WithoutABagADropIsCollectedIntoNothing) {
    m_Drops.SpawnAt(50.0f, 54.0f, kCopper, 5);
    Run(0.25f, nullptr);
    EXPECT_EQ(ActiveCount(), 0);
    EXPECT_EQ(m_Drops.TotalCollected(), 5);
}

TEST_F(DropSystemTest, ItemsAreReportedByTheirItemName) {
    LogCapture log;
    m_Drops.SpawnAt(50.0f, 54.0f, kWoodenPickaxe, 1);
    m_Drops.SpawnAt(50.0f, 54.0f, kCopper, 1);
    Run(0.25f, &m_Inventory);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Collected: 1x Wooden Pickaxe"), 1);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Collected: 1x copper"), 1);
    ASSERT_EQ(m_Texts.Texts().size(), 2u);
    EXPECT_EQ(m_Texts.Texts()[0].text, "New! Wooden Pickaxe");
    EXPECT_EQ(m_Texts.Texts()[1].text, "New! Copper");
}

TEST_F(DropSystemTest, AStackOfTwentyIsDrawn35PercentLarger) {
    DropSystem::SetRandomState(77u);
    m_Drops.SpawnAt(10.0f, 10.0f, kCopper, 1);
    DropSystem::SetRandomState(77u);
    m_Drops.SpawnAt(10.0f, 10.0f, kCopper, 20);
    EXPECT_FLOAT_EQ(m_Drops.Drops()[1].scale, m_Drops.Drops()[0].scale * 1.35f);
    DropSystem::Vertex vertices[12];
    EXPECT_EQ(m_Drops.FillVertices(vertices, 3.0f), 12);
}

TEST_F(DropSystemTest, WithoutAProgramDropsAreStillCollected) {
    LogCapture log;
    EXPECT_FALSE(m_Drops.Initialize());  // no GL context here
    EXPECT_EQ(log.Count(LogLevel::ERROR, "DropSystem: shader compile failed"), 1);
    EXPECT_FALSE(m_Drops.IsDrawable());
    m_Drops.SpawnAt(50.0f, 54.0f, kCopper, 2);
    Run(0.25f, &m_Inventory);
    EXPECT_EQ(m_Inventory.Count(kCopper), 2);
    m_Drops.Render(Camera{}, 320, 240);  // draws nothing, and does not fail
}
