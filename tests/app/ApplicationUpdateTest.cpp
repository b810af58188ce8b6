// Application::Update: one frame at a time, without a window. The frame runs its numbered steps in
// order, the front-end states stop at the dispatch, the user interface's claim on the keyboard
// freezes the player but not the world, new chunks are handed to creature population only in a
// cave world, and the frame's own sound cues play when they should.
#include "app/Application.h"
#include "tests/app/ApplicationTestAccess.h"
#include "app/FrameSounds.h"
#include "app/FrameTrace.h"
#include "audio/SFXManager.h"
#include "tests/world/TestTables.h"
#include "worldgen/BasicWorldGenerator.h"
#include "worldgen/CaveWorldGenerator.h"

#include <SDL3/SDL_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Access = ApplicationTestAccess;

constexpr float kDt = 1.0f / 60.0f;

// What the user interface claims in the tests' frames.
UiCapture g_Capture;
UiCapture ReadTestCapture() { return g_Capture; }

// The sounds the frames ask for, in order (the manager has no device in these tests).
struct RecordingSfx {
    std::vector<std::string> played;
};

std::vector<int> Steps(int first, int last) {
    std::vector<int> steps(static_cast<size_t>(last - first + 1));
    std::iota(steps.begin(), steps.end(), first);
    return steps;
}

class ApplicationUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestTables::Load();
        g_Capture = {};
        Access::Observe(m_App, &m_Trace, &m_Sfx.played, &ReadTestCapture);
        // A floor under the player, in chunks that are already there.
        for (int cx = -1; cx <= 1; ++cx) {
            for (int cy = -1; cy <= 1; ++cy) Access::WorldOf(m_App).Chunks().GetOrCreateChunk(cx, cy);
        }
        for (int x = -100; x <= 100; ++x) Access::WorldOf(m_App).SetCell(x, 100, TestTables::kPlain);
        Player& player = Access::PlayerOf(m_App);
        player.Reset(0.5f, 92.0f);
        player.invulnerableTimer = 0.0f;
    }

    void Frame(float dt = kDt) {
        m_Trace.steps.clear();
        Access::Update(m_App, dt);
    }

    void Key(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.scancode = key;
        Access::Input(m_App).HandleEvent(event);
    }
    void RightButton(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        event.button.button = 3;
        Access::Input(m_App).HandleEvent(event);
    }

    Application m_App;
    FrameTrace m_Trace;
    RecordingSfx m_Sfx;
};

} // namespace

TEST_F(ApplicationUpdateTest, APlayingFrameRunsEveryStepInOrder) {
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Playing);
    Frame();
    EXPECT_EQ(m_Trace.steps, Steps(1, 52));
}

TEST_F(ApplicationUpdateTest, FrontEndStatesEndAtTheDispatchWithoutTouchingTheWorld) {
    ChunkStore& chunks = Access::WorldOf(m_App).Chunks();
    chunks.RequestChunk(5, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the worker has built it
    for (const SceneState scene : {SceneState::Splash, SceneState::MainMenu, SceneState::Loading}) {
        Access::Enter(m_App, scene, EditorPlayState::Playing);
        const std::uint16_t simulated = Access::Simulation(m_App).GetStepCount();
        Frame(0.05f);
        EXPECT_EQ(m_Trace.steps, Steps(1, 10)) << static_cast<int>(scene);
        EXPECT_EQ(chunks.FindChunk(5, 5), nullptr) << "no chunk integration in state " << static_cast<int>(scene);
        // The splash and the menus run their own backdrop world; only the loading screen stands still.
        if (scene == SceneState::Loading) {
            EXPECT_EQ(Access::Simulation(m_App).GetStepCount(), simulated);
        }
        EXPECT_EQ(Access::PlayTime(m_App), 0.0f);
    }
}

TEST_F(ApplicationUpdateTest, TheEditingViewSimulatesTheWorldButNotThePlayer) {
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Editing);
    Frame();  // settle
    Key(SDL_SCANCODE_D, true);
    const float x = Access::PlayerOf(m_App).x;
    const std::uint16_t simulated = Access::Simulation(m_App).GetStepCount();
    Frame(0.05f);
    std::vector<int> expected = Steps(1, 35);
    expected.push_back(52);
    EXPECT_EQ(m_Trace.steps, expected);
    EXPECT_EQ(Access::PlayerOf(m_App).x, x);
    EXPECT_NE(Access::Simulation(m_App).GetStepCount(), simulated);
    EXPECT_EQ(Access::PlayTime(m_App), 0.0f);
}

