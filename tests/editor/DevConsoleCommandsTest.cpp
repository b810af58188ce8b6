// DevConsole::ExecuteCommand over the shipped tables, a real bag, player, recipes, world settings
// and a cave world: every answer (text and colour) and every effect, one table row per case.
#include "core/Camera.h"
#include "editor/DevConsole.h"
#include "gameplay/CraftingSystem.h"
#include "gameplay/Inventory.h"
#include "gameplay/Player.h"
#include "render/DayNightCycle.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedSdlVariable.h"
#include "world/ExplosionSystem.h"
#include "world/MaterialDatabase.h"
#include "world/PhysicsBodySystem.h"
#include "world/World.h"
#include "worldgen/CaveWorldGenerator.h"
#include "worldgen/WorldGenSettings.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// D() adds no spaces of its own, so callers write the spacing on each side: D("Reveal ON ", " all
// is seen.") yields "Reveal ON ", then the dash, then " all is seen.".
constexpr const char* kDash = "\xE2\x80\x94";  // the em dash of the console's texts

std::string D(const std::string& before, const std::string& after) {
    return before + kDash + after;
}

// Everything the commands act on, fresh for each row.
struct Bench {
    // Run builds a fresh Bench for every row, so console history, bag, player and flags never leak
    // from one row into the next; only the suite's World is shared.
    DevConsole console;
    Inventory inventory;
    Player player;
    CraftingSystem crafting;
    WorldGenSettings settings;
    Camera camera;
    PhysicsBodySystem bodies;      // handed to the commands only by the rows that want them
    ExplosionSystem explosions;
    DayNightCycle dayNight;        // likewise
    // Commands reach these flags through pointers in targets or in the console, so a row's check
    // reads them here to see what the command switched.
    bool fly = false, glider = false, sled = false, jetpack = false, rocket = false;
    bool postFx = false, reveal = false, follow = false;
    // Holds pointers into this Bench's own members, so a copy of a Bench would still point at the
    // original's inventory, player and flags.
    DevConsoleTargets targets;

    // Leaves bodies, explosions and dayNight out of targets; rows that need them wire them in
    // their setup, and the rest see those systems as missing.
    explicit Bench(World* world) {
        // Reads the shipped recipe table from the source tree; the /unlock rows look recipes up by
        // name in it.
        crafting.Load(std::string(ORVANE_SOURCE_DIR) + "/data/recipes.json");
        // The /seed row reads this value back as "12345", both in the answer and on the clipboard.
        settings.seed = 12345;
        // Rows rely on this start: /space keeps x at 100, a refused /tp leaves x at 100, and /body
        // centres its slab over (100, 20).
        player.x = 100.0f;
        player.y = 20.0f;
        targets.inventory = &inventory;
        targets.player = &player;
        targets.crafting = &crafting;
        targets.flyMode = &fly;
        targets.gliderEquipped = &glider;
        targets.rocketSledEquipped = &sled;
        targets.jetpackEquipped = &jetpack;
        targets.rocketBoarded = &rocket;
        targets.world = world;
        targets.worldGenSettings = &settings;
        // These console fields are set directly rather than through targets; rows null them to
        // reach the "not wired" answers.
        console.m_PostFxPanelFlag = &postFx;
        console.m_RevealFlag = &reveal;
        console.m_CameraCentre = &camera;
        console.m_CameraFollowFlag = &follow;
    }

    // Every slot becomes a 999 stack with durability -1, so nothing more fits. The default 6 is
    // the id the rows report for stone.
    void FillBag(std::uint8_t item = 6) {
        for (InventorySlot& slot : inventory.slots) slot = {item, 999, -1.0f};
    }
};

// One answer line as the console logs it: its text and whether it is shown green (ok) or red.
struct Line {
    std::string text;
    bool ok;
};
// G and R only name the ok flag so that the expected answers in the tables read as colours.
const bool G = true;   // green
const bool R = false;  // red

// setup runs after the Bench is built and before the line; check runs after the answer has been
// compared. Either one may be left null.
struct Row {
    const char* line;
    std::vector<Line> expected;                       // the answer, exactly
    std::function<void(Bench&)> setup = nullptr;      // before the line runs
    std::function<void(const Bench&)> check = nullptr;  // effects afterwards
};

class DevConsoleCommandsTest : public ::testing::Test {
protected:
    // The dummy video driver is hinted before SDL_Init so that no real window system is needed.
    // Materials are loaded before the World exists, and items and materials are looked up by name
    // through that database.
    static void SetUpTestSuite() {
        // A real clipboard behind SDL's dummy video driver, as "/seed" and clicked lines use it.
        s_VideoDriver = new ScopedSdlVariable(SDL_HINT_VIDEO_DRIVER, "dummy");
        // SDL3's SDL_Init reports success as true.
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
        ASSERT_TRUE(MaterialDatabase::Load(std::string(ORVANE_SOURCE_DIR) + "/data/materials.json"));
        WorldGenSettings settings;
        // One World serves the whole suite, and every Bench points targets.world at it. Anything a
        // row or test does to it stays: the carving that building the boss directory waits for,
        // for example.
        s_World = new World();
        // Built from default settings, not from a Bench's seed 12345. Cave() depends on this being
        // a CaveWorldGenerator.
        s_World->SetGenerator(MakeCaveWorldGenerator(settings));
    }
    // Tears down in the reverse order of setup: the World is deleted before SDL shuts down, and
    // the driver hint object is deleted last.
    static void TearDownTestSuite() {
        delete s_World;
        SDL_Quit();
        delete s_VideoDriver;
    }

    // Reaches the generator that SetUpTestSuite installed, so tests can compare the console's
    // answers with the generator's own data.
    static CaveWorldGenerator& Cave() {
        return *dynamic_cast<CaveWorldGenerator*>(s_World->Chunks().CurrentGenerator());
    }

