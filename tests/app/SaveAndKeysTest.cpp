// Saving to a slot, picking a slot to load and the frame's global keys, on an Application without
// a window. The slots live in the test's own folder; the key presses go through the input state
// as SDL events, as in the game.
#include "app/Application.h"
#include "tests/app/ApplicationTestAccess.h"
#include "tests/persistence/SlotFileFixture.h"
#include "tests/support/LogCapture.h"
#include "world/MaterialDatabase.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL_events.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Access = ApplicationTestAccess;

// Material ids written as raw cell values; the floor, the vessel hull and the restored cells
// checked after loading all use kStone.
constexpr std::uint8_t kStone = 8;
// Sand goes next to and inside the boarded hull and is then counted on the vessel, which shows
// that saving merged none of it.
constexpr std::uint8_t kSand = 3;  // any second solid material will do

// Builds a small world inside an Application that has no window. Tests and table cases drive it
// through key events and the ApplicationTestAccess helpers, then read back state, popups, sounds
// and log lines.
class SaveAndKeysTest : public SlotFileFixture {
public:  // the table of key cases reaches the game through the fixture
    // Restart calls this again for a new Application, so everything set here belongs to one game,
    // and the test's own changes come on top of it.
    void SetUp() override {
        ASSERT_TRUE(MaterialDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/materials.json"));
        // Played sound names are collected in m_Sounds, where the J case counts "click"; the
        // capture lambda returns an empty UiCapture on every call.
        Access::Observe(App(), nullptr, &m_Sounds, [] { return UiCapture{}; });
        for (int cx = -1; cx <= 1; ++cx) {
            // Nine chunks, at chunk coordinates -1 to 1 on both axes, so the cells written below
            // have chunks to land in.
            for (int cy = -1; cy <= 1; ++cy) World().Chunks().GetOrCreateChunk(cx, cy);
        }
        // A stone row of 121 cells at y 100, spanning x -60 to 60.
        for (int x = -60; x <= 60; ++x) World().SetCell(x, 100, kStone);
        // At x 0.5 the player is half a cell from the horse spawned at x 1 and two and a half
        // cells from the one at x 3 in the horse cases.
        Player().Reset(0.5f, 92.0f);
        Access::Running(App()) = true;
        Access::Enter(App(), SceneState::InGame, EditorPlayState::Playing);
    }

    ::World& World() { return Access::WorldOf(App()); }
    ::Player& Player() { return Access::PlayerOf(App()); }

    // Sends one key through HandleEvent, as the event loop would. Only the type and scancode are
    // set; the rest stays zeroed.
    void Key(int scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.scancode = static_cast<SDL_Scancode>(scancode);
        Access::Input(App()).HandleEvent(event);
    }
    // One frame with the key pressed in it, then one with it released.
    void Press(int scancode, bool captured = false) {
        // Each frame opens with BeginFrame before its event. Both frames run GlobalKeys with the
        // same captured flag, so passing true keeps the keyboard taken for the press and the
        // release alike.
        Access::Input(App()).BeginFrame();
        Key(scancode, true);
        Access::GlobalKeys(App(), captured);
        Access::Input(App()).BeginFrame();
        Key(scancode, false);
        Access::GlobalKeys(App(), captured);
    }
    // Sends the window-close event. The two frames let the quit test's count of exactly one
    // autosave show that the autosave does not repeat while the request is still set.
    void Quit() {
        SDL_Event event{};
        event.type = SDL_EVENT_QUIT;
        Access::Input(App()).HandleEvent(event);
        Access::GlobalKeys(App(), false);
        Access::GlobalKeys(App(), false);  // the request stays set in the next frame too
    }
    // The text of every current floating text, in the system's order; the list is empty when no
    // popup was raised.
    std::vector<std::string> Popups() {
        std::vector<std::string> texts;
        for (const FloatingText& text : Access::FloatingTextsOf(App()).Texts()) texts.push_back(text.text);
        return texts;
    }
    // Matches whole strings only, so expected texts must include the game's exact spacing, as in
    // "<3  (1/3)".
    bool Shows(const std::string& text) {
        const std::vector<std::string> texts = Popups();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    Application& App() { return *m_App; }
    // A game of its own for the next case.
    void Restart() {
        // The new Application is built before the old one is destroyed by the reassignment; SetUp
        // then hooks the new one to m_Sounds.
        m_App = std::make_unique<Application>();
        m_Sounds.clear();
        // Emptying the sounds and the log lets counts such as "exactly one click" refer to the
        // current case alone.
        m_Log.Clear();
        SetUp();
    }

    std::unique_ptr<Application> m_App = std::make_unique<Application>();
    std::vector<std::string> m_Sounds;
    // Count matches part of a message: "Autosaved" counts the full quit autosave line.
    LogCapture m_Log;
};

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

TEST_F(SaveAndKeysTest, SavingWhilePilotingKeepsTheVesselAndTheGroundItTouches) {
    // A 5 x 3 hull with its console on top, boarded in the air.
    for (int x = 0; x <= 4; ++x) {
        // Fifteen stone cells, x 0 to 4 by y 90 to 92.
        for (int y = 90; y <= 92; ++y) World().SetCell(x, y, kStone);
    }
    World().SetCell(2, 89, CellVehicle::kConsole);
    ASSERT_TRUE(Access::BoardVesselAt(App(), 2, 89));
    CellVehicle* vessel = Access::BoardedVehicle(App());
    ASSERT_NE(vessel, nullptr);
    // The velocities are non-zero so the checks after saving can tell kept motion from a reset.
    vessel->m_Vx = 3.5f;
    vessel->m_Vy = -2.0f;
    // Now it touches the ground: a mound against its right side, and sand inside its hull.
    for (int y = 90; y <= 99; ++y) World().SetCell(5, y, kSand);
    World().SetCell(1, 91, kSand);
    // The snapshot is taken after the sand is placed, so ground merged in by the save would change
    // these counts.
    const int hullCells = vessel->CountMaterial(kStone);
    const float x = vessel->m_X;
    const float y = vessel->m_Y;
    // 46 columns (x -20 to 25) by 41 rows (y 70 to 110), 1886 cells, stored row by row in the
    // order the comparison walks them.
    std::vector<Cell> around;
    for (int cy = 70; cy <= 110; ++cy) {
        for (int cx = -20; cx <= 25; ++cx) around.push_back(World().GetCell(cx, cy));
    }

    // Every check below compares against the values captured before this call: saving must leave
    // the running game untouched.
    ASSERT_TRUE(Access::SaveToSlot(App(), kSlot));

    EXPECT_EQ(Access::BoardedVehicle(App()), vessel) << "the same vessel flies on";
    EXPECT_EQ(Access::VehicleCount(App()), 1u);
    EXPECT_TRUE(Player().inVehicle);
    EXPECT_EQ(vessel->CountMaterial(kStone), hullCells) << "no ground joined the vessel";
    EXPECT_EQ(vessel->CountMaterial(kSand), 0);
    EXPECT_FLOAT_EQ(vessel->m_X, x);
    EXPECT_FLOAT_EQ(vessel->m_Y, y);
    EXPECT_FLOAT_EQ(vessel->m_Vx, 3.5f);
    EXPECT_FLOAT_EQ(vessel->m_Vy, -2.0f);
    std::size_t i = 0;
    for (int cy = 70; cy <= 110; ++cy) {
        for (int cx = -20; cx <= 25; ++cx, ++i) {
            const Cell now = World().GetCell(cx, cy);
            // ASSERT stops at the first differing cell, so a single mismatch reports once.
            ASSERT_EQ(now.material, around[i].material) << "world cell (" << cx << ", " << cy << ")";
            ASSERT_EQ(now.health, around[i].health) << "world cell (" << cx << ", " << cy << ")";
        }
    }

    // The saved world holds the vessel as cells.
    ::World restored;
    // A fresh World loaded straight from the slot. The vessel has not moved since boarding, so its
    // console and hull corner show at their first coordinates.
    ASSERT_TRUE(SaveSystem::LoadWorld(restored, kSlot, {}));
    EXPECT_EQ(restored.GetCell(2, 89).material, CellVehicle::kConsole);
    EXPECT_EQ(restored.GetCell(0, 90).material, kStone);
}

TEST_F(SaveAndKeysTest, SaveSucceedsOnlyWhenEveryPartIsWritten) {
    // A full save first, so the slot's files exist before one of them is blocked.
    EXPECT_TRUE(Access::SaveToSlot(App(), kSlot));
    EXPECT_TRUE(SlotFileExists("world.json"));

    // The last writer cannot write its file: the world is saved, the save is not.
    std::error_code error;
    // The error_code overloads report failure in error instead of throwing.
    std::filesystem::remove(std::filesystem::u8path(SlotFile("amulets.json")), error);
    // A non-empty directory now sits at the amulets.json path, so writing that file fails.
    std::filesystem::create_directories(std::filesystem::u8path(SlotFile("amulets.json")) / "blocked", error);
    EXPECT_FALSE(Access::SaveToSlot(App(), kSlot));
    EXPECT_TRUE(SlotFileExists("world.json"));

    // Slot 1 has no blocked file, so the false result below comes from this injected rename
    // failure.
    Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::Rename);
    EXPECT_FALSE(Access::SaveToSlot(App(), 1));
}

TEST_F(SaveAndKeysTest, QuittingInGameAutosavesOnceAndElsewhereNothing) {
    Quit();
    EXPECT_FALSE(Access::Running(App()));
    EXPECT_EQ(m_Log.Count("Autosaved to autosave slot on quit."), 1);
    EXPECT_TRUE(SaveSystem::SlotExists(SaveSystem::kAutosaveSlot));

    // A second Application that is not hooked to m_Sounds and never enters the game.
    Application menu;
    Access::Running(menu) = true;
    Access::SetScene(menu, static_cast<int>(SceneState::MainMenu));
    // Deleting any autosave first lets the existence check below prove that this quit wrote none.
    SaveSystem::DeleteSlot(SaveSystem::kAutosaveSlot);
    SDL_Event event{};
    event.type = SDL_EVENT_QUIT;
    Access::Input(menu).HandleEvent(event);
    Access::GlobalKeys(menu, false);
    EXPECT_FALSE(Access::Running(menu));
    EXPECT_FALSE(SaveSystem::SlotExists(SaveSystem::kAutosaveSlot));
    // Still one in total, counting the in-game quit above.
    EXPECT_EQ(m_Log.Count("Autosaved"), 1);
}

TEST_F(SaveAndKeysTest, AFailedQuitAutosaveIsAnErrorAndTheGameStillQuits) {
    Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::Open);
    Quit();
    EXPECT_FALSE(Access::Running(App()));
    EXPECT_EQ(m_Log.Count("Autosaved"), 0);
    // One error across both Quit frames: a failed autosave is not retried in the second frame.
    EXPECT_EQ(m_Log.Count(LogLevel::ERROR, "Autosave on quit failed"), 1);
}