TEST_F(ApplicationUpdateTest, AKeyboardClaimedByTheInterfaceFreezesThePlayerAndTimersUnlessTheRightButtonIsHeld) {
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Playing);
    Frame();
    Key(SDL_SCANCODE_D, true);
    g_Capture.wantsKeyboard = true;
    Access::CraftFlashTimer(m_App) = 1.0f;
    const float x = Access::PlayerOf(m_App).x;
    const std::uint16_t simulated = Access::Simulation(m_App).GetStepCount();
    Frame(0.05f);
    EXPECT_EQ(m_Trace.steps, Steps(1, 19));
    EXPECT_NE(Access::Simulation(m_App).GetStepCount(), simulated) << "the world goes on";
    EXPECT_EQ(Access::PlayerOf(m_App).x, x);
    EXPECT_EQ(Access::CraftFlashTimer(m_App), 1.0f);

    RightButton(true);  // the frame runs on, but the keys still belong to the interface
    Frame(0.05f);
    EXPECT_EQ(m_Trace.steps, Steps(1, 52));
    EXPECT_EQ(Access::PlayerOf(m_App).x, x);
    EXPECT_FLOAT_EQ(Access::CraftFlashTimer(m_App), 0.95f);

    g_Capture.wantsKeyboard = false;
    Frame(0.05f);
    EXPECT_GT(Access::PlayerOf(m_App).x, x) << "D walks once the keyboard is free";
}

TEST_F(ApplicationUpdateTest, TheKeyboardWalksAndJumpsThePlayerAndTheCameraFollows) {
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Playing);
    for (int i = 0; i < 5; ++i) Frame();
    Player& player = Access::PlayerOf(m_App);
    ASSERT_TRUE(player.onGround);
    Key(SDL_SCANCODE_LEFT, true);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(player.x, 0.5f - 60.0f, 1.0f);
    Key(SDL_SCANCODE_LEFT, false);
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    EXPECT_LT(player.vy, 0.0f);
    EXPECT_FLOAT_EQ(player.climbInput, -1.0f);
    Key(SDL_SCANCODE_SPACE, false);
    EXPECT_FLOAT_EQ(player.gravity, 600.0f) << "the movement settings are put back";

    // Close by the camera eases toward the chest; far off it jumps there.
    Camera& camera = Access::CameraOf(m_App);
    camera.m_X = player.x + 100.0f;
    Frame();
    EXPECT_LT(camera.m_X, player.x + 100.0f);
    EXPECT_GT(camera.m_X, player.x + 50.0f);
    camera.m_X = player.x + 400.0f;
    Frame();
    EXPECT_FLOAT_EQ(camera.m_X, player.x);
    EXPECT_FLOAT_EQ(camera.m_Y, player.y + 4.0f);
}

TEST_F(ApplicationUpdateTest, ALethalHitIsHeardOnceAsADeath) {
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Playing);
    Frame();
    Player& player = Access::PlayerOf(m_App);
    player.hp = 10;
    for (int y = 93; y <= 99; ++y) Access::WorldOf(m_App).SetCell(0, y, TestTables::kPlasma);  // in the body box
    Frame();
    ASSERT_TRUE(player.dead);
    EXPECT_EQ(m_Sfx.played, std::vector<std::string>{"player_death"});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(m_Sfx.played.size(), 1u);
}

TEST_F(ApplicationUpdateTest, HealthLostLaterOrWhileDeadSoundsAsHurt) {
    struct Case {
        int hpBefore;
        bool deadBefore;
        int hpNow;
        bool deadNow;
        const char* sound;
    };
    const Case cases[] = {
        {100, false, 90, false, "player_hurt"},
        {10, false, 0, true, "player_death"},
        {20, true, 5, true, "player_hurt"},  // a loss written while already dead
        {50, false, 50, false, nullptr},
        {50, false, 60, false, nullptr},
    };
    for (const Case& c : cases) {
        const char* sound = FrameSounds::HealthLoss(c.hpBefore, c.deadBefore, c.hpNow, c.deadNow);
        EXPECT_EQ(sound ? std::string(sound) : "", c.sound ? std::string(c.sound) : "") << c.hpBefore << " -> " << c.hpNow;
    }
}

