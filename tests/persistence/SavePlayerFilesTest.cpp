// The player's slot files: the inventory, the ground drops and the legacy satchel, written and
// read back, and the rules a reader applies to what a file holds.
#include "gameplay/DropSystem.h"
#include "gameplay/Inventory.h"
#include "persistence/SaveSystem.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bag unlike an empty one in every slot, to see what a load replaced.
Inventory FullBag() {
    // Every slot and every piece of equipment gets a distinct item, count and durability, so any
    // slot that a load resets or rewrites no longer matches FullBag().
    Inventory bag;
    for (int i = 0; i < Inventory::kSlotCount; ++i)
        bag.slots[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(130 + i), 7 + i, 0.25f * static_cast<float>(i)};
    for (int i = 0; i < Inventory::kEquipmentCount; ++i)
        bag.equipment[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(200 + i), 1, 50.5f + static_cast<float>(i)};
    bag.activeSlot = 4;
    return bag;
}

// Durability is compared exactly, because a loaded value must round-trip bit for bit.
bool SameSlot(const InventorySlot& a, const InventorySlot& b) {
    return a.item == b.item && a.count == b.count && a.durability == b.durability;
}

// Both bags are the same Inventory type, so looping over a's sizes also covers b.
bool SameBag(const Inventory& a, const Inventory& b) {
    for (std::size_t i = 0; i < a.slots.size(); ++i)
        if (!SameSlot(a.slots[i], b.slots[i])) return false;
    for (std::size_t i = 0; i < a.equipment.size(); ++i)
        if (!SameSlot(a.equipment[i], b.equipment[i])) return false;
    return a.activeSlot == b.activeSlot;
}

// n slot objects {"id": 140, "count": 1 + i}.
std::string SlotList(int n) {
    // For example, SlotList(2) gives [{"id":140,"count":1},{"id":140,"count":2}]; the comma is
    // added only from the second entry on.
    std::string list = "[";
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + std::string(R"({"id":140,"count":)") + std::to_string(1 + i) + "}";
    return list + "]";
}

// Keeps only active records, in pool order; the pointers point into the DropSystem and are only
// good while it is not changed.
std::vector<const DropRecord*> LiveDrops(const DropSystem& drops) {
    std::vector<const DropRecord*> live;
    for (const DropRecord& drop : drops.Drops())
        if (drop.active) live.push_back(&drop);
    return live;
}

} // namespace

using SavePlayerFilesTest = SlotFileFixture;

TEST_F(SavePlayerFilesTest, InventoryComesBackAsSaved) {
    Inventory saved = FullBag();
    // A cleared slot sits between filled ones to show empty entries keep their position rather
    // than being squeezed out.
    saved.slots[3] = {};                       // an empty slot between filled ones
    // The durability is given as the float nearest 0.018, which needs many digits to print, so
    // text precision is exercised.
    saved.slots[5] = {131, 999, 0.017999999225139618f};
    saved.equipment[2] = {210, 1, -1.0f};
    saved.activeSlot = 9;
    LogCapture log;
    ASSERT_TRUE(SaveSystem::SaveInventory(saved, kSlot));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved inventory to slot 2."), 1);
    // The newline and two spaces before "active" check both the indent and that the file is
    // written as an object.
    EXPECT_NE(GetSlotFile("inventory.json").find("\n  \"active\": 9,"), std::string::npos);  // indent 2, keys sorted

    Inventory loaded;
    ASSERT_TRUE(SaveSystem::LoadInventory(loaded, kSlot));
    EXPECT_TRUE(SameBag(loaded, saved));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: loaded inventory from slot 2."), 1);
}

