// Inventory: stacking, filling, taking and counting items in the 30-slot bag.
#include "gameplay/Inventory.h"

#include <gtest/gtest.h>

namespace {

// These serve only as two distinct non-zero item ids; id 0 is the empty item throughout these
// tests.
constexpr std::uint8_t kStone = 6;
constexpr std::uint8_t kWood = 8;

// Fill writes a slot directly and bypasses Add, so a test can build states Add never produces,
// such as item 0 with wear left behind. Durability -1 means the slot's wear is not tracked.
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

// A slot is empty when its item is 0 or its count is 0 or below, whatever the other field holds.
TEST(InventoryTest, ASlotIsEmptyWithoutAnItemOrWithoutUnits) {
    EXPECT_TRUE((InventorySlot{0, 5, -1.0f}.IsEmpty()));
    EXPECT_TRUE((InventorySlot{kStone, 0, -1.0f}.IsEmpty()));
    EXPECT_TRUE((InventorySlot{kStone, -3, -1.0f}.IsEmpty()));
    EXPECT_FALSE((InventorySlot{kStone, 1, -1.0f}.IsEmpty()));
}

// Add fills one stack up to the 999 cap and puts the rest in the next empty slot: 1500 = 999 +
// 501, and slot 2 stays untouched.
TEST(InventoryTest, AddSplitsLargeAmountsIntoStacksOf999) {
    Inventory inventory;
    EXPECT_EQ(inventory.Add(kStone, 1500), 0);
    EXPECT_EQ(inventory.slots[0].item, kStone);
    EXPECT_EQ(inventory.slots[0].count, 999);
    EXPECT_EQ(inventory.slots[1].item, kStone);
    EXPECT_EQ(inventory.slots[1].count, 501);
    EXPECT_TRUE(inventory.slots[2].IsEmpty());
}

// Add tops up a partial stack of the same item before it opens an empty slot, even one that comes
// earlier: 998 + 1 = 999 in slot 5, and the other 2 go to slot 0.
TEST(InventoryTest, AddTopsUpAnExistingStackBeforeUsingAnEmptySlot) {
    Inventory inventory;
    Fill(inventory, 5, kStone, 998);
    EXPECT_EQ(inventory.Add(kStone, 3), 0);
    EXPECT_EQ(inventory.slots[5].count, 999);
    EXPECT_EQ(inventory.slots[0].item, kStone);  // the rest goes to the first empty slot
    EXPECT_EQ(inventory.slots[0].count, 2);
}

// Every slot holds 999 wood except slot 3, which holds 990 stone with durability 50. Adding 20
// stone puts 9 into slot 3 and returns the 11 that do not fit. The topped-up stack keeps its
// durability.
TEST(InventoryTest, AddReturnsWhatDoesNotFitAndKeepsDurability) {
    Inventory inventory;
    for (int i = 0; i < Inventory::kSlotCount; ++i) Fill(inventory, i, kWood, 999, i == 3 ? 50.0f : -1.0f);
    Fill(inventory, 3, kStone, 990, 50.0f);
    EXPECT_EQ(inventory.Add(kStone, 20), 11);
    EXPECT_EQ(inventory.slots[3].count, 999);
    EXPECT_EQ(inventory.slots[3].durability, 50.0f);
    EXPECT_EQ(inventory.Add(kStone, 7), 7);  // a full bag takes nothing
}

// For air, Add places nothing and returns the whole count. For a count of 0 or below it returns
// that count unchanged, so -4 comes back as -4.
TEST(InventoryTest, AddIgnoresAirAndNonPositiveCounts) {
    Inventory inventory;
    EXPECT_EQ(inventory.Add(0, 5), 5);
    EXPECT_EQ(inventory.Add(kStone, 0), 0);
    EXPECT_EQ(inventory.Add(kStone, -4), -4);
    for (const InventorySlot& slot : inventory.slots) EXPECT_TRUE(slot.IsEmpty());
}

// Remove takes from the slots in order: slot 2 gives its 3, then slot 7 gives 2 and keeps 2. A
// slot that runs out is reset to item 0, count 0 and durability -1.
TEST(InventoryTest, RemoveTakesSlotBySlotAndEmptiesSlotsThatRunOut) {
    Inventory inventory;
    Fill(inventory, 2, kStone, 3, 12.0f);
    Fill(inventory, 7, kStone, 4);
    EXPECT_EQ(inventory.Remove(kStone, 5), 5);
    EXPECT_EQ(inventory.slots[2].item, 0);
    EXPECT_EQ(inventory.slots[2].count, 0);
    EXPECT_EQ(inventory.slots[2].durability, -1.0f);  // no wear left behind for the next stack
    EXPECT_EQ(inventory.slots[7].count, 2);
    // Remove returns the amount it actually took: 10 are asked for, but only the 2 left in slot 7
    // exist.
    EXPECT_EQ(inventory.Remove(kStone, 10), 2);  // only what the bag held
    EXPECT_EQ(inventory.Count(kStone), 0);
    // Removing air or a negative amount takes nothing and returns 0.
    EXPECT_EQ(inventory.Remove(0, 3), 0);
    EXPECT_EQ(inventory.Remove(kWood, -1), 0);
}

// Count adds up every bag slot, from 0 through 29, for the given item. Equipment is left out, and
// an id that nothing holds gives 0.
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

// A tool crafted into a slot whose last tool broke half worn must not arrive half worn.
TEST(InventoryTest, AFreshStackNeverInheritsTheWearOfTheSlotsLastTool) {
    Inventory inventory;
    Fill(inventory, 0, 0, 0, 37.5f);  // emptied some other way, wear left behind
    // Slot 0 is the first empty slot, so the new stack goes there, and its durability is reset to
    // -1 rather than kept at 37.5.
    EXPECT_EQ(inventory.Add(kWood, 3), 0);
    EXPECT_EQ(inventory.slots[0].item, kWood);
    EXPECT_EQ(inventory.slots[0].durability, -1.0f);
}

// Has is true when the bag's total for the item is at least the amount asked for. Three plus four
// is seven, so 7 passes and 8 fails. An amount of 0 passes even when none is held.
TEST(InventoryTest, HasComparesTheBagsTotal) {
    Inventory inventory;
    Fill(inventory, 1, kStone, 3);
    Fill(inventory, 9, kStone, 4);
    Fill(inventory, 4, 0, 50);  // an empty slot's leftovers count for nothing
    EXPECT_TRUE(inventory.Has(kStone, 7));
    EXPECT_FALSE(inventory.Has(kStone, 8));
    EXPECT_TRUE(inventory.Has(kWood, 0));
    EXPECT_FALSE(inventory.Has(kWood, 1));
}

// WearSlot subtracts the amount from a tracked durability. The tool breaks when the result reaches
// 0 or below, and the slot is then emptied. A durability of -1, or a slot with no units, is left
// alone and reports no break. Traced: 10 - 0.25 = 9.75, and in the last slot 3 - 1 = 2.
TEST(InventoryTest, WearSlotWearsTrackedToolsAndEmptiesTheSlotWhenOneBreaks) {
    struct Case {
        int slot;
        std::uint8_t item;
        int count;
        float durability;
        float amount;
        bool broke;
        float durabilityAfter;
    };
    const Case cases[] = {
        {0, kWood, 1, 10.0f, 0.25f, false, 9.75f},
        {3, kWood, 1, 0.5f, 1.0f, true, -1.0f},  // emptied: item 0, count 0, durability -1
        {3, kWood, 1, 1.0f, 1.0f, true, -1.0f},  // exactly 0 breaks too
        {5, kWood, 1, -1.0f, 5.0f, false, -1.0f},  // not tracked
        {6, kWood, 0, 10.0f, 1.0f, false, 10.0f},  // empty slot
        {29, kWood, 1, 3.0f, 1.0f, false, 2.0f},
    };
    for (const Case& c : cases) {
        Inventory inventory;
        Fill(inventory, c.slot, c.item, c.count, c.durability);
        EXPECT_EQ(inventory.WearSlot(c.slot, c.amount), c.broke) << c.slot << " " << c.durability;
        const InventorySlot& after = inventory.slots[static_cast<size_t>(c.slot)];
        EXPECT_FLOAT_EQ(after.durability, c.durabilityAfter);
        if (c.broke) {
            EXPECT_TRUE(after.item == 0 && after.count == 0);
        }
    }
    Inventory inventory;
    // Slots outside 0 to 29 are rejected with false rather than worn.
    EXPECT_FALSE(inventory.WearSlot(30, 1.0f));
    EXPECT_FALSE(inventory.WearSlot(-1, 1.0f));
}

// Clear resets each bag slot to item 0, count 0 and durability -1. Equipment, including its wear,
// and activeSlot keep their values.
TEST(InventoryTest, ClearEmptiesTheBagButNotTheWornItemsOrTheActiveSlot) {
    Inventory inventory;
    Fill(inventory, 0, kWood, 5, 20.0f);
    Fill(inventory, 29, kStone, 999);
    inventory.equipment[2] = {kStone, 1, 4.0f};
    inventory.activeSlot = 7;
    inventory.Clear();
    for (const InventorySlot& slot : inventory.slots) {
        EXPECT_EQ(slot.item, 0);
        EXPECT_EQ(slot.count, 0);
        EXPECT_EQ(slot.durability, -1.0f);
    }
    EXPECT_EQ(inventory.equipment[2].item, kStone);
    EXPECT_EQ(inventory.equipment[2].durability, 4.0f);
    EXPECT_EQ(inventory.activeSlot, 7);
}