    // Runs each row on a fresh Bench and compares the exact lines it logged, text and colour,
    // before running its check.
    static void Run(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.line);
            Bench bench(s_World);
            if (row.setup) row.setup(bench);
            // Setups may log on their own, through AddLog or earlier commands, so only the lines
            // after this mark count as the row's answer. After a setup that ends in /clear, the
            // mark is 0.
            const std::size_t before = bench.console.History().size();
            bench.console.ExecuteCommand(row.line, bench.targets);
            const auto& history = bench.console.History();
            std::vector<Line> answer;
            for (std::size_t i = before; i < history.size(); ++i) answer.push_back({history[i].text, history[i].ok});
            // A count mismatch is fatal and returns from Run, so the table's later rows do not
            // run. The first logged line is printed to show what came out instead.
            ASSERT_EQ(answer.size(), row.expected.size()) << (answer.empty() ? "" : answer[0].text);
            for (std::size_t i = 0; i < answer.size(); ++i) {
                EXPECT_EQ(answer[i].text, row.expected[i].text) << "line " << i;
                EXPECT_EQ(answer[i].ok, row.expected[i].ok) << answer[i].text;
            }
            if (row.check) row.check(bench);
        }
    }

    // Raw pointers that live from SetUpTestSuite to TearDownTestSuite, shared by every test in the
    // suite.
    static World* s_World;
    static ScopedSdlVariable* s_VideoDriver;
};

World* DevConsoleCommandsTest::s_World = nullptr;
ScopedSdlVariable* DevConsoleCommandsTest::s_VideoDriver = nullptr;

// Total of one item across the whole bag, used by checks that do not care which slot holds it.
int Count(const Bench& b, std::uint8_t item) {
    return b.inventory.Count(item);
}

} // namespace

TEST_F(DevConsoleCommandsTest, ParsingTheConsoleAndTheWorldSettings) {
    LogCapture log;  // unknown names log warnings
    // Blank input, a lone slash and spaces produce no answer at all. The command word is
    // lowercased and only that word is echoed ("FLY high" reports /fly). /biomescale divides the
    // current frequency by the multiplier: 0.0008 / 2 = 0.0004. Multipliers outside 0.1..50, text,
    // nan, inf and 1e39 (beyond float range) are refused and leave NewWorldBiomeFrequency at 0.
    Run({
        {"", {}},
        {"/", {}},
        {"   ", {}},
        {"/fly", {{"Unknown command: /fly  (type /help)", R}}},
        {"FLY high", {{"Unknown command: /fly  (type /help)", R}}},
        {"/clear", {}, [](Bench& b) { b.console.AddLog("old", true); },
         [](const Bench& b) { EXPECT_TRUE(b.console.History().empty()); }},
        {"/seed", {{"World seed: 12345   (copied to clipboard)", G}}, nullptr,
         [](const Bench&) {
             // SDL allocates the returned clipboard text, so it is released with SDL_free. This
             // only works because of the video init in SetUpTestSuite.
             char* text = SDL_GetClipboardText();
             EXPECT_STREQ(text, "12345");
             SDL_free(text);
         }},
        {"/seed", {{"World settings not available.", R}}, [](Bench& b) { b.targets.worldGenSettings = nullptr; }},
        {"/biomescale", {{"Usage: /biomescale <mult>   (1 = default scale)", R}, {"Current biomeNoiseFreq: 0.000800", G}}},
        {"/biomescale 2",
         {{"Biome scale x2  (freq 0.000400).", G},
          {"Takes effect on NEWLY generated worlds (Quick Play).", G},
          {"Current world keeps its own layout; each save remembers its scale.", G}},
         nullptr,
         [](const Bench& b) {
             // The running world keeps its scale; the next new world, after its reset, gets it.
             EXPECT_FLOAT_EQ(b.settings.biomeNoiseFreq, 0.0008f);
             // A default settings object stands for the next new world. ApplyNewWorldSettings
             // writes the pending scale into it, while b.settings, the running world, keeps
             // 0.0008.
             WorldGenSettings fresh;
             // Called through a const Bench, so ApplyNewWorldSettings must be usable on a const
             // console.
             b.console.ApplyNewWorldSettings(fresh);
             EXPECT_FLOAT_EQ(fresh.biomeNoiseFreq, 0.0004f);
         }},
        {"/biomescale 0.05", {{"Mult must be between 0.1 and 50.", R}},
         nullptr, [](const Bench& b) { EXPECT_EQ(b.console.NewWorldBiomeFrequency(), 0.0f); }},
        {"/biomescale 50.5", {{"Mult must be between 0.1 and 50.", R}}},
        {"/biomescale abc", {{"Bad number: abc", R}}},
        {"/biomescale nan", {{"Bad number: nan", R}}},
        {"/biomescale inf", {{"Bad number: inf", R}}},
        {"/biomescale 1e39", {{"Bad number: 1e39", R}}},
        {"/biomescale 2", {{"World settings not available.", R}}, [](Bench& b) { b.targets.worldGenSettings = nullptr; }},
        {"/postfx", {{"PostFX panel ON.", G}}, nullptr, [](const Bench& b) { EXPECT_TRUE(b.postFx); }},
        {"/postfx", {{"PostFX panel off.", G}}, [](Bench& b) { b.postFx = true; },
         [](const Bench& b) { EXPECT_FALSE(b.postFx); }},
        {"/postfx", {{"PostFX panel not wired.", R}}, [](Bench& b) { b.console.m_PostFxPanelFlag = nullptr; }},
        {"/reveal", {{D("Reveal ON ", " all is seen."), G}}, nullptr, [](const Bench& b) { EXPECT_TRUE(b.reveal); }},
        {"/reveal", {{"Reveal off.", G}}, [](Bench& b) { b.reveal = true; }},
        {"/reveal", {{"Reveal not wired.", R}}, [](Bench& b) { b.console.m_RevealFlag = nullptr; }},
        {"/mode", {{"Usage: /mode superman|normal", R}}},
        {"/mode superman", {{D("Superman mode ON  ", " WASD to fly."), G}},
         [](Bench& b) {
             // Nonzero speed and onGround are set so that the check can see /mode superman zero
             // both speeds and lift the player off the ground.
             b.player.vx = 30.0f;
             b.player.vy = -40.0f;
             b.player.onGround = true;
         },
         [](const Bench& b) {
             EXPECT_TRUE(b.fly);
             EXPECT_EQ(b.player.vx, 0.0f);
             EXPECT_EQ(b.player.vy, 0.0f);
             // The mode word is matched without regard to case ("NORMAL" works); a word other than
             // superman or normal is refused.
             EXPECT_FALSE(b.player.onGround);
         }},
        {"/mode NORMAL", {{D("Superman mode OFF ", " physics restored."), G}}, [](Bench& b) { b.fly = true; },
         [](const Bench& b) { EXPECT_FALSE(b.fly); }},
        {"/mode fly", {{"Unknown mode: fly", R}}},
        {"/normal", {{D("Back to normal ", " cheats cleared."), G}},
         [](Bench& b) { b.fly = b.reveal = true; },
         [](const Bench& b) {
             // /normal switches both fly and reveal off in one command.
             EXPECT_FALSE(b.fly);
             EXPECT_FALSE(b.reveal);
         }},
    });
}

