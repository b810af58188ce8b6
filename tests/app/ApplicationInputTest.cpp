// The frame's input steps through InputManager state, without a window: the C key's order of
// windows and home base, the auto-close, the bag key, the hotbar keys and wheel, the held tool,
// the aim point and the bow's facing, Tab, the editing zoom saved once the wheel rests, and the
// left button digging with the starter pickaxe.
#include "app/Application.h"
#include "audio/SFXManager.h"
#include "gameplay/ToolDatabase.h"
#include "tests/app/ApplicationTestAccess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/world/TestTables.h"
#include "world/MaterialDatabase.h"

#include <SDL3/SDL_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Access = ApplicationTestAccess;

// One 60 Hz frame, used as the update step of every Frame call.
constexpr float kDt = 1.0f / 60.0f;
// These are the cell materials and slot item ids the tests place; TheHeldToolFollowsTheActiveSlot
// shows item 128 maps to tool 3.
constexpr std::uint8_t kAlchemyTable = 94;
constexpr std::uint8_t kCraftingBench = 92;
constexpr std::uint8_t kTradingPost = 109;
constexpr std::uint8_t kWoodenPickaxe = 128;
constexpr std::uint8_t kBow = 160;

// The application reads this UI capture every frame through ReadTestCapture. Tests set its flags
// to imitate the UI taking the keyboard, and SetUp resets it.
UiCapture g_Capture;
UiCapture ReadTestCapture() { return g_Capture; }

class ApplicationInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestTables::Load();
        g_Capture = {};
        // m_Sounds collects the name of each sound played, and CountSounds counts them.
        Access::Observe(m_App, nullptr, &m_Sounds, &ReadTestCapture);
        // The 3×3 chunks around chunk (0, 0) are created before any cell is written.
        for (int cx = -1; cx <= 1; ++cx) {
            for (int cy = -1; cy <= 1; ++cy) Access::WorldOf(m_App).Chunks().GetOrCreateChunk(cx, cy);
        }
        // Row 100 is a floor from x = -100 to 100; the player reset to y = 92 stands on it.
        for (int x = -100; x <= 100; ++x) Access::WorldOf(m_App).SetCell(x, 100, TestTables::kPlain);
        // Far from the home point (12, -60), standing on the floor.
        Access::PlayerOf(m_App).Reset(0.5f, 92.0f);
        Access::PlayerOf(m_App).invulnerableTimer = 0.0f;
        Access::Enter(m_App, SceneState::InGame, EditorPlayState::Playing);
    }

    // One frame as the main loop runs it: the input's new frame, this frame's events, the update.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        InputManager& input = Access::Input(m_App);
        input.BeginFrame();
        for (const SDL_Event& event : events) input.HandleEvent(event);
        Access::Update(m_App, kDt);
    }

    static SDL_Event Key(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.scancode = key;
        return event;
    }
    static SDL_Event Button(int button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        event.button.button = static_cast<Uint8>(button);
        return event;
    }
    static SDL_Event Wheel(float y) {
        SDL_Event event{};
        event.type = SDL_EVENT_MOUSE_WHEEL;
        event.wheel.y = y;
        return event;
    }

    // Presses and lets go of a key over two frames.
    void Tap(SDL_Scancode key) {
        // The press and the release land in separate frames, so the key's press is seen exactly
        // once.
        Frame({Key(key, true)});
        Frame({Key(key, false)});
    }

    // Puts the cursor over a world point for the camera as it is now.
    void PointAt(float worldX, float worldY) {
        const Camera& camera = Access::CameraOf(m_App);
        InputManager& input = Access::Input(m_App);
        // This inverts the camera's world-to-screen mapping: screen = (world − camera) × scale
        // plus the screen centre (640, 360).
        input.m_MouseX = (worldX - camera.m_X) * camera.EffectiveScale() + 640.0f;
        input.m_MouseY = (worldY - camera.m_Y) * camera.EffectiveScale() + 360.0f;
    }

    void Place(int dx, int dy, std::uint8_t material) {
        // Offsets are taken from the cell holding the player's position; dy = 0 is the player's
        // own row.
        const Player& player = Access::PlayerOf(m_App);
        Access::WorldOf(m_App).SetCell(static_cast<int>(std::floor(player.x)) + dx,
                                       static_cast<int>(std::floor(player.y)) + dy, material);
    }

    int CountSounds(const std::string& name) const {
        return static_cast<int>(std::count(m_Sounds.begin(), m_Sounds.end(), name));
    }

    Application m_App;
    std::vector<std::string> m_Sounds;
};

} // namespace