TEST_F(SaveAndKeysTest, QuickSaveLogsOnlyASuccessfulSave) {
    // The expected message shows that kSlot is slot 2.
    Access::CurrentSlot(App()) = kSlot;
    Press(SDL_SCANCODE_F5);
    EXPECT_EQ(m_Log.Count("World saved (F5) -> slot 2."), 1);
    // The second F5 fails when opening its file: the success count stays at one and one error is
    // logged.
    Platform::FailAtomicWriteStepForTesting(Platform::AtomicWriteStep::Open);
    Press(SDL_SCANCODE_F5);
    EXPECT_EQ(m_Log.Count("World saved (F5)"), 1);
    EXPECT_EQ(m_Log.Count(LogLevel::ERROR, "Failed to save world!"), 1);
}

// ---------------------------------------------------------------------------------------------
// Picking a slot to load
// ---------------------------------------------------------------------------------------------

TEST_F(SaveAndKeysTest, PickingASlotInstallsItsSeedAndClearsTheRunningWorld) {
    // Saved from a world of seed 777, then picked while a world of seed 42 runs.
    Access::GenSettings(App()).seed = 777;
    Access::WorldName(App()) = "Far Shore";
    Player().Reset(123.0f, -45.0f);
    // Slot 1 now holds seed 777, the name "Far Shore" and the player at (123, -45).
    ASSERT_TRUE(Access::SaveToSlot(App(), 1));
    Access::GenSettings(App()).seed = 42;
    Access::WorldName(App()) = "Other";
    Player().Reset(0.0f, 0.0f);
    // The running world gets a seed-42 generator and keeps SetUp's chunks, so the test can see
    // both replaced.
    World().SetGenerator(MakeCaveWorldGenerator(Access::GenSettings(App())));
    ASSERT_GT(World().Chunks().LoadedCount(), 0u);

    // Picking only stages the load. The generator, chunks, player and name are switched, and the
    // scene moves to Loading with the world not yet ready.
    ASSERT_TRUE(Access::PickSlot(App(), 1));
    // dynamic_cast gives null unless the installed generator really is a CaveWorldGenerator.
    const auto* cave = dynamic_cast<const CaveWorldGenerator*>(World().Chunks().CurrentGenerator());
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(cave->Settings().seed, 777u);
    EXPECT_EQ(Access::GenSettings(App()).seed, 777u);
    EXPECT_EQ(World().Chunks().LoadedCount(), 0u) << "no chunk of the running world survives";
    EXPECT_FLOAT_EQ(Player().x, 123.0f);
    EXPECT_FLOAT_EQ(Player().y, -45.0f);
    EXPECT_EQ(Access::CurrentSlot(App()), 1);
    EXPECT_EQ(Access::RestoreSlot(App()), 1);
    EXPECT_EQ(Access::WorldName(App()), "Far Shore");
    EXPECT_STREQ(Access::WorldNameBuffer(App()), "Far Shore");
    EXPECT_EQ(Access::State(App()), SceneState::Loading);
    EXPECT_FALSE(Access::WorldReady(App()));
}

