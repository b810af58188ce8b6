// Companions and progress in a slot: tamed animals, the eagle, the expeditions and the amulets,
// written and read back, and the rules each reader applies to what its file holds.
#include "creatures/AnimalSystem.h"
#include "creatures/Eagle.h"
#include "gameplay/ExpeditionSystem.h"
#include "persistence/SaveSystem.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Copies, in the system's own entity order, each animal that is both alive and tamed, so tests can
// index the result by the order the loader added them; wild animals and dead tamed records are
// left out.
std::vector<Animal> LiveTamed(const AnimalSystem& animals) {
    std::vector<Animal> tamed;
    for (const Animal& animal : animals.Entities())
        if (animal.alive && animal.tamed) tamed.push_back(animal);
    return tamed;
}

// A tamed horse of the running game, and a wild deer beside it.
void AddTamedHorseAndWildDeer(AnimalSystem& animals) {
    animals.Spawn(1.0f, 2.0f, AnimalVariant::Horse);
    // Spawn adds its animal last, so back() is the horse just spawned; marking it here, before the
    // deer is spawned, is what leaves the deer wild.
    animals.Entities().back().tamed = true;
    animals.Spawn(3.0f, 4.0f, AnimalVariant::Deer);
}

} // namespace

using SaveProgressFilesTest = SlotFileFixture;

TEST_F(SaveProgressFilesTest, TamedAnimalsComeBackAsSaved) {
    AnimalSystem saved;
    // The coordinates, like 17.5, -3.5 and 900 below, are exact binary fractions, so the exact
    // float comparisons after the load hold.
    saved.Spawn(-120.5f, 64.25f, AnimalVariant::Horse);
    Animal& horse = saved.Entities().back();
    horse.tamed = true;
    horse.hp = 17.5f;
    horse.coat = HorseCoat::White;
    horse.command = HorseCommand::Home;
    saved.Spawn(5.0f, 5.0f, AnimalVariant::Cow);                 // wild: not saved
    saved.Spawn(6.0f, 6.0f, AnimalVariant::Sheep);
    saved.Entities().back().tamed = true;
    saved.Spawn(7.0f, 7.0f, AnimalVariant::Horse);                // tamed but dead: not saved
    saved.Entities().back().tamed = true;
    saved.Entities().back().alive = false;
    saved.m_PaddockX = -3.5f;
    saved.m_PaddockY = 900.0f;
    saved.m_PaddockSet = true;
    LogCapture log;
    ASSERT_TRUE(SaveSystem::SaveAnimals(saved, kSlot));
    // Four animals were spawned, but only the first horse and the sheep are both alive and tamed,
    // so the count in the line is 2.
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: saved 2 tamed animals to slot 2."), 1);

    AnimalSystem loaded;
    // The target already holds a tamed horse at index 0 and a wild deer at index 1, so the test
    // can see what loading does to animals that are there before it.
    AddTamedHorseAndWildDeer(loaded);
    ASSERT_TRUE(SaveSystem::LoadAnimals(loaded, kSlot));
    EXPECT_EQ(log.Count(LogLevel::INFO, "SaveSystem: loaded tamed animals from slot 2."), 1);
    // The loaded animals come after the two old records, so the result is the saved horse and then
    // the sheep, in the order they were saved.
    const std::vector<Animal> tamed = LiveTamed(loaded);
    ASSERT_EQ(tamed.size(), 2u);  // the game's own tamed horse gave way
    EXPECT_EQ(tamed[0].variant, AnimalVariant::Horse);
    EXPECT_EQ(tamed[0].x, -120.5f);
    EXPECT_EQ(tamed[0].y, 64.25f);
    EXPECT_EQ(tamed[0].hp, 17.5f);
    EXPECT_EQ(tamed[0].coat, HorseCoat::White);
    EXPECT_EQ(tamed[0].command, HorseCommand::Home);
    EXPECT_EQ(tamed[1].variant, AnimalVariant::Sheep);
    EXPECT_EQ(loaded.Entities()[0].alive, false);  // its record stays, dead
    EXPECT_EQ(loaded.Entities()[1].alive, true);   // wild animals are not touched
    EXPECT_EQ(loaded.m_PaddockX, -3.5f);
    EXPECT_EQ(loaded.m_PaddockY, 900.0f);
    EXPECT_TRUE(loaded.m_PaddockSet);
}