TEST_F(DevConsoleCommandsTest, HelpListsTheThirtyOneCommandLinesInGreen) {
    // Runs outside Run because the whole history, not a single answer, is checked here.
    Bench bench(s_World);
    bench.console.ExecuteCommand("/HELP", bench.targets);
    const auto& history = bench.console.History();
    // Each help line is green, and the count of 31 is exact. Only the first, the 22nd and the last
    // lines are spot-checked by text.
    ASSERT_EQ(history.size(), 31u);
    for (const DevConsoleLine& line : history) EXPECT_TRUE(line.ok) << line.text;
    EXPECT_EQ(history[0].text, D("/give <item> [n]    ", " CHEAT: any item by name or id"));
    EXPECT_EQ(history[21].text, D("/boom [radius]        ", " CHEAT: explosion at cursor"));
    EXPECT_EQ(history[30].text, D("/reveal             ", " CHEAT: full visibility (fog + darkness off)"));
    // The console is expected to leave its scroll target at 0, the first help line.
    EXPECT_EQ(bench.console.ScrollToLine(), 0);
}

TEST_F(DevConsoleCommandsTest, ThePlayerHealsAndTeleportsAndTheCameraFollows) {
    // /tp rounds the coordinates in its answer (-60.25 shows as -60) but stores them exactly. A
    // number followed by letters still parses ("12abc" gives 12), and runs of spaces are skipped.
    // Non-numbers, nan, inf, 1e39 and 5000000 all answer "Invalid coordinates.".
    Run({
        {"/heal", {{"Player healed to 100 HP.", G}},
         [](Bench& b) {
             // With maxHpBonus 10, healing sets hp to 110 even though the answer says 100 HP. It
             // also clears dead and the invulnerability timer.
             b.player.hp = 0;
             b.player.maxHpBonus = 10;
             b.player.dead = true;
             b.player.invulnerableTimer = 2.0f;
         },
         [](const Bench& b) {
             EXPECT_EQ(b.player.hp, 110);
             EXPECT_FALSE(b.player.dead);
             EXPECT_EQ(b.player.invulnerableTimer, 0.0f);
         }},
        {"/tp 250 -60.25", {{"Teleported to (250, -60).", G}},
         [](Bench& b) { b.player.vx = b.player.vy = 9.0f; },
         [](const Bench& b) {
             // The camera centre is placed 4 above the player's y (-60.25 + 4 = -56.25), and
             // follow is switched on.
             EXPECT_EQ(b.player.x, 250.0f);
             EXPECT_EQ(b.player.y, -60.25f);
             EXPECT_EQ(b.player.vx, 0.0f);
             EXPECT_EQ(b.player.vy, 0.0f);
             EXPECT_EQ(b.camera.m_X, 250.0f);
             EXPECT_EQ(b.camera.m_Y, -56.25f);
             EXPECT_TRUE(b.follow);
         }},
        {"/tp 12abc  7", {{"Teleported to (12, 7).", G}}},
        {"/tp 5", {{"Usage: /tp <x> <y>", R}}},
        {"/tp abc 5", {{"Invalid coordinates.", R}}, nullptr, [](const Bench& b) { EXPECT_EQ(b.player.x, 100.0f); }},
        {"/tp nan 5", {{"Invalid coordinates.", R}}},
        {"/tp 5 -inf", {{"Invalid coordinates.", R}}},
        {"/tp 1e39 5", {{"Invalid coordinates.", R}}},
        {"/tp 5000000 5", {{"Invalid coordinates.", R}}},
        {"/space", {{"Teleported to space (y=-400). Use the Rocket to maneuver!", G}}, nullptr,
         [](const Bench& b) {
             // /space only changes y; x stays at the Bench's 100, and the camera again sits 4
             // higher, at -396.
             EXPECT_EQ(b.player.x, 100.0f);
             EXPECT_EQ(b.player.y, -400.0f);
             EXPECT_EQ(b.camera.m_Y, -396.0f);
             EXPECT_TRUE(b.follow);
         }},
        {"/space", {{"Teleported to space (y=-400). Use the Rocket to maneuver!", G}},
         [](Bench& b) {
             // With no camera wired, the teleport still happens and gives the same answer.
             b.console.m_CameraCentre = nullptr;
             b.console.m_CameraFollowFlag = nullptr;
         }},
    });
}

