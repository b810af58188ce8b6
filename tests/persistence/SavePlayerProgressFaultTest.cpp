// The player and progress slot files when things go wrong: a corpus of broken files that each
// reader must reject without applying any of it, and writers whose atomic write fails at every
// step, which must report it and leave the old file whole.
#include "core/platform/Platform.h"
#include "creatures/AnimalSystem.h"
#include "creatures/Eagle.h"
#include "gameplay/DropSystem.h"
#include "gameplay/ExpeditionSystem.h"
#include "gameplay/Inventory.h"
#include "persistence/SaveSystem.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// One subfolder per slot file name holds that file's broken samples.
const std::filesystem::path kCorpus = std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/persistence/corpus/slots";

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// What one reader run did: whether it read the file, and whether the part is as a rejected file
// must leave it (untouched, or reset where the reader always resets).
struct Outcome {
    // Whether the load call returned true.
    bool read;
    // True when the object is left as a refused file must leave it: untouched for some readers,
    // reset for others.
    bool leftAsRejected;
    // Failure text shown when leftAsRejected is false.
    const char* what;  // how it was not left so
};

// One reader, run on a part prepared unlike anything the corpus holds.
struct Reader {
    // Readers with this flag must log exactly one "corrupt" ERROR per refused file; the others
    // must log no ERROR at all.
    bool logsCorrupt;  // the reader has a "corrupt" ERROR line of its own
    std::function<Outcome(int slot)> run;
};

// Turns an Outcome into a gtest assertion whose message says whether the file was accepted or what
// was left changed.
AssertionResult Rejected(const Outcome& outcome) {
    if (outcome.read) return AssertionFailure() << "the reader accepted the file";
    if (!outcome.leftAsRejected) return AssertionFailure() << outcome.what;
    return AssertionSuccess();
}

// Every slot and piece of equipment is filled with the same marked values, so any change a refused
// load makes is caught by SameBag.
Inventory MarkedBag() {
    Inventory bag;
    for (std::size_t i = 0; i < bag.slots.size(); ++i) bag.slots[i] = {9, 77, 1.5f};
    for (InventorySlot& worn : bag.equipment) worn = {8, 1, 2.5f};
    bag.activeSlot = 6;
    return bag;
}

bool SameBag(const Inventory& a, const Inventory& b) {
    const auto same = [](const InventorySlot& x, const InventorySlot& y) {
        return x.item == y.item && x.count == y.count && x.durability == y.durability;
    };
    return std::equal(a.slots.begin(), a.slots.end(), b.slots.begin(), same) &&
           std::equal(a.equipment.begin(), a.equipment.end(), b.equipment.begin(), same) && a.activeSlot == b.activeSlot;
}

// Built once as a function-local static and keyed by file name, so loops run the readers in name
// order. Each run builds its own object in a state no corpus file holds, loads into it, and
// reports whether it was left as a refusal must leave it.
const std::map<std::string, Reader>& Readers() {
    static const std::map<std::string, Reader> readers = {
        {"inventory.json", {true, [](int slot) {
             Inventory bag = MarkedBag();
             const bool read = SaveSystem::LoadInventory(bag, slot);
             return Outcome{read, SameBag(bag, MarkedBag()), "the bag changed"};
         }}},
        {"drops.json", {false, [](int slot) {
             DropSystem drops;
             // A refused drops file must empty the pool, so this pre-spawned drop must be gone.
             drops.SpawnAt(1.0f, 2.0f, 150, 4);
             const bool read = SaveSystem::LoadDrops(drops, slot);
             const bool none = std::none_of(drops.Drops().begin(), drops.Drops().end(),
                                            [](const DropRecord& drop) { return drop.active; });
             return Outcome{read, none, "drops are left in the pool"};
         }}},
        {"satchel.json", {false, [](int slot) {
             std::vector<SatchelItem> items = {{150, 4}};
             float x = 9.0f, y = 9.0f;
             bool active = true;
             const bool read = SaveSystem::LoadSatchel(items, x, y, active, slot);
             return Outcome{read, items.empty() && x == 0.0f && y == 0.0f && !active, "the satchel is not empty and inactive"};
         }}},
        {"animals.json", {true, [](int slot) {
             AnimalSystem animals;
             // A tamed horse at x = 1 with paddock x 11 and no paddock set; a refused file must
             // leave all of it as it is.
             animals.Spawn(1.0f, 2.0f, AnimalVariant::Horse);
             animals.Entities().back().tamed = true;
             animals.m_PaddockX = 11.0f;
             const bool read = SaveSystem::LoadAnimals(animals, slot);
             const bool untouched = animals.Entities().size() == 1 && animals.Entities()[0].alive &&
                                    animals.Entities()[0].x == 1.0f && !animals.m_PaddockSet && animals.m_PaddockX == 11.0f;
             return Outcome{read, untouched, "the animals changed"};
         }}},
        {"eagle.json", {true, [](int slot) {
             Eagle eagle;
             eagle.m_Owned = true;
             eagle.m_State = EagleState::Perched;
             eagle.m_CallCooldown = 30.0f;
             const bool read = SaveSystem::LoadEagle(eagle, slot);
             const EagleSnareInfo snare = eagle.GetSnareInfo();
             // A refused eagle file resets the eagle: not owned, Away, no cooldown, and no snare
             // at 0,0.
             const bool reset = !eagle.m_Owned && eagle.m_State == EagleState::Away && eagle.m_CallCooldown == 0.0f &&
                                !snare.placed && snare.x == 0.0f && snare.y == 0.0f;
             return Outcome{read, reset, "the eagle is not just reset"};
         }}},
        {"expeditions.json", {true, [](int slot) {
             ExpeditionSystem expeditions;
             for (int i = 0; i < ExpeditionSystem::kCount; ++i) expeditions.SetEntry(i, 50.0f, true);
             expeditions.m_CabinPlaced = true;
             const bool read = SaveSystem::LoadExpeditions(expeditions, slot);
             // A refused file zeroes every entry the loop set to 50 and completed, and clears the
             // cabin flag.
             const bool reset = expeditions.m_Progress == std::array<float, 7>{} &&
                                expeditions.m_Completed == std::array<bool, 7>{} && !expeditions.m_CabinPlaced;
             return Outcome{read, reset, "the expeditions are not just reset"};
         }}},
        {"amulets.json", {false, [](int slot) {
             // All flags start false, so here a refusal that leaves the flags alone and one that
             // clears them look the same.
             bool flags[7] = {false, false, false, false, false, false, false};
             const bool read = SaveSystem::LoadAmulets(flags, slot);
             return Outcome{read, std::none_of(flags, flags + 7, [](bool flag) { return flag; }), "a flag changed"};
         }}},
    };
    return readers;
}

} // namespace