TEST_F(SaveAndKeysTest, QuickLoadOfAnEmptyOrBrokenSlotChangesNothing) {
    Access::CurrentSlot(App()) = kSlot;
    // The chunk count before any load attempt; the successful pick above clears chunks.
    const std::size_t loaded = World().Chunks().LoadedCount();
    Press(SDL_SCANCODE_F9);
    // The slot is empty at first, so F9 warns once.
    EXPECT_EQ(m_Log.Count(LogLevel::WARN, "holds no saved world"), 1);
    PutSlotFile("world.json", "{ broken");
    Press(SDL_SCANCODE_F9);
    // Also called directly, so the false result itself is checked, not only the missing effects.
    EXPECT_FALSE(Access::PickSlot(App(), kSlot));
    EXPECT_EQ(Access::State(App()), SceneState::InGame);
    // It stays at -1, where successful picks set it to the slot.
    EXPECT_EQ(Access::RestoreSlot(App()), -1);
    EXPECT_EQ(World().Chunks().LoadedCount(), loaded);
}

TEST_F(SaveAndKeysTest, QuickLoadEntersTheLoadingState) {
    Access::CurrentSlot(App()) = kSlot;
    ASSERT_TRUE(Access::SaveToSlot(App(), kSlot));
    Press(SDL_SCANCODE_F9);
    EXPECT_EQ(Access::State(App()), SceneState::Loading);
    EXPECT_EQ(Access::RestoreSlot(App()), kSlot);
}