TEST_F(ApplicationInputTest, TheCKeyOpensTheWindowOfTheNearestStationInItsOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint8_t>> furniture;  // column offset, material
        Access::Windows expected;
    };
    // Windows is listed positionally. As the checks read it, the first, second, third and fifth
    // flags are crafting, hand crafting, alchemy and trading.
    const Case cases[] = {
        {"nothing near: hand crafting", {}, {false, true, false, false, false, false}},
        {"bench", {{5, kCraftingBench}}, {true, false, false, false, false, false}},
        {"alchemy beats the bench", {{5, kCraftingBench}, {-5, kAlchemyTable}}, {false, false, true, false, false, false}},
        {"trading post", {{8, kTradingPost}}, {false, false, false, false, true, false}},
        {"bench 13 cells away is not near", {{13, kCraftingBench}}, {false, true, false, false, false, false}},
    };
    // Each case closes every window and clears 41 cells of the player's row, so the previous
    // case's furniture is gone. A bench at 5 cells and a post at 8 count as near, while a bench at
    // 13 does not.
    for (const Case& c : cases) {
        Access::SetWindows(m_App, {});
        for (int dx = -20; dx <= 20; ++dx) Place(dx, 0, 0);
        for (const auto& [dx, material] : c.furniture) Place(dx, 0, material);
        Tap(SDL_SCANCODE_C);
        const Access::Windows open = Access::OpenWindows(m_App);
        EXPECT_EQ(open.crafting, c.expected.crafting) << c.what;
        EXPECT_EQ(open.handCrafting, c.expected.handCrafting) << c.what;
        EXPECT_EQ(open.alchemy, c.expected.alchemy) << c.what;
        EXPECT_EQ(open.trading, c.expected.trading) << c.what;
    }
}

// Crafting and trading start open. One press closes only crafting. The second press closes
// trading, and because windows were open it opens nothing in their place.
TEST_F(ApplicationInputTest, TheCKeyClosesOnlyTheFirstOpenWindow) {
    Place(5, 0, kCraftingBench);
    Place(8, 0, kTradingPost);
    Access::SetWindows(m_App, {true, false, false, false, true, false});  // crafting and trading
    Tap(SDL_SCANCODE_C);
    Access::Windows open = Access::OpenWindows(m_App);
    EXPECT_FALSE(open.crafting);
    EXPECT_TRUE(open.trading);
    Tap(SDL_SCANCODE_C);
    open = Access::OpenWindows(m_App);
    EXPECT_FALSE(open.trading);
    EXPECT_FALSE(open.crafting) << "a close does not open anything";
}

// At the home point the crafting window opens with no bench and stays open the next frame. After
// moving far from home, with no bench in reach, the next frame closes it.
TEST_F(ApplicationInputTest, HomeBaseCountsAsABenchUntilThePlayerWalksAway) {
    Player& player = Access::PlayerOf(m_App);
    player.x = 12.0f;
    player.y = -60.0f;  // the home point, in the air: the body falls but stays within 80 cells
    Tap(SDL_SCANCODE_C);
    EXPECT_TRUE(Access::OpenWindows(m_App).crafting);
    Frame();
    EXPECT_TRUE(Access::OpenWindows(m_App).crafting) << "no bench near, but at home";
    player.Reset(0.5f, 92.0f);  // far from home, on the floor
    player.x = -90.5f;
    Frame();
    EXPECT_FALSE(Access::OpenWindows(m_App).crafting);
}