using SavePlayerProgressFaultTest = SlotFileFixture;

TEST_F(SavePlayerProgressFaultTest, BrokenFilesAreRejectedWithNothingApplied) {
    int files = 0;
    for (const auto& [name, reader] : Readers()) {
        std::error_code error;
        const std::filesystem::path folder = kCorpus / name;
        // A missing corpus folder fails the test instead of iterating nothing.
        ASSERT_TRUE(std::filesystem::is_directory(folder, error)) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            SCOPED_TRACE(name + "/" + entry.path().filename().string());
            PutSlotFile(name, ReadBinaryFile(entry.path()));
            LogCapture log;
            EXPECT_TRUE(Rejected(reader.run(kSlot)));
            // Counting both the "corrupt" lines and all ERROR lines shows that the one error is
            // the corrupt report and nothing else.
            EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: corrupt"), reader.logsCorrupt ? 1 : 0);
            EXPECT_EQ(log.Count(LogLevel::ERROR), reader.logsCorrupt ? 1 : 0);
            ++files;
        }
    }
    // At least 40 files over all seven folders, so an emptied corpus cannot pass.
    EXPECT_GE(files, 40);
}

// Damaged copies of real files: whatever a reader makes of them, it never crashes, and what it
// rejects leaves nothing of itself behind.
TEST_F(SavePlayerProgressFaultTest, DamagedFilesNeverHalfApply) {
    // Each of the seven files is saved from state that differs from the readers' starting setups,
    // so the saved files are realistic and non-default.
    Inventory bag = MarkedBag();
    bag.slots[4] = {140, 999, 12.5f};
    DropSystem drops;
    drops.SpawnAt(-4.5f, 80.25f, 140, 12);
    drops.SpawnAt(7.0f, 8.0f, 3, 300);
    AnimalSystem animals;
    animals.Spawn(-9.5f, 4.0f, AnimalVariant::Horse);
    animals.Entities().back().tamed = true;
    animals.m_PaddockSet = true;
    Eagle eagle;
    eagle.m_Owned = true;
    eagle.m_CallCooldown = 3.5f;
    eagle.SetSnare(12.0f, -2.0f, true);
    ExpeditionSystem expeditions;
    expeditions.SetEntry(2, 40.0f, true);
    expeditions.m_CabinPlaced = true;
    const bool amulets[7] = {true, false, true, true, false, false, true};
    ASSERT_TRUE(SaveSystem::SaveInventory(bag, kSlot));
    ASSERT_TRUE(SaveSystem::SaveDrops(drops, kSlot));
    ASSERT_TRUE(SaveSystem::SaveSatchel({{140, 5}, {141, 6}}, 3.0f, 4.0f, true, kSlot));
    ASSERT_TRUE(SaveSystem::SaveAnimals(animals, kSlot));
    ASSERT_TRUE(SaveSystem::SaveEagle(eagle, kSlot));
    ASSERT_TRUE(SaveSystem::SaveExpeditions(expeditions, kSlot));
    ASSERT_TRUE(SaveSystem::SaveAmulets(amulets, kSlot));
    std::vector<std::pair<std::string, std::string>> originals;
    // One original per reader, in the map's name order; the rounds below take them in turn.
    for (const auto& [name, reader] : Readers()) originals.emplace_back(name, GetSlotFile(name));

    std::mt19937 random(20261213u);
    int rejected = 0;
    for (int round = 0; round < 10000; ++round) {
        const auto& [name, original] = originals[static_cast<std::size_t>(round) % originals.size()];
        std::string bytes = original;
        // One round in four, on average, truncates the file; the others overwrite one to three
        // bytes with random values.
        if (random() % 4 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            for (std::uint32_t flips = 1 + random() % 3; flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        PutSlotFile(name, bytes);
        const Outcome outcome = Readers().at(name).run(kSlot);
        // Damaged files that still load are not checked; only refusals must leave their object as
        // a refusal does.
        if (outcome.read) continue;
        ++rejected;
        ASSERT_TRUE(outcome.leftAsRejected) << name << " round " << round << ": " << outcome.what << "\n" << bytes;
    }
    // More than half of the 10000 rounds must be refusals, so the damage is strong enough to
    // exercise the reject path.
    EXPECT_GT(rejected, 5000);
}

TEST_F(SavePlayerProgressFaultTest, MissingFilesAreQuietAndApplyNothing) {
    LogCapture log;
    for (const auto& [name, reader] : Readers()) {
        // The eagle is skipped because a missing file leaves it as it was, while a refused one
        // resets it, which is what its reader checks.
        if (name == "eagle.json") continue;
        EXPECT_TRUE(Rejected(reader.run(kSlot))) << name;
    }
    // Unlike a broken file, a missing one does not even reset the eagle.
    Eagle eagle;
    eagle.m_Owned = true;
    eagle.m_State = EagleState::Perched;
    EXPECT_FALSE(SaveSystem::LoadEagle(eagle, kSlot));
    EXPECT_TRUE(eagle.m_Owned);
    EXPECT_EQ(eagle.m_State, EagleState::Perched);
    // No reader logs anything for a missing file.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SavePlayerProgressFaultTest, FailedWritesReportAndKeepTheOldFile) {
    const Inventory inventory;
    const DropSystem drops;
    const AnimalSystem animals;
    const Eagle eagle;
    const ExpeditionSystem expeditions;
    const bool amulets[7] = {true, true, true, true, true, true, true};
    const std::vector<std::pair<std::string, std::function<bool()>>> writers = {
        {"inventory.json", [&] { return SaveSystem::SaveInventory(inventory, kSlot); }},
        {"animals.json", [&] { return SaveSystem::SaveAnimals(animals, kSlot); }},
        {"eagle.json", [&] { return SaveSystem::SaveEagle(eagle, kSlot); }},
        {"expeditions.json", [&] { return SaveSystem::SaveExpeditions(expeditions, kSlot); }},
        {"satchel.json", [&] { return SaveSystem::SaveSatchel({{140, 2}}, 1.0f, 2.0f, false, kSlot); }},
        {"drops.json", [&] { return SaveSystem::SaveDrops(drops, kSlot); }},
        {"amulets.json", [&] { return SaveSystem::SaveAmulets(amulets, kSlot); }},
    };
    // One failed atomic-write step per pass, from opening the temporary file to the final rename.
    const Platform::AtomicWriteStep steps[] = {Platform::AtomicWriteStep::Open, Platform::AtomicWriteStep::Write,
                                               Platform::AtomicWriteStep::Sync, Platform::AtomicWriteStep::Rename};
    for (const auto& [name, write] : writers) {
        for (const Platform::AtomicWriteStep step : steps) {
            SCOPED_TRACE(name + " failing at step " + std::to_string(static_cast<int>(step)));
            // Puts known old content in place first, so any change made by a failed write would
            // show.
            PutSlotFile(name, "the old file");
            Platform::FailAtomicWriteStepForTesting(step);
            LogCapture log;
            EXPECT_FALSE(write());
            Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::None);
            EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: cannot write " + SlotFile(name)), 1);
            EXPECT_EQ(log.Count(LogLevel::INFO), 0);  // no "saved" line for a file that was not
            EXPECT_EQ(GetSlotFile(name), "the old file");
            // A failed write must not leave its temporary file behind.
            EXPECT_FALSE(SlotFileExists(name + ".tmp"));
        }
        // Once the hook is off, the same writer succeeds and replaces the old content, which shows
        // the failures came from the hook alone.
        EXPECT_TRUE(write()) << name;
        EXPECT_NE(GetSlotFile(name), "the old file");
    }

    // A slot folder that cannot be made (a file stands in its place) is a write that failed too.
    std::error_code error;
    // Removes the slot folder and puts an ordinary file at its path, so the folder cannot be made
    // and every writer must fail and log "cannot write".
    std::filesystem::remove_all(std::filesystem::u8path(SaveSystem::GetSlotDirectory(kSlot)), error);
    WriteTextFile(std::filesystem::u8path(SaveSystem::GetSlotDirectory(kSlot)), "not a folder");
    for (const auto& [name, write] : writers) {
        LogCapture log;
        EXPECT_FALSE(write()) << name;
        EXPECT_EQ(log.Count(LogLevel::ERROR, "SaveSystem: cannot write " + SlotFile(name)), 1) << name;
    }
}