TEST_F(ApplicationUpdateTest, ACraftIsHeardOnlyWhenTheFlashTimerJumpsByMoreThanHalfASecond) {
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Playing);
    Frame();
    Access::CraftFlashTimer(m_App) = 1.2f;  // the crafting window starts a flash
    Access::CraftFlashRecipe(m_App) = 4;
    Frame(0.1f);
    EXPECT_EQ(m_Sfx.played, std::vector<std::string>{"craft_done"});
    Frame(0.1f);
    EXPECT_EQ(m_Sfx.played.size(), 1u) << "a running flash is not a new craft";
    Access::CraftFlashTimer(m_App) += 0.5f;  // seen 0.1 s lower last frame: a jump of 0.4
    Frame(0.1f);
    EXPECT_EQ(m_Sfx.played.size(), 1u);
    Access::CraftFlashTimer(m_App) += 0.7f;  // the frame before saw it 0.1 s lower: a jump of 0.6
    Frame(0.1f);
    EXPECT_EQ(m_Sfx.played.size(), 2u);
    for (int i = 0; i < 30; ++i) Frame(0.1f);
    EXPECT_LE(Access::CraftFlashTimer(m_App), 0.0f);
    EXPECT_EQ(Access::CraftFlashRecipe(m_App), -1) << "the flash ended";
}

TEST_F(ApplicationUpdateTest, NewChunksAreHandedToPopulationOnceAndOnlyInACaveWorld) {
    struct Case {
        bool cave;
        size_t populated;
    };
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        Application app;
        FrameTrace trace;
        Access::Observe(app, &trace, nullptr, &ReadTestCapture);
        Access::Enter(app, SceneState::InGame, EditorPlayState::Editing);  // no player, no requests of its own
        if (c.cave) {
            Access::WorldOf(app).SetGenerator(MakeCaveWorldGenerator(WorldGenSettings{}));
        } else {
            Access::WorldOf(app).SetGenerator(std::make_unique<BasicWorldGenerator>());
        }
        ChunkStore& chunks = Access::WorldOf(app).Chunks();
        chunks.RequestChunk(3, 1);
        chunks.RequestChunk(-4, 2);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((!chunks.FindChunk(3, 1) || !chunks.FindChunk(-4, 2)) && std::chrono::steady_clock::now() < deadline) {
            Access::Update(app, 0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_NE(chunks.FindChunk(3, 1), nullptr);
        ASSERT_NE(chunks.FindChunk(-4, 2), nullptr);
        for (int i = 0; i < 10; ++i) Access::Update(app, 0.001f);
        ASSERT_EQ(trace.populated.size(), c.populated) << (c.cave ? "cave" : "basic");
        if (c.cave) {
            const std::set<std::pair<int, int>> chunksAsked(trace.populated.begin(), trace.populated.end());
            EXPECT_EQ(chunksAsked, (std::set<std::pair<int, int>>{{3, 1}, {-4, 2}}));
        }
    }
}

TEST_F(ApplicationUpdateTest, AStrikeShakesTheCameraOnceAndTheFlashLightsTheScene) {
    Access::Enter(m_App, SceneState::InGame, EditorPlayState::Playing);
    WeatherSystem& weather = Access::WeatherOf(m_App);
    weather.m_Automatic = false;
    weather.SetWeather(WeatherType::Thunderstorm, 1.0f);
    weather.SetDrawSource([] { return 0.5f; });  // bolts 5.5 s apart, the first one now
    LiquidRenderer& liquids = Access::LiquidsOf(m_App);
    liquids.AddCluster(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);  // last frame's list
    Access::CameraOf(m_App).m_Trauma = 0.0f;
    Frame();
    EXPECT_FALSE(weather.m_StrikePending);
    EXPECT_FLOAT_EQ(Access::CameraOf(m_App).m_Trauma, 3.0f);
    EXPECT_GT(weather.m_Flash, 0.9f);
    EXPECT_EQ(Access::LightingOf(m_App).m_Flash, weather.m_Flash);
    EXPECT_EQ(liquids.m_Count, 0);
    EXPECT_EQ(liquids.m_Time, Access::PlayTime(m_App));
    // The flash dies away within a quarter second and no second bolt comes before 5.5 s.
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_EQ(Access::LightingOf(m_App).m_Flash, 0.0f);
    EXPECT_FALSE(weather.m_StrikePending);
}
