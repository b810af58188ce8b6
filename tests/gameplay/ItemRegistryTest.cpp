// ItemRegistry: the built-in item table, material ids through the material table, and food.
#include "gameplay/ItemRegistry.h"

#include "tests/world/TestTables.h"

#include <gtest/gtest.h>

#include <string>

// Each tool item carries the id of its tool record in toolId and has isTool set; the record also
// reports its own id and name.
TEST(ItemRegistryTest, ToolItemsLinkTheirToolRecords) {
    struct Case {
        std::uint8_t id;
        const char* name;
        std::uint8_t toolId;
    };
    for (const Case c : {Case{128, "Wooden Pickaxe", 3}, Case{131, "Wooden Shovel", 1}, Case{155, "Obsidian Pickaxe", 13},
                         Case{160, "Bow", 14}, Case{180, "Freeze Wand", 17}}) {
        const ItemInfo& info = ItemRegistry::GetItemInfo(c.id);
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(info.name, c.name);
        EXPECT_TRUE(info.isTool) << c.name;
        EXPECT_EQ(info.toolId, c.toolId) << c.name;
    }
    // For items that are not tools, isTool is false and toolId is 0.
    for (const std::uint8_t id : {133, 135, 148, 156, 162, 171}) {
        EXPECT_FALSE(ItemRegistry::GetItemInfo(id).isTool) << int(id);
        EXPECT_EQ(ItemRegistry::GetItemInfo(id).toolId, 0) << int(id);
    }
}

// Item records also hold a packed colour, food values and light settings; the light settings are
// only checked on an item that emits light.
TEST(ItemRegistryTest, RecordsCarryColourFoodAndLight) {
    const ItemInfo& torch = ItemRegistry::GetItemInfo(133);
    EXPECT_EQ(torch.color, 0xFF32C8FFu);  // 255, 200, 50 with red in the lowest byte
    const ItemInfo& carrot = ItemRegistry::GetItemInfo(172);
    EXPECT_TRUE(carrot.edible);
    EXPECT_EQ(carrot.hungerRestore, 25.0f);
    const ItemInfo& lamp = ItemRegistry::GetItemInfo(162);
    EXPECT_TRUE(lamp.emitsLight);
    EXPECT_EQ(lamp.lightRadius, 100.0f);
    EXPECT_FLOAT_EQ(lamp.lightR, 0.72f);
    EXPECT_FLOAT_EQ(lamp.lightIntensity, 1.3f);
    EXPECT_FALSE(ItemRegistry::GetItemInfo(168).emitsLight);
}

// Any id past the end of the table, up to 255, gets the placeholder record. Its id is 0 rather
// than the id asked for, so callers cannot recover the requested id from it.
TEST(ItemRegistryTest, IdsBeyondTheTableArePlaceholders) {
    for (const int id : {181, 200, 255}) {
        const ItemInfo& info = ItemRegistry::GetItemInfo(static_cast<std::uint8_t>(id));
        EXPECT_EQ(info.name, "Unknown");
        EXPECT_EQ(info.id, 0);  // not the id asked for
        EXPECT_EQ(info.color, 0xFFC8C8C8u);
        EXPECT_FALSE(info.isTool);
    }
}

// TestTables::Load must run first, because material ids are looked up through the material table.
// Each material gets its own record, and the reference returned for an id stays the same and keeps
// its contents across later lookups.
TEST(ItemRegistryTest, MaterialIdsAreDescribedByTheMaterialTableInARecordOfTheirOwn) {
    TestTables::Load();
    const ItemInfo& first = ItemRegistry::GetItemInfo(TestTables::kPlain);
    EXPECT_EQ(first.id, TestTables::kPlain);
    EXPECT_EQ(first.name, "plain");
    EXPECT_EQ(first.color, 0xFFC89664u);
    EXPECT_FALSE(first.isTool);
    const ItemInfo& second = ItemRegistry::GetItemInfo(TestTables::kGrainy);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.name, "grainy");
    EXPECT_EQ(first.name, "plain");  // a later lookup of another material leaves the first record alone
    EXPECT_EQ(first.id, TestTables::kPlain);
    EXPECT_EQ(&ItemRegistry::GetItemInfo(TestTables::kPlain), &first);  // stable per id
}

// GetFoodTable returns the rows and writes their count through the out parameter. The rows are
// listed in preference order, with 158 first and 15 last.
TEST(ItemRegistryTest, FoodRowsAreFoundInPreferenceOrder) {
    std::size_t count = 0;
    const FoodDef* table = ItemRegistry::GetFoodTable(count);
    ASSERT_EQ(count, 8u);
    EXPECT_EQ(table[0].itemId, 158);
    EXPECT_EQ(table[7].itemId, 15);
    EXPECT_EQ(std::string(table[7].name), "slime jelly");

    // FindFood returns a pointer into that same table, to the row for the id, or nullptr when the
    // id has no row.
    const FoodDef* rare = ItemRegistry::FindFood(158);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(rare, &table[0]);
    EXPECT_EQ(rare->heal, 40);
    EXPECT_EQ(rare->hunger, 45.0f);
    EXPECT_EQ(ItemRegistry::FindFood(157), nullptr);  // cooked meat is edible but has no food row
    EXPECT_EQ(ItemRegistry::FindFood(0), nullptr);
}