TEST_F(DevConsoleCommandsTest, ItemsMaterialsAndRecipes) {
    LogCapture log;
    // /give matches names without regard to case and with spaces ("Liquid PUMP" gives id 178).
    // "iron ore" resolves to the material and reports its stored name, iron_ore. A count of 0
    // gives 1. A huge count clamps to INT_MAX: 30 slots of 999 take 29970, and 2147483647 - 29970
    // = 2147453677 is reported as not added.
    Run({
        {"/give", {{"Usage: /give <item name | id> [count]", R}, {"e.g. /give flamethrower | /give liquid pump | /give 180 5", R}}},
        {"/give Liquid PUMP 2", {{"+2 Liquid Pump (id 178).", G}}, nullptr,
         [](const Bench& b) { EXPECT_EQ(Count(b, 178), 2); }},
        {"/give liquid_pump", {{"Unknown item: liquid_pump", R}}},
        {"/give iron ore 3", {{"+3 iron_ore (id 12).", G}}, nullptr, [](const Bench& b) { EXPECT_EQ(Count(b, 12), 3); }},
        {"/give 180 0", {{"+1 Freeze Wand (id 180).", G}}},
        {"/give 300", {{"Unknown item: 300", R}}},
        {"/give 0", {{"Unknown item: 0", R}}},
        {"/give 117", {{"Unknown item: 117", R}}},     // no material has this id
        {"/give unknown", {{"Unknown item: unknown", R}}},
        {"/give air", {{"Unknown item: air", R}}},
        {"/give \xC3\x89LAN 2", {{"Unknown item: \xC3\x89lan", R}}},  // bytes beyond ASCII pass through
        {"/give stone 99999999999999999999",
         {{"+29970 stone (id 6).", G}, {D("Inventory full ", " 2147453677 not added."), R}}},
        {"/give glider", {{D("Inventory full ", " 1 not added."), R}}, [](Bench& b) { b.FillBag(); },
         [](const Bench& b) { EXPECT_EQ(Count(b, 135), 0); }},
        {"/give stone 5", {{"+4 stone (id 6).", G}, {D("Inventory full ", " 1 not added."), R}},
         [](Bench& b) {
             // Only slot 3 can take stone. It is 4 short of 999, so 4 are added and the fifth is
             // reported.
             b.FillBag(8);
             b.inventory.slots[3] = {6, 995, -1.0f};
         }},
        {"/infinite", {{"Usage: /infinite <material_name> | materials", R}}},
        {"/infinite iron ore", {{"+99999 iron_ore (id 12).", G}}, nullptr,
         [](const Bench& b) {
             EXPECT_EQ(b.inventory.slots[0].item, 12);
             // /infinite puts 99999 in one slot, past the 999 that /give stops a stack at.
             EXPECT_EQ(b.inventory.slots[0].count, 99999);
             // The following rows show /infinite adding onto an existing stack of the same
             // material (5 + 99999 = 100004) and stopping at INT_MAX instead of wrapping (INT_MAX
             // - 5 + 99999 ends at INT_MAX).
             EXPECT_EQ(b.inventory.slots[0].durability, -1.0f);
         }},
        {"/infinite gold_ore", {{"+99999 gold_ore (id 23).", G}}, [](Bench& b) { b.inventory.slots[0] = {23, 5, -1.0f}; },
         [](const Bench& b) { EXPECT_EQ(b.inventory.slots[0].count, 100004); }},
        {"/infinite stone", {{"+99999 stone (id 6).", G}}, [](Bench& b) { b.inventory.slots[7] = {6, INT_MAX - 5, -1.0f}; },
         [](const Bench& b) { EXPECT_EQ(b.inventory.slots[7].count, INT_MAX); }},
        {"/infinite plutonium", {{"Unknown material: plutonium", R}, {"Hint: use underscore, e.g. iron_ore, pipe_wet", R}}},
        {"/infinite iron_ore", {{D("Inventory full ", " no slot free."), R}}, [](Bench& b) { b.FillBag(); }},
        {"/infinite materials",
         {{D("Page 1/4 ", " loaded 30 materials (99999x each). Inventory was cleared. Use /infinite materials <page> "
                          "for the rest."),
           G}},
         [](Bench& b) { b.inventory.slots[29] = {135, 1, 40.0f}; },
         [](const Bench& b) {
             // A page clears the bag first, so the item in slot 29 and its durability 40 are
             // replaced. Slots 0..29 then get material ids 1..30 in order.
             EXPECT_EQ(b.inventory.slots[0].item, 1);
             EXPECT_EQ(b.inventory.slots[29].item, 30);
             EXPECT_EQ(b.inventory.slots[29].count, 99999);
             EXPECT_EQ(b.inventory.slots[29].durability, -1.0f);
         }},
        {"/infinite materials 4",
         {{D("Page 4/4 ", " loaded 24 materials (99999x each). Inventory was cleared. Use /infinite materials <page> "
                          "for the rest."),
           G}},
         nullptr,
         [](const Bench& b) {
             // 114 materials: ids 1 .. 116 without the two the table skips.
             EXPECT_EQ(b.inventory.slots[0].item, 91);
             // Pages hold 30 materials: 30 + 30 + 30 + 24 = 114, so page 4 fills slots 0..23, from
             // id 91 to id 116.
             EXPECT_EQ(b.inventory.slots[23].item, 116);
             // Later rows show that a page past the end ("all 99") loads the last page, while 0 or
             // a non-number loads page 1.
             EXPECT_TRUE(b.inventory.slots[24].IsEmpty());
         }},
        {"/infinite all 99", {{D("Page 4/4 ", " loaded 24 materials (99999x each). Inventory was cleared. Use "
                                              "/infinite materials <page> for the rest."),
                               G}}},
        {"/infinite materials 0", {{D("Page 1/4 ", " loaded 30 materials (99999x each). Inventory was cleared. Use "
                                                   "/infinite materials <page> for the rest."),
                                    G}}},
        {"/infinite materials two", {{D("Page 1/4 ", " loaded 30 materials (99999x each). Inventory was cleared. Use "
                                                     "/infinite materials <page> for the rest."),
                                      G}}},
        {"/unlock", {{"Usage: /unlock <recipe name> | all | none", R}}},
        {"/unlock all", {{"Unlocked ALL recipes (tier gate bypassed).", G}}, nullptr,
         [](const Bench& b) { EXPECT_TRUE(b.crafting.qaUnlockAll); }},
        {"/unlock reset", {{"Cleared all QA unlocks.", G}},
         [](Bench& b) {
             // Both kinds of unlock are seeded, so the check sees that reset clears the flag and
             // the set together.
             b.crafting.qaUnlockAll = true;
             b.crafting.qaUnlocked.insert(3);
         },
         [](const Bench& b) {
             EXPECT_FALSE(b.crafting.qaUnlockAll);
             // The next row shows a recipe name matched with case ignored and runs of spaces
             // collapsed, recorded as the single id 4.
             EXPECT_TRUE(b.crafting.qaUnlocked.empty());
         }},
        {"/unlock Stone   Pickaxe",
         {{D("Unlocked \"Stone Pickaxe\" ", " tier gate bypassed (still needs ingredients + station)."), G}}, nullptr,
         [](const Bench& b) { EXPECT_EQ(b.crafting.qaUnlocked, (std::set<std::int32_t>{4})); }},
        {"/unlock magic wand", {{"No recipe named \"magic wand\". Try /unlock all.", R}}},
    });
}