// Each case loads into a fresh FullBag, so a slot that the file does not mention shows whether it
// was emptied or kept.
TEST_F(SavePlayerFilesTest, InventoryEntriesAsTheFileGivesThem) {
    struct Case {
        std::string text;
        int slot;           // the bag slot looked at
        InventorySlot expected;
    };
    // Worked cases: 300 - 256 = 44; a negative count gives an empty slot whose durability also
    // becomes -1; with 35 entries, slot 29 holds the 30th entry (count 30); and a file with only
    // equipment still empties bag slot 0.
    const Case cases[] = {
        {R"({"slots": [{"id": 300, "count": 2, "dur": 4.5}]})", 0, {44, 2, 4.5f}},  // ids keep their low 8 bits
        {R"({"slots": [{"id": 140, "count": 3}]})", 0, {140, 3, -1.0f}},           // no "dur": not tracked
        {R"({"slots": [{"id": 140, "count": -4, "dur": 9}]})", 0, {0, 0, -1.0f}},  // a negative stack is empty
        {R"({"slots": [{"id": 140, "count": 5000}]})", 0, {140, 5000, -1.0f}},     // above the stack limit stays
        {R"({"slots": [{"id": 140.9, "count": 2.7}]})", 0, {140, 2, -1.0f}},        // floats cut towards zero
        {R"({"slots": [{}]})", 0, {0, 0, -1.0f}},
        {"{\"slots\": " + SlotList(3) + "}", 2, {140, 3, -1.0f}},
        {"{\"slots\": " + SlotList(3) + "}", 3, {0, 0, -1.0f}},                   // slots without an entry empty
        {"{\"slots\": " + SlotList(35) + "}", 29, {140, 30, -1.0f}},              // past the 30th ignored
        {R"({"equipment": [{"id": 201, "count": 1, "dur": 80}]})", 0, {0, 0, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSlotFile("inventory.json", c.text);
        Inventory bag = FullBag();
        ASSERT_TRUE(SaveSystem::LoadInventory(bag, kSlot));
        // On failure this prints the slot's actual item, count and durability, so a wrong field
        // can be seen without a debugger.
        EXPECT_TRUE(SameSlot(bag.slots[static_cast<std::size_t>(c.slot)], c.expected))
            << int(bag.slots[static_cast<std::size_t>(c.slot)].item) << " x" << bag.slots[static_cast<std::size_t>(c.slot)].count
            << " dur " << bag.slots[static_cast<std::size_t>(c.slot)].durability;
    }

    // Equipment entries are placed in order, equipment slots beyond the list are emptied, and the
    // bag slots are emptied because "slots" is missing.
    PutSlotFile("inventory.json", R"({"equipment": [{"id": 201, "count": 1, "dur": 80}, {"id": 202, "count": 1}]})");
    Inventory bag = FullBag();
    ASSERT_TRUE(SaveSystem::LoadInventory(bag, kSlot));
    EXPECT_TRUE(SameSlot(bag.equipment[0], {201, 1, 80.0f}));
    EXPECT_TRUE(SameSlot(bag.equipment[1], {202, 1, -1.0f}));
    EXPECT_TRUE(SameSlot(bag.equipment[2], {}));  // the worn items are emptied like the bag
    EXPECT_TRUE(SameSlot(bag.slots[0], {}));
}

TEST_F(SavePlayerFilesTest, ActiveIndexAlwaysLandsOnTheHotbar) {
    // The expected values are the remainder mod 10 pushed into 0..9: 12 gives 2, -13 gives -3 + 10
    // = 7, and -2147483648 gives -8 + 10 = 2, so even the int extremes land on one of ten slots.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"7", 7}, {"10", 0}, {"12", 2}, {"-1", 9}, {"-10", 0}, {"-13", 7}, {"-2147483648", 2}, {"2147483647", 7},
    };
    for (const auto& [text, expected] : cases) {
        PutSlotFile("inventory.json", std::string(R"({"active": )") + text + "}");
        Inventory bag = FullBag();
        ASSERT_TRUE(SaveSystem::LoadInventory(bag, kSlot)) << text;
        EXPECT_EQ(bag.activeSlot, expected) << text;
    }
}

// With no file, LoadInventory returns false, logs nothing and leaves every slot as FullBag made
// it.
TEST_F(SavePlayerFilesTest, InventoryMissingOrBrokenLeavesTheBagAlone) {
    LogCapture log;
    Inventory bag = FullBag();
    EXPECT_FALSE(SaveSystem::LoadInventory(bag, kSlot));  // no file
    EXPECT_TRUE(SameBag(bag, FullBag()));
    EXPECT_TRUE(log.Lines().empty());

    // The first file's slots are valid, but a string "active" still refuses the whole file. The
    // rest are a count past 32 bits, "slots" given as an object, a non-object entry, a boolean
    // durability, an array at the top level, and a cut-off file.
    const char* broken[] = {
        R"({"slots": [{"id": 140, "count": 3}], "active": "2"})",  // applied nothing although slots read fine
        R"({"slots": [{"id": 140, "count": 4294967296}]})",
        R"({"slots": {"id": 140}})",
        R"({"slots": [{"id": 140, "count": 3}, 7]})",
        R"({"slots": [], "equipment": [{"dur": true}]})",
        R"([{"id": 140, "count": 3}])",
        R"({"slots": [{"id": 140, "co)",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Clearing the capture each pass makes the count below see only this file's error.
        log.Clear();
        PutSlotFile("inventory.json", text);
        EXPECT_FALSE(SaveSystem::LoadInventory(bag, kSlot));
        // The same bag is reused on every pass, so this also shows that no earlier refusal changed
        // it.
        EXPECT_TRUE(SameBag(bag, FullBag()));
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: corrupt " + SlotFile("inventory.json") +
                                                 " \u2014 inventory left unchanged"),
                  1);
    }
}