TEST_F(SaveAndKeysTest, LegacySatchelBecomesGroundDropsOnce) {
    // Two stacks, item 130 ×2 and item 131 ×5, at (40, 80); the last argument marks the satchel
    // active.
    Access::SetSatchel(App(), {{130, 2}, {131, 5}}, 40.0f, 80.0f, true);
    Access::MigrateLegacySatchel(App());
    // Calling twice must add nothing more: two drops and one log line prove it.
    Access::MigrateLegacySatchel(App());
    std::vector<int> items;
    for (const DropRecord& drop : Access::DropsOf(App()).Drops()) {
        if (!drop.active) continue;
        // Packs item and count into one int: 130 with 2 becomes 13002, and 131 with 5 becomes
        // 13105. Counts stay below 100 here, so no two pairs collide.
        items.push_back(drop.item * 100 + drop.count);
        EXPECT_NEAR(drop.x, 40.0f, 4.0f) << "where the satchel lay";
    }
    EXPECT_EQ(items, (std::vector<int>{13002, 13105}));
    EXPECT_FALSE(Access::SatchelActive(App()));
    EXPECT_EQ(m_Log.Count("Migrated legacy satchel into ground drops."), 1);
}

// ---------------------------------------------------------------------------------------------
// The global keys
// ---------------------------------------------------------------------------------------------