TEST_F(SaveProgressFilesTest, AnimalEntriesAsTheFileGivesThem) {
    struct Case {
        const char* text;
        AnimalVariant variant;
        float hp;           // < 0: the kind's full health
        HorseCoat coat;
        HorseCommand command;
    };
    // Missing fields take defaults: with no "type" the entry loads as a horse, and with no "hp" it
    // gets the kind's full health. In the third case only the low 8 bits of each number are used:
    // 262 keeps 6, which loads as a horse; 258 keeps 2, which gives the Black coat; 257 keeps 1,
    // which gives Stay.
    const Case cases[] = {
        {R"({"tamed": [{"x": 1, "y": 2, "hp": 3, "variant": 3, "command": 2}]})", AnimalVariant::Horse, 3.0f,
         HorseCoat::White, HorseCommand::Home},                                   // no "type": a horse
        {R"({"tamed": [{"type": 1, "variant": 0}]})", AnimalVariant::Cow, -1.0f, HorseCoat::Chestnut,
         HorseCommand::Follow},                                                   // no "hp": full health
        {R"({"tamed": [{"type": 262, "hp": 5, "variant": 258, "command": 257}]})", AnimalVariant::Horse, 5.0f,
         HorseCoat::Black, HorseCommand::Stay},                                   // low 8 bits of each
    };
    for (const Case& c : cases) {
        // The case's JSON text is added to any failure message, so a failing row can be told apart
        // from the others.
        SCOPED_TRACE(c.text);
        // The file is overwritten for each case, and a new AnimalSystem is made for each case, so
        // no animal is carried from one row into the next.
        PutSlotFile("animals.json", c.text);
        AnimalSystem animals;
        ASSERT_TRUE(SaveSystem::LoadAnimals(animals, kSlot));
        const std::vector<Animal> tamed = LiveTamed(animals);
        ASSERT_EQ(tamed.size(), 1u);
        EXPECT_EQ(tamed[0].variant, c.variant);
        // A negative hp in the table means the expected value is the kind's own full health,
        // AnimalSystem::Kind(variant).hp, rather than a literal.
        EXPECT_EQ(tamed[0].hp, c.hp < 0.0f ? AnimalSystem::Kind(c.variant).hp : c.hp);
        EXPECT_EQ(tamed[0].coat, c.coat);
        EXPECT_EQ(tamed[0].command, c.command);
    }
}

TEST_F(SaveProgressFilesTest, AnimalOfUnknownTypeIsSkippedWithAWarning) {
    // Of the three entries, type 7 and type -1 are unknown, and only the third, type 4, should
    // load.
    PutSlotFile("animals.json", R"({"tamed": [{"type": 7, "x": 1}, {"type": -1}, {"type": 4, "x": 9, "hp": 2}]})");
    AnimalSystem animals;
    AddTamedHorseAndWildDeer(animals);
    LogCapture log;
    ASSERT_TRUE(SaveSystem::LoadAnimals(animals, kSlot));
    EXPECT_EQ(log.Count(LogLevel::WARN, "SaveSystem: skipped a tamed animal of unknown type 7 in slot 2"), 1);
    // The -1 is reported as 255, the value of its low 8 bits, the same narrowing as in the table
    // test above.
    EXPECT_EQ(log.Count(LogLevel::WARN, "unknown type 255"), 1);
    const std::vector<Animal> tamed = LiveTamed(animals);
    ASSERT_EQ(tamed.size(), 1u);  // and no other animal was given the skipped one's fields
    EXPECT_EQ(tamed[0].variant, AnimalVariant::Jaguar);
    EXPECT_EQ(tamed[0].x, 9.0f);
    EXPECT_EQ(tamed[0].hp, 2.0f);
    // There are three records: the old horse, now not alive and tamed, the wild deer, and the one
    // jaguar; the two skipped entries add none.
    EXPECT_EQ(animals.Entities().size(), 3u);
}