TEST_F(SavePlayerFilesTest, DropsComeBackWhereTheyLay) {
    DropSystem saved;
    saved.SpawnAt(-12.5f, 340.25f, 140, 3);
    // A large x, a tiny negative y and a count of 65535 test the extremes of what a drop record
    // stores.
    saved.SpawnAt(1.0e6f, -0.017999999225139618f, 7, 65535);
    saved.SpawnAt(5.0f, 6.0f, 141, 1);
    ASSERT_TRUE(SaveSystem::SaveDrops(saved, kSlot));

    DropSystem loaded;
    // A drop from the running game that the restore must remove, not keep beside the loaded ones.
    loaded.SpawnAt(99.0f, 99.0f, 150, 9);  // a drop of the game before: the restore removes it
    LogCapture log;
    ASSERT_TRUE(SaveSystem::LoadDrops(loaded, kSlot));
    // Drops are compared pairwise in pool order, so this relies on the loader placing drops in the
    // order they were saved.
    const std::vector<const DropRecord*> before = LiveDrops(saved);
    const std::vector<const DropRecord*> after = LiveDrops(loaded);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i]->x, before[i]->x);
        EXPECT_EQ(after[i]->y, before[i]->y);
        EXPECT_EQ(after[i]->item, before[i]->item);
        EXPECT_EQ(after[i]->count, before[i]->count);
        // Restored drops start at rest (vx 0) with a pickup delay of 0.2, whatever they had when
        // saved.
        EXPECT_EQ(after[i]->vx, 0.0f);
        EXPECT_FLOAT_EQ(after[i]->pickupDelay, 0.2f);
    }
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: restored 3 ground drops from slot 2."), 1);
}