TEST_F(SaveAndKeysTest, GlobalKeysDoWhatTheTableSays) {
    // before may be null and then is skipped; check gets the fixture, which is why its helpers are
    // public.
    struct Case {
        const char* name;
        int key;
        std::function<void(Application&)> before;
        std::function<void(SaveAndKeysTest&)> check;
    };
    const std::vector<Case> cases = {
        {"F centres the camera on the player", SDL_SCANCODE_F, nullptr,
         [](SaveAndKeysTest& t) {
             EXPECT_FLOAT_EQ(Access::CameraOf(t.App()).m_X, t.Player().x);
             EXPECT_FLOAT_EQ(Access::CameraOf(t.App()).m_Zoom, 8.0f);
         }},
        {"F11 hides the game interface", SDL_SCANCODE_F11, nullptr,
         [](SaveAndKeysTest& t) { EXPECT_FALSE(Access::ShowGameUi(t.App())); }},
        {"J opens the journal with a click", SDL_SCANCODE_J, nullptr,
         [](SaveAndKeysTest& t) {
             EXPECT_TRUE(Access::JournalOpen(t.App()));
             EXPECT_EQ(std::count(t.m_Sounds.begin(), t.m_Sounds.end(), "click"), 1);
         }},
        {"Escape in game asks for the in-game menu", SDL_SCANCODE_ESCAPE, nullptr,
         [](SaveAndKeysTest& t) {
             EXPECT_TRUE(Access::CheckpointRequest(t.App()));
             EXPECT_TRUE(Access::Running(t.App()));
         }},
        {"H without a horse", SDL_SCANCODE_H, nullptr,
         [](SaveAndKeysTest& t) { EXPECT_TRUE(t.Shows("No horse in earshot!")); }},
        {"V without a console", SDL_SCANCODE_V, nullptr,
         [](SaveAndKeysTest& t) { EXPECT_TRUE(t.Shows("No console nearby to board!")); }},
        {"E with nothing to eat", SDL_SCANCODE_E, nullptr,
         [](SaveAndKeysTest& t) {
             EXPECT_TRUE(t.Shows("Nothing to eat!"));
             EXPECT_EQ(t.m_Log.Count("[E] No food in inventory."), 1);
         }},
        {"E eats the first food of the table", SDL_SCANCODE_E,
         [](Application& app) {
             // Raw meat is added first, yet the check expects the rare meat to be eaten, so the
             // choice does not follow the order items were added.
             Access::InventoryOf(app).Add(156, 1);  // raw meat
             Access::InventoryOf(app).Add(158, 1);  // rare meat comes first
             Access::PlayerOf(app).hp = 50;
             Access::PlayerOf(app).hunger = 10.0f;
         },
         [](SaveAndKeysTest& t) {
             EXPECT_EQ(Access::InventoryOf(t.App()).Count(158), 0);
             EXPECT_EQ(Access::InventoryOf(t.App()).Count(156), 1);
             // 50 + 40 = 90 HP and 10 + 45 = 55 hunger, matching the logged line.
             EXPECT_EQ(t.Player().hp, 90);
             EXPECT_FLOAT_EQ(t.Player().hunger, 55.0f);
             EXPECT_TRUE(t.Shows("+40 HP"));
             EXPECT_EQ(t.m_Log.Count("[E] Ate rare meat: +40HP +45 hunger  (HP 90/100, hunger 55)"), 1);
         }},
        {"E mounts the tamed horse rather than the wild one", SDL_SCANCODE_E,
         [](Application& app) {
             AnimalSystem& animals = Access::AnimalsOf(app);
             // Index 0, at x 3, is tamed and index 1, at x 1, is wild. From x 0.5 the wild horse
             // is nearer, yet index 0 is mounted.
             animals.Spawn(3.0f, 96.0f, AnimalVariant::Horse);
             animals.Spawn(1.0f, 96.0f, AnimalVariant::Horse);
             animals.Entities()[0].tamed = true;
         },
         [](SaveAndKeysTest& t) { EXPECT_EQ(Access::RiddenAnimal(t.App()), 0); }},
        {"E feeds a wild horse the food in hand", SDL_SCANCODE_E,
         [](Application& app) {
             Access::AnimalsOf(app).Spawn(1.0f, 96.0f, AnimalVariant::Horse);
             Inventory& bag = Access::InventoryOf(app);
             // Slot 0 is emptied and made active so the three items land in hand; feeding uses one
             // of them.
             bag.slots[0] = {};
             bag.Add(36, 3);
             bag.activeSlot = 0;
         },
         [](SaveAndKeysTest& t) {
             EXPECT_EQ(Access::InventoryOf(t.App()).Count(36), 2);
             EXPECT_TRUE(t.Shows("<3  (1/3)"));
             EXPECT_EQ(Access::RiddenAnimal(t.App()), -1);
         }},
        {"Q uses the Warp Elixir before the Void Cloak", SDL_SCANCODE_Q,
         [](Application& app) {
             // Added as 169 then 164, yet Q uses 164 and keeps 169.
             Access::InventoryOf(app).Add(169, 1);
             Access::InventoryOf(app).Add(164, 1);
         },
         [](SaveAndKeysTest& t) {
             EXPECT_EQ(Access::InventoryOf(t.App()).Count(164), 0);
             EXPECT_EQ(Access::InventoryOf(t.App()).Count(169), 1);
             EXPECT_TRUE(t.Shows("Warped to surface!"));
             EXPECT_EQ(t.m_Log.Count("[Alchemy] Warp Elixir used"), 1);
         }},
        {"Q with only gear that is no elixir", SDL_SCANCODE_Q,
         [](Application& app) {
             Access::InventoryOf(app).Add(168, 1);
             Access::InventoryOf(app).Add(165, 1);
         },
         [](SaveAndKeysTest& t) {
             EXPECT_TRUE(t.Shows("No alchemy items to use!"));
             EXPECT_EQ(Access::InventoryOf(t.App()).Count(168), 1);
         }},
        {"Q with Plasma Fuel boosts and raises the jump", SDL_SCANCODE_Q,
         [](Application& app) { Access::InventoryOf(app).Add(166, 1); },
         [](SaveAndKeysTest& t) {
             // A boost timer of 60 and a jump velocity of -500.
             EXPECT_FLOAT_EQ(Access::FuelBoostTimer(t.App()), 60.0f);
             EXPECT_FLOAT_EQ(t.Player().jumpVelocity, -500.0f);
         }},
    };
    // Restart runs before every case, the first included, so no case sees another's inventory,
    // animals, sounds or log lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.before) c.before(App());
        Press(c.key);
        c.check(*this);
    }
}