TEST_F(DevConsoleCommandsTest, TravelGearAndSupplies) {
    Run({
        {"/vehicles",
         {{"All vehicles + Rocket (148) added! Right-click a slot to equip.", G}, {"10x Fuel + 5x Oxygen Tanks added.", G}},
         [](Bench& b) {
             // All four equipped flags are set so the check can see /vehicles unequip every one of
             // them.
             b.glider = b.sled = b.jetpack = b.rocket = true;
             b.inventory.slots[0] = {146, 1, 12.0f};  // a jetpack with some fuel left keeps it
         },
         [](const Bench& b) {
             // Each vehicle arrives once. The jetpack count is 2 because the one already in slot 0
             // stays.
             for (const std::uint8_t gear : {135, 138, 148}) EXPECT_EQ(Count(b, gear), 1) << int(gear);
             EXPECT_EQ(Count(b, 146), 2);
             EXPECT_EQ(Count(b, 145), 10);
             EXPECT_EQ(Count(b, 147), 5);
             EXPECT_EQ(b.inventory.slots[0].durability, 12.0f);
             // New vehicles start at durability 100, while fuel and oxygen stacks carry -1.
             for (const InventorySlot& slot : b.inventory.slots) {
                 if (slot.item == 135 || slot.item == 138 || slot.item == 148) {
                     EXPECT_EQ(slot.durability, 100.0f);
                 }
                 if (slot.item == 145 || slot.item == 147) {
                     EXPECT_EQ(slot.durability, -1.0f);
                 }
             }
             // With a full bag nothing fits: four vehicles, 10 fuel and 5 tanks make the 19
             // reported in the next row.
             EXPECT_FALSE(b.glider || b.sled || b.jetpack || b.rocket);
         }},
        {"/vehicles",
         {{"All vehicles + Rocket (148) added! Right-click a slot to equip.", G},
          {"10x Fuel + 5x Oxygen Tanks added.", G},
          {D("Inventory full ", " 19 not added."), R}},
         [](Bench& b) { b.FillBag(); }},
        {"/rocket", {{"Rocket equipped! SPACE=thrust, A/D=steer. 5x Fuel + 10x O2 Tanks added.", G}},
         [](Bench& b) { b.glider = b.jetpack = true; },
         [](const Bench& b) {
             // /rocket equips only the rocket, clears the other flags, and gives 5 fuel and 10
             // tanks, the reverse of /vehicles. The rocket lands in slot 0 at full durability.
             EXPECT_TRUE(b.rocket);
             EXPECT_FALSE(b.glider || b.sled || b.jetpack);
             EXPECT_EQ(Count(b, 148), 1);
             EXPECT_EQ(Count(b, 145), 5);
             EXPECT_EQ(Count(b, 147), 10);
             EXPECT_EQ(b.inventory.slots[0].durability, 100.0f);
         }},
        {"/oxygen", {{"10x Oxygen Tanks added. Press [R] in a hazard zone to breathe.", G}}, nullptr,
         [](const Bench& b) { EXPECT_EQ(Count(b, 147), 10); }},
        {"/oxygen", {{"10x Oxygen Tanks added. Press [R] in a hazard zone to breathe.", G},
                     {D("Inventory full ", " 10 not added."), R}},
         [](Bench& b) { b.FillBag(); }},
        {"/fuel", {{"No vehicle equipped. Equip one first.", R}}},
        {"/fuel", {{"No vehicle equipped. Equip one first.", R}}, [](Bench& b) { b.targets.gliderEquipped = nullptr; }},
        {"/fuel", {{"Vehicle refueled to 100/100.", G}},
         [](Bench& b) {
             b.jetpack = b.rocket = true;  // the jetpack comes first
             // The rocket sits in slot 4 and two jetpacks in slots 6 and 9, all low at 3.
             b.inventory.slots[4] = {148, 1, 3.0f};
             b.inventory.slots[6] = {146, 1, 3.0f};
             b.inventory.slots[9] = {146, 1, 3.0f};
         },
         [](const Bench& b) {
             // Only the first jetpack slot found is refilled; the second jetpack and the rocket
             // keep 3. Rows above show that a null equipped pointer counts as not equipped.
             EXPECT_EQ(b.inventory.slots[6].durability, 100.0f);
             EXPECT_EQ(b.inventory.slots[9].durability, 3.0f);
             EXPECT_EQ(b.inventory.slots[4].durability, 3.0f);
         }},
        {"/fuel", {}, [](Bench& b) { b.glider = true; }},  // the glider is not in the bag: nothing to fill
    });
}