TEST_F(ApplicationInputTest, StationWindowsCloseWhenThePlayerLeavesTheStation) {
    Place(5, 0, kAlchemyTable);
    Tap(SDL_SCANCODE_C);
    ASSERT_TRUE(Access::OpenWindows(m_App).alchemy);
    // Clearing the station's cell has the same effect as walking away: the next frame closes its
    // window.
    Place(5, 0, 0);  // as good as walking away
    Frame();
    EXPECT_FALSE(Access::OpenWindows(m_App).alchemy);
}

TEST_F(ApplicationInputTest, TheBagKeyTogglesTheBagUnlessTextIsBeingTyped) {
    Tap(SDL_SCANCODE_I);
    EXPECT_TRUE(Access::OpenWindows(m_App).bag);
    g_Capture.wantsTextInput = true;
    g_Capture.wantsKeyboard = true;
    Tap(SDL_SCANCODE_I);
    EXPECT_TRUE(Access::OpenWindows(m_App).bag);
    g_Capture = {};
    Tap(SDL_SCANCODE_I);
    EXPECT_FALSE(Access::OpenWindows(m_App).bag);
    EXPECT_EQ(CountSounds("bag_open"), 1);
    EXPECT_EQ(CountSounds("bag_close"), 1);
}

TEST_F(ApplicationInputTest, NumberKeysPickHotbarSlotsAndTheLastInOrderWins) {
    // Key 0 selects slot 9, and 1 to 9 select slots 0 to 8. Two presses in one frame are handled
    // in order, so 5 (slot 4) wins, and each press ticks. A key held over into the next frame does
    // not tick again.
    Tap(SDL_SCANCODE_0);
    EXPECT_EQ(Access::InventoryOf(m_App).activeSlot, 9);
    EXPECT_EQ(CountSounds("hotbar_tick"), 1);
    m_Sounds.clear();
    Frame({Key(SDL_SCANCODE_1, true), Key(SDL_SCANCODE_5, true)});
    EXPECT_EQ(Access::InventoryOf(m_App).activeSlot, 4);
    EXPECT_EQ(CountSounds("hotbar_tick"), 2);
    Frame();  // held, not pressed again
    EXPECT_EQ(CountSounds("hotbar_tick"), 2);
}

// Each wheel event moves one slot by its sign alone, whatever its amount, wrapping at both ends:
// up from 0 goes to 9, down from 9 goes to 0, and down again goes to 1. That makes three ticks.
TEST_F(ApplicationInputTest, TheWheelStepsTheHotbarAndWraps) {
    Inventory& inventory = Access::InventoryOf(m_App);
    inventory.activeSlot = 0;
    Frame({Wheel(1.0f)});
    EXPECT_EQ(inventory.activeSlot, 9);
    Frame({Wheel(-3.0f)});
    EXPECT_EQ(inventory.activeSlot, 0);
    Frame({Wheel(-0.5f)});
    EXPECT_EQ(inventory.activeSlot, 1);
    EXPECT_EQ(CountSounds("hotbar_tick"), 3);
}

// Slot tuples are {id, count, durability}, with -1 durability for non-tools. Only the pickaxe in
// slot 0 gives a held tool (3); the material, the arrows and the empty slot 3 all give 0.
TEST_F(ApplicationInputTest, TheHeldToolFollowsTheActiveSlot) {
    Inventory& inventory = Access::InventoryOf(m_App);
    inventory.slots[0] = {kWoodenPickaxe, 1, 50.0f};
    inventory.slots[1] = {TestTables::kPlain, 20, -1.0f};
    inventory.slots[2] = {161, 5, -1.0f};  // arrows: an item, not a tool
    inventory.activeSlot = 0;
    Frame();
    EXPECT_EQ(Access::HeldTool(m_App), 3);
    for (int slot : {1, 2, 3}) {
        inventory.activeSlot = slot;
        Frame();
        EXPECT_EQ(Access::HeldTool(m_App), 0) << slot;
    }
}