TEST_F(SaveProgressFilesTest, PaddockOnlyWhereTheFileSetsOne) {
    struct Case {
        const char* text;
        bool set;
        float x, y;
    };
    // The paddock is set only when "homeX" is present. "homeY" alone changes nothing, and "homeX"
    // without "homeY" puts y at 0 rather than keeping the earlier 12.
    const Case cases[] = {
        {R"({"tamed": []})", false, 11.0f, 12.0f},               // left as it was
        {R"({"homeX": 40.5})", true, 40.5f, 0.0f},                // no "homeY": y 0
        {R"({"homeX": -1, "homeY": 2.25})", true, -1.0f, 2.25f},
        {R"({"homeY": 2.25})", false, 11.0f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSlotFile("animals.json", c.text);
        AnimalSystem animals;
        // The flag stays at its default; the cases that leave the paddock alone expect these
        // values and an unset flag afterwards.
        animals.m_PaddockX = 11.0f;
        animals.m_PaddockY = 12.0f;
        ASSERT_TRUE(SaveSystem::LoadAnimals(animals, kSlot));
        EXPECT_EQ(animals.m_PaddockSet, c.set);
        EXPECT_EQ(animals.m_PaddockX, c.x);
        EXPECT_EQ(animals.m_PaddockY, c.y);
    }
}

TEST_F(SaveProgressFilesTest, EagleComesBackAwayWithItsSnare) {
    Eagle saved;
    saved.Reset();
    saved.m_Owned = true;
    saved.m_CallCooldown = 12.75f;
    saved.SetSnare(-33.5f, 410.0f, true);
    // The state is Ridden when saved, yet the eagle comes back Away, so the state is not taken
    // from the saved one.
    saved.m_State = EagleState::Ridden;
    ASSERT_TRUE(SaveSystem::SaveEagle(saved, kSlot));

    Eagle loaded;
    // These three are set to values the load must replace: the test expects Away, stamina 100 and
    // no pending catch afterwards.
    loaded.m_State = EagleState::Perched;
    loaded.m_Stamina = 3.0f;
    loaded.m_CaughtPending = true;
    ASSERT_TRUE(SaveSystem::LoadEagle(loaded, kSlot));
    EXPECT_TRUE(loaded.m_Owned);
    EXPECT_EQ(loaded.m_CallCooldown, 12.75f);
    EXPECT_TRUE(loaded.GetSnareInfo().placed);
    EXPECT_EQ(loaded.GetSnareInfo().x, -33.5f);
    EXPECT_EQ(loaded.GetSnareInfo().y, 410.0f);
    EXPECT_EQ(loaded.m_State, EagleState::Away);
    EXPECT_EQ(loaded.m_Stamina, 100.0f);
    EXPECT_FALSE(loaded.m_CaughtPending);
}

TEST_F(SaveProgressFilesTest, ExpeditionsComeBackAsSavedAndUnannounced) {
    ExpeditionSystem saved;
    // Entry i gets progress 1.5 i + 0.25 (0.25, 1.75, 3.25, ...) in exact quarter steps, so whole
    // arrays can be compared exactly; odd indexes are marked completed.
    for (int i = 0; i < ExpeditionSystem::kCount; ++i) saved.SetEntry(i, 1.5f * static_cast<float>(i) + 0.25f, i % 2 == 1);
    saved.m_CabinX = -700.5f;
    saved.m_CabinY = 31.0f;
    saved.m_CabinPlaced = true;
    ASSERT_TRUE(SaveSystem::SaveExpeditions(saved, kSlot));

    ExpeditionSystem loaded;
    // A completion is queued before the load; the load must empty the queue, so that restored
    // progress is not announced again.
    loaded.m_CompletedQueue = {4};
    ASSERT_TRUE(SaveSystem::LoadExpeditions(loaded, kSlot));
    EXPECT_EQ(loaded.m_Progress, saved.m_Progress);
    EXPECT_EQ(loaded.m_Completed, saved.m_Completed);
    EXPECT_TRUE(loaded.m_CabinPlaced);
    EXPECT_EQ(loaded.m_CabinX, -700.5f);
    EXPECT_EQ(loaded.m_CabinY, 31.0f);
    EXPECT_TRUE(loaded.m_CompletedQueue.empty());

    saved.m_CabinPlaced = false;  // an unplaced cabin is not written, and none comes back
    ASSERT_TRUE(SaveSystem::SaveExpeditions(saved, kSlot));
    // The file text holds no "cabin" at all, so neither the cabinX nor the cabinY key was written.
    EXPECT_EQ(GetSlotFile("expeditions.json").find("cabin"), std::string::npos);
    // The target still has the cabin placed from the first load, so this shows that the load
    // clears it.
    ASSERT_TRUE(SaveSystem::LoadExpeditions(loaded, kSlot));
    EXPECT_FALSE(loaded.m_CabinPlaced);
}

TEST_F(SaveProgressFilesTest, ExpeditionEntriesAsTheFileGivesThem) {
    PutSlotFile("expeditions.json", R"({"progress": [2.5, 12, true], "completed": [false, true], "cabinX": 8})");
    ExpeditionSystem expeditions;
    for (int i = 0; i < ExpeditionSystem::kCount; ++i) expeditions.SetEntry(i, 99.0f, true);
    ASSERT_TRUE(SaveSystem::LoadExpeditions(expeditions, kSlot));
    // Three progress values are given: 2.5, 12, and true, read as 1. Two completion flags are
    // given. Every entry was 99 or true before the load, so the zeros and falses in the tail show
    // that entries the file leaves out are reset. "cabinX" alone places the cabin with y 0.
    const std::array<float, 7> progress = {2.5f, 12.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::array<bool, 7> completed = {false, true, false, false, false, false, false};
    EXPECT_EQ(expeditions.m_Progress, progress);
    EXPECT_EQ(expeditions.m_Completed, completed);
    EXPECT_TRUE(expeditions.m_CabinPlaced);
    EXPECT_EQ(expeditions.m_CabinX, 8.0f);
    EXPECT_EQ(expeditions.m_CabinY, 0.0f);

    std::remove(SlotFile("expeditions.json").c_str());  // no file: reset all the same
    for (int i = 0; i < ExpeditionSystem::kCount; ++i) expeditions.SetEntry(i, 99.0f, true);
    LogCapture log;
    // The load reports false with no file, yet it still resets every entry and the cabin, as the
    // checks below show.
    EXPECT_FALSE(SaveSystem::LoadExpeditions(expeditions, kSlot));
    EXPECT_EQ(expeditions.m_Progress, (std::array<float, 7>{}));
    EXPECT_EQ(expeditions.m_Completed, (std::array<bool, 7>{}));
    EXPECT_FALSE(expeditions.m_CabinPlaced);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveProgressFilesTest, AmuletsFileIsOneLineOfSevenFlags) {
    const bool claimed[7] = {true, false, true, false, false, false, true};
    ASSERT_TRUE(SaveSystem::SaveAmulets(claimed, kSlot));
    // The writer puts out a compact array, with no spaces and no trailing newline.
    EXPECT_EQ(GetSlotFile("amulets.json"), "[true,false,true,false,false,false,true]");

    // Each starting flag is the opposite of the saved one, so all seven must be overwritten for
    // the loop to pass.
    bool loaded[7] = {false, true, false, true, true, true, false};
    ASSERT_TRUE(SaveSystem::LoadAmulets(loaded, kSlot));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(loaded[i], claimed[i]) << i;
}

TEST_F(SaveProgressFilesTest, AmuletsFileSetsOnlyTheFlagsItLists) {
    struct Case {
        const char* text;
        bool read;
        std::array<bool, 7> expected;
    };
    const std::array<bool, 7> before = {false, false, true, false, true, false, true};
    // A valid array sets only as many flags as it lists. Entries past the seventh, here true and
    // 9, are ignored, so the expected value is all false. A file that is not an array, holds a
    // non-bool entry or is cut off is refused whole: "[true,1]" does not even set flag 0, which
    // stays false as before.
    const Case cases[] = {
        {"[true,true]", true, {true, true, true, false, true, false, true}},
        {"[]", true, before},
        {"[false,false,false,false,false,false,false,true,9]", true, {}},  // past the seventh ignored
        {R"({"0": true})", false, before},
        {"[true,1]", false, before},
        {"[true,", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSlotFile("amulets.json", c.text);
        bool flags[7];
        // Each case starts from the same flags, so one case's changes don't leak into the next.
        std::copy(before.begin(), before.end(), flags);
        LogCapture log;
        EXPECT_EQ(SaveSystem::LoadAmulets(flags, kSlot), c.read);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(flags[i], c.expected[static_cast<std::size_t>(i)]) << i;
        // None of these files, not even the refused ones, gives a log line of any level.
        EXPECT_TRUE(log.Lines().empty());
    }
}