TEST_F(DevConsoleCommandsTest, TheKeepersAreListedVisitedAndFelled) {
    CaveWorldGenerator& cave = Cave();
    // Building the directory from the shared cave world needs the carving to be done, which the
    // next assertion checks.
    const BossDirectory lairs = BuildBossDirectory(cave, {});
    ASSERT_TRUE(cave.CavesCarved());
    EXPECT_NE(cave.m_GuardianY, 0);  // found by the carving, which building the directory waited for
    // Seven entries in a fixed order, compared by name below. Each lair's coordinates come from
    // generator fields.
    ASSERT_EQ(lairs.size(), 7u);
    const char* names[] = {"Guardian", "Slime King", "Eye of the Void", "Deep Shark", "Sand Leviathan",
                           "Frost Colossus", "Spore Mother"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lairs[static_cast<std::size_t>(i)].name, names[i]);
    EXPECT_EQ(lairs[0].x, static_cast<float>(cave.m_VolcanoX));
    EXPECT_EQ(lairs[0].y, static_cast<float>(cave.m_GuardianY));
    // The Slime King's lair is one row above the floor the generator records.
    EXPECT_EQ(lairs[1].y, static_cast<float>(cave.m_SlimeKingFloorY - 1));
    EXPECT_EQ(lairs[2].x, static_cast<float>(cave.m_VoidEyeX));
    EXPECT_FALSE(lairs[4].present);  // this generator never places the Sand Leviathan

    // The expected list line of each Keeper, from the generator's own lairs.
    std::vector<Line> list;
    // Present Keepers list green with coordinates rounded by %.0f; absent ones list red.
    for (const BossDirectoryEntry& e : lairs) {
        char text[112];
        if (e.present) std::snprintf(text, sizeof(text), "%s \xE2\x80\x94 (%.0f, %.0f)", e.name.c_str(), double(e.x), double(e.y));
        else std::snprintf(text, sizeof(text), "%s \xE2\x80\x94 not in this world", e.name.c_str());
        list.push_back({text, e.present});
    }
    // Copies the directory into each Bench. Its defeat callback answers with an empty text, which
    // the rows below show is taken as nothing slain.
    const auto withLairs = [lairs](Bench& b) {
        b.console.SetBossDirectory(lairs);
        b.console.m_OnBossDefeat = [](const std::string&) { return std::string(); };
    };
    // A visit lands 60 left of and 24 above the lair: for the three-entry directory, (500, 300)
    // gives (440, 276).
    const std::string guardianAt = "Guardian " + std::string(kDash) + " teleported to (" +
                                   std::to_string(cave.m_VolcanoX - 60) + ", " + std::to_string(cave.m_GuardianY - 24) +
                                   ").";
    // Replaces withLairs' callback, so it has to run after withLairs. Its reply is echoed as the
    // answer line.
    const auto fellAll = [](Bench& b) {
        b.console.m_OnBossDefeat = [](const std::string& name) { return name + " falls."; };
    };
    // "/slay all" fells the present Keepers in directory order.
    std::vector<Line> fellLines;
    // Only present Keepers are felled, in directory order; the absent Sand Leviathan gives no
    // line.
    for (const BossDirectoryEntry& e : lairs) {
        if (e.present) fellLines.push_back({e.name + " falls.", G});
    }
    fellLines.push_back({"The world is quiet.", G});
    // A small directory in which only the Guardian is present, at (500, 300), so the visit
    // coordinates are easy to check.
    const auto onlyGuardian = [](Bench& b) {
        BossDirectory directory(3);
        directory[0] = {"Guardian", 500.0f, 300.0f, true, false, nullptr};
        directory[1] = {"Slime King", 0.0f, 0.0f, false, false, nullptr};
        directory[2] = {"Eye of the Void", 0.0f, 0.0f, false, false, nullptr};
        b.console.SetBossDirectory(directory);
    };

    Run({
        {"/boss", {{"No boss directory (load a world first).", R}}},
        {"/boss", list, withLairs},
        {"/boss list", list, withLairs},
        {"/boss next", {{guardianAt, G}}, withLairs,
         [&cave](const Bench& b) {
             // The first /boss next selects entry 0, and the camera follows at 4 above the player.
             EXPECT_EQ(b.console.BossCursor(), 0);
             EXPECT_EQ(b.player.x, static_cast<float>(cave.m_VolcanoX - 60));
             EXPECT_EQ(b.player.y, static_cast<float>(cave.m_GuardianY - 24));
             EXPECT_EQ(b.camera.m_X, b.player.x);
             EXPECT_EQ(b.camera.m_Y, b.player.y + 4.0f);
             EXPECT_TRUE(b.follow);
         }},
        {"/boss eye", {{D("Eye of the Void ", " teleported to (" + std::to_string(cave.m_VoidEyeX - 60) + ", " +
                                             std::to_string(cave.m_VoidEyeY - 24) + ")."),
                        G},
                       {D("Tip: space has no air ", " /oxygen first."), G}},
         withLairs},
        {"/boss leviathan", {{"Sand Leviathan is not in this world.", R}}, withLairs},
        {"/boss dragon", {{"No Keeper matches \"dragon\". Try /boss list.", R}}, withLairs},
        {"/boss next", {{D("Guardian ", " teleported to (440, 276)."), G}},
         [onlyGuardian](Bench& b) {
             // A first visit runs in setup, so the row's own /boss next is the second. With one
             // present Keeper, that visit lands on the Guardian again.
             onlyGuardian(b);
             b.console.ExecuteCommand("/boss next", b.targets);  // the first visit
         }},
        {"/boss guardian", {{D("Guardian (slain ", " will not rise) " + std::string(kDash) + " teleported to (440, 276)."), G}},
         [onlyGuardian](Bench& b) {
             onlyGuardian(b);
             // A nonempty reply makes /slay count the Guardian as slain, which the /boss visit
             // then mentions.
             b.console.m_OnBossDefeat = [](const std::string&) { return std::string("The Guardian is felled."); };
             b.console.ExecuteCommand("/slay guardian", b.targets);
         }},
        {"/slay guardian", {{"No boss directory (load a world first).", R}},
         [lairs](Bench& b) { b.console.SetBossDirectory(lairs); }},  // no defeat callback yet
        {"/slay", {{"Usage: /slay <name> | nearest | all", R}}, withLairs},
        {"/slay guardian", {{"Guardian: nothing to slay (absent or already slain).", R}}, withLairs},
        {"/slay slime", {{"Slime King falls.", G}},
         [withLairs, fellAll](Bench& b) {
             // With withLairs alone, "/slay guardian" answers "nothing to slay" because its
             // callback returns an empty text.
             withLairs(b);
             fellAll(b);
         },
         [](const Bench& b) {
             // Slaying by name marks only the matched entry; the Guardian is still alive.
             EXPECT_TRUE(b.console.Bosses()[1].slain);
             EXPECT_FALSE(b.console.Bosses()[0].slain);
         }},
        {"/slay leviathan", {{"Sand Leviathan is not in this world.", R}}, withLairs},
        {"/slay kraken", {{"No Keeper matches \"kraken\". Try /boss list.", R}}, withLairs},
        {"/slay nearest", {{"Guardian falls.", G}},
         [withLairs, fellAll, &cave](Bench& b) {
             withLairs(b);
             fellAll(b);
             // Standing at the Guardian's lair makes it the nearest living Keeper.
             b.player.x = static_cast<float>(cave.m_VolcanoX);
             b.player.y = static_cast<float>(cave.m_GuardianY);
         }},
        {"/slay all", fellLines,
         [withLairs, fellAll](Bench& b) {
             withLairs(b);
             fellAll(b);
         }},
        {"/slay all", {{"The world is quiet.", G}},
         [withLairs, fellAll](Bench& b) {
             // Everything is slain and the history cleared first, so the second /slay all finds no
             // one and only reports the quiet world.
             withLairs(b);
             fellAll(b);
             b.console.ExecuteCommand("/slay all", b.targets);
             b.console.ExecuteCommand("/clear", b.targets);
         }},
        {"/slay nearest", {{"No living Keeper to slay.", R}},
         [withLairs, fellAll](Bench& b) {
             // With every Keeper slain, nearest has nothing to pick and answers red.
             withLairs(b);
             fellAll(b);
             b.console.ExecuteCommand("/slay all", b.targets);
             b.console.ExecuteCommand("/clear", b.targets);
         }},
    });
}