// Camera follow is off so the camera does not move between PointAt and the frame. The cursor at
// (+30, +40) from the chest is 50 cells away, so the aim is clamped to the 10-cell range along
// that direction: (30, 40) × 10 / 50 = (6, 8). A cursor 5 cells away is used as it is, and being
// left of the chest it makes the player face -1.
TEST_F(ApplicationInputTest, TheAimPointStaysWithinTheToolsRangeAlongTheCursorsDirection) {
    Access::CameraFollow(m_App) = false;
    ToolDatabase::Get(3).range = 10.0f;
    Access::InventoryOf(m_App).slots[0] = {kWoodenPickaxe, 1, 50.0f};
    Frame();
    const Player& player = Access::PlayerOf(m_App);
    const float chestX = player.x;
    const float chestY = player.y + 4.0f;
    PointAt(chestX + 30.0f, chestY + 40.0f);  // 50 cells away
    Frame();
    EXPECT_NEAR(player.aimX, chestX + 6.0f, 0.01f);
    EXPECT_NEAR(player.aimY, chestY + 8.0f, 0.01f);
    PointAt(chestX - 3.0f, chestY + 4.0f);  // within reach: the cursor itself
    Frame();
    EXPECT_NEAR(player.aimX, chestX - 3.0f, 0.01f);
    EXPECT_NEAR(player.aimY, chestY + 4.0f, 0.01f);
    EXPECT_EQ(player.facing, -1);
}

// Tool 14 is forced to the Bow type. A cursor to the left makes the player face +1, and a cursor
// to the right makes the player face -1.
TEST_F(ApplicationInputTest, WithTheBowInHandThePlayerFacesAwayFromTheCursor) {
    Access::CameraFollow(m_App) = false;
    ToolDatabase::Get(14).type = ToolType::Bow;
    Access::InventoryOf(m_App).slots[0] = {kBow, 1, 50.0f};
    Frame();
    const Player& player = Access::PlayerOf(m_App);
    PointAt(player.x - 20.0f, player.y);
    Frame();
    EXPECT_EQ(player.facing, 1);
    PointAt(player.x + 20.0f, player.y);
    Frame();
    EXPECT_EQ(player.facing, -1);
}

TEST_F(ApplicationInputTest, TabTogglesCameraFollow) {
    Tap(SDL_SCANCODE_TAB);
    EXPECT_FALSE(Access::CameraFollow(m_App));
    Tap(SDL_SCANCODE_TAB);
    EXPECT_TRUE(Access::CameraFollow(m_App));
}

// Editing reads and writes the scene file, so it runs in a temporary working directory holding a
// minimal scene. Each wheel event multiplies or divides the zoom by 1.15 whatever its amount: 2 ×
// 1.15 × 1.15 / 1.15 = 2.3. The first frame with no wheel saves it and logs "2.30". Once the file
// is deleted, two more resting frames do not write it again.
TEST_F(ApplicationInputTest, EditingZoomStepsByExactlyOneFifteenAndIsSavedOnceWhenTheWheelRests) {
    TempDir dir("orvane-zoom");
    std::filesystem::create_directories(dir.Path() / "data" / "scenes");
    WriteTextFile(dir.Path() / "data" / "scenes" / "default.scene.json", R"({"name": "Default", "seed": 7})");
    ScopedWorkingDir inDir(dir.Path());
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Editing);
    Camera& camera = Access::CameraOf(m_App);
    camera.SetZoom(2.0f);
    LogCapture log;
    const std::string scene = "data/scenes/default.scene.json";

    Frame({Wheel(3.0f)});
    EXPECT_FLOAT_EQ(camera.m_Zoom, 2.0f * 1.15f) << "one step, whatever the amount";
    Frame({Wheel(0.25f)});
    EXPECT_FLOAT_EQ(camera.m_Zoom, 2.0f * 1.15f * 1.15f);
    Frame({Wheel(-1.0f)});
    EXPECT_FLOAT_EQ(camera.m_Zoom, 2.0f * 1.15f * 1.15f / 1.15f);
    EXPECT_EQ(log.Count("Camera zoom saved"), 0) << "nothing written while the wheel turns";

    Frame();
    EXPECT_EQ(log.Count(LogLevel::INFO, "Camera zoom saved: 2.30"), 1);
    std::filesystem::remove(scene);
    Frame();
    Frame();
    EXPECT_FALSE(std::filesystem::exists(scene)) << "written once, on the first resting frame";
    EXPECT_EQ(log.Count("Camera zoom saved"), 1);
}

