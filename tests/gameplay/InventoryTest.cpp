// Inventory: stacking, filling, taking and counting items in the 30-slot bag.
#include "gameplay/Inventory.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kStone = 6;
constexpr std::uint8_t kWood = 8;

void Fill(Inventory& inventory, int slot, std::uint8_t item, int count, float durability = -1.0f) {
    inventory.slots[static_cast<size_t>(slot)] = {item, count, durability};
}

} // namespace

TEST(InventoryTest, ANewInventoryIsEmpty) {
    const Inventory inventory;
    for (const InventorySlot& slot : inventory.slots) {
        EXPECT_TRUE(slot.IsEmpty());
        EXPECT_EQ(slot.durability, -1.0f);
    }
    for (const InventorySlot& slot : inventory.equipment) EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(inventory.activeSlot, 0);
}

TEST(InventoryTest, ASlotIsEmptyWithoutAnItemOrWithoutUnits) {
    EXPECT_TRUE((InventorySlot{0, 5, -1.0f}.IsEmpty()));
    EXPECT_TRUE((InventorySlot{kStone, 0, -1.0f}.IsEmpty()));
    EXPECT_TRUE((InventorySlot{kStone, -3, -1.0f}.IsEmpty()));
    EXPECT_FALSE((InventorySlot{kStone, 1, -1.0f}.IsEmpty()));
}

TEST(InventoryTest, AddSplitsLargeAmountsIntoStacksOf999) {
    Inventory inventory;
    EXPECT_EQ(inventory.Add(kStone, 1500), 0);
    EXPECT_EQ(inventory.slots[0].item, kStone);
    EXPECT_EQ(inventory.slots[0].count, 999);
    EXPECT_EQ(inventory.slots[1].item, kStone);
    EXPECT_EQ(inventory.slots[1].count, 501);
    EXPECT_TRUE(inventory.slots[2].IsEmpty());
}

TEST(InventoryTest, AddTopsUpAnExistingStackBeforeUsingAnEmptySlot) {
    Inventory inventory;
    Fill(inventory, 5, kStone, 998);
    EXPECT_EQ(inventory.Add(kStone, 3), 0);
    EXPECT_EQ(inventory.slots[5].count, 999);
    EXPECT_EQ(inventory.slots[0].item, kStone);  // the rest goes to the first empty slot
    EXPECT_EQ(inventory.slots[0].count, 2);
}

TEST(InventoryTest, AddReturnsWhatDoesNotFitAndKeepsDurability) {
    Inventory inventory;
    for (int i = 0; i < Inventory::kSlotCount; ++i) Fill(inventory, i, kWood, 999, i == 3 ? 50.0f : -1.0f);
    Fill(inventory, 3, kStone, 990, 50.0f);
    EXPECT_EQ(inventory.Add(kStone, 20), 11);
    EXPECT_EQ(inventory.slots[3].count, 999);
    EXPECT_EQ(inventory.slots[3].durability, 50.0f);
    EXPECT_EQ(inventory.Add(kStone, 7), 7);  // a full bag takes nothing
}

TEST(InventoryTest, AddIgnoresAirAndNonPositiveCounts) {
    Inventory inventory;
    EXPECT_EQ(inventory.Add(0, 5), 5);
    EXPECT_EQ(inventory.Add(kStone, 0), 0);
    EXPECT_EQ(inventory.Add(kStone, -4), -4);
    for (const InventorySlot& slot : inventory.slots) EXPECT_TRUE(slot.IsEmpty());
}

TEST(InventoryTest, RemoveTakesSlotBySlotAndEmptiesSlotsThatRunOut) {
    Inventory inventory;
    Fill(inventory, 2, kStone, 3, 12.0f);
    Fill(inventory, 7, kStone, 4);
    EXPECT_EQ(inventory.Remove(kStone, 5), 5);
    EXPECT_EQ(inventory.slots[2].item, 0);
    EXPECT_EQ(inventory.slots[2].count, 0);
    EXPECT_EQ(inventory.slots[2].durability, 12.0f);  // left as it was
    EXPECT_EQ(inventory.slots[7].count, 2);
    EXPECT_EQ(inventory.Remove(kStone, 10), 2);  // only what the bag held
    EXPECT_EQ(inventory.Count(kStone), 0);
    EXPECT_EQ(inventory.Remove(0, 3), 0);
    EXPECT_EQ(inventory.Remove(kWood, -1), 0);
}

TEST(InventoryTest, CountSumsTheBagButNotTheWornItems) {
    Inventory inventory;
    Fill(inventory, 0, kStone, 10);
    Fill(inventory, 29, kStone, 5);
    Fill(inventory, 4, kWood, 8);
    inventory.equipment[1] = {kStone, 1, -1.0f};
    EXPECT_EQ(inventory.Count(kStone), 15);
    EXPECT_EQ(inventory.Count(kWood), 8);
    EXPECT_EQ(inventory.Count(99), 0);
}

TEST(InventoryTest, ClearEmptiesTheBagButKeepsWornItemsAndTheHotbarChoice) {
    Inventory inventory;
    Fill(inventory, 0, kStone, 40);
    Fill(inventory, 29, 135, 1, 55.0f);
    inventory.equipment[2] = {kWood, 1, 12.0f};
    inventory.activeSlot = 7;
    inventory.Clear();
    for (const InventorySlot& slot : inventory.slots) {
        EXPECT_EQ(slot.item, 0);
        EXPECT_EQ(slot.count, 0);
        EXPECT_EQ(slot.durability, -1.0f);
    }
    EXPECT_EQ(inventory.equipment[2].item, kWood);
    EXPECT_EQ(inventory.equipment[2].durability, 12.0f);
    EXPECT_EQ(inventory.activeSlot, 7);
}