TEST_F(DevConsoleCommandsTest, ScanListsTheNearestSpaceContacts) {
    // Runs outside Run because the contact lines depend on the generated sky, so only their shape
    // and order are checked.
    Bench probe(s_World);
    probe.player.x = 0.0f;
    probe.player.y = -2600.0f;
    probe.console.ExecuteCommand("/scan 400", probe.targets);
    const auto& history = probe.console.History();
    // At least one contact line plus the summary, and at most six contacts plus the summary.
    ASSERT_GE(history.size(), 2u) << history[0].text;
    ASSERT_LE(history.size(), 7u);
    std::vector<SpaceBody> all;
    // Queries 400 × 60 world units around the probe, the range the test expects "/scan 400" to
    // search.
    Cave().QuerySpaceBodies(0.0f, -2600.0f, 400.0f * 60.0f, all);
    ASSERT_FALSE(all.empty());
    // The summary counts every contact found, though at most six are listed.
    EXPECT_EQ(history.back().text, std::to_string(all.size()) + " contact(s) within 400 m.");
    EXPECT_EQ(history.size(), std::min<std::size_t>(all.size(), 6) + 1);
    double previous = -1.0;
    for (std::size_t i = 0; i + 1 < history.size(); ++i) {
        EXPECT_TRUE(history[i].ok);
        const std::string& text = history[i].text;
        const std::size_t dash = text.find(kDash);
        ASSERT_NE(dash, std::string::npos) << text;
        // Skips the three bytes of the dash and the character after it to read the distance in
        // metres.
        const double metres = std::stod(text.substr(dash + 4));
        EXPECT_GE(metres, previous) << text;  // nearest first
        EXPECT_LE(metres, 400.0);
        previous = metres;
    }

    // A requested range under 50 is raised to 50. A null world answers that there is no generator.
    Run({
        // At least 50 m; deep underground nothing of space is that close.
        {"/scan 10", {{"No contacts within 50 m.", R}}, [](Bench& b) { b.player.y = 1400.0f; }},
        {"/scan", {{"No cave generator (load a world first).", R}}, [](Bench& b) { b.targets.world = nullptr; }},
    });
}

TEST_F(DevConsoleCommandsTest, CommandsOfSystemsNotInThisBuildSayWhatIsMissing) {
    LogCapture log;
    // No Bench wires these systems into targets, so each command reports what is missing. /body
    // checks its argument count and then the material name ("iron ore" with a space is accepted)
    // before it looks for the body system.
    Run({
        {"/ftue", {{"FtueSystem not available.", R}}},
        {"/time", {{"Usage: /time day|night|<0..1>", R}}},
        {"/time day", {{"DayNightCycle not available.", R}}},
        {"/horde 500 9", {{"Enemy system not available.", R}}},
        {"/bats", {{"Bat system not available.", R}}},
        {"/boom 500", {{"Explosions unavailable.", R}}},
        {"/meteor", {{"Meteors unavailable.", R}}},
        {"/swarm", {{"SwarmSystem not available.", R}}},
        {"/erupt", {{"VolcanoSystem not available.", R}}},
        {"/body 4 4", {{"Usage: /body <w> <h> <material>", R}}},
        {"/body 100 0 unobtainium", {{"Unknown material: unobtainium", R}}},
        {"/body 100 0 iron ore", {{"Bodies unavailable.", R}}},
    });
}