// In play the wheel only steps the hotbar, so the zoom is unchanged and not marked dirty. In
// editing with no scenes folder the save fails: one error is logged, no "saved" line appears, and
// the dirty flag is cleared anyway, so the save is not retried every frame.
TEST_F(ApplicationInputTest, InPlayTheWheelNeverZoomsAndAFailedSaveIsNotReportedAsSaved) {
    Camera& camera = Access::CameraOf(m_App);
    camera.SetZoom(2.0f);
    Frame({Wheel(1.0f)});
    EXPECT_FLOAT_EQ(camera.m_Zoom, 2.0f);
    EXPECT_FALSE(Access::ZoomDirty(m_App));

    TempDir dir("orvane-zoom");  // no data/scenes folder: the file cannot be written
    ScopedWorkingDir inDir(dir.Path());
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Editing);
    LogCapture log;
    Frame({Wheel(1.0f)});
    Frame();
    EXPECT_EQ(log.Count(LogLevel::ERROR, "SceneLoader::Save: cannot write 'data/scenes/default.scene.json'"), 1);
    EXPECT_EQ(log.Count("Camera zoom saved"), 0);
    EXPECT_FALSE(Access::ZoomDirty(m_App));
}

// A 7×7 block of plain cells is set up, centred 6 columns across and 4 rows down from the player's
// cell, and the cursor is aimed at its centre cell. Power 1 and radius 2 are set so the expected
// health loss is easy to follow.
TEST_F(ApplicationInputTest, HoldingTheLeftButtonDigsBetweenSwingTicks) {
    Access::CameraFollow(m_App) = false;
    ToolDef& pickaxe = ToolDatabase::Get(3);
    pickaxe.type = ToolType::Pickaxe;
    pickaxe.base_power = 1.0f;
    pickaxe.radius = 2.0f;
    Inventory& inventory = Access::InventoryOf(m_App);
    inventory.slots[0] = {kWoodenPickaxe, 1, 200.0f};
    World& world = Access::WorldOf(m_App);
    Frame();
    const Player& player = Access::PlayerOf(m_App);
    // A block of plain cells (base health 30) beside the player.
    const int blockX = static_cast<int>(player.x) + 6;
    const int blockY = static_cast<int>(player.y) + 4;
    for (int y = blockY - 3; y <= blockY + 3; ++y) {
        for (int x = blockX - 3; x <= blockX + 3; ++x) world.SetCell(x, y, TestTables::kPlain);
    }
    PointAt(static_cast<float>(blockX) + 0.5f, static_cast<float>(blockY) + 0.5f);

    // The first frame of a swing is a tick (a hit), so it digs nothing.
    Frame({Button(1, true)});
    // The pressing frame is a swing tick: the whoosh plays but the health stays 30.
    EXPECT_EQ(world.GetCell(blockX, blockY).health, 30);
    EXPECT_EQ(CountSounds("swing_whoosh"), 1);
    // The frames between ticks dig: power 1 takes 1 a frame.
    Frame();
    // The next frame digs 1 health (30 → 29), plays the dirt sound once, and already wears the
    // pickaxe.
    EXPECT_EQ(world.GetCell(blockX, blockY).health, 29);
    EXPECT_EQ(CountSounds("dig_dirt"), 1);
    EXPECT_EQ(player.swing, 1.0f);
    EXPECT_LT(inventory.slots[0].durability, 200.0f) << "the pickaxe wears while it swings";

    // Held for 2 s: the block is dug out, and the ticks in between dug nothing.
    for (int i = 0; i < 120; ++i) Frame();
    // 120 more frames give far more than 30 digging frames, even with ticks between them, so the
    // centre cell ends as air.
    EXPECT_EQ(world.GetCell(blockX, blockY).material, 0);
    Frame({Button(1, false)});
    EXPECT_FLOAT_EQ(Access::SwingTimer(m_App), 0.1f);
}