TEST_F(SaveAndKeysTest, PlayingKeysWaitForPlayAndCapturedKeysDoNothing) {
    // In editing mode J and H do nothing: no journal and no popup.
    Access::SetPlay(App(), EditorPlayState::Editing);
    Press(SDL_SCANCODE_J);
    Press(SDL_SCANCODE_H);
    EXPECT_FALSE(Access::JournalOpen(App()));
    EXPECT_TRUE(Popups().empty());

    Access::SetPlay(App(), EditorPlayState::Playing);
    Access::CurrentSlot(App()) = kSlot;
    // The slot holds a save, so F9 would have something to load if it acted.
    ASSERT_TRUE(Access::SaveToSlot(App(), kSlot));
    for (int key : {SDL_SCANCODE_F5, SDL_SCANCODE_F9, SDL_SCANCODE_F11, SDL_SCANCODE_F12}) Press(key, true);
    EXPECT_EQ(m_Log.Count("World saved (F5)"), 0);
    EXPECT_EQ(Access::State(App()), SceneState::InGame) << "F9 loaded nothing";
    EXPECT_TRUE(Access::ShowGameUi(App()));
    // F12 leaves no pending screenshot path while the keyboard is taken.
    EXPECT_TRUE(Access::WindowOf(App()).m_PendingScreenshotPath.empty());
    // Escape and the quit request still work with the keyboard taken.
    Press(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(Access::CheckpointRequest(App()));
}

TEST_F(SaveAndKeysTest, EscapeEndsTheProgramOutsideTheGame) {
    Access::SetScene(App(), static_cast<int>(SceneState::MainMenu));
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Access::Running(App()));
    EXPECT_FALSE(Access::CheckpointRequest(App()));
}

TEST_F(SaveAndKeysTest, LeavingAVesselMovesThePilotWithoutARespawn) {
    // A single console five rows above the floor, near the player; V boards it.
    World().SetCell(2, 95, CellVehicle::kConsole);
    Player().hp = 40;
    // Marker values that leaving the vessel must not touch.
    Player().spawnX = 777.0f;
    Press(SDL_SCANCODE_V);
    ASSERT_NE(Access::BoardedVehicle(App()), nullptr);
    const float y = Player().y;
    Press(SDL_SCANCODE_V);
    EXPECT_EQ(Access::BoardedVehicle(App()), nullptr);
    EXPECT_FALSE(Player().inVehicle);
    // Leaving puts the pilot 12 rows above where it sat while piloting.
    EXPECT_FLOAT_EQ(Player().y, y - 12.0f);
    EXPECT_EQ(Player().hp, 40) << "no heal";
    EXPECT_FLOAT_EQ(Player().spawnX, 777.0f) << "no new spawn point";
    EXPECT_EQ(World().GetCell(2, 95).material, CellVehicle::kConsole) << "parked where it stood";
    EXPECT_EQ(m_Log.Count("Disembarked and parked the vessel."), 1);
}

} // namespace