TEST_F(DevConsoleCommandsTest, TimeSetsTheClockByWordOrFraction) {
    // Wires the Bench's own clock and starts it at 0.4, so that a refused row shows the clock left
    // where it was.
    const auto withClock = [](Bench& b) {
        b.targets.dayNight = &b.dayNight;
        b.dayNight.SetTime(0.4f);
    };
    // Builds a check that compares the clock with the expected fraction of a day.
    const auto timeIs = [](float expected) {
        return [expected](const Bench& b) { EXPECT_FLOAT_EQ(b.dayNight.GetTime(), expected); };
    };
    Run({
        {"/time day", {{"Time set to Day (noon).", G}}, withClock, timeIs(0.5f)},
        {"/time night", {{"Time set to Night (midnight).", G}}, withClock, timeIs(0.0f)},
        {"/time dawn", {{"Time set to Dawn.", G}}, withClock, timeIs(0.25f)},
        {"/time dusk", {{"Time set to Dusk.", G}}, withClock, timeIs(0.75f)},
        {"/time 0.3", {{"Time set to 0.30.", G}}, withClock, timeIs(0.3f)},
        // Clamped into 0..1, and a whole day wraps to midnight.
        {"/time 7", {{"Time set to 1.00.", G}}, withClock, timeIs(0.0f)},
        {"/time -2", {{"Time set to 0.00.", G}}, withClock, timeIs(0.0f)},
        // Not a number: the clock stays.
        {"/time noonish", {{"Unknown time: noonish", R}}, withClock, timeIs(0.4f)},
        {"/time nan", {{"Unknown time: nan", R}}, withClock, timeIs(0.4f)},
        {"/time", {{"Usage: /time day|night|<0..1>", R}}, withClock, timeIs(0.4f)},
    });
}

TEST_F(DevConsoleCommandsTest, BoomGoesOffAtTheAimAndBodyDropsASlabOverThePlayer) {
    // Explosions are placed at the tracked aim point, (130, -5), rather than at the player.
    const auto withExplosions = [](Bench& b) {
        b.targets.explosions = &b.explosions;
        b.targets.aimTracked = true;
        b.player.aimX = 130.0f;
        b.player.aimY = -5.0f;
    };
    // One queued request at the aim point, with power 4 × radius. The rows show 500 clamped to 60,
    // a missing or non-number radius giving 12, and 1 raised to 2.
    const auto oneRequest = [](float radius) {
        return [radius](const Bench& b) {
            ASSERT_EQ(b.explosions.PendingRequests().size(), 1u);
            const ExplosionRequest& request = b.explosions.PendingRequests().front();
            EXPECT_EQ(request.x, 130.0f);
            EXPECT_EQ(request.y, -5.0f);
            EXPECT_EQ(request.radius, radius);
            EXPECT_EQ(request.power, radius * 4.0f);
        };
    };
    const auto withBodies = [](Bench& b) { b.targets.bodies = &b.bodies; };
    // The one body spawned, w x h cells of the material, centred over the player (100, 20) and
    // 40 cells above its top.
    const auto oneBody = [](int w, int h, const char* material) {
        // Example: a 3 × 2 slab over (100, 20) has x = 100 - 1.5 = 98.5 and y = 20 - 40 - 2 = -22.
        return [=](const Bench& b) {
            ASSERT_EQ(b.bodies.Count(), 1);
            const PhysicsBody& body = b.bodies.Bodies().front();
            EXPECT_EQ(body.width, w);
            EXPECT_EQ(body.height, h);
            EXPECT_EQ(body.x, 100.0f - static_cast<float>(w) * 0.5f);
            EXPECT_EQ(body.y, 20.0f - 40.0f - static_cast<float>(h));
            // Every cell of the slab holds the same material id.
            EXPECT_EQ(body.cells, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), MaterialDatabase::FindIdByName(material)));
        };
    };
    const std::string spawned = D("Body spawned overhead ", " heads up!");
    // The rows show width 100 clamped to 64 and height 0 raised to 1, and a non-number width
    // giving a 1 × 1 slab even with 5 for the height.
    Run({
        {"/boom 500", {{"Boom queued.", G}}, withExplosions, oneRequest(60.0f)},
        {"/boom", {{"Boom queued.", G}}, withExplosions, oneRequest(12.0f)},
        {"/boom big", {{"Boom queued.", G}}, withExplosions, oneRequest(12.0f)},
        {"/boom 1", {{"Boom queued.", G}}, withExplosions, oneRequest(2.0f)},
        // Without an aim point that follows the cursor there is nowhere to put it.
        {"/boom 20", {{"Explosions unavailable.", R}},
         [&](Bench& b) {
             // aimTracked is false here, so even with explosions wired the boom is refused and
             // nothing is queued.
             withExplosions(b);
             b.targets.aimTracked = false;
         },
         [](const Bench& b) { EXPECT_TRUE(b.explosions.PendingRequests().empty()); }},

        {"/body 100 0 iron ore", {{spawned, G}}, withBodies, oneBody(64, 1, "iron_ore")},
        {"/body 3 2 stone", {{spawned, G}}, withBodies, oneBody(3, 2, "stone")},
        {"/body wide 5 stone", {{spawned, G}}, withBodies, oneBody(1, 1, "stone")},
        {"/body 4 4 unobtainium", {{"Unknown material: unobtainium", R}}, withBodies,
         [](const Bench& b) { EXPECT_EQ(b.bodies.Count(), 0); }},
        {"/body 4 4 stone", {{"World unavailable.", R}},
         [&](Bench& b) {
             // With no world, the body is refused before anything spawns.
             withBodies(b);
             b.targets.world = nullptr;
         },
         [](const Bench& b) { EXPECT_EQ(b.bodies.Count(), 0); }},
        // Every place taken by a body still falling (none rests to make room): the new one is refused.
        {"/body 4 4 stone", {{"Spawn failed (cap/invalid).", R}},
         [&](Bench& b) {
             withBodies(b);
             for (int i = 0; i < PhysicsBodySystem::kMaxBodies; ++i) {
                 // Fills every body slot with 1 × 1 stones spaced 4 apart at y -300, high above
                 // the ground, so none has come to rest when the row's spawn is tried.
                 ASSERT_GE(b.bodies.SpawnBody({MaterialDatabase::FindIdByName("stone")}, 1, 1, static_cast<float>(i * 4), -300.0f, *b.targets.world), 0);
             }
         },
         [](const Bench& b) { EXPECT_EQ(b.bodies.Count(), PhysicsBodySystem::kMaxBodies); }},
    });
}