TEST_F(ApplicationInputTest, AToolWornThroughBreaksAndLeavesTheBareHand) {
    Access::CameraFollow(m_App) = false;
    // A durability of 0.02 lasts about one swinging frame.
    ToolDatabase::Get(3).max_durability = 150.0f;
    Inventory& inventory = Access::InventoryOf(m_App);
    inventory.slots[0] = {kWoodenPickaxe, 1, 0.02f};  // about one frame of swinging left
    Frame();
    ASSERT_EQ(Access::HeldTool(m_App), 3);
    LogCapture log;
    Frame({Button(1, true)});
    Frame();
    // After the break the slot is emptied, its durability is reset to -1, the bare hand (tool 0)
    // is held, one info line is logged, and the camera trauma reaches at least 2.
    EXPECT_TRUE(inventory.slots[0].IsEmpty());
    EXPECT_EQ(inventory.slots[0].durability, -1.0f);
    EXPECT_EQ(Access::HeldTool(m_App), 0);
    EXPECT_EQ(log.Count(LogLevel::INFO, "Tool broke!"), 1);
    EXPECT_GE(Access::CameraOf(m_App).m_Trauma, 2.0f) << "the break shakes the camera";
}

TEST_F(ApplicationInputTest, ACellTheToolCannotDigBouncesItOff) {
    Access::CameraFollow(m_App) = false;
    ToolDef& shovel = ToolDatabase::Get(1);
    shovel.type = ToolType::Shovel;
    Access::InventoryOf(m_App).slots[0] = {131, 1, 100.0f};  // Wooden Shovel
    World& world = Access::WorldOf(m_App);
    Frame();
    const Player& player = Access::PlayerOf(m_App);
    const int x = static_cast<int>(player.x) + 6;
    const int y = static_cast<int>(player.y) + 4;
    // Bedrock is set to require a pickaxe, so the shovel cannot dig it.
    world.SetCell(x, y, TestTables::kBedrock);  // indestructible, but any tool may try it
    MaterialDatabase::Get(TestTables::kBedrock).requiredToolType = RequiredTool::Pickaxe;
    PointAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    Frame({Button(1, true)});  // a tick
    // The trauma is zeroed after the tick, so what the digging frame adds can be measured on its
    // own.
    Access::CameraOf(m_App).m_Trauma = 0.0f;
    Frame();                   // a digging frame
    // The refusal adds 0.8 trauma, which the upkeep then decays once by a factor of 0.8, giving
    // 0.64. The cell is unchanged and no stone sound plays.
    EXPECT_FLOAT_EQ(Access::CameraOf(m_App).m_Trauma, 0.8f * 0.8f);  // added at the swing, decayed once in the upkeep
    EXPECT_EQ(world.GetCell(x, y).material, TestTables::kBedrock);
    EXPECT_EQ(CountSounds("dig_stone"), 0) << "a refused cell is not dug and not heard";
}