TEST_F(SavePlayerFilesTest, DropElementsAsTheFileGivesThem) {
    struct Case {
        const char* text;
        bool read;
        int live;             // drops placed
        int count;            // units of the first placed drop
        const char* logLine;  // "" for none
    };
    // Entries with id 0 or a count of 0 or less are counted in the log but not placed. 396 - 256 =
    // 140, and 70000 is capped at 65535. Refused files write no log line, and even they leave the
    // pool empty, since live is 0 in every false row.
    const Case cases[] = {
        {R"([{"id": 0, "n": 5}, {"id": 140, "n": 2, "x": 3, "y": 4}])", true, 1, 2,
         "SaveSystem: restored 2 ground drops from slot 2."},               // counted, placed or not
        {R"([{"id": 140, "n": 0}, {"id": 140, "n": -3}])", true, 0, 0, "SaveSystem: restored 2 ground drops"},
        {R"([{"id": 396, "n": 70000}])", true, 1, 65535, "restored 1 ground drops"},  // id 140 by its low bits
        {"[]", true, 0, 0, ""},
        {"{}", false, 0, 0, ""},                                             // not an array
        {R"([{"id": 140, "n": "5"}])", false, 0, 0, ""},
        {R"([{"id": 140, "n": 5}, [1]])", false, 0, 0, ""},
        {R"([{"id": 140, "n": 5, "x": 1e39}])", false, 0, 0, ""},           // beyond a float
        {R"([{"id": 140, "n": 5)", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSlotFile("drops.json", c.text);
        DropSystem drops;
        drops.SpawnAt(1.0f, 1.0f, 150, 1);
        LogCapture log;
        EXPECT_EQ(SaveSystem::LoadDrops(drops, kSlot), c.read);
        const std::vector<const DropRecord*> live = LiveDrops(drops);
        ASSERT_EQ(static_cast<int>(live.size()), c.live);
        if (c.live > 0) {
            EXPECT_EQ(live[0]->item, 140);
            EXPECT_EQ(live[0]->count, c.count);
        }
        // Some expected lines are only part of a full line (for example "restored 1 ground
        // drops"), so these checks pass only if Count matches text contained in a line. An empty
        // logLine means no line at all.
        if (*c.logLine) EXPECT_EQ(log.Count(LogLevel::INFO, c.logLine), 1);
        else EXPECT_TRUE(log.Lines().empty());
    }

    DropSystem drops;
    drops.SpawnAt(1.0f, 1.0f, 150, 1);
    // Slot 1 has no drops file: the load returns false, yet the drop spawned before is gone.
    EXPECT_FALSE(SaveSystem::LoadDrops(drops, 1));  // no file: no drops either
    EXPECT_TRUE(LiveDrops(drops).empty());
}

TEST_F(SavePlayerFilesTest, SatchelComesBackAsSaved) {
    // A count of -1 and an item of 255 are kept as they are by the satchel round trip.
    const std::vector<SatchelItem> saved = {{140, 12}, {7, 999}, {255, -1}};
    ASSERT_TRUE(SaveSystem::SaveSatchel(saved, -40.5f, 812.125f, true, kSlot));

    std::vector<SatchelItem> items = {{1, 1}};
    float x = 3.0f, y = 3.0f;
    bool active = false;
    ASSERT_TRUE(SaveSystem::LoadSatchel(items, x, y, active, kSlot));
    ASSERT_EQ(items.size(), saved.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].item, saved[i].item);
        EXPECT_EQ(items[i].count, saved[i].count);
    }
    EXPECT_EQ(x, -40.5f);
    EXPECT_EQ(y, 812.125f);
    EXPECT_TRUE(active);

    // What a complete save writes after the restore has turned the satchel into drops.
    ASSERT_TRUE(SaveSystem::SaveSatchel({}, x, y, false, kSlot));
    EXPECT_EQ(GetSlotFile("satchel.json"), "{\n  \"active\": false,\n  \"items\": [],\n  \"x\": -40.5,\n  \"y\": 812.125\n}");
}

TEST_F(SavePlayerFilesTest, SatchelMissingOrBrokenIsEmptyAndWaitsForNothing) {
    // The nullptr row must come first, because each later row leaves its file behind for the rows
    // after it.
    const char* cases[] = {
        nullptr,                                          // no file
        R"({"active": 1, "x": 5, "items": []})",          // a flag given as a number
        R"({"active": true, "items": [{"id": 140, "count": 2}, {"id": "x"}]})",
        R"({"active": true, "items": {"id": 140}})",
        R"({"active": true, "items": [{"id": 140, "count": 9999999999}]})",
        R"(["active"])",
        R"({"active": true, "x": 5,)",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text ? text : "missing");
        if (text) PutSlotFile("satchel.json", text);
        std::vector<SatchelItem> items = {{140, 2}};
        float x = 7.0f, y = 8.0f;
        bool active = true;
        LogCapture log;
        // Missing or refused, the load returns false and resets every output (no items, position
        // 0,0, inactive) without logging.
        EXPECT_FALSE(SaveSystem::LoadSatchel(items, x, y, active, kSlot));
        EXPECT_TRUE(items.empty());
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        EXPECT_FALSE(active);
        EXPECT_TRUE(log.Lines().empty());
    }

    // Id 300 keeps its low bits (44), an empty entry becomes item 0 with count 0, and a missing x
    // reads as 0.
    PutSlotFile("satchel.json", R"({"active": true, "items": [{"id": 300, "count": 2}, {}]})");
    std::vector<SatchelItem> items;
    float x = 7.0f, y = 8.0f;
    bool active = false;
    ASSERT_TRUE(SaveSystem::LoadSatchel(items, x, y, active, kSlot));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].item, 44);
    EXPECT_EQ(items[0].count, 2);
    EXPECT_EQ(items[1].item, 0);
    EXPECT_EQ(items[1].count, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(active);
}
